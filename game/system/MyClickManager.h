#pragma once
// The touch input manager. Scenes, popups and clips register their pointer handlers here instead of on
// the display objects: one entry (MyClick) per object, with handlers of seven kinds, a pressed state, a
// press brightness and two integer keys.
//
// Every handler but the move handler runs 1 ms after its pointer event through a one-shot timer, after
// the pointer dispatch has finished and in the order of scheduling. The move handler is called from a
// per-frame poll while the object is pressed and the pointer is off the press point.
//
// Entries hold their objects weakly: an object that is freed takes its entry with it, and a deferred
// handler whose object (or event target) has gone by the time its timer fires is skipped.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rt/display.h"
#include "rt/events.h"

namespace game {

// Whether two weak references name the same object (also once it is gone): the touch entries and the
// standard buttons find an object's record by it.
inline bool sameObject(const std::weak_ptr<rt::DisplayObject>& a, const std::weak_ptr<rt::DisplayObject>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

class MyClick;

class MyClickManager {
  public:
    using Handler = std::function<void(rt::Event&)>;

    explicit MyClickManager(double commonDownMeido = 0);
    ~MyClickManager();
    MyClickManager(const MyClickManager&) = delete;
    MyClickManager& operator=(const MyClickManager&) = delete;

    // ---- registrations (a slot already taken refuses the registration silently) ----
    // click: release handler; refused when a press or a release handler exists.
    void addEventListener(const rt::DisplayObjectPtr& obj, Handler fn);
    // click with frames: as click, then (refused or not) the frame swap is on and obj shows frame 1.
    void addEventListener2(const rt::DisplayObjectPtr& obj, Handler fn);
    // down: press handler; refused when a press or a release handler exists.
    void addEventListenerDown(const rt::DisplayObjectPtr& obj, Handler fn);
    // up: release handler on any release over obj; refused when a release handler exists.
    void addEventListenerUP(const rt::DisplayObjectPtr& obj, Handler fn);
    // down-up: press and release handlers; refused when a press or a release handler exists.
    void addEventListenerDownUp(const rt::DisplayObjectPtr& obj, Handler down, Handler up);
    // move: polled each frame while pressed; the object becomes exempt from brightness.
    void addEventListenerMove(const rt::DisplayObjectPtr& obj, Handler fn);
    // out: runs when a press on obj is broken off by the pointer leaving it.
    void addEventListenerOut(const rt::DisplayObjectPtr& obj, Handler fn);
    // over: runs when the pointer enters obj.
    void addEventListenerOver(const rt::DisplayObjectPtr& obj, Handler fn);

    // ---- keys and settings ----
    void setKey(const rt::DisplayObjectPtr& obj, int key);
    void setKeySUB(const rt::DisplayObjectPtr& obj, int key);
    // The key of the entry whose object is the event's target (not the object whose handler runs); 0 when
    // the target has no entry.
    int getKey(const rt::Event& e) const;
    int getKeySUB(const rt::Event& e) const;
    void setDownMeido(const rt::DisplayObjectPtr& obj, double L);
    void setDefaultMeido(const rt::DisplayObjectPtr& obj, double L);
    void setClickFlg(const rt::DisplayObjectPtr& obj, bool flag);
    std::optional<bool> getClickFlg(const rt::DisplayObjectPtr& obj) const;

    // ---- state queries and recovery ----
    bool hitCheck(const rt::DisplayObjectPtr& obj) const;
    // Pressed, and the pointer lies on the object's drawn shape.
    bool is_down(const rt::DisplayObjectPtr& obj) const;
    // Ends a press without a release (no handler runs); false when obj has no entry or is not pressed.
    bool downCancel(const rt::DisplayObjectPtr& obj);
    // The first pressed object, in list order, that the pointer is not on (a press whose release was lost).
    rt::DisplayObjectPtr searchUpErrorMC() const;
    // Stops the move poll of every entry; pressed states stay.
    void moveTimerStopAll();
    void searchDownMC() {}

    // ---- removal ----
    // obj's entry loses every handler, subscription and its move poll, and leaves the list.
    void removeEventListener(const rt::DisplayObjectPtr& obj);
    // The target's own entry is cleared but stays in the list (keys, pressed state and brightness kept) so
    // that a later registration reuses it; every entry below the target is cleared and leaves the list.
    // With dropOwnEntry the target's entry leaves the list too: the scene controller passes it once the old
    // scene has been deleted, so no entry of a deleted scene is kept.
    void removeEventListenerAll(const rt::DisplayObjectPtr& target, bool dropOwnEntry = false);

    double commonDownMeido() const { return commonDownMeido_; }
    // Entries in the list (freed objects are dropped first).
    size_t entryCount() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
    double commonDownMeido_;
};

}  // namespace game
