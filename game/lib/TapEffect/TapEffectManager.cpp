/*
 * Shows an animation where the player taps, drawing on a fixed pool of effects created hidden
 * under the root. The click listener merely records the tap; the frame handler consumes it,
 * retires finished effects and starts a free one. Both listeners are added by effectEnable and
 * removed by effectDisable or the destructor.
 */
#include "lib/TapEffect/TapEffectManager.h"

#include "Main.h"
#include "lib/Loading.h"
#include "system/AdManager.h"
#include "system/SceneController.h"

namespace game {

namespace {
constexpr const char* KEY_FRAME = "TapEffectManager.frame";
}

TapEffectManager::TapEffectManager(const std::shared_ptr<rt::DisplayObjectContainer>& root, bool enable) : root_(root) {
    for (int i = 1; i <= TAP_EFFECT_MAX; ++i) {
        auto e = EffectMC::create();
        e->stopAnim();
        if (root) root->addChild(e);
        effects[i] = e;
    }
    if (enable) effectEnable();
}

TapEffectManager::~TapEffectManager() {
    removeEventListener(rt::Ev::ENTER_FRAME, KEY_FRAME);
    // The root may outlive this object, and its click handler captures this, so it has to go here.
    if (auto r = root_.lock(); r && subscribed) r->removeEventListener(rt::Ev::CLICK, clickId);
}

void TapEffectManager::effectEnable() {
    _isEffectEnabled = true;
    addEventListener(rt::Ev::ENTER_FRAME, KEY_FRAME, [this](rt::Event&) { playLoop(); });
    auto r = root_.lock();
    // The flag keeps a repeated enable from adding a second click listener, whose id would
    // overwrite the first.
    if (r && !subscribed) {
        clickId = r->addEventListener(rt::Ev::CLICK, [this](rt::Event& e) {
            _tapFlg = TAP_CLICK;
            tapPos = {e.stageX, e.stageY};
        });
        subscribed = true;
    }
}

void TapEffectManager::effectDisable() {
    _isEffectEnabled = false;
    removeEventListener(rt::Ev::ENTER_FRAME, KEY_FRAME);
    if (auto r = root_.lock(); r && subscribed) r->removeEventListener(rt::Ev::CLICK, clickId);
    subscribed = false;
    effectAllStop();
}

void TapEffectManager::effectAllStop() {
    for (int i = 1; i <= TAP_EFFECT_MAX; ++i) effects[i]->stopAnim();
}

bool TapEffectManager::checkEffectDispCondition() const {
    auto m = Main::getInstance();
    if (!m) return true;
    if (m->sceneController && m->sceneController->loading && m->sceneController->loading->isShown()) return false;
    if (auto ad = m->adManager) {
        if (ad->_is_disp_interAdMC()) return false;
        if (ad->_is_disp_jishaZengamen()) return false;
        if (ad->_is_disp_jishaWall()) return false;
        if (ad->isPlayingVideoAd()) return false;
    }
    return true;
}

void TapEffectManager::playLoop() {
    const bool tapped = _tapFlg == TAP_CLICK;
    // Cleared before the display check, so a tap made under the loading screen or an ad is dropped
    // rather than shown later.
    _tapFlg = 0;
    // Runs before the search below, so an effect ending in this frame can serve this tap; if all
    // are still playing, the tap shows nothing.
    for (int i = 1; i <= TAP_EFFECT_MAX; ++i) effects[i]->playLoop();
    if (!tapped || !checkEffectDispCondition()) return;
    for (int i = 1; i <= TAP_EFFECT_MAX; ++i) {
        if (!effects[i]->isDisp()) {
            effects[i]->startAnim(tapPos.x, tapPos.y);
            return;
        }
    }
}

}  // namespace game
