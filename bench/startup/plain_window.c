// The plain program the game's first window frame is measured against: an SDL window of the game's size, the
// accelerated renderer, the window cleared, one picture uploaded and drawn, the frame shown. With "software" as
// its third argument the same frame is drawn by SDL's software renderer into the window's own surface.
#include <SDL2/SDL.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    const int w = argc > 2 ? atoi(argv[1]) : 640, h = argc > 2 ? atoi(argv[2]) : 1120;
    const int software = argc > 3 && strcmp(argv[3], "software") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* shown = software && win ? SDL_GetWindowSurface(win) : NULL;
    SDL_Renderer* r = software ? (shown ? SDL_CreateSoftwareRenderer(shown) : NULL)
                               : (win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : NULL);
    if (!r) return 1;
    static uint32_t px[256 * 256];
    for (int i = 0; i < 256 * 256; ++i) px[i] = 0x80000000u | (uint32_t)(i * 2654435761u >> 8);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_UpdateTexture(t, NULL, px, 256 * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 245, 230, 200, 255);
    SDL_RenderClear(r);
    SDL_Rect d = {w / 4, h / 4, 256, 256};
    SDL_RenderCopy(r, t, NULL, &d);
    SDL_RenderPresent(r);
    if (software) SDL_UpdateWindowSurface(win);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
