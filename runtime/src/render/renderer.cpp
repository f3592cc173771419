// Drawing of the display tree. Every leaf hands an image (bitmap pixels, a device-resolution raster of vector
// content, or a text raster) to drawImage, which draws it either through an SDL renderer or into bitmap pixels
// with our own compositor. On an accelerated renderer small images are packed into atlas pages and consecutive
// draws from one page go out as one SDL_RenderGeometry call. On SDL's software renderer each image is one copy
// (no seams between the triangles of a quad); when its target surface is known (headless), upright, turned and
// mirrored images are blended into that surface directly with SDL's own arithmetic (surface_blit.h), and only
// the rest goes through SDL_RenderCopyEx.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <climits>
#include <map>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "atlas_packer.h"
#include "internal.h"
#include "raster_cache.h"
#include "rt/bitmap.h"
#include "rt/display.h"
#include "rt/platform.h"
#include "surface_blit.h"

namespace rt {

namespace detail {

RenderStats& stats() {
    static RenderStats s;
    return s;
}

uint64_t nextVersion() {
    static std::atomic<uint64_t> v{1};
    return v++;
}

namespace {

// The longest side of one texture: images beyond the renderer's limit (or this one) are drawn in tiles.
constexpr int kMaxTextureSide = 8192;
// Atlas pages: square textures that hold many small rasters, so that consecutive draws from one page go out as
// one geometry call. Rasters up to a quarter of a page's side (plus their border) are packed; larger ones keep
// their own texture.
constexpr int kAtlasPageSide = 2048;
constexpr int kAtlasPagesPerMode = 8;
constexpr int kAtlasChangesBeforeOwnTexture = 2;
constexpr size_t kAtlasCopies = kAtlasPagesPerMode;

// One atlas page: the room of a raster that is gone (or moved, or left for a texture of its own) is taken by
// later ones. A page that is full is emptied whole when room is needed (the one used least recently, and only
// when it was not drawn from in this pass); the rasters it held are uploaded again when next drawn.
struct AtlasPage {
    SDL_Texture* t = nullptr;
    AtlasPacker room{kAtlasPageSide};
    uint64_t generation = 0;  // changes when the page is emptied
    uint64_t lastUsed = 0;    // the draw pass that last drew from it
};

// Renderer-side state of one SDL_Renderer.
struct Device {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // the software renderer's target, when known (setSoftwareSurface)
    bool warnedTexture = false;
    bool infoRead = false;
    bool batch = false;  // batched geometry (accelerated renderers only: SDL's software one leaves seams)
    int maxW = kMaxTextureSide, maxH = kMaxTextureSide;
    std::vector<AtlasPage> pages[2];  // by scale mode: nearest, linear
    uint64_t pass = 0;                // draw passes (drawList calls)
    uint64_t nextGeneration = 1;
    // The batch being built: quads of one page.
    SDL_Texture* batchTex = nullptr;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    std::vector<uint32_t> staging;  // an image with its border, on its way to a page
    std::vector<uint32_t> stretch;  // an image stretched by SDL, on its way into the surface

    void readInfo() {
        if (infoRead) return;
        infoRead = true;
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            batch = !(info.flags & SDL_RENDERER_SOFTWARE) && batchingEnabled();
            if (info.max_texture_width > 0) maxW = std::min(maxW, info.max_texture_width);
            if (info.max_texture_height > 0) maxH = std::min(maxH, info.max_texture_height);
        }
    }
    void flush() {
        if (!verts.empty() && batchTex && ++stats().drawCalls)
            SDL_RenderGeometry(renderer, batchTex, verts.data(), int(verts.size()), indices.data(),
                               int(indices.size()));
        verts.clear();
        indices.clear();
        batchTex = nullptr;
    }
    void releasePages() {
        for (auto& mode : pages)
            for (auto& pg : mode)
                if (pg.t) SDL_DestroyTexture(pg.t);
        pages[0].clear();
        pages[1].clear();
    }
    static bool& batchingEnabled() {
        static bool on = true;
        return on;
    }
};

std::map<SDL_Renderer*, std::shared_ptr<Device>>& devices() {
    static std::map<SDL_Renderer*, std::shared_ptr<Device>> d;
    return d;
}

std::shared_ptr<Device> deviceFor(SDL_Renderer* r) {
    auto& d = devices();
    auto it = d.find(r);
    if (it != d.end()) return it->second;
    auto dev = std::make_shared<Device>();
    dev->renderer = r;
    d[r] = dev;
    return dev;
}

// One texture made from an image.
struct Tex {
    SDL_Texture* t = nullptr;
    int w = 0, h = 0;
    uint64_t version = 0;
};

// The textures of one image on one renderer. Destroyed with the image; a texture of a renderer that is gone
// was freed with it and is left alone.
// Where an image lies in an atlas page of one scale mode (valid while the page keeps its generation).
struct AtlasSlot {
    int page = -1;
    uint64_t generation = 0;
    uint64_t version = 0;
    int x = 0, y = 0;   // the image's first pixel (inside its 1 px border)
    int w = 0, h = 0;   // the room it has
    int changes = 0;    // times its content changed while in the page
    bool lone = false;  // changed too often: drawn from a texture of its own, its room given back
};

void releaseSlot(Device& dev, int mode, AtlasSlot& s);

struct DeviceTextures {
    std::weak_ptr<Device> dev;
    Tex main, silhouette, tinted;
    std::vector<Tex> tiles;           // an image larger than one texture, in tiles of the renderer's largest size
    std::vector<AtlasSlot> atlas[2];  // by scale mode; the first holds the content, the others are copies
    ColorTransform tintKey;
    DeviceTextures() = default;
    DeviceTextures(const DeviceTextures&) = delete;
    DeviceTextures& operator=(const DeviceTextures&) = delete;
    ~DeviceTextures() {
        auto d = dev.lock();
        if (!d) return;
        for (int mode = 0; mode < 2; ++mode)
            for (AtlasSlot& s : atlas[mode]) releaseSlot(*d, mode, s);
        for (Tex* t : {&main, &silhouette, &tinted})
            if (t->t) SDL_DestroyTexture(t->t);
        for (Tex& t : tiles)
            if (t.t) SDL_DestroyTexture(t.t);
    }
};

// What an image's slot holds: textures per renderer, and a resampled copy for sheared transforms.
struct TextureSet {
    std::vector<std::unique_ptr<DeviceTextures>> perDevice;
    // Sheared placements are resampled in software to a device image (cached for one transform).
    uint64_t shearVersion = 0;
    Matrix shearKey;
    IRect shearArea;
    bool shearSmooth = false;
    DeviceImage sheared;
    uint64_t shearedVersion = 0;
    std::shared_ptr<void> shearedSlot;

