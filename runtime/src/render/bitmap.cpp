#include "rt/bitmap.h"

#include "rt/display.h"

namespace rt {

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillARGB)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), transparent_(transparent) {
    if (!transparent_) fillARGB |= 0xFF000000u;
    pixels_.assign(size_t(width_) * size_t(height_), fillARGB);
}
BitmapData::~BitmapData() = default;
void BitmapData::dispose() {
    disposed_ = true;
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
    ++version_;
}
uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[size_t(y) * width_ + x];
}
uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFFu; }
void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    pixels_[size_t(y) * width_ + x] = argb;
    ++version_;
}
void BitmapData::fillRect(const Rectangle&, uint32_t) {}
void BitmapData::draw(const DisplayObject&, const Matrix&, bool) {}
void BitmapData::draw(const BitmapData&, const Matrix&, bool) {}
void BitmapData::copyPixels(const BitmapData&, const Rectangle&, Point) {}
std::shared_ptr<BitmapData> BitmapData::loadPNG(const std::string&) { return nullptr; }
bool BitmapData::savePNG(const std::string&) const { return false; }
int loadBitmapManifest(const std::string&) { return 0; }

}  // namespace rt
