#pragma once
// The café scene, the main screen of the game. This is its frame: the scene operations the scene controller
// relies on; the café floor, kitchen bar, popups and their loop are built into it by the café module.
#include "rt/display.h"
#include "system/IFScene.h"

namespace game {

class StoreScene : public rt::MovieClip, public IFScene {
  public:
    static constexpr const char* SYMBOL = "StoreScene";
    static SceneClassRef sceneClass();

    StoreScene();
    void construct() override;

    void _start() override;
    void play_loop(rt::Event& e) override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

  protected:
    void subscribeLoop();
    void unsubscribeLoop();
};

}  // namespace game
