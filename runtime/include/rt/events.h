#pragma once
// Events and listeners. Display objects dispatch pointer events that bubble from the target to each
// ancestor; the per-frame event reaches every subscriber (on the display list or not) in subscription order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class DisplayObject;

namespace Ev {
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* MOUSE_OVER = "mouseOver";  // bubbles
inline constexpr const char* MOUSE_OUT = "mouseOut";    // bubbles
inline constexpr const char* ROLL_OVER = "rollOver";    // no bubbling; sent to each object the pointer enters
inline constexpr const char* ROLL_OUT = "rollOut";      // no bubbling; sent to each object the pointer leaves
inline constexpr const char* CLICK = "click";
inline constexpr const char* MOUSE_LEAVE = "mouseLeave";  // stage only: the pointer left the stage
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* KEY_UP = "keyUp";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* EXITING = "exiting";
inline constexpr const char* ADDED = "added";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* TIMER = "timer";
inline constexpr const char* TIMER_COMPLETE = "timerComplete";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* SOUND_COMPLETE = "soundComplete";
inline constexpr const char* CHANGE = "change";
inline constexpr const char* TEXT_INPUT = "textInput";
}  // namespace Ev

namespace Keyboard {
inline constexpr uint32_t BACK = 0x01000016;  // the Android Back key code
inline constexpr uint32_t ESCAPE = 27;        // Escape stands for Back on a desktop
inline constexpr uint32_t MENU = 0x01000012;
inline constexpr uint32_t ENTER = 13;
inline constexpr uint32_t SPACE = 32;
}  // namespace Keyboard

enum class EventPhase { Capturing = 1, AtTarget = 2, Bubbling = 3 };

struct Event {
    std::string type;
    bool bubbles = false;
    // Non-owning, valid during dispatch only; targetRef stays safe to lock in deferred handlers.
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    std::weak_ptr<DisplayObject> targetRef;
    EventPhase eventPhase = EventPhase::AtTarget;
    // Pointer events: stage coordinates and coordinates in the target's space (handlers may set them).
    double stageX = 0, stageY = 0, localX = 0, localY = 0;
    bool buttonDown = false;
    // Key events.
    uint32_t keyCode = 0;
    uint32_t charCode = 0;
    // Free payload for other events (text of an input field, timer count, ...).
    std::string text;
    int64_t value = 0;

    bool propagationStopped = false;
    bool defaultPrevented = false;
    void stopPropagation() { propagationStopped = true; }
    void stopImmediatePropagation() { propagationStopped = immediateStopped = true; }
    void preventDefault() { defaultPrevented = true; }
    bool isDefaultPrevented() const { return defaultPrevented; }
    bool immediateStopped = false;

    Event() = default;
    explicit Event(std::string t, bool b = false) : type(std::move(t)), bubbles(b) {}
};

using Listener = std::function<void(Event&)>;
using ListenerId = uint64_t;

// Listener list of one object. A listener may carry a key (a name for the handler): adding a listener whose
// (type, key) is already present does nothing, as adding the same handler twice does nothing.
class EventDispatcher {
  public:
    virtual ~EventDispatcher();
    ListenerId addEventListener(const std::string& type, Listener fn);
    ListenerId addEventListener(const std::string& type, const std::string& key, Listener fn);
    void removeEventListener(const std::string& type, ListenerId id);
    void removeEventListener(const std::string& type, const std::string& key);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;
    bool hasEventListener(const std::string& type, const std::string& key) const;
    // Runs this object's listeners for the event (no propagation). Returns false if none ran.
    bool invokeListeners(Event& e);
    // Dispatch on this object alone (display objects override to bubble).
    virtual bool dispatchEvent(Event& e);
    // Runs one listener by id (the per-frame broadcaster). False when it is gone.
    bool invokeListener(ListenerId id, Event& e);

  protected:
    struct Entry {
        std::string type;
        std::string key;
        ListenerId id;
        std::shared_ptr<Listener> fn;
        bool removed = false;
    };
    std::vector<Entry> listeners_;
    static ListenerId nextId_;
};

}  // namespace rt