    DeviceTextures& on(const std::shared_ptr<Device>& d) {
        for (auto& p : perDevice)
            if (p->dev.lock() == d) return *p;
        // Drop entries of renderers that are gone.
        std::erase_if(perDevice, [](const std::unique_ptr<DeviceTextures>& p) { return p->dev.expired(); });
        perDevice.push_back(std::make_unique<DeviceTextures>());
        perDevice.back()->dev = d;
        return *perDevice.back();
    }
};

TextureSet& setOf(std::shared_ptr<void>& slot) {
    if (!slot) slot = std::make_shared<TextureSet>();
    return *static_cast<TextureSet*>(slot.get());
}

bool upload(Device& dev, Tex& tex, const uint32_t* px, int w, int h, int stride, uint64_t version, bool force = false) {
    if (!force && tex.t && tex.w == w && tex.h == h && tex.version == version) return true;
    if (!tex.t || tex.w != w || tex.h != h) {
        if (tex.t) SDL_DestroyTexture(tex.t);
        tex = {};
        tex.t = SDL_CreateTexture(dev.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!tex.t) {
            if (!dev.warnedTexture)
                log::write(
                    LogLevel::Error, "render",
                    "upload() @ texture " + std::to_string(w) + "x" + std::to_string(h) + " failed: " + SDL_GetError());
            dev.warnedTexture = true;
            return false;
        }
        SDL_SetTextureBlendMode(tex.t, SDL_BLENDMODE_BLEND);
        tex.w = w;
        tex.h = h;
    }
    SDL_UpdateTexture(tex.t, nullptr, px, stride * 4);
    tex.version = version;
    return true;
}

Uint8 unit8(double v) { return Uint8(std::clamp(std::lround(v * 255), 0L, 255L)); }

struct Placement {
    bool ok = false;
    bool sheared = false;
    double sx = 1, sy = 1, angle = 0;  // degrees, clockwise on screen
};

Placement decompose(const Matrix& m) {
    Placement p;
    p.sx = std::sqrt(m.a * m.a + m.b * m.b);
    double det = m.a * m.d - m.b * m.c;
    if (p.sx <= 0 || det == 0 || !std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return p;
    p.sy = det / p.sx;
    double dot = m.a * m.c + m.b * m.d;
    p.sheared = std::abs(dot) > 1e-6 * std::abs(det);
    double ang = std::atan2(m.b, m.a) * 180.0 / M_PI;
    p.angle = std::abs(ang) < 1e-9 ? 0.0 : ang;
    p.ok = true;
    return p;
}

IRect clipRect(const RenderContext& rc) {
    IRect full{0, 0, rc.targetWidth, rc.targetHeight};
    if (!rc.hasClip) return full;
    IRect c{int(std::lround(rc.clip.x)), int(std::lround(rc.clip.y)), int(std::lround(rc.clip.right())),
            int(std::lround(rc.clip.bottom()))};
    return c.intersect(full);
}

void copyTexture(SDL_Renderer* r, SDL_Texture* t, int w, int h, const Matrix& m, const Placement& p) {
    ++stats().drawCalls;
    if (p.angle == 0 && p.sy > 0) {
        SDL_FRect dst{float(m.tx), float(m.ty), float(w * p.sx), float(h * p.sy)};
        SDL_RenderCopyF(r, t, nullptr, &dst);
        return;
    }
    // Mirroring is a vertical flip plus a rotation; the rotation centre is the image origin.
    float H = float(h * std::abs(p.sy));
    bool flip = p.sy < 0;
    SDL_FRect dst{float(m.tx), float(m.ty - (flip ? H : 0)), float(w * p.sx), H};
    SDL_FPoint centre{0, flip ? H : 0};
    SDL_RenderCopyExF(r, t, nullptr, &dst, p.angle, &centre, flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

// Room for a w x h region in a page; false when the page is full.
bool fitIn(AtlasPage& pg, int w, int h, int& x, int& y) { return pg.room.place(w, h, x, y); }

// Gives an image's place in a page back (when the page still holds it).
void releaseSlot(Device& dev, int mode, AtlasSlot& s) {
    auto& pages = dev.pages[mode];
    if (s.lone || s.page < 0 || size_t(s.page) >= pages.size()) return;
    AtlasPage& pg = pages[size_t(s.page)];
    if (pg.generation != s.generation) return;
    pg.room.release(s.x - 1, s.y - 1, s.w + 2, s.h + 2);
    s.page = -1;
}

bool fitsAtlas(const ConstPixelView& v) { return v.w + 2 <= kAtlasPageSide / 4 && v.h + 2 <= kAtlasPageSide / 4; }

// Room for a w x h region (border included) in one of the pages; the page's index, or -1 when every page is full
// and each was drawn from in this pass. `prefer` is tried first. A page that is full and was not drawn from in this
// pass (the one drawn from least recently) is emptied: what it held is uploaded again when next drawn.
int findRoom(Device& dev, std::vector<AtlasPage>& pages, bool smooth, int w, int h, int prefer, int& x, int& y) {
    if (prefer >= 0 && fitIn(pages[size_t(prefer)], w, h, x, y)) return prefer;
    for (size_t i = 0; i < pages.size(); ++i)
        if (int(i) != prefer && fitIn(pages[i], w, h, x, y)) return int(i);
    if (int(pages.size()) < kAtlasPagesPerMode) {
        AtlasPage pg;
        pg.t = SDL_CreateTexture(dev.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kAtlasPageSide,
                                 kAtlasPageSide);
        if (!pg.t) return -1;
        SDL_SetTextureBlendMode(pg.t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(pg.t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        pg.generation = dev.nextGeneration++;
        pages.push_back(pg);
        return fitIn(pages.back(), w, h, x, y) ? int(pages.size()) - 1 : -1;
    }
    if (pages.empty()) return -1;
    size_t lru = 0;
    for (size_t i = 1; i < pages.size(); ++i)
        if (pages[i].lastUsed < pages[lru].lastUsed) lru = i;
    if (pages[lru].lastUsed == dev.pass) return -1;
    AtlasPage& pg = pages[lru];
    if (dev.batchTex == pg.t) dev.flush();
    pg.room.clear();
    pg.generation = dev.nextGeneration++;
    return fitIn(pg, w, h, x, y) ? int(lru) : -1;
}

// Copies an image with a border of copies of its edge pixels (so that smoothing at its edges reads what it reads
// in a texture of its own) to its place in a page.
void uploadToPage(Device& dev, AtlasPage& pg, const AtlasSlot& slot, const ConstPixelView& view) {
    // The batch may hold quads drawn from this page's old content at this place.
    if (dev.batchTex == pg.t) dev.flush();
    const int w = view.w + 2, h = view.h + 2;
    std::vector<uint32_t>& buf = dev.staging;
    buf.resize(size_t(w) * h);
    for (int yy = 0; yy < h; ++yy) {
        const uint32_t* src = view.row(std::clamp(yy - 1, 0, view.h - 1));
        uint32_t* dst = buf.data() + size_t(yy) * w;
        dst[0] = src[0];
        std::memcpy(dst + 1, src, size_t(view.w) * 4);
        dst[w - 1] = src[view.w - 1];
    }
    SDL_Rect r{slot.x - 1, slot.y - 1, w, h};
    SDL_UpdateTexture(pg.t, &r, buf.data(), w * 4);
}

// The page texture and place of an image's current version in the pages of its scale mode (null: draw it from a
// texture of its own). An image drawn between draws from other pages gets a copy in the page the batch draws
// from (a few at most), so that a picture shared by many objects does not break their batches.
SDL_Texture* placeInAtlas(Device& dev, std::vector<AtlasSlot>& slots, const ConstPixelView& view, uint64_t version,
                          bool smooth, SDL_FRect& uv) {
    const int mode = smooth ? 1 : 0;
    auto& pages = dev.pages[mode];
    const int w = view.w + 2, h = view.h + 2;
    if (!slots.empty() && slots[0].lone) return nullptr;
    std::erase_if(slots, [&](const AtlasSlot& s) {
        return s.page < 0 || size_t(s.page) >= pages.size() || pages[size_t(s.page)].generation != s.generation;
    });
    int batchPage = -1;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].t == dev.batchTex) batchPage = int(i);
    AtlasSlot* use = nullptr;
    if (!slots.empty() && slots[0].version != version) {
        // An image whose content changes (a counter, a shape that turns) is drawn from a texture of its own after
        // a few changes: updating a page that the frame's draws still read makes the renderer wait for them, and
        // a new size would leave its old place empty.
        for (size_t i = 1; i < slots.size(); ++i) releaseSlot(dev, mode, slots[i]);
        slots.resize(1);
        AtlasSlot& s = slots[0];
        if (++s.changes > kAtlasChangesBeforeOwnTexture) {
            releaseSlot(dev, mode, s);
            s.lone = true;
            return nullptr;
        }
        if (view.w > s.w || view.h > s.h) {  // no longer fits its place
            releaseSlot(dev, mode, s);
            int x = 0, y = 0;
            int pg = findRoom(dev, pages, smooth, w, h, batchPage, x, y);
            if (pg < 0) {
                slots.clear();
                return nullptr;
            }
            s.page = pg, s.generation = pages[size_t(pg)].generation;
            s.x = x + 1, s.y = y + 1, s.w = view.w, s.h = view.h;
        }
        uploadToPage(dev, pages[size_t(s.page)], s, view);
        s.version = version;
        use = &s;
    } else {
        for (auto& s : slots)
            if (s.page == batchPage) use = &s;
        if (!use && (slots.empty() || (batchPage >= 0 && slots.size() < kAtlasCopies))) {
            // A copy only where the batch draws from, while that page has room (never emptying another page).
            int x = 0, y = 0;
            int pg = slots.empty()                                 ? findRoom(dev, pages, smooth, w, h, batchPage, x, y)
                     : fitIn(pages[size_t(batchPage)], w, h, x, y) ? batchPage
                                                                   : -1;
            if (pg >= 0) {
                AtlasSlot s;
                s.page = pg, s.generation = pages[size_t(pg)].generation, s.version = version;
                s.x = x + 1, s.y = y + 1, s.w = view.w, s.h = view.h;
                s.changes = slots.empty() ? 0 : slots[0].changes;
                slots.push_back(s);
                uploadToPage(dev, pages[size_t(pg)], s, view);
                use = &slots.back();
            }
        }
        if (!use && !slots.empty()) use = &slots[0];
        if (!use) return nullptr;
    }
    AtlasPage& pg = pages[size_t(use->page)];
    pg.lastUsed = dev.pass;
    const float k = 1.0f / kAtlasPageSide;
    uv = {use->x * k, use->y * k, view.w * k, view.h * k};
    return pg.t;
}

// Adds a quad of a w x h image placed by m, read from uv of texture t, to the batch (which goes out as one
// geometry call when the texture, the clip or the kind of draw changes).
void batchQuad(Device& dev, SDL_Texture* t, const SDL_FRect& uv, int w, int h, const Matrix& m, SDL_Color c) {
    if (dev.batchTex != t) {
        dev.flush();
        dev.batchTex = t;
    }
    const int base = int(dev.verts.size());
    const Point p[4] = {m.apply(0, 0), m.apply(w, 0), m.apply(w, h), m.apply(0, h)};
    const float u[4] = {uv.x, uv.x + uv.w, uv.x + uv.w, uv.x};
    const float v[4] = {uv.y, uv.y, uv.y + uv.h, uv.y + uv.h};
    for (int i = 0; i < 4; ++i) dev.verts.push_back({{float(p[i].x), float(p[i].y)}, c, {u[i], v[i]}});
    for (int i : {0, 1, 2, 0, 2, 3}) dev.indices.push_back(base + i);
}

// An image larger than one texture: drawn in tiles of the largest texture the renderer takes.
void drawTiled(Device& dev, DeviceTextures& dt, const DrawOp& op, const Matrix& m, SDL_ScaleMode mode) {
    const ConstPixelView& view = op.view;
    const int tw = dev.maxW, th = dev.maxH;
    const int cols = (view.w + tw - 1) / tw, rows = (view.h + th - 1) / th;
    if (dt.tiles.size() != size_t(cols) * rows) {
        for (Tex& t : dt.tiles)
            if (t.t) SDL_DestroyTexture(t.t);
        dt.tiles.assign(size_t(cols) * rows, {});
    }
    const ColorTransform& ct = op.color;
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < cols; ++tx) {
            Tex& tex = dt.tiles[size_t(ty) * cols + tx];
            const int x0 = tx * tw, y0 = ty * th;
            const int w = std::min(tw, view.w - x0), h = std::min(th, view.h - y0);
            if (!upload(dev, tex, view.row(y0) + x0, w, h, view.stride, op.version)) return;
            SDL_SetTextureScaleMode(tex.t, mode);
            SDL_SetTextureColorMod(tex.t, unit8(ct.redMultiplier), unit8(ct.greenMultiplier), unit8(ct.blueMultiplier));
            SDL_SetTextureAlphaMod(tex.t, unit8(ct.alphaMultiplier));
            const Matrix place = m * Matrix::translate(x0, y0);
            copyTexture(dev.renderer, tex.t, w, h, place, decompose(place));
        }
}

void drawSoftware(RenderContext& rc, const ImageSource& img, const Matrix& m, bool smooth) {
    BitmapData& t = *rc.softTarget;
    if (t.width() <= 0 || t.height() <= 0) return;
    auto& px = t.pixels();
    composite({px.data(), t.width(), t.height(), t.width()}, clipRect(rc), img.view, m, smooth, rc.color);
}

void applyClip(SDL_Renderer* r, bool hasClip, const Rectangle& clip) {
    if (!hasClip) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    SDL_Rect c{int(std::lround(clip.x)), int(std::lround(clip.y)), 0, 0};
    c.w = int(std::lround(clip.right())) - c.x;
    c.h = int(std::lround(clip.bottom())) - c.y;
    SDL_RenderSetClipRect(r, &c);
}

// Source-over of one ARGB colour onto a rectangle of ARGB pixels: each channel becomes c·a/255 + d·(255−a)/255,
// both terms rounded to nearest (within 1 of the exact blend).
void blendFill(uint32_t* px, int stride, const SDL_Rect& r, uint32_t c) {
    const uint32_t a = c >> 24, k = 255 - a;
    auto scaled = [](uint32_t v, uint32_t f) { return ((v * f + 128) * 257) >> 16; };  // round(v·f/255)
    const uint32_t src =
        (a << 24) | (scaled((c >> 16) & 0xFF, a) << 16) | (scaled((c >> 8) & 0xFF, a) << 8) | scaled(c & 0xFF, a);
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* row = px + size_t(y) * size_t(stride) + r.x;
        int x = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128(), kk = _mm_set1_epi16(short(k)), half = _mm_set1_epi16(128),
                      m257 = _mm_set1_epi16(257), s4 = _mm_set1_epi32(int(src));
        for (; x + 4 <= r.w; x += 4) {
            __m128i* p = reinterpret_cast<__m128i*>(row + x);
            const __m128i d = _mm_loadu_si128(p);
            __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
            lo = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(lo, kk), half), m257);
            hi = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(hi, kk), half), m257);
            _mm_storeu_si128(p, _mm_add_epi8(_mm_packus_epi16(lo, hi), s4));
        }
#endif
        for (; x < r.w; ++x) {
            const uint32_t d = row[x];
            row[x] = src + ((scaled(d >> 24, k) << 24) | (scaled((d >> 16) & 0xFF, k) << 16) |
                            (scaled((d >> 8) & 0xFF, k) << 8) | scaled(d & 0xFF, k));
        }
    }
}

