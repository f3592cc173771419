#pragma once
// The base of every scene: a library clip that implements IFScene with the bodies all scenes share.
// A scene derives from it, adds its per-frame step in play_loop and overrides a hook only for what it does
// beyond the shared body, calling the base's hook in it (`BaseScene::_remove()` and so on).
#include "rt/display.h"
#include "system/IFScene.h"

namespace game {

class BaseScene : public rt::MovieClip, public IFScene {
  public:
    // Subscribes play_loop to the scene's own per-frame event (it runs from the next frame on).
    void _start() override;
    // Nothing: a scene with a per-frame step overrides it.
    void play_loop(rt::Event& e) override;
    // Loop off; the scene's touch entries and every standard button go; every ad and house ad closes; every
    // clip of the scene stops.
    void _remove() override;
    // Every clip stops; every child is torn down with the pixel data only it holds and detached.
    void _delete() override;
    // Standby: loop off; every ad and house ad closes; the music stops.
    void _taiki() override;
    // Back from standby: loop on.
    void _fukki() override;
    // Suspension: loop off.
    void _chudan() override;
    // Resume: loop on, never twice.
    void _active() override;

  protected:
    // play_loop on the scene's per-frame event, at most once.
    void subscribeLoop();
    void unsubscribeLoop();
};

}  // namespace game
