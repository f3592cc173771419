#pragma once
// The title scene, the first scene of every run. Its start button leads to the café.
#include <memory>

#include "system/BaseScene.h"

namespace game {

class TitleScene : public BaseScene {
  public:
    static constexpr const char* SYMBOL = "TitleScene";
    static SceneClassRef sceneClass();

    TitleScene();
    void construct() override;

    void _start() override;
    void play_loop(rt::Event& e) override;
    void _delete() override;

    // Set by the start button's release; the scene acts on it in its next frame.
    bool notifyStartPressed = false;

  protected:
    void registerButtons();

    std::shared_ptr<rt::MovieClip> button_start;
};

}  // namespace game
