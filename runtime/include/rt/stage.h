#pragma once
// The stage (root of the display list) and the player that runs the frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "rt/display.h"

namespace rt {

class TextField;

enum class StageScaleMode { ShowAll, NoScale, ExactFit, NoBorder };

class Stage : public DisplayObjectContainer {
  public:
    Stage();
    // Design stage size in stage units (the game's 640 x 1120).
    double stageWidth = 640, stageHeight = 1120;
    // Size of the drawing surface in device pixels (window or offscreen).
    int fullScreenWidth = 640, fullScreenHeight = 1120;
    StageScaleMode scaleMode = StageScaleMode::ShowAll;
    std::string quality = "high";
    std::string align;  // "" = centred

    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);  // 0 suspends the timelines and the per-frame event
    // The rate ticks keep coming at while suspended (the last rate above 0): timers and completions go on.
    double tickRate() const { return frameRate_ > 0 ? frameRate_ : runningRate_; }

    double mouseX() const { return mouseX_; }  // pointer position in stage units
    double mouseY() const { return mouseY_; }
    bool pointerDown() const { return pointerDown_; }

    // Transform from stage units to device pixels ("show all": uniform scale, centred).
    Matrix stageToDevice() const;

    std::weak_ptr<TextField> focus;
    // A child of the stage drawn over the whole drawing surface after the stage, not clipped to the stage
    // area: the native view layer (rt/extension.h), as native views lie over the letterbox too.
    std::weak_ptr<DisplayObject> unclippedLayer;

    static Stage* current();  // the one stage of the running player

  private:
    friend class Player;
    double frameRate_ = 24;
    double runningRate_ = 24;
    double mouseX_ = 0, mouseY_ = 0;
    bool pointerDown_ = false;
};

// Input from the backend or a script, in device pixels (converted to stage units on dispatch).
struct InputEvent {
    enum Kind { PointerDown, PointerUp, PointerMove, PointerLeave, KeyDown, KeyUp, Text, Activate, Deactivate, Close };
    Kind kind = PointerMove;
    double x = 0, y = 0;
    uint32_t keyCode = 0;
    std::string text;
};

// Runs ticks in the fixed order documented in docs/ARCHITECTURE.md:
// 1 input, 2 timers then outside completions, 3 timelines, 4 per-frame event, 5 frame scripts, 6 render.
class Player {
  public:
    static Player& instance();
    Stage& stage();
    std::shared_ptr<Stage> stagePtr();

    void queueInput(const InputEvent& e);
    // Post a completion from outside (HTTP, file read, audio, extension event), delivered in step 2.
    void post(std::function<void()> fn);
    // One tick (at frame rate 0 only timers and completions run).
    void tick();
    uint64_t tickCount() const { return ticks_; }
    // Renderer hook for step 6 (set by the backend); nullptr renders nothing.
    std::function<void()> renderHook;
    // Called when the app must end (exit code).
    std::function<void(int)> exitHook;
    void requestExit(int code);
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    // Resets stage, timers, listeners and the clock (tests).
    void reset();

    // The app is closing (window close, --frames reached, Back not prevented): a deactivate (unless already
    // deactivated), then exiting on the stage, then requestExit(code).
    void closeApp(int code = 0);
    bool active() const;
    // Sprite dragging (Sprite::startDrag/stopDrag): the sprite follows the pointer on each pointer event.
    void startDrag(const std::shared_ptr<Sprite>& s, bool lockCenter);
    void stopDrag(const Sprite* s);
    // Device pixels to stage units with the stage's current transform.
    Point deviceToStage(double x, double y) const;
    // Layers that stand for views outside the app (native ads, web views, a desktop ad simulation): while
    // one of them is on the stage, visible and holds a child, the stage is drawn also at frame rate 0.
    void drawWhileSuspendedWith(const std::shared_ptr<DisplayObjectContainer>& layer);
    bool drawsWhileSuspended() const;

    struct Impl;  // internal state of the player

  private:
    Player();
    uint64_t ticks_ = 0;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    std::shared_ptr<Impl> impl_;
    std::shared_ptr<Stage> stage_;
    friend class FrameBroadcaster;
};

// Subscribers of the per-frame event, in subscription order (used by EventDispatcher).
class FrameBroadcaster {
  public:
    static void subscribe(EventDispatcher* d, ListenerId id);
    static void unsubscribe(EventDispatcher* d, ListenerId id);
    static void unsubscribeAll(EventDispatcher* d);
    static void dispatch();
    static size_t subscriberCount();
    static void clear();  // drops every subscription (tests, reset)
};

}  // namespace rt
