// Bitmap data: ARGB pixels, drawing into them in software, PNG in and out, and the generated-bitmap manifest.
#include "rt/bitmap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "internal.h"
#include "rt/display.h"
#include "rt/library.h"
#include "rt/platform.h"

namespace rt {

namespace {

// Pixel rectangle of r inside a w x h bitmap (edges rounded to whole pixels).
detail::IRect pixelRect(const Rectangle& r, int w, int h) {
    // A NaN would pass through round and clamp, and converting it to int is undefined.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return {};
    // The clamp keeps huge edges inside int. Edges are rounded, not the width: x 0.4 with width
    // 1.2 covers columns 0 to 2, so rectangles that share an edge neither overlap nor leave a gap.
    auto c = [](double v) { return int(std::clamp(std::round(v), -1.0e9, 1.0e9)); };
    detail::IRect p{c(r.x), c(r.y), c(r.x + r.width), c(r.y + r.height)};
    return p.intersect({0, 0, w, h});
}

// Limits what a single bitmap may allocate (a corrupt size must not take the machine down).
constexpr int64_t kMaxPixels = int64_t(16384) * 16384;

}  // namespace

// A refused size is logged rather than thrown, so callers have to compare width() and height()
// with what they asked for, as loadPNG() does. 0 x 0 is accepted silently, which share() relies
// on.
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillARGB) : transparent_(transparent) {
    // Widened before multiplying: 65536 x 65536 would overflow int and could slip under the limit.
    if (width > 0 && height > 0 && int64_t(width) * height <= kMaxPixels) {
        width_ = width;
        height_ = height;
    } else if (width != 0 || height != 0) {
        log::write(LogLevel::Warning, "BitmapData",
                   "BitmapData() @ invalid size " + std::to_string(width) + "x" + std::to_string(height));
    }
    // An opaque bitmap keeps alpha 255 in its pixels; setPixel32(), fillRect() and copyPixels()
    // apply the same rule to what they write.
    if (!transparent_) fillARGB |= 0xFF000000u;
    store_->px.assign(size_t(width_) * size_t(height_), fillARGB);
}

BitmapData::~BitmapData() = default;

// Costs no pixel copy: both objects hold one store until writable() on either gives that one its
// own. Size and disposed state are copied now, so a later dispose() of one does not alter the
// other.
std::shared_ptr<BitmapData> BitmapData::share() const {
    auto out = std::make_shared<BitmapData>(0, 0, transparent_);
    out->width_ = width_;
    out->height_ = height_;
    out->disposed_ = disposed_;
    out->store_ = store_;
    return out;
}

// Has to run before pixels are changed, or the change would show in every sharer. The private copy
// takes over the version before it is raised: a store at 7 stays at 7 for the others while this
// one goes to 8.
void BitmapData::writable() {
    if (store_.use_count() > 1) {
        auto own = std::make_shared<Store>();
        own->px = store_->px;
        own->version = store_->version;
        store_ = std::move(own);
    }
    ++store_->version;
}

void BitmapData::dispose() {
    disposed_ = true;
    width_ = height_ = 0;
    // Read before the store is replaced, so the version moves on (7 to 8) instead of starting
    // again with the fresh store.
    uint64_t v = store_->version + 1;
    store_ = std::make_shared<Store>();  // only this hold goes: sharers keep their pixels
    store_->version = v;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    // After dispose() the size is 0 x 0, so every coordinate falls out here and the empty store is
    // not indexed.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return store_->px[size_t(y) * width_ + x];
}

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFFu; }

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    pixels()[size_t(y) * width_ + x] = argb;
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
    // Clipped to the bitmap, so the row iterators below stay in range; x1 and y1 are exclusive.
    detail::IRect p = pixelRect(r, width_, height_);
    if (p.empty()) return;
    if (!transparent_) argb |= 0xFF000000u;
    auto& px = pixels();
    for (int y = p.y0; y < p.y1; ++y)
        std::fill(px.begin() + size_t(y) * width_ + p.x0, px.begin() + size_t(y) * width_ + p.x1, argb);
}

void BitmapData::draw(const DisplayObject& source, const Matrix& m, bool smoothing) {
    if (width_ <= 0 || height_ <= 0) return;
    // Parts from sharers and raises the version before the renderer is handed this bitmap.
    writable();
    renderTreeSoftware(*this, source, m, smoothing);
}

