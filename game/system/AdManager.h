#pragma once
// The ad facade: the game's one entry to every kind of ad and to every ad state other code asks about.
// Main makes the one instance at start-up (Main::adManager) and keeps it for the whole run.
//
// Behind it stand the mediation driver AppLovinMax (footer banner, rectangle, video interstitial, rewarded
// video), the static interstitial clip InterAdMC and the house ads. The facade adds what the game decides
// itself:
// - review mode (iOS: the version under store review, asked of the API host) and no-ad mode (store key
//   "noad" 1) switch off the footer banner, the rectangle and every static interstitial (review mode also
//   the store-review popup); rewarded videos and the house ads stay. Ad failure mode refuses every ad.
// - the footer banner and the two uses of the one rectangle: the page rectangle that popups place on their
//   own placeholder (showRectan) and the interstitial rectangle on the static interstitial's placeholder
//   (showInterAdRectan); when both are wanted the interstitial rectangle wins.
// - the counters and times the interstitial rules read.
// - the game's own suspension while a video plays, the analytics events "IS-..." and "RV-..." of watched
//   videos, and exactly one result per video request, at once when nothing can be played.
//
// Requesting a video:
//   m->adManager->playRewardedAd("VisitSoon", [weak](const std::string& result) {
//       if (auto self = weak.lock()) self->onResult(result);   // the requester may be gone by then
//   });
// The result is VideoAdResult "finished" (reward earned / interstitial shown), "canceled" (rewarded video
// closed early), "failed" (nothing in stock, failed to show, a video already playing, ad failure mode) or
// "timeout" (the extension did not confirm the display within a few seconds, or did not close the video
// within a generous limit; the game has resumed and the video's later events are ignored); treat
// "timeout" like "failed".
//
// On the desktop profile (no ads at all) the driver is inert: nothing is shown, a video interstitial
// request answers "failed" at once, and a rewarded request is ready and answers "finished" at once, as in
// video-ad skip mode (no suspension, no analytics event). Every method is virtual, so tests can put a facade
// with chosen readiness in its place.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rt/geom.h"
#include "system/Ad/AppLovinMax.h"
#include "system/Ad/InterAdType.h"
#include "system/BaseClass.h"
#include "system/MainShori.h"

namespace rt {
class BitmapData;
class DisplayObject;
}  // namespace rt

namespace game {

class Zengamen;
class Appjisha;

class ApiHelper;
class InterAdMC;

class AdManager : public BaseClass, public AdDriverListener {
  public:
    using InterAdCallback = std::function<void(bool isVideo, const std::string& kind)>;
    using VideoAdCallback = std::function<void(const std::string& result)>;
    inline static constexpr const char* SINSA_PATH = "/api_v1/get_shinsei.php";

    explicit AdManager(bool enableDebugLog = false);
    ~AdManager() override;

    // ---- lifecycle ----
    void onActivate() override;
    void onDeactivate() override;
    virtual void reset();
    // The advertising id (any text, the empty one too); an unchanged id is ignored.
    virtual void setIDFA(const std::string& idfa);
    const std::string& IDFA() const { return idfa; }
    const std::string& ad_id() const { return idfa; }

    // ---- modes ----
    virtual bool isSinsaMode() const;
    // False in review mode: the store-review popup stays shut.
    virtual bool sinsaCheck() const;
    virtual bool isNoAdMode() const;
    virtual bool isVideoAdSkipMode() const { return _isVideoAdSkipMode; }
    virtual void enableVideoAdSkipMode(bool on = true);
    virtual bool isAdFailureMode() const { return _isAdFailureMode; }
    virtual void enableAdFailureMode(bool on = true);

    // ---- footer banner and rectangles ----
    virtual void showFooter();
    virtual void closeFooter();
    virtual bool isShownFooter() const { return _isShownFooter; }
    virtual bool isReadyFooter() const;
    // The page rectangle, centred on the target's box with its width (without a target: the last place).
    virtual void showRectan(const std::shared_ptr<rt::DisplayObject>& targetObj = nullptr);
    virtual void closeRectan();
    virtual bool isShownRectan() const { return _isShownMRec; }
    virtual bool isReadyRectan() const;
    virtual void showInterAdRectan(const std::shared_ptr<rt::DisplayObject>& targetObj = nullptr);
    virtual void closeInterAdRectan();
    virtual bool isShownInterAdRectan() const { return isShownInterAdMRec; }
    virtual bool isReadyInterAdRectan() const;
    virtual void hideAllAds();
    virtual void unHideAllAds();
    virtual void closeAllAdsAndJisha();

    // ---- static interstitial ----
    virtual void useInterAdMC(InterAdCallback startCallback = nullptr, InterAdCallback endCallback = nullptr);
    virtual bool _is_disp_interAdMC() const;
    virtual bool _start_interAdMC(const std::string& kind = InterAdType::ANY);
    virtual void _stop_interAdMC();
    virtual void interAdKeepTop();
    virtual void interAdClosedCallback() {}
    virtual void setHouchiOn(bool on, int sec = -1);
    virtual bool getHouchiOn() const;
    virtual void setChudanFukkiOn(bool on);
    virtual bool getChudanFukkiOn() const;
    virtual void callInterAdStartCallback(bool isVideoAd, const std::string& kind);
    virtual void callInterAdEndCallback();
    std::shared_ptr<InterAdMC> getInterAdMC() const { return interAdMC; }

