#pragma once
// Where a benchmark draws: a 640 x 1120 offscreen surface through SDL's software renderer (headless), or a window
// of that size through the accelerated renderer.
#include <SDL2/SDL.h>

#include "rt/render.h"

namespace benchtarget {

constexpr int W = 640, H = 1120;

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    explicit Target(bool inWindow = false) {
        if (inWindow) {
            window = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_SHOWN);
            r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        } else {
            surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
            r = SDL_CreateSoftwareRenderer(surface);
        }
    }
    ~Target() {
        if (r) {
            rt::releaseRenderer(r);
            SDL_DestroyRenderer(r);
        }
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    void clear() {
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderClear(r);
    }
};

// An accelerated renderer can be had (a display, and a renderer that is not the software one).
inline bool windowAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    Target t(true);
    SDL_RendererInfo info{};
    return t.r && SDL_GetRendererInfo(t.r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace benchtarget