void BitmapData::draw(const BitmapData& source, const Matrix& m, bool smoothing) {
    if (width_ <= 0 || height_ <= 0 || source.width() <= 0 || source.height() <= 0) return;
    std::vector<uint32_t> copy;
    const uint32_t* src = source.store_->px.data();
    // Drawing from the live pixels would read ones this call has already changed. The snapshot
    // also keeps src valid if this bitmap's store is replaced before compositing.
    if (source.store_ == store_) {  // itself, or a bitmap over the same pixels
        copy = store_->px;
        src = copy.data();
    }
    auto& px = pixels();
    detail::composite({px.data(), width_, height_, width_}, {0, 0, width_, height_},
                      {src, source.width(), source.height(), source.width()}, m, smoothing, {});
}

// Copies pixels without blending, so transparent source pixels overwrite what was there. With
// srcRect.x -2, width 10 and dest.x 5, the source clips to columns 0 to 8 and dx is 5 + (0 + 2) =
// 7, so each pixel lands where it would have without clipping.
void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest) {
    detail::IRect s = pixelRect(srcRect, src.width(), src.height());
    if (s.empty() || width_ <= 0 || height_ <= 0) return;
    // Where the source rectangle lands, before clipping (the part cut off the source moves the destination).
    int dx = int(std::round(dest.x)) + (s.x0 - int(std::round(srcRect.x)));
    int dy = int(std::round(dest.y)) + (s.y0 - int(std::round(srcRect.y)));
    detail::IRect d = detail::IRect{dx, dy, dx + s.width(), dy + s.height()}.intersect({0, 0, width_, height_});
    if (d.empty()) return;
    std::vector<uint32_t> copy;
    const std::vector<uint32_t>* from = &src.store_->px;
    if (src.store_ == store_) {
        copy = store_->px;
        from = &copy;
    }
    auto& px = pixels();
    for (int y = d.y0; y < d.y1; ++y) {
        // Measured from the unclipped dy: with dy -3 the first row written is 0 and it reads
        // source row s.y0 + 3.
        int sy = s.y0 + (y - dy);
        for (int x = d.x0; x < d.x1; ++x) {
            uint32_t p = (*from)[size_t(sy) * src.width() + s.x0 + (x - dx)];
            px[size_t(y) * width_ + x] = transparent_ ? p : (p | 0xFF000000u);
        }
    }
}

std::shared_ptr<BitmapData> BitmapData::loadPNG(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        log::write(LogLevel::Warning, "BitmapData", "loadPNG() @ " + path + ": " + IMG_GetError());
        return nullptr;
    }
    // Converted so that each pixel is one 32-bit ARGB value, the layout the store uses, whatever
    // format the file had.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion made a separate surface, so the loaded one is released here whether or not
    // that succeeded.
    SDL_FreeSurface(raw);
    if (!s) {
        log::write(LogLevel::Warning, "BitmapData", "loadPNG() @ " + path + ": " + SDL_GetError());
        return nullptr;
    }
    auto bd = std::make_shared<BitmapData>(s->w, s->h, true, 0);
    // If the constructor refused the size, the store has no room for these rows. The copy is
    // skipped and the caller gets a bitmap without the image, not null.
    if (bd->width() == s->w && bd->height() == s->h) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            // pitch is in bytes and may include padding after each row, so rows are copied one by
            // one.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            std::copy(row, row + s->w, bd->store_->px.begin() + size_t(y) * s->w);
        }
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return bd;
}

bool BitmapData::savePNG(const std::string& path) const {
    if (width_ <= 0 || height_ <= 0) return false;
    // The surface borrows the store's pixels: nothing is copied, and freeing it leaves them in
    // place. The const_cast is there because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(store_->px.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) log::write(LogLevel::Warning, "BitmapData", "savePNG() @ " + path + ": " + IMG_GetError());
    return rc == 0;
}

// Unlike loadPNG(), problems here throw. Entries registered before a bad one stay in the Library,
// and the result counts the entries of this manifest.
int loadBitmapManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open the bitmap manifest");
    nlohmann::json j;
    try {
        in >> j;
    } catch (const std::exception& e) { throw std::runtime_error(path + ": malformed bitmap manifest: " + e.what()); }
    // contains() comes before the lookup, since [] on a non-const json object would insert a
    // missing key.
    if (!j.is_object() || !j.contains("bitmaps") || !j["bitmaps"].is_object())
        throw std::runtime_error(path + ": field \"bitmaps\" must be an object of class name to PNG path");
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    int n = 0;
    for (auto& [name, file] : j["bitmaps"].items()) {
        if (!file.is_string()) throw std::runtime_error(path + ": bitmap \"" + name + "\": path must be a string");
        std::filesystem::path p = file.get<std::string>();
        // Relative paths start at the manifest's folder, not the working directory: "img/a.png" in
        // "assets/m.json" becomes "assets/img/a.png".
        if (p.is_relative()) p = dir / p;
        Library::instance().addBitmap(name, p.string());
        ++n;
    }
    return n;
}

}  // namespace rt
