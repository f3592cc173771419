/*
 * Decides which ads may appear and passes permitted requests to one AppLovinMax driver, whose
 * callbacks come back here. Footer and rectangles are kept as wanted flags plus placements,
 * separate from what is visible, so they can be hidden and restored without the caller asking
 * again. A video request is stored by startVideo, pauses the game when the driver announces the
 * video, and is closed by endVideo, which resumes the game and answers the requester. A starting
 * house ad first stops the other house ad and the static interstitial, then hides the driver's
 * banner and rectangle.
 */
#include "system/AdManager.h"

#include "Main.h"
#include "Appjisha.h"
#include "Zengamen.h"
#include "common/AdAppJisha.h"
#include "common/AdZengamen.h"
#include "lib/BaseInterAdMC.h"
#include "lib/OSInfo.h"
#include "rt/bitmap.h"
#include "rt/display.h"
#include "rt/time.h"
#include "system/Ad/VideoAdResult.h"
#include "system/ApiHelper.h"
#include "system/MyAnalytics.h"
#include "system/MySqlLite.h"

namespace game {

namespace {
constexpr const char* NAME = "AdManager";

// True when the video was on screen until it was closed, with or without the reward; "failed" and
// "timeout" do not count.
bool watched(const std::string& result) {
    return result == VideoAdResult::FINISHED || result == VideoAdResult::CANCELED;
}
}  // namespace

AdManager::AdManager(bool enableDebugLog) : BaseClass(NAME, enableDebugLog) {
    main = Main::getInstance();
    const int64_t now = rt::clock::nowMs();
    // lastCMTime is kept in seconds, the two video times in milliseconds. All three start at the
    // present, so the intervals count from construction as if an ad had just ended.
    lastCMTime = now / 1000;
    lastInterVideoAdTime = lastRewardedVideoAdTime = now;
    // The driver asks the API host for the ad unit ids at once (on the systems with ads).
    maxAd = std::make_unique<AppLovinMax>(this, enableDebugLog);
    mrec = interAdMRec = Placement{};

    // Review mode: only iOS asks which version is under store review.
    if (!OSInfo::isIos()) return;
    auto m = main.lock();
    sinsaApi = std::make_shared<ApiHelper>("SinsaCheckApi", enableDebugLog);
    // The handler holds only a weak pointer, so a reply that comes after this object is gone is
    // dropped before `this` is touched.
    std::weak_ptr<bool> alive = alive_;
    sinsaApi->successHandler = [this, alive](const std::string& reply) {
        if (!alive.expired()) onSinsaReply(reply);
    };
    sinsaApi->setUrl((m ? m->domain : "") + SINSA_PATH + "?app_id=" + std::to_string(m ? m->appID : 192), true, 30, 30);
    sinsaApi->sendRequest();
}

AdManager::~AdManager() {
    *alive_ = false;
    if (sinsaApi) sinsaApi->dispose();
}

// ---- lifecycle ----

void AdManager::onActivate() {
    BaseClass::onActivate();
    if (maxAd) maxAd->onActivate();
}

void AdManager::onDeactivate() { BaseClass::onDeactivate(); }

void AdManager::reset() {
    zengamenCnt = 0;
    resetInterAdCondition();
}

void AdManager::setIDFA(const std::string& id) {
    // hasIdfa tells "never set" from "set to an empty id", so a first empty id still reaches the
    // driver. Repeats of the same id stop here.
    if (hasIdfa && id == idfa) return;
    hasIdfa = true;
    idfa = id;
    if (maxAd) maxAd->setIDFA(id);
}

// ---- modes ----

bool AdManager::sinsaModeOf(const std::string& reply, const std::string& version) {
    // The key is cut out and all the rest must equal the running version: "sinsei_v_no=1.2.0"
    // gives true for version 1.2.0 and false for 1.1.0. A reply without the key also counts as
    // review mode, so an unexpected answer keeps the ads off.
    const std::string key = "sinsei_v_no=";
    const size_t at = reply.find(key);
    if (at == std::string::npos) return true;
    std::string named = reply;
    named.erase(at, key.size());
    return named == version;
}

void AdManager::onSinsaReply(const std::string& reply) {
    _isSinsaMode = sinsaModeOf(reply, MainShori::vNo);
    logInfo(std::string("onSinsaReply() @ 審査モード: ") + (_isSinsaMode ? "on" : "off"));
    if ((_isSinsaMode || isNoAdMode()) && interAdMC) interAdMC->setHouchi(false);
    if (sinsaApi) {
        // The member is emptied before dispose(), so the destructor finds nothing left to dispose.
        // The local pointer keeps the helper alive until the call returns.
        auto api = std::move(sinsaApi);
        sinsaApi.reset();
        api->dispose();
    }
}

bool AdManager::isSinsaMode() const { return _isSinsaMode; }
bool AdManager::sinsaCheck() const { return !isSinsaMode(); }

bool AdManager::isNoAdMode() const {
    // Without the database, or with any stored value other than 1, ads stay allowed.
    auto so = MySqlLite::getInstance();
    return so && so->data.get("noad").toInt() == 1;
}

void AdManager::enableVideoAdSkipMode(bool on) { _isVideoAdSkipMode = on; }

void AdManager::enableAdFailureMode(bool on) {
    // Switching the mode on makes showFooter and showRectan stop at blocked(), after the closes
    // have cleared the wanted flags. The mode is set first for that reason; the other way round
    // the ads would simply reappear.
    _isAdFailureMode = on;
    // Each wanted ad is closed and asked again, so that the mode applies to what is on screen.
    if (_isShownFooter) {
        closeFooter();
        showFooter();
    }
    if (_isShownMRec) {
        closeRectan();
        showRectan();
    }
}

// Gates the footer and both rectangles. Video requests do not pass through here: they test only
// the failure mode, and the static interstitial tests only review and no-ad mode.
bool AdManager::blocked() const { return isSinsaMode() || isNoAdMode() || _isAdFailureMode; }

// ---- footer banner and rectangles ----

void AdManager::showFooter() {
    if (blocked()) return;
    // The wish is recorded even while the static interstitial covers the screen; unHideAllAds
    // shows the banner later from this flag.
    _isShownFooter = true;
    if (!_is_disp_interAdMC() && maxAd) maxAd->showBanner();
}

void AdManager::closeFooter() {
    _isShownFooter = false;
    if (maxAd) maxAd->hideBanner();
}

bool AdManager::isReadyFooter() const { return maxAd && maxAd->isReadyBanner() && !blocked(); }

// Turns a display object into the centre and width the driver expects: a target with its origin at
// stage (10, 100), 300 wide and 250 high, gives centre (160, 225) and width 300. Without a target
// the last place is used again.
AdManager::Placement AdManager::placementOf(const std::shared_ptr<rt::DisplayObject>& target, const Placement& last) {
    if (!target) return last;
    const rt::Point origin = target->localToGlobal({0, 0});
    const double w = target->width(), h = target->height();
    return Placement{{origin.x + w / 2, origin.y + h / 2}, w};
}

void AdManager::showRectan(const std::shared_ptr<rt::DisplayObject>& target) {
    if (blocked()) return;
    mrec = placementOf(target, mrec);
    _isShownMRec = true;
    // The interstitial wins the one rectangle: while it holds it, the page's place is only recorded and
    // comes into use when the interstitial lets go (closeInterAdRectan).
    if (isShownInterAdMRec) return;
    if (maxAd) maxAd->showMRec(mrec.width, mrec.center.x, mrec.center.y);
}

// The driver has a single rectangle for the page and the interstitial, so closing the page's one
// hands it back to the interstitial if that still wants it, and hides it otherwise.
void AdManager::closeRectan() {
    _isShownMRec = false;
    if (!maxAd) return;
    if (isShownInterAdMRec)
        maxAd->showMRec(interAdMRec.width, interAdMRec.center.x, interAdMRec.center.y);
    else
        maxAd->hideMRec();
}

bool AdManager::isReadyRectan() const { return maxAd && maxAd->isReadyMRec() && !blocked(); }

void AdManager::showInterAdRectan(const std::shared_ptr<rt::DisplayObject>& target) {
    if (blocked()) return;
    interAdMRec = placementOf(target, interAdMRec);
    isShownInterAdMRec = true;
    if (maxAd) maxAd->showMRec(interAdMRec.width, interAdMRec.center.x, interAdMRec.center.y);
}

void AdManager::closeInterAdRectan() {
    isShownInterAdMRec = false;
    if (!maxAd) return;
    // The page's rectangle returns to the place recorded by its latest showRectan, even if that
    // call came while the interstitial held it.
    if (_isShownMRec)
        maxAd->showMRec(mrec.width, mrec.center.x, mrec.center.y);
    else
        maxAd->hideMRec();
}

bool AdManager::isReadyInterAdRectan() const { return isReadyRectan(); }

// Leaves the wanted flags alone, unlike closeFooter and closeRectan; unHideAllAds depends on them
// to know what to restore.
void AdManager::hideAllAds() {
    if (!maxAd) return;
    maxAd->hideBanner();
    maxAd->hideMRec();
}

void AdManager::unHideAllAds() {
    if (!maxAd) return;
    // While the interstitial holds the rectangle, only that comes back, and the footer banner
    // stays hidden.
    if (isShownInterAdMRec) {
        maxAd->showMRec(interAdMRec.width, interAdMRec.center.x, interAdMRec.center.y);
        return;
    }
    if (_isShownFooter) maxAd->showBanner();
    if (_isShownMRec) maxAd->showMRec(mrec.width, mrec.center.x, mrec.center.y);
}

void AdManager::closeAllAdsAndJisha() {
    _stop_jishaZengamen();
    _stop_jishaWall();
    _stop_interAdMC();
    // These clear the wanted flags as well, so a later unHideAllAds does not bring the footer or
    // the page's rectangle back.
    closeFooter();
    closeRectan();
}

// ---- static interstitial ----

void AdManager::useInterAdMC(InterAdCallback startCallback, InterAdCallback endCallback) {
    // Each call replaces both callbacks, but the clip is created once and kept with its settings.
    interAdStartCallback = std::move(startCallback);
    interAdEndCallback = std::move(endCallback);
    if (!interAdMC) {
        interAdMC = InterAdMC::create();
        interAdMC->setAdManager(this);
    }
}

bool AdManager::_is_disp_interAdMC() const { return interAdMC && interAdMC->isShown(); }

// True means that the clip was told to show, not that an ad is visible.
bool AdManager::_start_interAdMC(const std::string& kind) {
    if (isSinsaMode() || isNoAdMode() || !interAdMC) return false;
    interAdMC->show(kind);
    return true;
}

void AdManager::_stop_interAdMC() {
    if (interAdMC && interAdMC->isShown()) interAdMC->close();
}

void AdManager::interAdKeepTop() {
    if (interAdMC) interAdMC->keepTop();
}

void AdManager::setHouchiOn(bool on, int sec) {
    houchiOn = on;
    if (interAdMC) interAdMC->setHouchi(on, sec);
}

// The clip's own state counts once it exists; before that, the value last set here is the answer.
bool AdManager::getHouchiOn() const { return interAdMC ? interAdMC->isEnabledHouchi() : houchiOn; }

void AdManager::setChudanFukkiOn(bool on) {
    chudanFukkiOn = on;
    if (interAdMC) interAdMC->setChudanFukki(on);
}

bool AdManager::getChudanFukkiOn() const { return interAdMC ? interAdMC->isEnabledChudanFukki() : chudanFukkiOn; }

void AdManager::callInterAdStartCallback(bool isVideoAd, const std::string& kind) {
    // Remembered because callInterAdEndCallback takes no arguments and must report the same kind
    // as the start did.
    interAdIsVideo = isVideoAd;
    interAdType = kind;
    if (interAdStartCallback) interAdStartCallback(isVideoAd, kind);
}

void AdManager::callInterAdEndCallback() {
    if (interAdEndCallback) interAdEndCallback(interAdIsVideo, interAdType);
    interAdType.clear();
}

// ---- interstitial conditions ----

void AdManager::addSceneChangeCnt() { ++sceneChangeCount; }
int AdManager::getLastInterChangeCnt() const { return sceneChangeCount; }
// This and the two video intervals are cut to whole seconds: 2999 ms since the last video gives 2.
int AdManager::getLastInterSec() const { return static_cast<int>(rt::clock::nowSeconds() - lastCMTime); }
int AdManager::getLastInterVideoSec() const {
    return static_cast<int>((rt::clock::nowMs() - lastInterVideoAdTime) / 1000);
}
int AdManager::getLastRewardVideoSec() const {
    return static_cast<int>((rt::clock::nowMs() - lastRewardedVideoAdTime) / 1000);
}

// Restarts the scene count, the static interstitial interval and the idle time. The video
// intervals keep running; only endVideo moves those.
void AdManager::resetInterAdCondition() {
    sceneChangeCount = 0;
    lastCMTime = rt::clock::nowSeconds();
    if (interAdMC) interAdMC->resetHouchiTime();
}

// ---- video ads ----

bool AdManager::isReadyInterstitial() const { return maxAd && maxAd->isReadyInterstitial(); }
// The phones and Windows have ads; another desktop system has none of any kind.
static bool adsHere() { return OSInfo::isIos() || OSInfo::isAndroid() || OSInfo::isWindows(); }

// Where there are no ads at all, a rewarded video is never needed: its request is answered "finished" at
// once, as in video-ad skip mode, so that what it unlocks stays open to the player.
bool AdManager::isReadyRewardedAd() const { return !adsHere() || (maxAd && maxAd->isReadyRewardedAd()); }
// The driver has one playing flag for both kinds, so all three queries are true while either kind
// of video plays.
bool AdManager::isPlayingInterstitial() const { return maxAd && maxAd->isPlayingVideoAd(); }
bool AdManager::isPlayingRewardedAd() const { return maxAd && maxAd->isPlayingVideoAd(); }
bool AdManager::isPlayingVideoAd() const { return maxAd && maxAd->isPlayingVideoAd(); }

// The returned wrapper is never empty, even for an empty callback, so the result is logged in any
// case. The wrapper does not count its calls: the single answer comes from endVideo taking the
// stored callback out before running it.
AdManager::VideoAdCallback AdManager::answeredOnce(const char* what, const std::string& name, VideoAdCallback cb) {
    // Each request and its one result are logged, so that a run's log shows every request answered.
    BaseClass::logInfo(NAME, std::string(what) + "() @ request " + name);
    return [what, name, cb = std::move(cb)](const std::string& result) {
        BaseClass::logInfo(NAME, std::string(what) + "() @ result " + name + " " + result);
        if (cb) cb(result);
    };
}

void AdManager::playInterstitial(const std::string& name, VideoAdCallback cb, const std::string& kind) {
    cb = answeredOnce("playInterstitial", name, std::move(cb));
    // Skip mode is tested first and so wins over failure mode and empty stock: the request counts
    // as finished although no video ran.
    if (_isVideoAdSkipMode) {
        if (cb) cb(VideoAdResult::FINISHED);
        return;
    }
    // Refusing while a video plays also protects the stored name and callback of the request in
    // progress, which startVideo would overwrite.
    if (isPlayingVideoAd() || !isReadyInterstitial() || _isAdFailureMode) {
        if (cb) cb(VideoAdResult::FAILED);
        return;
    }
    // Must come before the driver is called, since a result reported during playInterstitial()
    // needs the stored request. endVideo then empties videoFinishedCallback, which keeps the check
    // below from answering twice.
    startVideo(name, std::move(cb));
    callInterAdStartCallback(true, kind);
    maxAd->playInterstitial();
    // A driver that started nothing (it tests stock and state once more) leaves the request unanswered.
    if (!maxAd->isPlayingVideoAd() && videoFinishedCallback) endVideo(VideoAdResult::FAILED, false);
}

void AdManager::playRewardedAd(const std::string& name, VideoAdCallback cb) {
    cb = answeredOnce("playRewardedAd", name, std::move(cb));
    // A system without ads answers "finished" here, while playInterstitial has no such exception
    // and depends on stock.
    if (_isVideoAdSkipMode || !adsHere()) {
        if (cb) cb(VideoAdResult::FINISHED);
        return;
    }
    if (isPlayingVideoAd() || !isReadyRewardedAd() || _isAdFailureMode) {
        if (cb) cb(VideoAdResult::FAILED);
        return;
    }
    startVideo(name, std::move(cb));
    maxAd->playRewardedAd();
    if (!maxAd->isPlayingVideoAd() && videoFinishedCallback) endVideo(VideoAdResult::FAILED, true);
}

void AdManager::startVideo(const std::string& name, VideoAdCallback cb) {
    eventName = name;
    hasEventName = true;
    // A non-empty videoFinishedCallback marks an open request, so an empty callback is replaced by
    // one that does nothing.
    videoFinishedCallback = cb ? std::move(cb) : VideoAdCallback([](const std::string&) {});
}

void AdManager::setInterstitialLoadCallback(std::function<void(bool)> cb) {
    if (maxAd) maxAd->setInterstitialLoadedCallback(std::move(cb));
}
void AdManager::setRewardedAdLoadCallback(std::function<void(bool)> cb) {
    if (maxAd) maxAd->setRewardedAdLoadedCallback(std::move(cb));
}
void AdManager::showVideoAdDebugger() {
    if (maxAd) maxAd->showDebugger();
}

// Clears the screen of house ads and static interstitial before the video, then pauses the game.
// The pause is taken only if none is held, so a repeated announcement cannot stack a second one.
void AdManager::ownSuspension() {
    _stop_jishaZengamen();
    _stop_jishaWall();
    _stop_interAdMC();
    if (auto* shori = MainShori::instance(); shori && !videoPause) videoPause = shori->beginOwnPause();
}

void AdManager::willPlayInterstitialCallback() { ownSuspension(); }
void AdManager::willPlayRewardedAdCallback() { ownSuspension(); }

// Common end of both kinds. A canceled rewarded video, for example, restarts its interval and
// resumes the game, sends no analytics event, and passes "canceled" to the requester.
void AdManager::endVideo(const std::string& result, bool rewarded) {
    if (watched(result)) (rewarded ? lastRewardedVideoAdTime : lastInterVideoAdTime) = rt::clock::nowMs();
    // The game resumes: the end of its own suspension.
    if (auto pause = std::move(videoPause)) pause->end();
    videoPause.reset();
    if (hasEventName) {
        // A rewarded video is reported only when the reward was granted, an interstitial also when
        // canceled. A finished rewarded request named "coin" is sent as "RV-coin".
        const bool send = rewarded ? result == VideoAdResult::FINISHED : watched(result);
        auto* shori = MainShori::instance();
        if (send && shori && shori->analytics) shori->analytics->sendEvent((rewarded ? "RV-" : "IS-") + eventName);
    }
    eventName.clear();
    hasEventName = false;
    // Taken out and cleared before the call, so the callback may start another request without its
    // stored data being wiped on return, and a second result finds nobody to answer.
    auto cb = std::move(videoFinishedCallback);
    videoFinishedCallback = nullptr;
    if (cb) cb(result);
}

void AdManager::finishedInterstitialCallback(const std::string& result) { endVideo(result, false); }
void AdManager::finishedRewardedAdCallback(const std::string& result) { endVideo(result, true); }
void AdManager::tapVideoAdCallback() { logDebug("tapVideoAdCallback() @ 動画広告がタップされました。"); }

// ---- house ads ----

void AdManager::useJishaZengamen(double alpha) {
    isUseJishaZengamen = true;
    // Kept apart from the clip because _stop_jishaZengamen drops the clip, and makeZengamen needs
    // the value for the next one.
    jishaZengamenHaikeiAlpha = alpha;
    if (!jishaZengamen) jishaZengamen = makeZengamen();
    jishaZengamen->set_alpha(alpha);
}

std::shared_ptr<Zengamen> AdManager::makeZengamen() const {
    auto m = Main::getInstance();
    auto clip = Zengamen::create(m, m ? m->domain : std::string(), m ? m->appID : 192, MainShori::vNo, 1);
    clip->set_alpha(jishaZengamenHaikeiAlpha);
    return clip;
}

void AdManager::useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeBtn,
                             std::shared_ptr<rt::BitmapData> title) {
    isUseJishaWall = true;
    makeJishaWallPictures = nullptr;
    jishaWallHaikei = std::move(haikei);
    jishaWallCloseButton = std::move(closeBtn);
    jishaWallTitle = std::move(title);
}

