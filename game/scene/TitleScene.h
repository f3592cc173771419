#pragma once
// The title scene, the first scene of every run. Its start button leads to the café.
#include <memory>

#include "rt/display.h"
#include "system/IFScene.h"

namespace game {

class TitleScene : public rt::MovieClip, public IFScene {
  public:
    static constexpr const char* SYMBOL = "TitleScene";
    static SceneClassRef sceneClass();

    TitleScene();
    void construct() override;

    void _start() override;
    void play_loop(rt::Event& e) override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    // Set by the start button's release; the scene acts on it in its next frame.
    bool notifyStartPressed = false;

  protected:
    void subscribeLoop();
    void unsubscribeLoop();
    void registerButtons();

    std::shared_ptr<rt::MovieClip> button_start;
};

}  // namespace game
