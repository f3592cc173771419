#pragma once
// The café scene, the main screen of the game. This is its frame: the scene operations the scene controller
// relies on; the café floor, kitchen bar, popups and their loop are built into it by the café module.
#include <memory>

#include "scene/StoreFloorHost.h"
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
    void _delete() override;
    void _chudan() override;

    // The floor, the kitchen bar and the dragged dish (null before construct()).
    StoreFloorHost* floorHost() const { return floorHost_.get(); }

  private:
    std::unique_ptr<StoreFloorHost> floorHost_;
};

}  // namespace game
