#include "system/AdManager.h"

#include "rt/bitmap.h"
#include "rt/time.h"
#include "system/Ad/VideoAdResult.h"
#include "system/MySqlLite.h"

namespace game {

AdManager::AdManager() {
    lastInterMs = rt::clock::getTimer();
    lastRewardVideoMs = lastInterMs;
    // The mediation driver (ad unit ids from the API host) and, on iOS, the store-review query come with the
    // ad subsystem; a desktop system without ads asks for neither.
}

AdManager::~AdManager() = default;

void AdManager::useJishaZengamen(double alpha) {
    jishaZengamenEnabled = true;
    jishaZengamenAlpha = alpha;
}

void AdManager::useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeBtn,
                             std::shared_ptr<rt::BitmapData> title) {
    jishaWallEnabled = true;
    jishaWallHaikei = std::move(haikei);
    jishaWallCloseBtn = std::move(closeBtn);
    jishaWallTitle = std::move(title);
}

void AdManager::useInterAdMC(InterAdCallback startCallback, InterAdCallback endCallback) {
    // Without ads there is no static interstitial clip: it is never displayed and never ready.
    interAdStartCallback = std::move(startCallback);
    interAdEndCallback = std::move(endCallback);
    houchiLimitSec = 60;
}

void AdManager::setHouchiOn(bool on, int sec) {
    houchiOn = on;
    houchiCnt = 0;
    if (sec != -1) houchiLimitSec = sec;
}

void AdManager::setChudanFukkiOn(bool on) { chudanFukkiOn = on; }
bool AdManager::getChudanFukkiOn() const { return chudanFukkiOn; }

bool AdManager::isPlayingInterstitial() const { return false; }
bool AdManager::isPlayingVideoAd() const { return isPlayingInterstitial(); }
bool AdManager::isSinsaMode() const { return false; }
bool AdManager::isNoAdMode() const {
    auto so = MySqlLite::getInstance();
    return so && so->data.get("noad").toInt() == 1;
}
bool AdManager::isReadyInterstitial() const { return false; }
bool AdManager::isReadyInterAdRectan() const { return false; }
bool AdManager::_is_disp_interAdMC() const { return false; }
bool AdManager::_is_disp_jishaZengamen() const { return false; }
bool AdManager::_is_disp_jishaWall() const { return false; }

int AdManager::getLastInterChangeCnt() const { return sceneChangeCnt; }
int AdManager::getLastInterSec() const { return static_cast<int>((rt::clock::getTimer() - lastInterMs) / 1000); }
int AdManager::getLastRewardVideoSec() const {
    return static_cast<int>((rt::clock::getTimer() - lastRewardVideoMs) / 1000);
}

void AdManager::addSceneChangeCnt() { ++sceneChangeCnt; }

void AdManager::closeAllAdsAndJisha() {
    _stop_jishaZengamen();
    _stop_jishaWall();
    _stop_interAdMC();
    // Banner and rectangle: nothing is meant to be shown any more (none exist without ads).
}

void AdManager::hideAllAds() {}
void AdManager::unHideAllAds() {}
void AdManager::_start_jishaZengamen() {}
void AdManager::_stop_jishaZengamen() {}
void AdManager::_stop_jishaWall() {}
void AdManager::_stop_interAdMC() {}
void AdManager::interAdKeepTop() {}

void AdManager::playInterstitial(const std::string& /*eventName*/, VideoAdCallback endCallback,
                                 const std::string& /*kind*/) {
    if (!endCallback) return;
    endCallback(videoAdSkipMode ? VideoAdResult::FINISHED : VideoAdResult::FAILED);
}

bool AdManager::_start_interAdMC(const std::string& /*kind*/) { return false; }

void AdManager::callInterAdEndCallback() {
    if (interAdEndCallback) interAdEndCallback(interAdIsVideo, interAdKind);
    interAdKind.clear();
}

void AdManager::resetInterAdCondition() {
    sceneChangeCnt = 0;
    lastInterMs = rt::clock::getTimer();
    houchiCnt = 0;
}

void AdManager::onActivate() { isActive = true; }
void AdManager::onDeactivate() { isActive = false; }

void AdManager::setIDFA(const std::string& id) {
    if (id == idfa) return;
    idfa = id;
}

void AdManager::reset() {
    zengamenCnt = 0;
    resetInterAdCondition();
}

void AdManager::enableVideoAdSkipMode(bool on) { videoAdSkipMode = on; }

}  // namespace game