// The surface of SDL's software renderer when the drawing may write into it itself (its format known, no
// render target), locked, with the part a draw may touch: the renderer's clip inside the surface. What SDL
// holds back is drawn first.
class DirectSurface {
  public:
    explicit DirectSurface(Device& dev) {
        SDL_Surface* s = dev.surface;
        if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetRenderTarget(dev.renderer)) return;
        known_ = true;
        area_ = {0, 0, s->w, s->h};
        if (SDL_RenderIsClipEnabled(dev.renderer)) {
            SDL_Rect c;
            SDL_RenderGetClipRect(dev.renderer, &c);
            area_ = area_.intersect({c.x, c.y, c.x + c.w, c.y + c.h});
        }
        if (area_.empty()) return;
        SDL_RenderFlush(dev.renderer);
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
        s_ = s;
        view_ = {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
    }
    ~DirectSurface() {
        if (s_ && SDL_MUSTLOCK(s_)) SDL_UnlockSurface(s_);
    }
    DirectSurface(const DirectSurface&) = delete;
    DirectSurface& operator=(const DirectSurface&) = delete;
    bool known() const { return known_; }         // the drawing goes into the surface (even when nothing shows)
    bool ready() const { return s_ != nullptr; }  // and there is somewhere to draw
    const PixelView& view() const { return view_; }
    const IRect& area() const { return area_; }

