#include "scene/RadioScene.h"

#include "Main.h"
#include "scene/SceneTeardown.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "system/AdManager.h"
#include "system/ButtonManager.h"
#include "system/MyClickManager.h"
#include "system/SceneFactory.h"

namespace game {

namespace {
constexpr const char* LOOP = "RadioScene.play_loop";
}

SceneClassRef RadioScene::sceneClass() {
    static const SceneClass cls{
        "RadioScene", [] { return std::static_pointer_cast<IFScene>(createSceneFromLibrary<RadioScene>(SYMBOL)); }};
    return &cls;
}

RadioScene::RadioScene() {
    if (auto m = Main::getInstance()) m->obiAdd();
}

void RadioScene::subscribeLoop() {
    addEventListener(rt::Ev::ENTER_FRAME, LOOP, [this](rt::Event& e) { play_loop(e); });
}
void RadioScene::unsubscribeLoop() { removeEventListener(rt::Ev::ENTER_FRAME, LOOP); }

void RadioScene::_start() { subscribeLoop(); }

void RadioScene::play_loop(rt::Event&) {}

void RadioScene::_remove() {
    unsubscribeLoop();
    releaseSceneInput(*this);
}

void RadioScene::_delete() { disposeSceneChildren(*this); }

void RadioScene::_taiki() {
    unsubscribeLoop();
    standbySceneOutput();
}

void RadioScene::_fukki() { subscribeLoop(); }
void RadioScene::_chudan() { unsubscribeLoop(); }

void RadioScene::_active() {
    unsubscribeLoop();
    subscribeLoop();
}

}  // namespace game
