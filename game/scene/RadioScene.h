#pragma once
// A developer scene for the radio news; no control of the shipped game opens it.
#include "system/BaseScene.h"

namespace game {

class RadioScene : public BaseScene {
  public:
    static constexpr const char* SYMBOL = "RadioScene";
    static SceneClassRef sceneClass();

    RadioScene();
};

}  // namespace game