  private:
    bool known_ = false;
    SDL_Surface* s_ = nullptr;
    PixelView view_;
    IRect area_;
};

// A solid fill: one blended rectangle of the renderer (no texture to sample; on SDL's software renderer one
// pass over the pixels instead of a blit of a raster of the same colour).
void executeFill(Device& dev, const DrawOp& op) {
    dev.flush();
    const uint32_t c = applyColor(op.fill, op.color);
    if ((c >> 24) == 0) return;
    ++stats().drawCalls;
    SDL_Rect r{int(op.m.tx), int(op.m.ty), op.view.w, op.view.h};
    DirectSurface direct(dev);
    if (direct.known()) {
        if (!direct.ready()) return;
        const IRect a = direct.area().intersect({r.x, r.y, r.x + r.w, r.y + r.h});
        if (!a.empty()) blendFill(direct.view().px, direct.view().stride, {a.x0, a.y0, a.width(), a.height()}, c);
        return;
    }
    SDL_SetRenderDrawBlendMode(dev.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(dev.renderer, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24));
    SDL_RenderFillRect(dev.renderer, &r);
}

// A w x h copy of an image stretched by SDL's own smoothing stretch, into out.
bool stretchLinear(const ConstPixelView& v, int w, int h, std::vector<uint32_t>& out) {
    out.resize(size_t(w) * size_t(h));
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(v.px), v.w, v.h, 32, v.stride * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = src && dst && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0;
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return ok;
}

