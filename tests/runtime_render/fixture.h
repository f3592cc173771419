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
#include "rt/graphics.h"
#include "rt/render.h"

namespace rtest {

enum class Path { Sdl, Software };

inline std::string pathName(const testing::TestParamInfo<Path>& p) { return p.param == Path::Sdl ? "Sdl" : "Software"; }

struct Rgba {
    int a, r, g, b;
};
inline Rgba split(uint32_t p) { return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)}; }

// An offscreen w x h target drawn through SDL's software renderer, kept from frame to frame (so caches of
// the renderer and of the drawn objects carry over, as in a window).
class Screen {
  public:
    Screen(int w, int h) : w_(w), h_(h) {
        s_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        r_ = SDL_CreateSoftwareRenderer(s_);
        EXPECT_NE(r_, nullptr) << SDL_GetError();
    }
    ~Screen() {
        rt::releaseRenderer(r_);
        SDL_DestroyRenderer(r_);
        SDL_FreeSurface(s_);
    }
    // Lets the drawing write into the surface itself, as the headless backend does.
    void shareSurface() { rt::setSoftwareSurface(r_, s_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    // Draws root (its own transform ignored, as for the stage) onto an opaque background; the frame's pixels.
    std::shared_ptr<rt::BitmapData> frame(const rt::DisplayObject& root, uint32_t background = 0xFFFFFFFF) {
        SDL_SetRenderDrawColor(r_, (background >> 16) & 255, (background >> 8) & 255, background & 255, 255);
        SDL_RenderClear(r_);
        rt::renderTree(r_, root, {});
        SDL_RenderPresent(r_);
        auto out = std::make_shared<rt::BitmapData>(w_, h_, false, background);
        SDL_LockSurface(s_);
        auto& px = out->pixels();
        for (int y = 0; y < h_; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch);
            for (int x = 0; x < w_; ++x) px[size_t(y) * w_ + x] = row[x] | 0xFF000000u;
        }
        SDL_UnlockSurface(s_);
        return out;
    }

  private:
    int w_, h_;
    SDL_Surface* s_ = nullptr;
    SDL_Renderer* r_ = nullptr;
};

// Draws root (its own transform ignored, as for the stage) onto an opaque white w x h frame.
inline std::shared_ptr<rt::BitmapData> render(Path path, const rt::DisplayObject& root, int w, int h,
                                              uint32_t background = 0xFFFFFFFF) {
    if (path == Path::Software) {
        auto out = std::make_shared<rt::BitmapData>(w, h, false, background);
        out->draw(root);
        return out;
    }
    return Screen(w, h).frame(root, background);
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

// Masks target by a w x h rectangle at (x, y), added to parent.
inline void maskByRect(rt::DisplayObjectContainer& parent, rt::DisplayObject& target, double x, double y, double w,
                       double h) {
    auto mask = std::make_shared<rt::Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(x, y, w, h);
    mask->graphics().endFill();
    parent.addChild(mask);
    target.setMask(mask);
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