    // ---- interstitial conditions ----
    virtual void addSceneChangeCnt();
    virtual int getLastInterChangeCnt() const;
    virtual int getLastInterSec() const;
    virtual int getLastInterVideoSec() const;
    virtual int getLastRewardVideoSec() const;
    virtual void resetInterAdCondition();

    // ---- video ads ----
    virtual bool isReadyInterstitial() const;
    virtual bool isReadyRewardedAd() const;
    virtual bool isPlayingInterstitial() const;
    virtual bool isPlayingRewardedAd() const;
    virtual bool isPlayingVideoAd() const;
    virtual void playInterstitial(const std::string& eventName, VideoAdCallback endCallback,
                                  const std::string& kind = InterAdType::ANY);
    virtual void playRewardedAd(const std::string& eventName, VideoAdCallback endCallback);
    void setInterstitialLoadCallback(std::function<void(bool)> cb);
    void setRewardedAdLoadCallback(std::function<void(bool)> cb);
    void showVideoAdDebugger();
    // Reports of the driver.
    void willPlayInterstitialCallback() override;
    void willPlayRewardedAdCallback() override;
    void finishedInterstitialCallback(const std::string& result) override;
    void finishedRewardedAdCallback(const std::string& result) override;
    void tapVideoAdCallback() override;

    // ---- house ads: pages of the API host in native web views, on the phones and on Windows ----
    virtual void useJishaZengamen(double alpha = 0.6);
    virtual void useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeBtn,
                              std::shared_ptr<rt::BitmapData> title);
    // The same, with the three bitmaps (backdrop, close button, title) made when the wall's clip is first
    // created: nothing shows them before, and start-up does not pay for them.
    using WallPictures = std::function<std::array<std::shared_ptr<rt::BitmapData>, 3>()>;
    virtual void useJishaWall(WallPictures make);
    virtual bool _is_disp_jishaZengamen() const;
    virtual bool _is_disp_jishaWall() const;
    virtual void _start_jishaZengamen();
    virtual void _stop_jishaZengamen();
    virtual void _start_jishaWall();
    virtual void _stop_jishaWall();
    // The house ad clips (null while none is made).
    std::shared_ptr<Zengamen> getJishaZengamen() const { return jishaZengamen; }
    std::shared_ptr<Appjisha> getJishaWall() const { return jishaWall; }
    // Starts of the house full-screen ad in this run (the title starts it while this is 0).
    int zengamenCnt = 0;

    // ---- older names ----
    void setHouchiDispSec(int) {}
    void _adStopAll() { closeAllAdsAndJisha(); }
    void _adActiveAll() { unHideAllAds(); }
    void _adChudanAll() { hideAllAds(); }
    void _adReloadAll() {}

    // The driver (tests, the developer screens).
    AppLovinMax* driver() const { return maxAd.get(); }
    // The review-mode answer of the API host (also what the request's handler runs).
    void onSinsaReply(const std::string& reply);
    // What that answer means for this version: review mode unless the reply names a version ("sinsei_v_no="
    // and the version) other than this one.
    static bool sinsaModeOf(const std::string& reply, const std::string& version);

  protected:
    std::shared_ptr<Zengamen> makeZengamen() const;
    struct Placement {
        rt::Point center;
        double width = 0;
    };
    static Placement placementOf(const std::shared_ptr<rt::DisplayObject>& target, const Placement& last);
    bool blocked() const;  // review, no-ad or ad failure mode
    static VideoAdCallback answeredOnce(const char* what, const std::string& name, VideoAdCallback cb);
    void startVideo(const std::string& eventName, VideoAdCallback cb);
    void endVideo(const std::string& result, bool rewarded);
    void ownSuspension();

    bool _isSinsaMode = false;
    bool _isVideoAdSkipMode = false;
    bool _isAdFailureMode = false;
    std::shared_ptr<ApiHelper> sinsaApi;
    std::string idfa;
    bool hasIdfa = false;
    std::unique_ptr<AppLovinMax> maxAd;
    bool _isShownFooter = false;
    bool _isShownMRec = false;
    Placement mrec;
    bool isShownInterAdMRec = false;
    Placement interAdMRec;
    std::shared_ptr<InterAdMC> interAdMC;
    InterAdCallback interAdStartCallback, interAdEndCallback;
    bool interAdIsVideo = false;
    std::string interAdType;
    bool houchiOn = false;
    bool chudanFukkiOn = false;
    int sceneChangeCount = 0;
    int64_t lastCMTime = 0;                                         // s since 1970
    int64_t lastInterVideoAdTime = 0, lastRewardedVideoAdTime = 0;  // ms since 1970
    std::string eventName;
    bool hasEventName = false;
    VideoAdCallback videoFinishedCallback;
    std::shared_ptr<MainShori::OwnPause> videoPause;
    bool isUseJishaZengamen = false;
    double jishaZengamenHaikeiAlpha = 0.6;
    bool isUseJishaWall = false;
    std::shared_ptr<rt::BitmapData> jishaWallHaikei, jishaWallCloseButton, jishaWallTitle;
    WallPictures makeJishaWallPictures;  // until the wall's clip is first created
    std::shared_ptr<Zengamen> jishaZengamen;
    std::shared_ptr<Appjisha> jishaWall;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