// An image drawn straight into the software renderer's surface, with SDL's placement and roundings: unscaled
// (a blended copy at the whole pixel SDL takes), or turned or mirrored (resampled and blended in one pass, where
// SDL would filter the image into a temporary turned surface and blend that). Scaled and smoothed without a turn,
// SDL stretches the whole image and blends the stretch when the rectangle lies inside the clip or crosses the
// surface's edge: so does this, with SDL's stretch and without its temporary surface. Other scaled draws are left
// to SDL (false: it stretches only the part inside the clip), as is anything drawn through the renderer.
bool drawIntoSurface(Device& dev, const DrawOp& op, const Placement& p, const Modulation& mod) {
    const ConstPixelView& view = op.view;
    const Matrix& m = op.m;
    // The rectangle SDL takes, as copyTexture hands it over (floats, cut to whole pixels).
    // Placements far beyond what fits in the renderer's whole pixels (or 16.16 samples) are left to it.
    constexpr double kMost = 16384;
    const double W = view.w * p.sx, Hd = view.h * std::abs(p.sy);
    if (!(W <= kMost && Hd <= kMost && std::abs(m.tx) <= 1e9 && std::abs(m.ty) <= 1e9)) return false;
    const float H = float(Hd);
    const int fx = int(float(m.tx)), fy = int(float(m.ty)), fw = int(float(W)), fh = int(H);
    const bool turned = !(p.angle == 0 && p.sy > 0);
    const bool stretched = !turned && (fw != view.w || fh != view.h);
    if (stretched && (!op.smooth || fw <= 0 || fh <= 0)) return false;
    if (turned && (view.w > kMost || view.h > kMost)) return false;
    DirectSurface direct(dev);
    if (!direct.known()) return false;
    if (stretched && direct.ready()) {
        const PixelView& s = direct.view();
        const IRect& a = direct.area();
        const bool crossesEdge = fx < 0 || fy < 0 || fx + fw > s.w || fy + fh > s.h;
        if (!crossesEdge && !(fx >= a.x0 && fy >= a.y0 && fx + fw <= a.x1 && fy + fh <= a.y1)) return false;
        if (!stretchLinear(view, fw, fh, dev.stretch)) return false;
    }
    ++stats().drawCalls;
    if (!direct.ready()) return true;
    if (!turned) {
        const ConstPixelView img = stretched ? ConstPixelView{dev.stretch.data(), fw, fh, fw} : view;
        blitImage(direct.view(), direct.area(), img, fx, fy, mod);
        return true;
    }
    TurnedPlacement t;
    t.flip = p.sy < 0;
    t.x = fx, t.y = int(float(m.ty - (t.flip ? H : 0))), t.w = fw, t.h = fh;
    t.cx = 0, t.cy = t.flip ? H : 0;
    t.angle = p.angle;
    blitTurned(direct.view(), direct.area(), view, t, op.smooth, mod);
    return true;
}

