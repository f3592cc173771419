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

    // Raw ARGB pixels, row-major. Writing through the non-const access (or any drawing call) first gives
    // this bitmap pixels of its own when they are shared.
    const std::vector<uint32_t>& pixels() const { return store_->px; }
    std::vector<uint32_t>& pixels() {
        writable();
        return store_->px;
    }
    // Bumped on every change (textures are re-uploaded when it moves).
    uint64_t version() const { return store_->version; }

    // Another bitmap data over the same pixels (and the same texture): the library hands one to each
    // caller, so a family of clips costs one copy of its pictures. Disposing one frees only its own hold;
    // the first write to either copies the pixels first.
    std::shared_ptr<BitmapData> share() const;
    // Another bitmap data holds these pixels too.
    bool pixelsShared() const { return store_.use_count() > 1; }
    // Bytes of the pixels.
    size_t byteSize() const { return pixels().size() * sizeof(uint32_t); }

    static std::shared_ptr<BitmapData> loadPNG(const std::string& path);  // nullptr on failure
    bool savePNG(const std::string& path) const;

    // Renderer-side cache (texture) of the pixels, shared with every bitmap data over them; opaque to users.
    std::shared_ptr<void>* rendererSlot() const { return &store_->rendererCache; }

  private:
    struct Store {
        std::vector<uint32_t> px;
        uint64_t version = 0;
        std::shared_ptr<void> rendererCache;
    };
    // Before a write: pixels of its own when shared, and a new version.
    void writable();

    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    std::shared_ptr<Store> store_ = std::make_shared<Store>();
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

// Registers the generated bitmaps listed in a manifest (written by tools/assetgen) with the library:
// one JSON object {"bitmaps": {"ClassName": "relative/path.png", ...}}; paths relative to the manifest's folder.
// Returns how many were registered; throws std::runtime_error naming the file on malformed input.
int loadBitmapManifest(const std::string& path);

}  // namespace rt
