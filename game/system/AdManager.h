#pragma once
// The ad facade: the one entry to every kind of ad and to the ad state queries.
// This build behaves as on a desktop system without ads: nothing is shown or ready, every video request
// answers "failed" at once ("finished" in skip mode), and the house ads are never displayed. The counters
// and times of the interstitial conditions are kept as on every system.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "system/Ad/InterAdType.h"

namespace rt {
class BitmapData;
}

namespace game {

class AdManager {
  public:
    using InterAdCallback = std::function<void(bool isVideo, const std::string& kind)>;
    using VideoAdCallback = std::function<void(const std::string& result)>;

    AdManager();
    virtual ~AdManager();

    // Set-up (start-up steps 7 to 10).
    virtual void useJishaZengamen(double alpha = 0.6);
    virtual void useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeBtn,
                              std::shared_ptr<rt::BitmapData> title);
    virtual void useInterAdMC(InterAdCallback startCallback = nullptr, InterAdCallback endCallback = nullptr);
    virtual void setHouchiOn(bool on, int sec = -1);
    virtual void setChudanFukkiOn(bool on);
    virtual bool getChudanFukkiOn() const;

    // State queries.
    virtual bool isPlayingInterstitial() const;
    virtual bool isPlayingVideoAd() const;
    virtual bool isSinsaMode() const;
    virtual bool isNoAdMode() const;
    virtual bool isReadyInterstitial() const;
    virtual bool isReadyInterAdRectan() const;
    virtual bool _is_disp_interAdMC() const;
    virtual bool _is_disp_jishaZengamen() const;
    virtual bool _is_disp_jishaWall() const;
    virtual int getLastInterChangeCnt() const;
    virtual int getLastInterSec() const;
    virtual int getLastRewardVideoSec() const;

    // Operations.
    virtual void addSceneChangeCnt();
    virtual void closeAllAdsAndJisha();
    virtual void hideAllAds();
    virtual void unHideAllAds();
    virtual void _start_jishaZengamen();
    virtual void _stop_jishaZengamen();
    virtual void _stop_jishaWall();
    virtual void _stop_interAdMC();
    virtual void interAdKeepTop();
    virtual void playInterstitial(const std::string& eventName, VideoAdCallback endCallback,
                                  const std::string& kind = InterAdType::ANY);
    virtual bool _start_interAdMC(const std::string& kind = InterAdType::ANY);
    virtual void callInterAdEndCallback();
    virtual void resetInterAdCondition();
    virtual void onActivate();
    virtual void onDeactivate();
    virtual void setIDFA(const std::string& idfa);
    virtual void reset();
    virtual void enableVideoAdSkipMode(bool on = true);

    // Show count of the house full-screen ad (the title starts it while this is 0).
    int zengamenCnt = 0;

  protected:
    bool isActive = true;
    bool jishaZengamenEnabled = false;
    double jishaZengamenAlpha = 0.6;
    bool jishaWallEnabled = false;
    std::shared_ptr<rt::BitmapData> jishaWallHaikei, jishaWallCloseBtn, jishaWallTitle;
    InterAdCallback interAdStartCallback, interAdEndCallback;
    bool interAdIsVideo = false;
    std::string interAdKind;
    bool houchiOn = false;
    int houchiLimitSec = 60;  // the idle limit in seconds (frames = seconds x fps)
    int houchiCnt = 0;
    bool chudanFukkiOn = false;
    bool videoAdSkipMode = false;
    std::string idfa;
    int sceneChangeCnt = 0;
    int64_t lastInterMs = 0;
    int64_t lastRewardVideoMs = 0;
};

}  // namespace game