// Issues one collected draw (the clip is already set).
void execute(SDL_Renderer* r, const std::shared_ptr<Device>& self, const DrawOp& op, int targetWidth,
             int targetHeight) {
    Device& dev = *self;
    if (op.isFill) {
        executeFill(dev, op);
        return;
    }
    const ConstPixelView& view = op.view;
    const Matrix& m = op.m;
    const ColorTransform& ct = op.color;
    Placement p = decompose(m);
    if (!p.ok) return;
    TextureSet& set = *static_cast<TextureSet*>(op.set.get());
    SDL_ScaleMode mode = op.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (p.sheared) {
        // Sheared placements (a skewing parent) can't be drawn as one quad: resample in software.
        IRect area =
            coverRect(m.applyRect({0, 0, double(view.w), double(view.h)})).intersect({0, 0, targetWidth, targetHeight});
        if (area.empty()) return;
        if (set.shearVersion != op.version || !(set.shearArea == area) || set.shearSmooth != op.smooth ||
            !sameMatrix(set.shearKey, m)) {
            set.sheared = {area.x0, area.y0, area.width(), area.height(), {}};
            set.sheared.px.assign(size_t(area.width()) * area.height(), 0);
            composite({set.sheared.px.data(), area.width(), area.height(), area.width()},
                      {0, 0, area.width(), area.height()}, view, Matrix::translate(-area.x0, -area.y0) * m, op.smooth,
                      {});
            set.shearVersion = op.version;
            set.shearArea = area;
            set.shearKey = m;
            set.shearSmooth = op.smooth;
            set.shearedVersion = nextVersion();
        }
        setOf(set.shearedSlot);
        DrawOp sub = op;
        sub.view = {set.sheared.px.data(), set.sheared.w, set.sheared.h, set.sheared.w};
        sub.version = set.shearedVersion;
        sub.set = set.shearedSlot;
        sub.m = Matrix::translate(area.x0, area.y0);
        sub.smooth = false;
        execute(r, self, sub, targetWidth, targetHeight);
        return;
    }
    DeviceTextures& dt = set.on(self);
    const bool mulsInRange = ct.redMultiplier >= 0 && ct.redMultiplier <= 1 && ct.greenMultiplier >= 0 &&
                             ct.greenMultiplier <= 1 && ct.blueMultiplier >= 0 && ct.blueMultiplier <= 1 &&
                             ct.alphaMultiplier <= 1;
    const bool noOffsets = ct.redOffset == 0 && ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
    const bool additive = ct.redOffset >= 0 && ct.greenOffset >= 0 && ct.blueOffset >= 0 && ct.alphaOffset == 0;
    if (mulsInRange && noOffsets && dev.batch && fitsAtlas(view)) {
        // Multipliers as the vertices' colour and alpha, in the batch of the image's atlas page. An image placed
        // unscaled at whole pixels reads its texels' centres, where smoothing changes nothing: it shares the
        // smoothed pages (rasters of shapes and most bitmaps), so their draws batch together.
        const bool exact =
            m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
        const bool linear = op.smooth || exact;
        SDL_FRect uv;
        if (SDL_Texture* page = placeInAtlas(dev, dt.atlas[linear ? 1 : 0], view, op.version, linear, uv)) {
            SDL_Color c{unit8(ct.redMultiplier), unit8(ct.greenMultiplier), unit8(ct.blueMultiplier),
                        unit8(ct.alphaMultiplier)};
            batchQuad(dev, page, uv, view.w, view.h, m, c);
            return;
        }
    }
    dev.flush();  // what follows is drawn on its own, after what the batch holds
    if (view.w > dev.maxW || view.h > dev.maxH) {
        if (!mulsInRange || !noOffsets) {
            if (!dev.warnedTexture)
                log::write(LogLevel::Warning, "render",
                           "execute() @ image " + std::to_string(view.w) + "x" + std::to_string(view.h) +
                               " is larger than one texture: drawn in tiles without its colour offsets");
            dev.warnedTexture = true;
        }
        drawTiled(dev, dt, op, m, mode);
        return;
    }
    if (mulsInRange && noOffsets &&
        drawIntoSurface(
            dev, op, p,
            {unit8(ct.redMultiplier), unit8(ct.greenMultiplier), unit8(ct.blueMultiplier), unit8(ct.alphaMultiplier)}))
        return;
    if (mulsInRange && (noOffsets || additive)) {
        // Multipliers by colour and alpha modulation; non-negative offsets by a second, additive pass of the
        // image's silhouette: (c*m + o)*a + d*(1-a) = c*m*a + d*(1-a) + o*a.
        if (!upload(dev, dt.main, view.px, view.w, view.h, view.stride, op.version)) return;
        SDL_SetTextureScaleMode(dt.main.t, mode);
        SDL_SetTextureColorMod(dt.main.t, unit8(ct.redMultiplier), unit8(ct.greenMultiplier), unit8(ct.blueMultiplier));
        SDL_SetTextureAlphaMod(dt.main.t, unit8(ct.alphaMultiplier));
        copyTexture(r, dt.main.t, view.w, view.h, m, p);
        if (!noOffsets) {
            if (!dt.silhouette.t || dt.silhouette.version != op.version) {
                std::vector<uint32_t> sil(size_t(view.w) * view.h);
                for (int y = 0; y < view.h; ++y) {
                    const uint32_t* row = view.row(y);
                    for (int x = 0; x < view.w; ++x) sil[size_t(y) * view.w + x] = (row[x] & 0xFF000000u) | 0xFFFFFFu;
                }
                if (!upload(dev, dt.silhouette, sil.data(), view.w, view.h, view.w, op.version)) return;
                SDL_SetTextureBlendMode(dt.silhouette.t, SDL_BLENDMODE_ADD);
            }
            SDL_SetTextureScaleMode(dt.silhouette.t, mode);
            SDL_SetTextureColorMod(dt.silhouette.t, unit8(ct.redOffset / 255), unit8(ct.greenOffset / 255),
                                   unit8(ct.blueOffset / 255));
            SDL_SetTextureAlphaMod(dt.silhouette.t, unit8(ct.alphaMultiplier));
            copyTexture(r, dt.silhouette.t, view.w, view.h, m, p);
        }
        return;
    }
    // Anything else (negative offsets, multipliers above 1, alpha offsets): a colour-transformed copy.
    if (!dt.tinted.t || dt.tinted.version != op.version || std::memcmp(&dt.tintKey, &ct, sizeof ct) != 0) {
        std::vector<uint32_t> tinted(size_t(view.w) * view.h);
        for (int y = 0; y < view.h; ++y) {
            const uint32_t* row = view.row(y);
            for (int x = 0; x < view.w; ++x) tinted[size_t(y) * view.w + x] = applyColor(row[x], ct);
        }
        if (!upload(dev, dt.tinted, tinted.data(), view.w, view.h, view.w, op.version, true)) return;
        dt.tintKey = ct;
    }
    SDL_SetTextureScaleMode(dt.tinted.t, mode);
    SDL_SetTextureColorMod(dt.tinted.t, 255, 255, 255);
    SDL_SetTextureAlphaMod(dt.tinted.t, 255);
    copyTexture(r, dt.tinted.t, view.w, view.h, m, p);
}

}  // namespace

