#pragma once
// A developer scene for the radio news; no control of the shipped game opens it.
#include "rt/display.h"
#include "system/IFScene.h"

namespace game {

class RadioScene : public rt::MovieClip, public IFScene {
  public:
    static constexpr const char* SYMBOL = "RadioScene";
    static SceneClassRef sceneClass();

    RadioScene();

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