// Replaces the ready-made pictures by a function that builds them at the first start of the wall.
// Each of the two overloads cancels what the other had set.
void AdManager::useJishaWall(WallPictures make) {
    isUseJishaWall = true;
    makeJishaWallPictures = std::move(make);
    jishaWallHaikei = jishaWallCloseButton = jishaWallTitle = nullptr;
}

bool AdManager::_is_disp_jishaZengamen() const {
    return jishaZengamen && jishaZengamen->adZengamen && jishaZengamen->adZengamen->startFlg == 1;
}
bool AdManager::_is_disp_jishaWall() const {
    return jishaWall && jishaWall->adZengamen && jishaWall->adZengamen->startFlg == 1;
}

// The house ads show where the other ads do.
static bool houseAdsHere() { return adsHere(); }

void AdManager::_start_jishaZengamen() {
    if (!isUseJishaZengamen) return;
    if (!houseAdsHere()) {
        // The start is still counted where no house ad can show, so whatever relies on zengamenCnt
        // advances on those systems too.
        ++zengamenCnt;
        return;
    }
    if (!jishaZengamen) jishaZengamen = makeZengamen();
    _stop_interAdMC();
    _stop_jishaWall();
    // Comes after the two stops, so that a banner or rectangle they bring back is hidden as well.
    hideAllAds();
    ++zengamenCnt;
    jishaZengamen->_start();
}

