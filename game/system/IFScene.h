#pragma once
// The scene interface and scene classes.
// A scene is a full-screen display object that also implements IFScene; only the scene controller creates,
// starts and deletes scenes. A scene class is a registered descriptor (name and factory); classes are
// compared by identity, as the controller searches its registered classes.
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
    virtual void _start() = 0;
    virtual void play_loop(rt::Event& e) = 0;
    virtual void _remove() = 0;
    virtual void _delete() = 0;
    virtual void _taiki() = 0;
    virtual void _fukki() = 0;
    virtual void _chudan() = 0;
    virtual void _active() = 0;

    // The class this scene was created as (set by the scene controller).
    SceneClassRef createdAs() const { return createdAs_; }

  private:
    friend class SceneController;
    SceneClassRef createdAs_ = nullptr;
};

}  // namespace game
