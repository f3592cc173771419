// Shape, Sprite (its own drawing) and Bitmap display objects.
#include "internal.h"
#include "rt/bitmap.h"
#include "rt/display.h"
#include "rt/graphics.h"
#include "rt/render.h"

namespace rt {

// Three display objects give their local bounds, test a point against themselves and draw into a
// RenderContext. Shape and Sprite hand this work to a Graphics they own, which Shape has from
// construction and Sprite only once asked for; Bitmap works from pixel data held by shared
// pointer.
Shape::Shape() : graphics_(std::make_unique<Graphics>()) {}
Shape::~Shape() = default;
Graphics& Shape::graphics() { return *graphics_; }
const Graphics& Shape::graphics() const { return *graphics_; }
Rectangle Shape::selfBounds() const { return graphics_->bounds(); }
bool Shape::hitTestSelf(double lx, double ly, bool shapeFlag) const {
    return shapeFlag ? graphics_->hitTest(lx, ly) : graphics_->bounds().contains(lx, ly);
}
void Shape::renderSelf(RenderContext& rc) const { detail::drawGraphics(rc, *graphics_); }

Sprite::Sprite() = default;
Sprite::~Sprite() = default;
// Creates the Graphics on first use; until then the const methods below must cope with a null
// graphics_.
Graphics& Sprite::graphics() {
    if (!graphics_) graphics_ = std::make_unique<Graphics>();
    return *graphics_;
}
Rectangle Sprite::selfBounds() const { return graphics_ ? graphics_->bounds() : Rectangle{}; }
bool Sprite::hitTestSelf(double lx, double ly, bool shapeFlag) const {
    if (!graphics_) return false;
    return shapeFlag ? graphics_->hitTest(lx, ly) : graphics_->bounds().contains(lx, ly);
}
void Sprite::renderSelf(RenderContext& rc) const {
    if (graphics_) detail::drawGraphics(rc, *graphics_);
}

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smooth) : smoothing(smooth), data_(std::move(data)) {}
Rectangle Bitmap::selfBounds() const {
    if (!data_) return {};
    return {0, 0, double(data_->width()), double(data_->height())};
}
// The shape flag is ignored, so transparent pixels inside the width by height rectangle hit too.
bool Bitmap::hitTestSelf(double lx, double ly, bool) const { return selfBounds().contains(lx, ly); }
void Bitmap::renderSelf(RenderContext& rc) const {
    if (!data_ || data_->disposed()) return;
    const BitmapData& d = *data_;
    // The view borrows the pixels, kept alive by data_; the second width is the stride, as rows
    // are packed without gaps.
    detail::ImageSource src{{d.pixels().data(), d.width(), d.height(), d.width()}, d.version(), d.rendererSlot()};
    detail::drawImage(rc, src, rc.matrix, smoothing, pixelSnapping);
}

}  // namespace rt
