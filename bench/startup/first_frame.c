// Preloaded into a program (LD_PRELOAD): when the program first shows a frame in its window (SDL_RenderPresent
// of a window's renderer, or an update of the window's surface), writes "first_frame WALL CPU" to the file
// named by FIRST_FRAME_OUT (seconds: wall time since FIRST_FRAME_T0, nanoseconds of the real-time clock, taken
// just before the program was started; and the process's CPU time) and ends the process at once, so what the
// program does after its first frame does not count.
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void shown(void) {
    struct timespec now, cpu;
    clock_gettime(CLOCK_REALTIME, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const char* t0 = getenv("FIRST_FRAME_T0");
    const char* out = getenv("FIRST_FRAME_OUT");
    const double start = t0 ? atof(t0) / 1e9 : 0;
    FILE* f = out ? fopen(out, "a") : stderr;
    if (f) {
        fprintf(f, "first_frame %.4f %.4f\n", now.tv_sec + now.tv_nsec / 1e9 - start, cpu.tv_sec + cpu.tv_nsec / 1e9);
        if (f != stderr) fclose(f);
    }
    _exit(0);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static void (*real)(SDL_Renderer*);
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(r);
    if (SDL_RenderGetWindow(r)) shown();  // a renderer of a surface shows nothing by itself
}

int SDL_UpdateWindowSurface(SDL_Window* w) {
    static int (*real)(SDL_Window*);
    if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int rc = real(w);
    shown();
    return rc;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int);
    if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    int rc = real(w, rects, n);
    shown();
    return rc;
}
