/*
 * Drives a scene by adding and removing one frame listener that calls play_loop(), which does
 * nothing here. _remove() detaches click and button listeners and closes ads, while _delete()
 * disposes of the children.
 */
#include "system/BaseScene.h"

#include "Main.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "system/AdManager.h"
#include "system/ButtonManager.h"
#include "system/MyClickManager.h"

namespace game {

namespace {
constexpr const char* LOOP = "BaseScene.play_loop";
}

void BaseScene::subscribeLoop() {
    addEventListener(rt::Ev::ENTER_FRAME, LOOP, [this](rt::Event& e) { play_loop(e); });
}
void BaseScene::unsubscribeLoop() { removeEventListener(rt::Ev::ENTER_FRAME, LOOP); }

void BaseScene::_start() { subscribeLoop(); }

void BaseScene::play_loop(rt::Event&) {}

void BaseScene::_remove() {
    unsubscribeLoop();
    if (auto m = Main::getInstance()) {
        // shared_from_this() needs a shared_ptr to own the scene, so this cannot run from the
        // constructor or destructor.
        if (m->myClickManager) m->myClickManager->removeEventListenerAll(shared_from_this());
        if (m->buttonManager) m->buttonManager->removeEventListenerAll();
        if (m->adManager) m->adManager->closeAllAdsAndJisha();
    }
    rt::stopAll(*this);
}

void BaseScene::_delete() {
    rt::stopAll(*this);
    if (auto m = Main::getInstance(); m && m->mcInBmpDisposer) {
        // Iterates over a copy, so the child list may change while children are deleted.
        const auto kids = children();
        for (const auto& child : kids) m->mcInBmpDisposer->deleteDisplayObject(child);
    }
    removeChildren();
}

void BaseScene::_taiki() {
    unsubscribeLoop();
    auto m = Main::getInstance();
    if (!m) return;
    if (m->adManager) m->adManager->closeAllAdsAndJisha();
    if (m->pro) m->pro->stopBGM();
}

void BaseScene::_fukki() { subscribeLoop(); }

void BaseScene::_chudan() { unsubscribeLoop(); }

void BaseScene::_active() {
    // Removed first, so a loop already running is not subscribed twice.
    unsubscribeLoop();
    subscribeLoop();
}

}  // namespace game
