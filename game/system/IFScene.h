#pragma once
// The scene interface and scene classes.
// A scene is a full-screen display object that also implements IFScene; only the scene controller creates,
// starts and deletes scenes. A scene class is a registered descriptor (name and factory); classes are
// compared by identity, as the controller searches its registered classes. Scenes derive from BaseScene
// (system/BaseScene.h), which holds the bodies every scene shares.
#include <functional>
#include <memory>
#include <string>

#include "rt/events.h"

namespace game {

class IFScene;
struct SceneClass;
using SceneClassRef = const SceneClass*;

struct SceneClass {
    std::string name;                                  // printed name, used in error messages and logs
    std::function<std::shared_ptr<IFScene>()> create;  // constructs the scene (no arguments)
};

class IFScene {
  public:
    virtual ~IFScene() = default;
    // Set-up, just before the loading cover lifts on the new scene.
    virtual void _start() = 0;
    // The per-frame step; the scene subscribes it to its own per-frame event (the controller never calls it).
    virtual void play_loop(rt::Event& e) = 0;
    // Leaving: at once when a change to another scene starts (input, ads and the per-frame step go).
    virtual void _remove() = 0;
    // Teardown: once the cover has closed over the screen, before the scene is detached.
    virtual void _delete() = 0;
    // Standby (taiki): another scene is added over this one (addScene); this one stays alive, idle.
    virtual void _taiki() = 0;
    // Return from standby (fukki): runs instead of _start when the scene becomes current again.
    virtual void _fukki() = 0;
    // Suspension (chudan): the app lost focus or a video ad or the share sheet holds the game.
    virtual void _chudan() = 0;
    // Resume from the suspension.
    virtual void _active() = 0;

    // The class this scene was created as (set by the scene controller).
    SceneClassRef createdAs() const { return createdAs_; }

  private:
    friend class SceneController;
    SceneClassRef createdAs_ = nullptr;
};

}  // namespace game
