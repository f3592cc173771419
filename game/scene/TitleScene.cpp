#include "scene/TitleScene.h"

#include "Main.h"
#include "scene/SceneTeardown.h"
#include "scene/StoreScene.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "system/AdManager.h"
#include "system/ButtonManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "system/SceneFactory.h"

namespace game {

namespace {
constexpr const char* LOOP = "TitleScene.play_loop";
}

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

void TitleScene::subscribeLoop() {
    addEventListener(rt::Ev::ENTER_FRAME, LOOP, [this](rt::Event& e) { play_loop(e); });
}
void TitleScene::unsubscribeLoop() { removeEventListener(rt::Ev::ENTER_FRAME, LOOP); }

void TitleScene::_start() {
    subscribeLoop();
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

void TitleScene::_remove() {
    unsubscribeLoop();
    releaseSceneInput(*this);
}

void TitleScene::_delete() {
    button_start = nullptr;
    disposeSceneChildren(*this);
}

void TitleScene::_taiki() {
    unsubscribeLoop();
    standbySceneOutput();
}

void TitleScene::_fukki() { subscribeLoop(); }
void TitleScene::_chudan() { unsubscribeLoop(); }

void TitleScene::_active() {
    unsubscribeLoop();
    subscribeLoop();
}

}  // namespace game
