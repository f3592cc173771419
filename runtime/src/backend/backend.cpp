// The two backends: an SDL window (the accelerated renderer, or where GL draws on the CPU SDL's software renderer
// into a canvas copied to the window's own surface), and headless drawing with SDL's software renderer into an
// offscreen surface. Both draw the stage with renderTree.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/backend.h"
#include "rt/bitmap.h"
#include "rt/events.h"
#include "rt/platform.h"
#include "rt/render.h"
#include "rt/stage.h"
#include "rt/text.h"

namespace rt {

namespace detail {
bool x11WithoutGpu(SDL_Window* w);  // x11gpu.cpp
}

namespace {

// The stage area in output pixels, and the base transform of the display list.
struct StageFrame {
    Matrix base;
    SDL_Rect area{};
    int outW = 0, outH = 0;
    bool operator==(const StageFrame& o) const {
        return std::memcmp(&base, &o.base, sizeof base) == 0 && area.x == o.area.x && area.y == o.area.y &&
               area.w == o.area.w && area.h == o.area.h && outW == o.outW && outH == o.outH;
    }
};

// Collects the stage's draws over the whole output.
DrawList collectStage(SDL_Renderer* r, Stage& s, double windowScale, StageFrame& f) {
    f.base = Matrix::scale(windowScale, windowScale) * s.stageToDevice();
    Rectangle area = f.base.applyRect({0, 0, s.stageWidth, s.stageHeight});
    f.area = {int(std::lround(area.x)), int(std::lround(area.y)), 0, 0};
    f.area.w = int(std::lround(area.right())) - f.area.x;
    f.area.h = int(std::lround(area.bottom())) - f.area.y;
    SDL_GetRendererOutputSize(r, &f.outW, &f.outH);
    // Shown whole ("show all"), the stage is scaled to fit, and where the screen's aspect differs from the
    // stage's the display list stays visible beyond the stage's edges: the game widens its visible area to
    // the screen and covers what lies past it with bands of its own. So the whole output is drawn.
    f.area = {0, 0, f.outW, f.outH};
    SDL_RenderSetClipRect(r, &f.area);
    // The unclipped layer is drawn apart, after the stage (collectOverlay).
    auto layer = s.unclippedLayer.lock();
    const bool hide = layer && layer->visible && layer->parentRaw() == &s;
    if (hide) layer->visible = false;
    DrawList list = collectTree(r, s, f.base);
    if (hide) layer->visible = true;
    SDL_RenderSetClipRect(r, nullptr);
    return list;
}

// Collects the draws of the stage's unclipped layer over the whole output (empty without one).
DrawList collectOverlay(SDL_Renderer* r, Stage& s, const StageFrame& f) {
    auto layer = s.unclippedLayer.lock();
    SDL_RenderSetClipRect(r, nullptr);
    if (!layer || !layer->visible || layer->parentRaw() != &s) return {};
    return collectTree(r, *layer, f.base * layer->localMatrix());
}

// Copies a rectangle of pixels between two surfaces of one size and format.
void copyPixels(SDL_Surface* from, SDL_Surface* to, const SDL_Rect& r) {
    const int bpp = from->format->BytesPerPixel;
    for (int y = r.y; y < r.y + r.h; ++y)
        std::memcpy(static_cast<uint8_t*>(to->pixels) + size_t(y) * to->pitch + size_t(r.x) * bpp,
                    static_cast<const uint8_t*>(from->pixels) + size_t(y) * from->pitch + size_t(r.x) * bpp,
                    size_t(r.w) * bpp);
}

// Draws collected stage draws over the stage colour, then the unclipped layer.
void drawStage(SDL_Renderer* r, const DrawList& list, const StageFrame& f, const DrawList& overlay) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderFillRect(r, &f.area);
    SDL_RenderSetClipRect(r, &f.area);
    drawList(r, list);
    SDL_RenderSetClipRect(r, nullptr);
    drawList(r, overlay);
}

// Draws again only a region of a frame drawn before, clipped to it.
void drawStageRegion(SDL_Renderer* r, const DrawList& list, const StageFrame& f, const SDL_Rect& region) {
    SDL_RenderSetClipRect(r, &region);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderFillRect(r, &region);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderFillRect(r, &f.area);
    drawList(r, list, &region);
    SDL_RenderSetClipRect(r, nullptr);
}

void drawStage(SDL_Renderer* r, Stage& s, double windowScale) {
    StageFrame f;
    DrawList list = collectStage(r, s, windowScale, f);
    DrawList overlay = collectOverlay(r, s, f);
    drawStage(r, list, f, overlay);
}

uint32_t keyCodeOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Keyboard::BACK;  // Escape stands for the Back key on a desktop
        case SDLK_MENU:
        case SDLK_APPLICATION: return Keyboard::MENU;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Keyboard::ENTER;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_DELETE: return 46;
        default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return uint32_t('A' + (k - SDLK_a));
    if (k >= 32 && k < 127) return uint32_t(k);
    return 0;
}

