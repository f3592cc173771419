#pragma once
// Bitmap data: premultiplied-free ARGB pixels, shared by reference counting (std::shared_ptr).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/geom.h"

namespace rt {

class DisplayObject;

class BitmapData : public std::enable_shared_from_this<BitmapData> {
  public:
    BitmapData(int width, int height, bool transparent = true, uint32_t fillARGB = 0xFFFFFFFF);
    ~BitmapData();
    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }
    bool disposed() const { return disposed_; }
    // Frees the pixels; width and height read 0 afterwards.
    void dispose();

    uint32_t getPixel32(int x, int y) const;  // ARGB, 0 outside
    uint32_t getPixel(int x, int y) const;    // RGB
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const Rectangle& r, uint32_t argb);
    // Renders a display object (its subtree) into this bitmap with a matrix.
    void draw(const DisplayObject& source, const Matrix& m = {}, bool smoothing = false);
    void draw(const BitmapData& source, const Matrix& m = {}, bool smoothing = false);
    void copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest);

    // Raw ARGB pixels, row-major.
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    std::vector<uint32_t>& pixels() {
        ++version_;
        return pixels_;
    }
    // Bumped on every change (textures are re-uploaded when it moves).
    uint64_t version() const { return version_; }

    static std::shared_ptr<BitmapData> loadPNG(const std::string& path);  // nullptr on failure
    bool savePNG(const std::string& path) const;

    // Renderer-side cache (texture); opaque to users.
    mutable std::shared_ptr<void> rendererCache;
    mutable uint64_t rendererCacheVersion = ~0ull;

  private:
    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    uint64_t version_ = 0;
    std::vector<uint32_t> pixels_;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

// Registers the generated bitmaps listed in a manifest (written by tools/assetgen) with the library:
// one JSON object {"bitmaps": {"ClassName": "relative/path.png", ...}}; paths relative to the manifest's folder.
// Returns how many were registered; throws std::runtime_error naming the file on malformed input.
int loadBitmapManifest(const std::string& path);

}  // namespace rt
