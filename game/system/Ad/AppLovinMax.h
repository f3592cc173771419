#pragma once
// The mediation driver: fetches the ad unit ids from the API host, starts the ad SDK through the extension
// wrapper once it has both the ids and the advertising id, keeps one video interstitial and one rewarded
// video loaded (retried after 2, 4, 8, 16, 16, ... s, parked while the app is suspended), plays either kind
// and turns the extension's events into one result per video, and shows, hides and places the banner and
// the rectangle (MREC). Its only caller is the ad facade, which it reports back to.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "system/BaseClass.h"

namespace rt {
class Timer;
struct Event;
}  // namespace rt

namespace game {

class ApiHelper;
class MaxExtension;
struct MaxEvent;

// What the driver reports back; the ad facade implements it.
class AdDriverListener {
  public:
    virtual ~AdDriverListener() = default;
    virtual void willPlayInterstitialCallback() = 0;
    virtual void willPlayRewardedAdCallback() = 0;
    virtual void finishedInterstitialCallback(const std::string& result) = 0;
    virtual void finishedRewardedAdCallback(const std::string& result) = 0;
    virtual void tapVideoAdCallback() = 0;
};

class AppLovinMax : public BaseClass {
  public:
    inline static constexpr const char* VERSION = "1.6.1.0";
    inline static constexpr const char* API_PATH = "/api_v1/get_max.php";
    static constexpr double REWARD_CALLBACK_DELAY_MS = 1000;
    // The watchdog of a playing video: the extension must confirm the display ("didDisplay") this soon after
    // the show call, and close the video ("didHide") this long after its display at the latest; otherwise
    // the video ends with "timeout" and its later events are ignored.
    static constexpr double DISPLAY_TIMEOUT_MS = 5000;
    static constexpr double CLOSE_TIMEOUT_MS = 180000;

    AppLovinMax(AdDriverListener* adManager, bool enableDebugLog = false, bool sdkVerboseLogging = false);
    ~AppLovinMax() override;

    void setIDFA(const std::string& idfa);
    void initSDK();
    void onActivate() override;
    void onDeactivate() override;

    bool checkReady(const std::string& adUnitId) const;
    bool isReadyInterstitial();
    bool isReadyRewardedAd();
    void playInterstitial();
    void playRewardedAd();
    void setInterstitialLoadedCallback(std::function<void(bool)> cb) { _interstitialLoadedCallback = std::move(cb); }
    void setRewardedAdLoadedCallback(std::function<void(bool)> cb) { _rewardLoadedCallback = std::move(cb); }

    bool isReadyBanner() const;
    bool isReadyMRec() const;
    void showBanner();
    void hideBanner();
    // Width in stage units, centre in stage coordinates.
    void showMRec(double width, double centerX, double centerY);
    void hideMRec();

    bool isMuted() const;
    void mute();
    void unmute();
    void showDebugger();
    void dispose();

    bool isPlayingVideoAd() const { return _isPlayingVideoAd; }
    bool isFinishedVideoAd() const { return _isFinishedVideoAd; }

    // The MREC centre in screen pixels for a centre in stage coordinates (whole numbers, cut toward zero).
    static void toScreen(double centerX, double centerY, int& outX, int& outY);

    // State, readable by the facade and tests.
    struct State {
        bool isCompletedApi, isInitializedSDK, hasExtension, isLoadingInterstitial, isLoadingReward,
            isSuspendedInterstitialLoad, isSuspendedRewardLoad, isLoadedBanner, isLoadedMRec;
        int interstitialLoadRetryAttempt, rewardLoadRetryAttempt;
        double interstitialRetryDelayMs, rewardRetryDelayMs;  // -1 while the timer does not run
        std::string playingVideoAdType;
    };
    State state() const;
    std::shared_ptr<MaxExtension> getExtension() const { return extension; }
    // The reply handler of the ids request (tests feed replies through the request too).
    void onApiReply(const std::string& reply);

    // An ad unit id as the API host may hand it out: 1 to AD_UNIT_ID_MAX characters of [A-Za-z0-9_-]. The
    // wire of the extension cannot carry anything else: its events name the unit in a comma-separated text
    // whose blanks around commas go.
    static constexpr size_t AD_UNIT_ID_MAX = 64;
    static bool validAdUnitId(const std::string& id);
    // The ids reply, read without a running game.
    struct IdsReply {
        enum Kind { STOP, UNREADABLE, IDS } kind = STOP;
        std::string rv, is, bn, mr;        // "" when absent, empty or refused
        std::vector<std::string> refused;  // the keys whose value failed validAdUnitId
    };
    static IdsReply parseIdsReply(const std::string& reply, bool ios);

  private:
    struct Loader;
    void onMaxEvent(const MaxEvent& e);
    void onSdkInitialized();
    void askLoad(Loader& l);
    void loadOutcome(Loader& l, bool success);
    void retryStep(Loader& l);
    void onRetryTimer(Loader& l);
    bool inStock(const Loader& l) const;
    bool isPlayingKind(const char* kind) const;
    void endVideo(const char* kind, const std::string& result);
    void startRewardDelay();
    void armWatchdog(double ms);
    void stopWatchdog();
    void dropExtension();
    bool suspended() const;

    AdDriverListener* adManager;
    std::shared_ptr<MaxExtension> extension;
    bool sdkVerboseLogging = false;
    bool _isPlayingVideoAd = false;
    bool _isFinishedVideoAd = false;
    bool isGiveReward = false;
    std::string playingVideoAdType;
    bool hasIdfa = false;
    std::string idfa;
    std::string adUnitIdIS, adUnitIdRV, adUnitIdBN, adUnitIdMR;
    bool isCompletedApi = false;
    bool isInitializedSDK = false;
    std::function<void(bool)> _interstitialLoadedCallback, _rewardLoadedCallback;
    std::shared_ptr<rt::Timer> rewardCallbackDelayTimer;
    std::shared_ptr<rt::Timer> watchdog_;
    bool isLoadedBanner = false, isLoadedMRec = false;
    double pctMrecWidth = 1;
    int mrecCenterX = 0, mrecCenterY = 0;
    std::shared_ptr<ApiHelper> apiHelper;
    std::unique_ptr<Loader> inter_, reward_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