bool isPaste(const SDL_Keysym& k) {
    const bool ctrl = (k.mod & KMOD_CTRL) != 0, shift = (k.mod & KMOD_SHIFT) != 0, alt = (k.mod & KMOD_ALT) != 0;
    return (k.sym == SDLK_v && ctrl && !alt && !shift) || (k.sym == SDLK_INSERT && shift && !ctrl && !alt) ||
           k.sym == SDLK_PASTE;
}

// True when the renderer's GL driver rasterises on the CPU: its textured quads then cost several times SDL's
// software blits of the same pictures.
bool rasterisesOnCpu(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char*(SDLCALL*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string n = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (n.find(soft) != std::string::npos) return true;
    return false;
}

// Events common to both backends (headless has no window, so none arrive there).
void translate(const SDL_Event& e, Player& p, double scale) {
    InputEvent in;
    in.kind = InputEvent::PointerMove;
    auto pos = [&](double x, double y) {
        in.x = x / scale;
        in.y = y / scale;
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return;
            in.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown : InputEvent::PointerUp;
            pos(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            in.kind = InputEvent::PointerMove;
            pos(e.motion.x, e.motion.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (isPaste(e.key.keysym)) {
                // Ctrl+V or Shift+Insert: the clipboard's text goes to the focused input field as typed text.
                if (e.type == SDL_KEYUP) return;
                in.kind = InputEvent::Text;
                in.text = sys::clipboard();
                if (in.text.empty()) return;
                break;
            }
            in.kind = e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
            in.keyCode = keyCodeOf(e.key.keysym.sym);
            if (in.keyCode == 0) return;
            break;
        case SDL_TEXTINPUT:
            in.kind = InputEvent::Text;
            in.text = e.text.text;
            break;
        case SDL_QUIT: in.kind = InputEvent::Close; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: in.kind = InputEvent::Activate; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: in.kind = InputEvent::Deactivate; break;
                case SDL_WINDOWEVENT_LEAVE: in.kind = InputEvent::PointerLeave; break;
                case SDL_WINDOWEVENT_CLOSE: in.kind = InputEvent::Close; break;
                default: return;  // exposure and size changes are the backend's own (a full redraw)
            }
            break;
        default: return;
    }
    p.queueInput(in);
}

std::shared_ptr<BitmapData> surfaceToBitmap(SDL_Surface* s) {
    auto bd = std::make_shared<BitmapData>(s->w, s->h, false, 0xFF000000u);
    auto& px = bd->pixels();
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) px[size_t(y) * s->w + x] = row[x] | 0xFF000000u;
    }
    SDL_UnlockSurface(s);
    return bd;
}

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(const Options& o) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) throw std::runtime_error(std::string("headless backend: surface: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            SDL_FreeSurface(surface_);
            throw std::runtime_error(std::string("headless backend: software renderer: ") + SDL_GetError());
        }
        setSoftwareSurface(renderer_, surface_);
    }
    ~HeadlessBackend() override {
        releaseRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void pollEvents(Player&) override {}  // headless input comes from the script
    bool renderFrame(Stage& s) override {
        drawStage(renderer_, s, double(surface_->w) / std::max(1, s.fullScreenWidth));
        SDL_RenderPresent(renderer_);
        rendered_ = true;
        return true;
    }
    bool screenshot(const std::string& path) override {
        auto f = lastFrame();
        return f && f->savePNG(path);
    }
    std::shared_ptr<BitmapData> lastFrame() override {
        if (!rendered_) return nullptr;
        return surfaceToBitmap(surface_);
    }
    SDL_Renderer* sdlRenderer() override { return renderer_; }
    bool isHeadless() const override { return true; }
    bool drawsInSoftware() const override { return true; }
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool rendered_ = false;
};

