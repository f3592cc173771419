#include "scene/RadioScene.h"

#include "Main.h"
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
    static const SceneClass cls{"RadioScene", [] { return std::static_pointer_cast<IFScene>(createSceneFromLibrary<RadioScene>(SYMBOL)); }};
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
    if (auto m = Main::getInstance()) {
        if (m->myClickManager) m->myClickManager->removeEventListenerAll(shared_from_this());
        if (m->buttonManager) m->buttonManager->removeEventListenerAll();
        if (m->adManager) m->adManager->closeAllAdsAndJisha();
    }
    rt::stopAll(*this);
}

void RadioScene::_delete() {
    rt::stopAll(*this);
    if (auto m = Main::getInstance(); m && m->mcInBmpDisposer) {
        const auto kids = children();
        for (const auto& child : kids) m->mcInBmpDisposer->deleteDisplayObject(child);
    }
    removeChildren();
}

void RadioScene::_taiki() {
    unsubscribeLoop();
    if (auto m = Main::getInstance(); m && m->adManager) m->adManager->closeAllAdsAndJisha();
    if (auto m = Main::getInstance(); m && m->pro) m->pro->stopBGM();  // the music stops
}

void RadioScene::_fukki() { subscribeLoop(); }
void RadioScene::_chudan() { unsubscribeLoop(); }

void RadioScene::_active() {
    unsubscribeLoop();
    subscribeLoop();
}

}  // namespace game
