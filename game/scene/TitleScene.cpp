#include "scene/TitleScene.h"

#include "Main.h"
#include "scene/StoreScene.h"
#include "lib/SaveDataManager.h"
#include "system/AdManager.h"
#include "system/ButtonManager.h"
#include "system/SceneController.h"
#include "system/SceneFactory.h"

namespace game {

SceneClassRef TitleScene::sceneClass() {
    static const SceneClass cls{
        "TitleScene", [] { return std::static_pointer_cast<IFScene>(createSceneFromLibrary<TitleScene>(SYMBOL)); }};
    return &cls;
}

TitleScene::TitleScene() {
    // Below the scene: the band goes in before the controller adds the scene.
    if (auto m = Main::getInstance()) m->obiAdd();
}

void TitleScene::construct() { button_start = getChild<rt::MovieClip>("button_start"); }

void TitleScene::_start() {
    BaseScene::_start();
    auto m = Main::getInstance();
    if (m && m->adManager && m->adManager->zengamenCnt == 0) m->adManager->_start_jishaZengamen();
    registerButtons();
    // SoundMaster: the title music starts here (sound module).
}

void TitleScene::registerButtons() {
    auto m = Main::getInstance();
    if (!button_start || !m || !m->buttonManager) return;
    std::weak_ptr<TitleScene> self = std::static_pointer_cast<TitleScene>(shared_from_this());
    m->buttonManager->addEventListenerDownUp(
        button_start,
        [self](rt::Event&) {
            if (auto s = self.lock()) s->notifyStartPressed = true;
        },
        0.9);
}

void TitleScene::play_loop(rt::Event&) {
    auto m = Main::getInstance();
    if (!m || m->chudanFlg == 1) return;
    if (notifyStartPressed) {
        notifyStartPressed = false;
        m->sceneController->toScene(StoreScene::sceneClass());
        return;
    }
    // Last: the autosave tick.
    if (m->saveDataManager) m->saveDataManager->playLoop();
}

void TitleScene::_delete() {
    button_start = nullptr;
    BaseScene::_delete();
}

}  // namespace game
