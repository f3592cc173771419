#pragma once
// The backends that show the stage: an SDL window, or headless drawing into an offscreen surface. They turn
// window events into player input and draw the stage through renderTree (rt/render.h).
#include <memory>
#include <string>

struct SDL_Renderer;

namespace rt {

class Stage;
class Player;
class BitmapData;

class Backend {
  public:
    // How a window draws: with the accelerated renderer, or with SDL's software renderer into a canvas whose
    // changed areas are copied to the window's own surface. Auto draws in software when the accelerated renderer's GL
    // rasterises on the CPU (a machine with no graphics hardware): there every pixel of a textured quad costs several
    // times a software blit.
    enum class WindowDrawing { Auto, Accelerated, Software };
    struct Options {
        bool headless = false;
        int width = 640, height = 1120;  // device pixels of the drawing surface
        std::string title;               // the window title
        WindowDrawing drawing = WindowDrawing::Auto;
    };
    static std::unique_ptr<Backend> create(const Options& o);  // throws std::runtime_error with SDL's message
    virtual ~Backend() = default;
    // Moves window/OS events into the player's input queue; false when SDL is gone.
    virtual void pollEvents(Player& p) = 0;
    // Draws the stage and presents; false when the window already shows exactly this frame and nothing was drawn
    // (the headless surface is drawn every time).
    virtual bool renderFrame(Stage& s) = 0;
    // PNG of the last rendered frame.
    virtual bool screenshot(const std::string& path) = 0;
    virtual SDL_Renderer* sdlRenderer() = 0;
    virtual bool isHeadless() const = 0;
    // True where frames are drawn by SDL's software renderer (headless, or a window drawn in software).
    virtual bool drawsInSoftware() const = 0;
    // Pixels of the last rendered frame (ARGB), for tests and screenshots.
    virtual std::shared_ptr<BitmapData> lastFrame() = 0;
    // Window backends: size of the drawing surface in device pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace rt
