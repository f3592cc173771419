#pragma once
// Rendering into offscreen pixels: through SDL's software renderer (the path of frames) or into bitmap data
// (BitmapData::draw). Pixel tests run on both.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "rt/bitmap.h"
#include "rt/display.h"
#include "rt/render.h"

namespace rtest {

enum class Path { Sdl, Software };

inline std::string pathName(const testing::TestParamInfo<Path>& p) { return p.param == Path::Sdl ? "Sdl" : "Software"; }

struct Rgba {
    int a, r, g, b;
};
inline Rgba split(uint32_t p) { return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)}; }

// Draws root (its own transform ignored, as for the stage) onto an opaque white w x h frame.
inline std::shared_ptr<rt::BitmapData> render(Path path, const rt::DisplayObject& root, int w, int h,
                                              uint32_t background = 0xFFFFFFFF) {
    auto out = std::make_shared<rt::BitmapData>(w, h, false, background);
    if (path == Path::Software) {
        out->draw(root);
        return out;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    EXPECT_NE(r, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(r, (background >> 16) & 255, (background >> 8) & 255, background & 255, 255);
    SDL_RenderClear(r);
    rt::renderTree(r, root, {});
    SDL_RenderPresent(r);
    SDL_LockSurface(s);
    auto& px = out->pixels();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = row[x] | 0xFF000000u;
    }
    SDL_UnlockSurface(s);
    rt::releaseRenderer(r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return out;
}

// A bitmap of w x h pixels given row by row.
inline std::shared_ptr<rt::BitmapData> pixels(int w, int h, std::initializer_list<uint32_t> argb) {
    auto bd = std::make_shared<rt::BitmapData>(w, h, true, 0);
    int i = 0;
    for (uint32_t p : argb) {
        bd->setPixel32(i % w, i / w, p);
        ++i;
    }
    return bd;
}

// Extent of pixels that differ from the background: {x0, y0, x1, y1} inclusive, x0 = -1 when none.
struct Ink {
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};
inline Ink inkOf(const rt::BitmapData& b, uint32_t background = 0xFFFFFFFF) {
    Ink k;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            if ((b.getPixel32(x, y) | 0xFF000000u) == (background | 0xFF000000u)) continue;
            if (k.x0 < 0) k = {x, y, x, y};
            k.x0 = std::min(k.x0, x), k.x1 = std::max(k.x1, x);
            k.y0 = std::min(k.y0, y), k.y1 = std::max(k.y1, y);
        }
    return k;
}

}  // namespace rtest
