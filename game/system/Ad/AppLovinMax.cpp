/*
 * Drives the video, banner and MREC ads through the mediation extension. The ad unit ids come from
 * an API request and the IDFA from setIDFA; once both are in, initSDK builds a fresh extension,
 * and its events come back through onMaxEvent. Each video kind has a Loader that keeps one ad in
 * stock and retries with growing waits. A playing video is closed by endVideo, whether it
 * finished, failed or timed out, and that call tells the manager and asks for the next load.
 */
#include "system/Ad/AppLovinMax.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "Main.h"
#include "ane/MaxAdViewPosition.h"
#include "ane/MaxEvent.h"
#include "ane/MaxExtension.h"
#include "lib/OSInfo.h"
#include "rt/http.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "system/Ad/AdType.h"
#include "system/Ad/VideoAdResult.h"
#include "system/ApiHelper.h"
#include "system/MainShori.h"

namespace game {

namespace {
constexpr const char* NAME = "AppLovinMax";
constexpr const char* LISTENER_KEY = "AppLovinMax.event";
}  // namespace

// One video kind's loading: its unit, its flags, its retry timer and its load callback.
struct AppLovinMax::Loader {
    const char* kind;  // AdType::INTERSTITIAL_VIDEO or AdType::REWORDED_VIDEO
    // Points at the id member of the owning object, so an id that arrives later from the API is
    // seen without binding again.
    std::string* id;
    std::function<void(bool)>* callback;
    // True from the load request until loadOutcome; it keeps a second request from being sent
    // meanwhile.
    bool isLoading = false;
    // A retry fell due while the game was suspended; onActivate picks it up.
    bool isSuspended = false;
    // Failed loads in a row; it sets the length of the next wait.
    int attempt = 0;
    std::shared_ptr<rt::Timer> retryTimer;
};

AppLovinMax::AppLovinMax(AdDriverListener* manager, bool enableDebugLog, bool verbose)
    : BaseClass(NAME, enableDebugLog), adManager(manager), sdkVerboseLogging(verbose) {
    main = Main::getInstance();
    // On other platforms the constructor stops early and both loaders stay null, which is why the
    // public methods test this flag or go through checkReady.
    isSupportedPlatform = OSInfo::isIos() || OSInfo::isAndroid() || OSInfo::isWindows();
    logDebug(std::string("AppLovinMax() @ VERSION: ") + VERSION);
    if (!isSupportedPlatform) return;

    inter_ = std::make_unique<Loader>();
    *inter_ = {AdType::INTERSTITIAL_VIDEO, &adUnitIdIS, &_interstitialLoadedCallback, false, false, 0, nullptr};
    reward_ = std::make_unique<Loader>();
    *reward_ = {AdType::REWORDED_VIDEO, &adUnitIdRV, &_rewardLoadedCallback, false, false, 0, nullptr};
    // The callbacks capture a plain this, and timers or the helper may still hold them after this
    // object is gone. The token expires together with the object, so each callback tests it before
    // touching a member.
    std::weak_ptr<bool> alive = alive_;
    for (Loader* l : {inter_.get(), reward_.get()}) {
        // Fires once per start; the 2000 here is replaced by retryStep before each start.
        l->retryTimer = std::make_shared<rt::Timer>(2000, 1);
        l->retryTimer->addEventListener(rt::Ev::TIMER, [this, alive, l](rt::Event&) {
            if (!alive.expired()) onRetryTimer(*l);
        });
    }

    auto m = main.lock();
    const std::string domain = m ? m->domain : "";
    const int appID = m ? m->appID : 192;
    apiHelper = std::make_shared<ApiHelper>("AppLovinMax_API", enableDebugLog);
    apiHelper->successHandler = [this, alive](const std::string& reply) {
        if (!alive.expired()) onApiReply(reply);
    };
    apiHelper->setUrl(domain + API_PATH + "?app_id=" + std::to_string(appID), true, 10, 5);
    apiHelper->sendRequest();
}

AppLovinMax::~AppLovinMax() {
    *alive_ = false;
    // Both loaders are null on an unsupported platform, hence the test.
    for (Loader* l : {inter_.get(), reward_.get()})
        if (l && l->retryTimer) l->retryTimer->stop();
    if (rewardCallbackDelayTimer) rewardCallbackDelayTimer->stop();
    stopWatchdog();
    if (apiHelper) apiHelper->dispose();
    dropExtension();
}

// Falls back to the current Main when the stored reference is empty, as it is if Main was not
// available at construction. With no Main at all the game counts as running.
bool AppLovinMax::suspended() const {
    auto m = main.lock();
    if (!m) m = Main::getInstance();
    return m && m->chudanFlg == 1;
}

// ---- the ad unit ids ----

bool AppLovinMax::validAdUnitId(const std::string& id) {
    // The length is counted in bytes, and an id of exactly AD_UNIT_ID_MAX bytes still passes.
    if (id.empty() || id.size() > AD_UNIT_ID_MAX) return false;
    // Compared against plain ASCII ranges, so the result does not depend on the locale and bytes
    // of multi-byte characters are refused.
    for (const unsigned char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Splits the reply into pairs and picks the four ids of the platform. For Android,
// "max_re_and=abc&max_in_and=" gives rv "abc", an empty is and kind IDS; "max_in_and=" alone gives
// STOP, and "abc" alone gives UNREADABLE.
AppLovinMax::IdsReply AppLovinMax::parseIdsReply(const std::string& reply, bool ios) {
    IdsReply r;
    if (reply.empty() || reply == "&chd=0") return r;
    // URL-encoded pairs; a piece without "=" means the reply is not such a text.
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // The <= lets a reply that ends in "&" run one more round with an empty piece, which is
    // skipped. In the last round end is the reply's size, so start passes it and the loop ends.
    while (start <= reply.size()) {
        size_t end = reply.find('&', start);
        if (end == std::string::npos) end = reply.size();
        const std::string piece = reply.substr(start, end - start);
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            if (eq == std::string::npos) {
                r.kind = IdsReply::UNREADABLE;
                return r;
            }
            // Split before decoding, so an encoded "&" or "=" inside a value cannot cut it. Only
            // the first "=" separates: "a=b=c" gives the value "b=c".
            pairs.emplace_back(rt::http::decode(piece.substr(0, eq)), rt::http::decode(piece.substr(eq + 1)));
        }
        start = end + 1;
    }
    auto value = [&](const char* key) {
        const std::string* v = nullptr;
        // No break, so the last of several pairs with the same key wins.
        for (auto& [k, val] : pairs)
            if (k == key) v = &val;
        // A missing or empty value just means that this kind of ad is not used; it is not listed
        // as refused.
        if (!v || v->empty()) return std::string();
        if (!validAdUnitId(*v)) {
            r.refused.emplace_back(key);
            return std::string();
        }
        return *v;
    };
    r.rv = value(ios ? "max_re_ios" : "max_re_and");
    r.is = value(ios ? "max_in_ios" : "max_in_and");
    r.bn = value(ios ? "max_ban_ios" : "max_ban_and");
    r.mr = value(ios ? "max_rec_ios" : "max_rec_and");
    // Refused ids have become empty by now, so a reply with nothing but refused ids also ends as
    // STOP.
    r.kind = r.rv.empty() && r.is.empty() && r.bn.empty() && r.mr.empty() ? IdsReply::STOP : IdsReply::IDS;
    return r;
}

void AppLovinMax::onApiReply(const std::string& reply) {
    // Once ids have been accepted, a further reply is ignored and cannot swap them under a running
    // SDK.
    if (!isSupportedPlatform || isCompletedApi) return;
    // Ends the request for good. isCompletedApi stays false, so initSDK will not start even when
    // the IDFA arrives.
    auto stop = [this](const char* why) {
        logInfo(std::string("onApiReply() @ ") + why);
        if (apiHelper) apiHelper->dispose();
    };
    if (reply.empty() || reply == "&chd=0") return stop("広告なし (空の応答)");
    IdsReply r = parseIdsReply(reply, OSInfo::isIos());
    if (r.kind == IdsReply::UNREADABLE) {
        logWarning("onApiReply() @ 応答を読めません。再試行します。");
        if (apiHelper) apiHelper->retryRequest();
        return;
    }
    if (!r.refused.empty()) {
        // One line for the whole reply; the values themselves may be of any length and are not written.
        std::string keys;
        for (const auto& k : r.refused) keys += (keys.empty() ? "" : ", ") + k;
        logWarning("onApiReply() @ 広告ユニットIDが不正なため使いません (" + keys + ")");
    }
    adUnitIdRV = std::move(r.rv);
    adUnitIdIS = std::move(r.is);
    adUnitIdBN = std::move(r.bn);
    adUnitIdMR = std::move(r.mr);
    if (r.kind == IdsReply::STOP) return stop("広告なし (広告ユニットIDがありません)");
    // Must be set before initSDK, which returns at once without it.
    isCompletedApi = true;
    logDebug("onApiReply() @ 広告ユニットIDを受け取りました。");
    initSDK();
    if (apiHelper) apiHelper->dispose();
}

// ---- the SDK start ----

void AppLovinMax::setIDFA(const std::string& id) {
    // The flag, not the text, records that the answer has come, so an empty id also lets the SDK
    // start. The ids and the IDFA may arrive in either order, as both paths call initSDK and the
    // later one starts it.
    hasIdfa = true;
    idfa = id;
    initSDK();
}

void AppLovinMax::dropExtension() {
    if (!extension) return;
    // Listeners go first, so nothing that the disposal reports can come back into onMaxEvent.
    for (const char* t : MaxEvent::ALL_TYPES) extension->removeEventListener(t, LISTENER_KEY);
    // The member is emptied before dispose runs, so code reached from there already finds no
    // extension, and a nested call returns at the top.
    auto e = std::move(extension);
    extension.reset();
    e->dispose();
}

void AppLovinMax::initSDK() {
    if (!isSupportedPlatform || !hasIdfa || !isCompletedApi) return;
    // Cleared before the playing video is ended below: endVideo asks for a new load, and with this
    // flag down checkReady refuses it, so no load goes to the old wrapper.
    isInitializedSDK = false;
    // A start on a fresh wrapper begins with nothing loading, loaded or parked: the old wrapper's loads will
    // never report.
    for (Loader* l : {inter_.get(), reward_.get()}) {
        l->isLoading = false;
        l->isSuspended = false;
        l->attempt = 0;
        l->retryTimer->stop();
    }
    isLoadedBanner = isLoadedMRec = false;
    // A video of the old wrapper will never end by itself: its requester is told now.
    if (!playingVideoAdType.empty()) endVideo(playingVideoAdType.c_str(), VideoAdResult::FAILED);
    if (rewardCallbackDelayTimer) rewardCallbackDelayTimer->stop();
    dropExtension();
    try {
        extension = std::make_shared<MaxExtension>(rt::Player::instance().stage());
        std::weak_ptr<bool> alive = alive_;
        for (const char* t : MaxEvent::ALL_TYPES)
            extension->addEventListener(t, LISTENER_KEY, [this, alive](rt::Event& e) {
                if (!alive.expired()) onMaxEvent(static_cast<const MaxEvent&>(e));
            });
        // Success is reported later by DID_INITIALIZE_SDK; until then checkReady stays false and
        // no ad can be loaded or shown.
        extension->initialize(sdkVerboseLogging);
    } catch (const std::exception& ex) {
        logError(std::string("initSDK() @ 広告SDKを開始できません: ") + ex.what());
        // Without an extension checkReady is false, so a failed start leaves the ads off until
        // initSDK runs again.
        dropExtension();
    }
}

void AppLovinMax::onSdkInitialized() {
    // Set first, because askLoad below passes through checkReady. Kinds without an id are left
    // out.
    isInitializedSDK = true;
    logDebug("onSdkInitialized() @ 広告SDKが開始しました。");
    if (!adUnitIdIS.empty() && extension) {
        extension->initInterstitialAd(adUnitIdIS);
        askLoad(*inter_);
    }
    if (!adUnitIdRV.empty() && extension) {
        extension->initRewardedAd(adUnitIdRV);
        askLoad(*reward_);
    }
    if (!adUnitIdBN.empty() && extension) {
        extension->createBanner(adUnitIdBN, MaxAdViewPosition::BOTTOM_CENTER);
        // Created hidden; it appears only through showBanner. The MREC below is handled the same
        // way with showMRec.
        if (extension) extension->hideBanner(adUnitIdBN);
    }
    if (!adUnitIdMR.empty() && extension) {
        extension->createMRec(adUnitIdMR);
        if (extension) extension->hideMRec(adUnitIdMR);
    }
}

// Callers use extension directly after this test, so it has to cover the null pointer as well as
// the SDK start and the id.
bool AppLovinMax::checkReady(const std::string& id) const { return extension && isInitializedSDK && !id.empty(); }

// ---- events ----

void AppLovinMax::onMaxEvent(const MaxEvent& e) {
    const std::string& type = e.type;
    logDebug("onMaxEvent() @ " + type + " " + e.errorCode + " " + e.errorMessage);
    if (type == MaxEvent::DID_INITIALIZE_SDK) {
        onSdkInitialized();
        return;
    }
    if (type == MaxEvent::DID_REWARD_USER) {
        // Only noted here; the result is decided when the reward delay ends. This event is taken
        // before the routing by unit, and each play clears the flag first.
        isGiveReward = true;
        return;
    }
    // Routed by unit, in the order interstitial, rewarded, banner, MREC.
    const std::string& u = e.adUnitID;
    // Ids that are empty are never compared, so an event without a unit matches nothing. Should
    // two kinds share one id, the first in this order gets the event.
    enum { NONE, IS, RV, BN, MR } unit = NONE;
    if (!adUnitIdIS.empty() && u == adUnitIdIS)
        unit = IS;
    else if (!adUnitIdRV.empty() && u == adUnitIdRV)
        unit = RV;
    else if (!adUnitIdBN.empty() && u == adUnitIdBN)
        unit = BN;
    else if (!adUnitIdMR.empty() && u == adUnitIdMR)
        unit = MR;
    if (unit == NONE) return;

    if (type == MaxEvent::DID_LOAD || type == MaxEvent::DID_FAIL_TO_LOAD) {
        const bool ok = type == MaxEvent::DID_LOAD;
        if (unit == IS) loadOutcome(*inter_, ok);
        if (unit == RV) loadOutcome(*reward_, ok);
        if (unit == BN) isLoadedBanner = ok;
        if (unit == MR) {
            isLoadedMRec = ok;
            // Applies the width and centre last stored by showMRec again now that the ad has
            // loaded.
            if (ok && extension) extension->updateMRecPosition(adUnitIdMR, pctMrecWidth, mrecCenterX, mrecCenterY);
        }
        return;
    }
    if (unit != IS && unit != RV) return;
    if (type == MaxEvent::DID_CLICK) {
        isGiveReward = unit == RV;
        if (adManager) adManager->tapVideoAdCallback();
    } else if (type == MaxEvent::DID_DISPLAY) {
        // The wait for the display is over, so the watchdog starts anew with the limit for
        // closing. A late event of a video that has already ended must not arm it.
        if (isPlayingKind(unit == IS ? AdType::INTERSTITIAL_VIDEO : AdType::REWORDED_VIDEO))
            armWatchdog(CLOSE_TIMEOUT_MS);
    } else if (type == MaxEvent::DID_HIDE) {
        // An interstitial ends as soon as it is hidden. A rewarded video waits a little longer,
        // since the reward event may come after the hide event.
        if (unit == IS) {
            endVideo(AdType::INTERSTITIAL_VIDEO, VideoAdResult::FINISHED);
        } else if (isPlayingKind(AdType::REWORDED_VIDEO)) {
            // From here the delay timer brings the video to its end, so the watchdog is no longer
            // needed.
            stopWatchdog();
            startRewardDelay();
        }
    } else if (type == MaxEvent::DID_FAIL_TO_DISPLAY) {
        endVideo(unit == IS ? AdType::INTERSTITIAL_VIDEO : AdType::REWORDED_VIDEO, VideoAdResult::FAILED);
    }
}

// ---- loading ----

bool AppLovinMax::inStock(const Loader& l) const {
    if (!extension) return false;
    // The kind is told by the loader's address, so only the two loaders owned by this object may
    // be passed.
    return &l == inter_.get() ? extension->isReadyInterstitialAd() : extension->isReadyRewardedAd();
}

void AppLovinMax::askLoad(Loader& l) {
    // May be called at any time: it does nothing while an ad is in stock, a load is under way, a
    // retry is waiting or this kind is playing. The running timer must block it, or the polling in
    // isReadyInterstitial and isReadyRewardedAd would bypass the wait after a failure.
    if (!checkReady(*l.id) || inStock(l) || l.isLoading || l.retryTimer->running() || isPlayingKind(l.kind)) return;
    // Set before the request, so an outcome reported during the call itself leaves it cleared.
    l.isLoading = true;
    if (&l == inter_.get())
        extension->loadInterstitialAd();
    else
        extension->loadRewardedAd();
}

void AppLovinMax::loadOutcome(Loader& l, bool success) {
    l.isLoading = false;
    if (success) {
        // The next failure starts again with the shortest wait.
        l.attempt = 0;
        l.retryTimer->stop();
    } else {
        retryStep(l);
    }
    // The callback runs after the loader is up to date. An exception from it is logged here so
    // that it does not travel into the event dispatch.
    if (*l.callback) {
        try {
            (*l.callback)(success);
        } catch (const std::exception& ex) { logError(std::string("loadOutcome() @ ") + ex.what()); }
    }
}

void AppLovinMax::retryStep(Loader& l) {
    // While the game is suspended no timer is started and the attempt is not counted; onActivate
    // asks for the load at once instead.
    if (suspended()) {
        l.isSuspended = true;
        return;
    }
    ++l.attempt;
    // The wait doubles with each failure up to a ceiling: 2000 ms after the first, then 4000, 8000
    // and 16000, and 16000 for each one after that.
    const double delay = std::pow(2.0, std::min(4, l.attempt)) * 1000;
    l.retryTimer->stop();
    l.retryTimer->setDelay(delay);
    l.retryTimer->reset();
    l.retryTimer->start();
}

void AppLovinMax::onRetryTimer(Loader& l) {
    // Stopped first because askLoad refuses while this timer is running.
    l.retryTimer->stop();
    if (inStock(l)) return;
    // The game may have been suspended after the timer was started, so this is tested again here.
    if (suspended()) {
        l.isSuspended = true;
        return;
    }
    askLoad(l);
}

void AppLovinMax::onActivate() {
    BaseClass::onActivate();
    if (apiHelper) apiHelper->onActivate();
    if (!isSupportedPlatform) return;
    for (Loader* l : {inter_.get(), reward_.get()}) {
        // Only parked loads are taken up; a retry timer that is still running keeps its wait.
        if (!l->isSuspended) continue;
        l->isSuspended = false;
        askLoad(*l);
    }
}

void AppLovinMax::onDeactivate() {
    BaseClass::onDeactivate();
    if (apiHelper) apiHelper->onDeactivate();
}

// Asking also refills: when nothing is in stock this requests a load, so repeated calls keep the
// ad coming. isReadyRewardedAd does the same for its kind.
bool AppLovinMax::isReadyInterstitial() {
    if (!isSupportedPlatform || !checkReady(adUnitIdIS)) return false;
    if (!inStock(*inter_)) {
        askLoad(*inter_);
        return false;
    }
    return true;
}

bool AppLovinMax::isReadyRewardedAd() {
    if (!isSupportedPlatform || !checkReady(adUnitIdRV)) return false;
    if (!inStock(*reward_)) {
        askLoad(*reward_);
        return false;
    }
    return true;
}

// ---- playing ----

bool AppLovinMax::isPlayingKind(const char* kind) const { return _isPlayingVideoAd && playingVideoAdType == kind; }

void AppLovinMax::playInterstitial() {
    // A call that fails one of these tests returns without any callback, so the caller should ask
    // isReadyInterstitial first.
    if (!isSupportedPlatform || _isPlayingVideoAd || !checkReady(adUnitIdIS) || !inStock(*inter_)) return;
    playingVideoAdType = AdType::INTERSTITIAL_VIDEO;
    if (adManager) adManager->willPlayInterstitialCallback();
    isGiveReward = false;
    _isFinishedVideoAd = false;
    _isPlayingVideoAd = true;
    if (rewardCallbackDelayTimer) rewardCallbackDelayTimer->stop();
    // Armed before the show: if DID_DISPLAY arrives during that call, its longer-lived closing
    // limit must not be overwritten by this one.
    armWatchdog(DISPLAY_TIMEOUT_MS);
    // A show that is refused sends no event; it counts as a failure to display, or the game would wait for
    // the video's end in its own suspension for ever.
    if (extension && !extension->showInterstitialAd() && isPlayingKind(AdType::INTERSTITIAL_VIDEO)) {
        logWarning("playInterstitial() @ 表示できませんでした。");
        endVideo(AdType::INTERSTITIAL_VIDEO, VideoAdResult::FAILED);
    }
}

// Same order as playInterstitial; the difference lies in the end, where the hide event opens the
// reward delay and the result depends on isGiveReward.
void AppLovinMax::playRewardedAd() {
    if (!isSupportedPlatform || _isPlayingVideoAd || !checkReady(adUnitIdRV) || !inStock(*reward_)) return;
    playingVideoAdType = AdType::REWORDED_VIDEO;
    if (adManager) adManager->willPlayRewardedAdCallback();
    isGiveReward = false;
    _isFinishedVideoAd = false;
    _isPlayingVideoAd = true;
    if (rewardCallbackDelayTimer) rewardCallbackDelayTimer->stop();
    armWatchdog(DISPLAY_TIMEOUT_MS);
    if (extension && !extension->showRewardedAd() && isPlayingKind(AdType::REWORDED_VIDEO)) {
        logWarning("playRewardedAd() @ 表示できませんでした。");
        endVideo(AdType::REWORDED_VIDEO, VideoAdResult::FAILED);
    }
}

// Keeps the rewarded video counted as playing for REWARD_CALLBACK_DELAY_MS after it is hidden. A
// reward event within that time gives FINISHED; with isGiveReward still false it ends as CANCELED.
void AppLovinMax::startRewardDelay() {
    if (rewardCallbackDelayTimer) rewardCallbackDelayTimer->stop();
    rewardCallbackDelayTimer = std::make_shared<rt::Timer>(REWARD_CALLBACK_DELAY_MS, 1);
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<rt::Timer> self = rewardCallbackDelayTimer;
    rewardCallbackDelayTimer->addEventListener(rt::Ev::TIMER, [this, alive, self](rt::Event&) {
        // The window closes after the extension's events of this tick: a reward that its native side queued
        // up to the window's end (also by a timer due in the same tick as this one) still counts.
        rt::Player::instance().post([this, alive, self] {
            // Time passes between the timer and this posted step. If the object is gone or a newer
            // delay has replaced this timer, the step belongs to an earlier video and is dropped.
            if (alive.expired() || self.expired() || self.lock() != rewardCallbackDelayTimer) return;
            endVideo(AdType::REWORDED_VIDEO, isGiveReward ? VideoAdResult::FINISHED : VideoAdResult::CANCELED);
        });
    });
    rewardCallbackDelayTimer->start();
}

// One timer serves both limits and both video kinds. Each call restarts the full wait, and the
// kind is read when it fires, so the video playing at that moment is the one ended.
void AppLovinMax::armWatchdog(double ms) {
    if (!watchdog_) {
        watchdog_ = std::make_shared<rt::Timer>(ms, 1);
        std::weak_ptr<bool> alive = alive_;
        watchdog_->addEventListener(rt::Ev::TIMER, [this, alive](rt::Event&) {
            if (alive.expired() || playingVideoAdType.empty()) return;
            logWarning("watchdog() @ 動画広告の表示または終了の通知がありません。timeout として終えます。");
            endVideo(playingVideoAdType.c_str(), VideoAdResult::TIMEOUT);
        });
    }
    watchdog_->stop();
    watchdog_->setDelay(ms);
    watchdog_->reset();
    watchdog_->start();
}

void AppLovinMax::stopWatchdog() {
    if (watchdog_) watchdog_->stop();
}

void AppLovinMax::endVideo(const char* kindText, const std::string& result) {
    // A copy: the kind may be the text of playingVideoAdType, which is cleared below.
    const std::string kind = kindText;
    // An end of a video that is not the one playing (a second end of the same video, such as "didHide"
    // after "didFailToDisplay") reports nothing and leaves a playing video alone.
    if (!isPlayingKind(kind.c_str())) return;
    // All state is settled before the manager is told, so its callback finds no video playing and
    // may start another one.
    stopWatchdog();
    if (rewardCallbackDelayTimer) rewardCallbackDelayTimer->stop();
    _isFinishedVideoAd = true;
    _isPlayingVideoAd = false;
    playingVideoAdType.clear();
    const bool inter = kind == AdType::INTERSTITIAL_VIDEO;
    if (adManager) {
        if (inter)
            adManager->finishedInterstitialCallback(result);
        else
            adManager->finishedRewardedAdCallback(result);
    }
    // Comes after the callback: if that has started the same kind again, askLoad sees it playing
    // and does nothing.
    askLoad(inter ? *inter_ : *reward_);
}

// ---- banner and MREC ----

bool AppLovinMax::isReadyBanner() const { return checkReady(adUnitIdBN) && isLoadedBanner; }
bool AppLovinMax::isReadyMRec() const { return checkReady(adUnitIdMR) && isLoadedMRec; }

void AppLovinMax::showBanner() {
    if (checkReady(adUnitIdBN)) extension->showBanner(adUnitIdBN);
}
void AppLovinMax::hideBanner() {
    if (checkReady(adUnitIdBN)) extension->hideBanner(adUnitIdBN);
}

// Turns a stage point into the whole-number screen point given to the extension. On iOS the margin
// is added in stage units before scaling: with a stage width of 640, originalDisplayWidth 700 and
// scale 2, x 100.7 becomes 100, then 130, then 260. Elsewhere scaling comes first and the margins
// are taken in screen pixels.
void AppLovinMax::toScreen(double cx, double cy, int& outX, int& outY) {
    // Cuts toward zero after each step, so steps cannot be merged freely: 100.7 at scale 1.5 gives
    // 150 this way, but 151 if it were cut only at the end.
    auto cut = [](double v) { return std::trunc(v); };
    const double sw = Main::stageWidth, sh = Main::stageHeight, s = MainShori::screenScale;
    double x = cut(cx), y = cut(cy);
    if (OSInfo::isIos()) {
        x = cut(x + cut((MainShori::originalDisplayWidth - sw) / 2));
        y = cut(y + cut((MainShori::originalDisplayHeight - sh) / 2));
        x = cut(x * s);
        y = cut(y * s);
    } else {
        x = cut(x * s);
        y = cut(y * s);
        x = cut(x + cut((MainShori::screenResolutionX - sw * s) / 2));
        y = cut(y + cut((MainShori::screenResolutionY - sh * s) / 2));
        x = cut(x - cut((MainShori::screenResolutionX - MainShori::STAGE_WIDTH) / 2));
        y = cut(y - cut((MainShori::screenResolutionY - MainShori::STAGE_HEIGHT) / 2));
    }
    outX = static_cast<int>(x);
    outY = static_cast<int>(y);
}

void AppLovinMax::showMRec(double width, double centerX, double centerY) {
    if (!checkReady(adUnitIdMR)) return;
    auto m = main.lock();
    // Uses the stage width when Main is gone or has no display width yet, which also avoids a
    // division by zero.
    const double dw = m && m->displayWidth > 0 ? m->displayWidth : Main::stageWidth;
    // A fraction of the display width: 300 on a display of 600 is stored as 0.5.
    pctMrecWidth = width / dw;
    toScreen(centerX, centerY, mrecCenterX, mrecCenterY);
    // Placed before it is shown, so it does not appear at its previous position first.
    extension->updateMRecPosition(adUnitIdMR, pctMrecWidth, mrecCenterX, mrecCenterY);
    if (extension) extension->showMRec(adUnitIdMR);
}

void AppLovinMax::hideMRec() {
    if (checkReady(adUnitIdMR)) extension->hideMRec(adUnitIdMR);
}

// Without an extension this answers false, and mute and unmute do nothing; such a call is not
// remembered for a later start.
bool AppLovinMax::isMuted() const { return extension && extension->isMuted(); }
void AppLovinMax::mute() {
    if (extension) extension->mute();
}
void AppLovinMax::unmute() {
    if (extension) extension->unmute();
}
void AppLovinMax::showDebugger() {
    if (extension) extension->showMediationDebugger();
}

void AppLovinMax::dispose() {
    // Cleared first, so checkReady refuses loads and shows from here on.
    isInitializedSDK = false;
    for (Loader* l : {inter_.get(), reward_.get()})
        if (l && l->retryTimer) {
            l->retryTimer->stop();
            l->retryTimer->removeAllEventListeners();
        }
    if (apiHelper) apiHelper->dispose();
    if (extension) {
        // The ad views are destroyed while the extension still exists; dropExtension below takes
        // it away.
        if (!adUnitIdBN.empty()) extension->destroyBanner(adUnitIdBN);
        if (!adUnitIdMR.empty()) extension->destroyMRec(adUnitIdMR);
    }
    dropExtension();
    BaseClass::exit();
}

AppLovinMax::State AppLovinMax::state() const {
    // Starts from zero values, which is what the loader fields keep on an unsupported platform.
    State s{};
    s.isCompletedApi = isCompletedApi;
    s.isInitializedSDK = isInitializedSDK;
    s.hasExtension = extension != nullptr;
    s.isLoadedBanner = isLoadedBanner;
    s.isLoadedMRec = isLoadedMRec;
    s.playingVideoAdType = playingVideoAdType;
    // -1 means that no retry is waiting. After three failed loads in a row the attempt reads 3 and
    // the delay 8000 while the timer runs.
    s.interstitialRetryDelayMs = s.rewardRetryDelayMs = -1;
    if (inter_) {
        s.isLoadingInterstitial = inter_->isLoading;
        s.isSuspendedInterstitialLoad = inter_->isSuspended;
        s.interstitialLoadRetryAttempt = inter_->attempt;
        if (inter_->retryTimer->running()) s.interstitialRetryDelayMs = inter_->retryTimer->delay();
    }
    if (reward_) {
        s.isLoadingReward = reward_->isLoading;
        s.isSuspendedRewardLoad = reward_->isSuspended;
        s.rewardLoadRetryAttempt = reward_->attempt;
        if (reward_->retryTimer->running()) s.rewardRetryDelayMs = reward_->retryTimer->delay();
    }
    return s;
}

}  // namespace game