class WindowBackend : public Backend {
  public:
    explicit WindowBackend(const Options& o) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("window backend: SDL video: ") + SDL_GetError());
        // The device's screen scaled to fit the desktop (in sixteenths, so glyphs drawn at the device size stay
        // on whole pixels), never enlarged.
        double scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            double fit = std::min(usable.w * 0.95 / o.width, usable.h * 0.92 / o.height);
            scale = std::clamp(std::floor(fit * 16) / 16, 1.0 / 16, 1.0);
        }
        int w = std::max(1, int(std::lround(o.width * scale))), h = std::max(1, int(std::lround(o.height * scale)));
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
        if (!window_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error(std::string("window backend: window: ") + SDL_GetError());
        }
        if (o.drawing == WindowDrawing::Auto && detail::x11WithoutGpu(window_))
            log::write(LogLevel::Info, "Backend",
                       "create() @ the display has no GL on graphics hardware, drawing in software");
        else if (o.drawing != WindowDrawing::Software) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (!renderer_)
                log::write(
                    LogLevel::Info, "Backend",
                    "create() @ no accelerated renderer (" + std::string(SDL_GetError()) + "), drawing in software");
            else if (o.drawing == WindowDrawing::Auto && rasterisesOnCpu(renderer_)) {
                log::write(LogLevel::Info, "Backend", "create() @ the GL driver draws on the CPU, drawing in software");
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
            }
        }
        if (!renderer_ && !openSurface()) {
            std::string err = SDL_GetError();
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error("window backend: renderer: " + err);
        }
        SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    }
    ~WindowBackend() override {
        lastList_ = {};
        lastOverlay_ = {};
        if (canvas_) SDL_DestroyTexture(canvas_);
        releaseRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    void pollEvents(Player& p) override {
        SDL_Event e;
        // Pointer positions in the device pixels the stage is drawn for (the same scale as drawStage).
        double scale = double(outW_) / std::max(1, p.stage().fullScreenWidth);
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT) switch (e.window.event) {
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: stale_ = true; break;  // the window's pixels may be gone
                    default: break;
                }
            if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) stale_ = true;
            translate(e, p, scale);
        }
    }
    // A frame whose draws are those of the last presented frame is not drawn again: the window still shows it.
    // Frames are drawn into a canvas that keeps them (a texture, or drawn in software a surface); a frame that
    // differs from the last one in small areas is drawn again only there, and the canvas is shown (in software,
    // only those areas are copied to the window and sent to the window system).
    bool renderFrame(Stage& s) override {
        if (surface_ && SDL_GetWindowSurface(window_) != shown_ && !openSurface()) return false;
        SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
        StageFrame f;
        DrawList list = collectStage(renderer_, s, double(outW_) / std::max(1, s.fullScreenWidth), f);
        DrawList overlay = collectOverlay(renderer_, s, f);
        auto stage = std::static_pointer_cast<Stage>(s.weak_from_this().lock());
        SDL_Texture* canvas = surface_ ? nullptr : canvasOf(outW_, outH_);  // a new canvas is drawn whole
        const bool sameScene = !stale_ && presented_ && f == lastFrame_ && lastStage_.lock() == stage;
        lastStage_ = stage;
        const bool sameOverlay = overlay == lastOverlay_;
        if (sameScene && sameOverlay && list == lastList_) return false;
        // Native views over the stage are drawn with the whole frame.
        std::vector<SDL_Rect> regions;
        bool partial = (canvas || surface_) && sameScene && sameOverlay && overlay == DrawList{} &&
                       changedAreas(lastList_, list, regions);
        int64_t changed = 0;
        for (const SDL_Rect& r : regions) changed += int64_t(r.w) * r.h;
        partial = partial && changed * 2 < int64_t(outW_) * outH_;
        if (canvas) SDL_SetRenderTarget(renderer_, canvas);
        if (!partial)
            drawStage(renderer_, list, f, overlay);
        else
            for (const SDL_Rect& r : regions) drawStageRegion(renderer_, list, f, r);
        if (surface_) {
            SDL_RenderPresent(renderer_);  // what SDL holds back lands in the surface
            if (!partial) regions.assign(1, {0, 0, surface_->w, surface_->h});
            for (const SDL_Rect& r : regions) show(r);
            SDL_UpdateWindowSurfaceRects(window_, regions.data(), int(regions.size()));
        } else {
            if (canvas) {
                SDL_SetRenderTarget(renderer_, nullptr);
                SDL_RenderSetClipRect(renderer_, nullptr);
                SDL_RenderCopy(renderer_, canvas, nullptr, nullptr);
            }
            SDL_RenderPresent(renderer_);
        }
        lastList_ = std::move(list);
        lastOverlay_ = std::move(overlay);
        lastFrame_ = f;
        presented_ = true;
        stale_ = false;
        return true;
    }
    bool screenshot(const std::string& path) override {
        auto f = lastFrame();
        return f && f->savePNG(path);
    }
    // The canvas of the last frame read back (a texture, or drawn in software a surface); without one, the last
    // stage drawn again into the back buffer (the presented buffer can't be read).
    std::shared_ptr<BitmapData> lastFrame() override {
        auto stage = lastStage_.lock();
        if (!stage) return nullptr;
        if (surface_) {
            if (!presented_) {
                drawStage(renderer_, *stage, double(outW_) / std::max(1, stage->fullScreenWidth));
                SDL_RenderFlush(renderer_);
            }
            return surfaceToBitmap(surface_);
        }
        const bool fromCanvas = canvas_ && presented_;
        if (fromCanvas)
            SDL_SetRenderTarget(renderer_, canvas_);
        else
            drawStage(renderer_, *stage, double(outW_) / std::max(1, stage->fullScreenWidth));
        auto bd = std::make_shared<BitmapData>(outW_, outH_, false, 0xFF000000u);
        auto& px = bd->pixels();
        const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), outW_ * 4) == 0;
        if (fromCanvas) SDL_SetRenderTarget(renderer_, nullptr);
        if (!read) return nullptr;
        for (auto& p : px) p |= 0xFF000000u;
        return bd;
    }
    SDL_Renderer* sdlRenderer() override { return renderer_; }
    bool isHeadless() const override { return false; }
    bool drawsInSoftware() const override { return surface_ != nullptr; }
    int width() const override { return outW_; }
    int height() const override { return outH_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int outW_ = 0, outH_ = 0;
    std::weak_ptr<Stage> lastStage_;
    // The last presented frame's draws (they hold the images' texture sets, so no new image can pass for one).
    DrawList lastList_;
    DrawList lastOverlay_;
    StageFrame lastFrame_;
    bool presented_ = false, stale_ = true;
    // The canvas frames are drawn into (null when the renderer has no render targets: frames go straight to the
    // window, whole).
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;
    bool noCanvas_ = false;
    // Drawn in software: the canvas (32-bit ARGB, as headless) that keeps the last frame, and the window's own
    // surface it is copied to (null with the accelerated renderer).
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* shown_ = nullptr;

    // A drawn area of the canvas into the window's surface (whose pixels may have another format).
    void show(const SDL_Rect& r) {
        const Uint32 f = shown_->format->format;
        if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) {  // the same bytes (no alpha there)
            copyPixels(surface_, shown_, r);
            return;
        }
        SDL_Rect to = r;
        SDL_BlitSurface(surface_, &r, shown_, &to);
    }
    // SDL's software renderer on a canvas of the window's size (again after the window's size changed). The
    // window's surface is the window system's own image, not a texture of another renderer.
    bool openSurface() {
        if (renderer_) {
            releaseRenderer(renderer_);
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
        shown_ = SDL_GetWindowSurface(window_);
        if (shown_) surface_ = SDL_CreateRGBSurfaceWithFormat(0, shown_->w, shown_->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) {
            SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
        }
        if (!renderer_) {
            if (surface_) SDL_FreeSurface(surface_);
            surface_ = shown_ = nullptr;
            return false;
        }
        setSoftwareSurface(renderer_, surface_);
        lastList_ = {};
        lastOverlay_ = {};
        presented_ = false;
        stale_ = true;
        return true;
    }

    SDL_Texture* canvasOf(int w, int h) {
        if (noCanvas_) return nullptr;
        if (canvas_ && canvasW_ == w && canvasH_ == h) return canvas_;
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = nullptr;
        if (!SDL_RenderTargetSupported(renderer_) ||
            !(canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h))) {
            log::write(LogLevel::Info, "Backend", "renderFrame() @ no canvas, frames are drawn whole");
            noCanvas_ = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
        canvasW_ = w;
        canvasH_ = h;
        stale_ = true;
        return canvas_;
    }
};

}  // namespace

std::unique_ptr<Backend> Backend::create(const Options& o) {
    if (o.width <= 0 || o.height <= 0 || o.width > 16384 || o.height > 16384)
        throw std::runtime_error("backend: invalid surface size " + std::to_string(o.width) + "x" +
                                 std::to_string(o.height));
    // Text needs its faces: a missing font stops the start with the font and its setting named, not a frame later.
    fonts::checkAvailable();
    if (o.headless) return std::make_unique<HeadlessBackend>(o);
    return std::make_unique<WindowBackend>(o);
}

}  // namespace rt
