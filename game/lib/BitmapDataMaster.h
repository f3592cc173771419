#pragma once
// The bitmap cache: library bitmaps by class name, scaled once per (name, scale) and kept for the whole run,
// so that every clip showing the same picture at the same scale shares one bitmap data. Callers show the
// data in their own Bitmap objects and never change or free it; before a subtree that shows cached data
// is torn down, its owner clears its Bitmap's reference (and the teardown never frees data that another
// owner still holds).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "rt/bitmap.h"

namespace game {

class BitmapDataMaster {
  public:
    BitmapDataMaster() = default;

    // The cached bitmap of a library name at a scale, made on the first request; nullptr when the library
    // has no such bitmap (the next request tries the library again).
    rt::BitmapDataPtr getGameBmp(const std::string& name, double scale = 1);
    // The source itself when both scales are 1, else a new copy of ceil(w*sx) x ceil(h*sy) pixels.
    static rt::BitmapDataPtr resizeBitmap(const rt::BitmapDataPtr& source, double widthScale, double heightScale);
    // Cached copy in which every visible pixel takes the colour (RGB); alpha stays.
    rt::BitmapDataPtr getGameBmpSilhouette(const std::string& name, uint32_t colour, double scale = 1);
    // Cached grey copy.
    rt::BitmapDataPtr getGameBmpColorFilter(const std::string& name, double scale = 1);
    // Uncached grey copy: (r + g + b) / 3 in all three channels of every visible pixel.
    static rt::BitmapDataPtr glayFilter(const rt::BitmapDataPtr& source);
    // Uncached tinted copy: each channel of every visible pixel moves towards the colour by lightness (0..1).
    static rt::BitmapDataPtr colorFilter(const rt::BitmapDataPtr& source, uint32_t colour, double lightness);

    // "NAME_SIZE_" + scale x 100 in its shortest round-trip decimal form ("100", "50", "55.00000000000001").
    static std::string sizeKey(const std::string& name, double scale);
    size_t cacheSize() const { return GAME_BMP_DIC.size(); }

  private:
    std::map<std::string, rt::BitmapDataPtr> GAME_BMP_DIC;
};

}  // namespace game
