// Whether an X server offers GL on graphics hardware (apart from backend.cpp: the X headers' macros clash with
// the runtime's names).
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <initializer_list>

namespace rt::detail {

// True for a window on an X server that offers no GL on graphics hardware: GL drawn by a GPU needs the server's
// DRI3 or DRI2 (Mesa's drivers) or NVIDIA's own GLX, and without any of them GL draws on the CPU (as under Xvfb)
// or not at all. There the window is drawn in software without loading a GL driver, which alone holds some
// 70 MB and costs 50 ms of start-up. False on other window systems (they are asked through GL).
bool x11WithoutGpu(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);  // the one SDL talks to the server with
    if (!lib) return false;
    using Query = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<Query>(dlsym(lib, "XQueryExtension"));
    bool gpu = !query;
    for (const char* ext : {"DRI3", "DRI2", "NV-GLX"}) {
        int op = 0, ev = 0, err = 0;
        if (query && query(info.info.x11.display, ext, &op, &ev, &err)) gpu = true;
    }
    dlclose(lib);
    return !gpu;
}

}  // namespace rt::detail
