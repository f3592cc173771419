#include "rt/graphics.h"

#include "rt/bitmap.h"

namespace rt {

struct Graphics::Impl {
    bool empty = true;
};

Graphics::Graphics() : impl_(std::make_unique<Impl>()) {}
Graphics::~Graphics() = default;
void Graphics::clear() { impl_->empty = true; }
void Graphics::beginFill(uint32_t, double) {}
void Graphics::beginGradientFill(GradientType, std::vector<uint32_t>, std::vector<double>, std::vector<int>, Matrix) {}
void Graphics::beginBitmapFill(std::shared_ptr<BitmapData>, Matrix, bool, bool) {}
void Graphics::endFill() {}
void Graphics::lineStyle(double, uint32_t, double) {}
void Graphics::moveTo(double, double) {}
void Graphics::lineTo(double, double) {}
void Graphics::curveTo(double, double, double, double) {}
void Graphics::drawRect(double, double, double, double) {}
void Graphics::drawRoundRect(double, double, double, double, double, double) {}
void Graphics::drawCircle(double, double, double) {}
void Graphics::drawEllipse(double, double, double, double) {}
Matrix Graphics::createGradientBox(double w, double h, double rotation, double tx, double ty) {
    Matrix m = Matrix::rotate(rotation * 180.0 / M_PI);
    m.a *= w / 1638.4;
    m.b *= w / 1638.4;
    m.c *= h / 1638.4;
    m.d *= h / 1638.4;
    m.tx = tx + w / 2;
    m.ty = ty + h / 2;
    return m;
}
Rectangle Graphics::bounds() const { return {}; }
bool Graphics::hitTest(double, double) const { return false; }
bool Graphics::empty() const { return impl_->empty; }

}  // namespace rt