bool drawsFills(const RenderContext& rc) {
    if (!rc.list || rc.softTarget || !rc.device) return false;
    Device& dev = *static_cast<Device*>(rc.device.get());
    if (dev.surface) return true;
    SDL_RendererInfo info{};
    // SDL's software renderer blends its fills by another rounding than its blits: a raster is drawn there.
    return SDL_GetRendererInfo(dev.renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

void drawFill(RenderContext& rc, const IRect& area, uint32_t argb) {
    const ColorTransform& ct = rc.color;
    if (area.empty() || !rc.list || (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0)) return;
    IRect bounds = area;
    if (rc.hasClip) bounds = bounds.intersect(coverRect(rc.clip));
    DrawOp op{{nullptr, area.width(), area.height(), 0},
              0,
              nullptr,
              Matrix::translate(area.x0, area.y0),
              false,
              ct,
              rc.clip,
              rc.hasClip,
              bounds};
    op.isFill = true;
    op.fill = argb;
    rc.list->impl().ops.push_back(std::move(op));
}

void drawImage(RenderContext& rc, const ImageSource& img, const Matrix& imageToDevice, bool smooth, bool snap) {
    if (img.view.w <= 0 || img.view.h <= 0 || !img.view.px) return;
    const ColorTransform& ct = rc.color;
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
    Matrix m = imageToDevice;
    if (snap && m.b == 0 && m.c == 0 && std::abs(m.a - 1) < 1e-3 && std::abs(m.d - 1) < 1e-3) {
        m.a = m.d = 1;
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    if (rc.smoothAll) smooth = true;
    if (rc.softTarget) {
        drawSoftware(rc, img, m, smooth);
        return;
    }
    if (!rc.list || !img.slot) return;
    setOf(*img.slot);
    IRect bounds = coverRect(m.applyRect({0, 0, double(img.view.w), double(img.view.h)}));
    bounds = {bounds.x0 - 1, bounds.y0 - 1, bounds.x1 + 1, bounds.y1 + 1};
    if (rc.hasClip) bounds = bounds.intersect(coverRect(rc.clip));
    rc.list->impl().ops.push_back({img.view, img.version, *img.slot, m, smooth, ct, rc.clip, rc.hasClip, bounds});
}

}  // namespace detail

namespace {

using detail::IRect;

// Device-space bounds of a mask: its content under its chain of transforms up to the drawn root.
Rectangle maskDeviceBounds(const DisplayObject& mask, const DisplayObject& root, const Matrix& base) {
    Matrix acc;
    for (const DisplayObject* p = &mask; p && p != &root; p = p->parentRaw()) acc = p->localMatrix() * acc;
    return (base * acc).applyRect(mask.localBounds());
}

struct Walker {
    RenderContext& rc;
    const DisplayObject& root;
    const Matrix& base;

    void node(const DisplayObject& o) {
        o.renderSelf(rc);
        if (!o.isContainer()) return;
        const auto& kids = static_cast<const DisplayObjectContainer&>(o).children();
        for (size_t i = 0; i < kids.size(); ++i) {
            const DisplayObject* c = kids[i].get();
            if (!c || !c->visible || c->isMaskOfOther) continue;
            child(*c);
        }
    }

    void child(const DisplayObject& c) {
        const Matrix savedM = rc.matrix;
        const ColorTransform savedC = rc.color;
        const Rectangle savedClip = rc.clip;
        const bool savedHas = rc.hasClip;
        rc.matrix = savedM * c.localMatrix();
        ColorTransform own = c.colorTransform();
        own.alphaMultiplier *= c.alpha();
        rc.color = savedC * own;
        bool draw = !(rc.color.alphaMultiplier <= 0 && rc.color.alphaOffset <= 0);
        if (draw) {
            if (auto m = c.mask()) {
                Rectangle mb = maskDeviceBounds(*m, root, base);
                Rectangle nc = rc.hasClip ? rc.clip.intersection(mb) : mb;
                rc.clip = nc;
                rc.hasClip = true;
                if (nc.isEmpty()) draw = false;
            }
        }
        if (draw) node(c);
        rc.matrix = savedM;
        rc.color = savedC;
        rc.clip = savedClip;
        rc.hasClip = savedHas;
    }
};

}  // namespace

DrawList::DrawList() : impl_(std::make_unique<Impl>()) {}
DrawList::~DrawList() = default;
DrawList::DrawList(DrawList&&) noexcept = default;
DrawList& DrawList::operator=(DrawList&&) noexcept = default;
size_t DrawList::size() const { return impl_->ops.size(); }
bool DrawList::operator==(const DrawList& o) const {
    const Impl &x = *impl_, &y = *o.impl_;
    return x.targetWidth == y.targetWidth && x.targetHeight == y.targetHeight && x.hasClip == y.hasClip &&
           (!x.hasClip || std::memcmp(&x.clip, &y.clip, sizeof x.clip) == 0) && x.ops == y.ops;
}

DrawList collectTree(SDL_Renderer* r, const DisplayObject& root, const Matrix& base) {
    DrawList list;
    if (!r) return list;
    if (!root.parentRaw()) detail::beginRasterFrame();  // a whole tree: a new frame for the rasters' budget
    DrawList::Impl& l = list.impl();
    SDL_GetRendererOutputSize(r, &l.targetWidth, &l.targetHeight);
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(r, &c);
        l.clip = {double(c.x), double(c.y), double(c.w), double(c.h)};
        l.hasClip = true;
    }
    RenderContext rc;
    rc.renderer = r;
    rc.matrix = base;
    rc.device = detail::deviceFor(r);
    rc.list = &list;
    rc.targetWidth = l.targetWidth;
    rc.targetHeight = l.targetHeight;
    rc.clip = l.clip;
    rc.hasClip = l.hasClip;
    Walker wk{rc, root, base};
    wk.node(root);
    return list;
}

namespace {

// The clip rectangle in whole pixels, cut to a region when there is one.
bool clipWithin(bool hasClip, const Rectangle& clip, const SDL_Rect* within, SDL_Rect& out) {
    if (hasClip) {
        out = {int(std::lround(clip.x)), int(std::lround(clip.y)), 0, 0};
        out.w = int(std::lround(clip.right())) - out.x;
        out.h = int(std::lround(clip.bottom())) - out.y;
        if (within && !SDL_IntersectRect(&out, within, &out)) out = {within->x, within->y, 0, 0};
        return true;
    }
    if (within) out = *within;
    return within != nullptr;
}

void setClip(SDL_Renderer* r, bool hasClip, const Rectangle& clip, const SDL_Rect* within) {
    SDL_Rect c;
    if (!clipWithin(hasClip, clip, within, c)) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    if (c.w <= 0 || c.h <= 0) c = {c.x, c.y, 0, 0};
    SDL_RenderSetClipRect(r, &c);
}

}  // namespace

void drawList(SDL_Renderer* r, const DrawList& list, const SDL_Rect* within) {
    if (!r) return;
    const DrawList::Impl& l = list.impl();
    auto dev = detail::deviceFor(r);
    dev->readInfo();
    ++dev->pass;
    bool has = l.hasClip;
    Rectangle clip = l.clip;
    if (within) setClip(r, has, clip, within);
    for (const detail::DrawOp& op : l.ops) {
        if (within) {
            const detail::IRect& b = op.bounds;
            if (b.empty() || b.x1 <= within->x || b.y1 <= within->y || b.x0 >= within->x + within->w ||
                b.y0 >= within->y + within->h)
                continue;
        }
        if (op.hasClip != has || (has && std::memcmp(&op.clip, &clip, sizeof clip) != 0)) {
            dev->flush();
            has = op.hasClip;
            clip = op.clip;
            if (within)
                setClip(r, has, clip, within);
            else
                detail::applyClip(r, has, clip);
        }
        detail::execute(r, dev, op, l.targetWidth, l.targetHeight);
    }
    dev->flush();
    if (within)
        setClip(r, l.hasClip, l.clip, within);
    else if (has != l.hasClip || (has && std::memcmp(&clip, &l.clip, sizeof clip) != 0))
        detail::applyClip(r, l.hasClip, l.clip);
}

bool changedAreas(const DrawList& before, const DrawList& after, std::vector<SDL_Rect>& areas, size_t most) {
    areas.clear();
    const DrawList::Impl &a = before.impl(), &b = after.impl();
    if (a.targetWidth != b.targetWidth || a.targetHeight != b.targetHeight || a.hasClip != b.hasClip ||
        (a.hasClip && std::memcmp(&a.clip, &b.clip, sizeof a.clip) != 0))
        return false;
    using detail::IRect;
    auto area = [](const IRect& r) { return int64_t(r.width()) * r.height(); };
    auto join = [](const IRect& x, const IRect& y) {
        return IRect{std::min(x.x0, y.x0), std::min(x.y0, y.y0), std::max(x.x1, y.x1), std::max(x.y1, y.y1)};
    };
    auto overlap = [](const IRect& x, const IRect& y) {
        return x.x0 < y.x1 && y.x0 < x.x1 && x.y0 < y.y1 && y.y0 < x.y1;
    };
    std::vector<IRect> rects;
    const IRect target{0, 0, b.targetWidth, b.targetHeight};
    auto add = [&](const detail::DrawOp& op) {
        IRect r = op.bounds.intersect(target);
        if (r.empty()) return;
        // Rectangles that overlap are joined (then drawn once each), as is a rectangle that joined with another
        // covers little more than both.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects.size(); ++i) {
                IRect u = join(rects[i], r);
                if (overlap(rects[i], r) || area(u) <= (area(rects[i]) + area(r)) * 5 / 4) {
                    r = u;
                    rects.erase(rects.begin() + long(i));
                    merged = true;
                    break;
                }
            }
        }
        rects.push_back(r);
    };
    // Draws matched in order in both lists put the same pixels in the same order wherever no other draw
    // touches; the others (changed, added, removed or moved) mark the areas. A draw is matched with its equal
    // in the other list a few places on when there is one (draws were added or removed in between).
    constexpr size_t kLookAhead = 8;
    const size_t na = a.ops.size(), nb = b.ops.size();
    size_t i = 0, j = 0;
    while (i < na && j < nb) {
        if (a.ops[i] == b.ops[j]) {
            ++i, ++j;
            continue;
        }
        size_t skipA = 0, skipB = 0;
        for (size_t k = 1; k <= kLookAhead && !skipA && !skipB; ++k) {
            if (i + k < na && a.ops[i + k] == b.ops[j])
                skipA = k;
            else if (j + k < nb && a.ops[i] == b.ops[j + k])
                skipB = k;
        }
        if (skipA) {
            for (size_t k = 0; k < skipA; ++k) add(a.ops[i + k]);  // drawn before, gone now
            i += skipA;
        } else if (skipB) {
            for (size_t k = 0; k < skipB; ++k) add(b.ops[j + k]);  // new
            j += skipB;
        } else {
            add(a.ops[i++]);  // changed
            add(b.ops[j++]);
        }
    }
    for (; i < na; ++i) add(a.ops[i]);
    for (; j < nb; ++j) add(b.ops[j]);
    // At most `most` rectangles: the two whose union grows least are joined.
    while (rects.size() > std::max<size_t>(1, most)) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                int64_t g = area(join(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (g < best) best = g, bi = i, bj = j;
            }
        rects[bi] = join(rects[bi], rects[bj]);
        rects.erase(rects.begin() + long(bj));
        // A join may now overlap a third rectangle: join those too, so no pixel is drawn twice.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t k = 0; k < rects.size(); ++k)
                if (k != bi && overlap(rects[k], rects[bi])) {
                    rects[bi] = join(rects[bi], rects[k]);
                    rects.erase(rects.begin() + long(k));
                    if (k < bi) --bi;
                    merged = true;
                    break;
                }
        }
    }
    for (const IRect& r : rects) areas.push_back({r.x0, r.y0, r.width(), r.height()});
    return true;
}

void renderTree(SDL_Renderer* r, const DisplayObject& root, const Matrix& base) {
    drawList(r, collectTree(r, root, base));
}

void renderTreeSoftware(BitmapData& target, const DisplayObject& root, const Matrix& base, bool smoothing) {
    if (target.width() <= 0 || target.height() <= 0) return;
    RenderContext rc;
    rc.softTarget = &target;
    rc.smoothAll = smoothing;
    rc.matrix = base;
    rc.targetWidth = target.width();
    rc.targetHeight = target.height();
    Walker wk{rc, root, base};
    wk.node(root);
}

RenderStats renderStats() { return detail::stats(); }

void releaseRenderer(SDL_Renderer* r) {
    auto& d = detail::devices();
    if (auto it = d.find(r); it != d.end()) {
        it->second->releasePages();
        d.erase(it);
    }
}

void setSoftwareSurface(SDL_Renderer* r, SDL_Surface* s) {
    if (r) detail::deviceFor(r)->surface = s;
}

void setBatchedDrawing(bool on) {
    detail::Device::batchingEnabled() = on;
    for (auto& [r, dev] : detail::devices()) dev->infoRead = false;
}

}  // namespace rt