void AdManager::_stop_jishaZengamen() {
    if (!jishaZengamen) return;
    // Dropped at the end, so that a hook run by the stop sees the facade as it was.
    auto clip = jishaZengamen;
    // The stop call is made only for a running clip; one that was created but never started goes
    // straight to removal.
    if (clip->adZengamen && clip->adZengamen->startFlg == 1) clip->call_zengamen_stop(0);
    if (clip->parentRaw()) clip->parentRaw()->removeChild(clip);
    // The dropped clip's web view is released with it.
    clip->_remove();
    if (clip->adZengamen) clip->adZengamen->_deleteWebView();
    // Code run by the stop may already have put a new clip into the member; only the clip stopped
    // here is dropped.
    if (jishaZengamen == clip) jishaZengamen.reset();
}

void AdManager::_start_jishaWall() {
    if (!isUseJishaWall || !houseAdsHere()) return;
    if (!jishaWall) {
        // The maker runs once. Its pictures stay in the members, so a wall rebuilt after
        // _stop_jishaWall uses them again.
        if (makeJishaWallPictures) {
            auto [haikei, closeBtn, title] = makeJishaWallPictures();
            jishaWallHaikei = std::move(haikei);
            jishaWallCloseButton = std::move(closeBtn);
            jishaWallTitle = std::move(title);
            makeJishaWallPictures = nullptr;
        }
        auto m = Main::getInstance();
        jishaWall = Appjisha::create(m, m ? m->domain : std::string(), m ? m->appID : 192, MainShori::vNo, 1,
                                     jishaWallHaikei, jishaWallCloseButton, jishaWallTitle);
    }
    _stop_interAdMC();
    _stop_jishaZengamen();
    hideAllAds();
    jishaWall->_start();
}

void AdManager::_stop_jishaWall() {
    if (!jishaWall) return;
    // The local pointer keeps the wall alive through the stop and the release of its web view,
    // even if the member is changed meanwhile.
    auto clip = jishaWall;
    if (clip->adZengamen && clip->adZengamen->startFlg == 1) clip->call_stop(0);
    clip->_remove();
    if (clip->adZengamen) clip->adZengamen->_deleteWebView();
    if (jishaWall == clip) jishaWall.reset();
}

}  // namespace game
