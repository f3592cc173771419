#pragma once
// The café scene, the main screen of the game. This is its frame: the scene operations the scene controller
// relies on; the café floor, kitchen bar, popups and their loop are built into it by the café module.
#include "system/BaseScene.h"

namespace game {

class StoreScene : public BaseScene {
  public:
    static constexpr const char* SYMBOL = "StoreScene";
    static SceneClassRef sceneClass();

    StoreScene();
    void construct() override;

    void _start() override;
    void play_loop(rt::Event& e) override;
    void _chudan() override;
};

}  // namespace game
