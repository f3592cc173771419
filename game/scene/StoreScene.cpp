#include "scene/StoreScene.h"

#include "Main.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "system/SceneFactory.h"

namespace game {

SceneClassRef StoreScene::sceneClass() {
    static const SceneClass cls{
        "StoreScene", [] { return std::static_pointer_cast<IFScene>(createSceneFromLibrary<StoreScene>(SYMBOL)); }};
    return &cls;
}

StoreScene::StoreScene() = default;

void StoreScene::construct() { floorHost_ = std::make_unique<StoreFloorHost>(*this); }

void StoreScene::_start() {
    BaseScene::_start();
    if (floorHost_) floorHost_->start();
    // SaveDataManager: with the tutorial over, setHouchiOn(true) and setChudanFukkiOn(true) of the ad facade;
    // off when the prologue starts instead (café module).
    if (auto m = Main::getInstance()) m->obiAdd();  // the band lies above the café
}

void StoreScene::play_loop(rt::Event&) {
    auto m = Main::getInstance();
    if (!m || m->chudanFlg == 1) return;
    // The popups are stepped here by the café module (frames cut short return before this point); then the
    // floor and the kitchen; last the door cool-down and the autosave tick.
    if (floorHost_) floorHost_->step();
    if (m->pro) m->pro->playLoop();
}

void StoreScene::_delete() {
    if (floorHost_) floorHost_->remove();
    floorHost_.reset();
    BaseScene::_delete();
}

void StoreScene::_chudan() {
    BaseScene::_chudan();
    // The play state is saved at once.
    if (auto m = Main::getInstance(); m && m->saveDataManager) {
        m->saveDataManager->wantSave();
        m->saveDataManager->playLoop();
    }
}

}  // namespace game
