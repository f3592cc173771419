#pragma once
// The desktop ad simulation of the Windows build: every call of the ad extension wrapper is answered here
// with the status events the native extension would send, dispatched inside the call (no delay), and the
// ads are dummy views on the layer "MaxExtension_AdLayer" above the game. The developer chooses each dummy
// video's outcome with its buttons.
#include <functional>
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/events.h"

namespace rt {
class Timer;
class TextField;
}  // namespace rt

namespace game {

class MaxAdViewPosition;

// The dummy banner: an area of 320 x 50 times the scale with the banner inside at one of three places.
class MaxStubBannerAdView : public rt::Sprite {
  public:
    static constexpr int BANNER_WIDTH = 320, BANNER_HEIGHT = 50;
    MaxStubBannerAdView(const std::string& adUnitId, double scale, double refreshSec = 15);
    ~MaxStubBannerAdView() override;
    double areaWidth() const { return areaW_; }
    double areaHeight() const { return areaH_; }
    int positionIndex() const { return index_; }
    double getAutoRefreshInterval() const { return refreshSec_; }
    void setAutoRefreshInterval(double sec);
    void startRefresh();
    void stopRefresh();
    bool refreshing() const;
    std::shared_ptr<rt::Sprite> banner() const { return banner_; }
    void moveTo(int index);
    void release();

  private:
    double areaW_, areaH_, refreshSec_;
    int index_ = 1;
    std::shared_ptr<rt::Sprite> banner_;
    std::shared_ptr<rt::Timer> timer_;
};

// The dummy rectangle: 300 x 250 times the scale.
class MaxStubAdView : public rt::Sprite {
  public:
    MaxStubAdView(const std::string& adUnitId, double width, double height, double scale);
    double baseWidth() const { return baseW_; }
    double baseHeight() const { return baseH_; }
    void release();

  private:
    double baseW_, baseH_;
};

// The dummy full-screen video shared by the interstitial and the rewarded video.
class MaxStubVideoAdView : public rt::Sprite {
  public:
    using CloseCallback = std::function<void(bool rewarded, bool failed)>;
    MaxStubVideoAdView(double width, double height);
    // Title, unit id, which buttons show, and the one-shot close callback.
    void setUp(const std::string& title, const std::string& adUnitId, bool rewarded, CloseCallback onClose);
    // The named buttons: "close" (the × mark), "closeButton", "watched", "stopped", "failed".
    std::shared_ptr<rt::Sprite> button(const std::string& which) const;
    void release();

  private:
    std::shared_ptr<rt::Sprite> makeButton(const std::string& name, const std::string& text, bool rewarded,
                                           bool failed);
    void press(bool rewarded, bool failed);
    double w_, h_;
    std::shared_ptr<rt::TextField> title_, unitId_;
    std::shared_ptr<rt::Sprite> closeMark_, closeButton_, watched_, stopped_, failed_;
    CloseCallback onClose_;
};

class MaxStub : public rt::EventDispatcher {
  public:
    inline static constexpr const char* AD_LAYER_NAME = "MaxExtension_AdLayer";

    static constexpr double DEFAULT_AD_SCALE = 2;  // the banner and the rectangle at twice their size
    MaxStub(rt::DisplayObjectContainer& stage, double adScale = DEFAULT_AD_SCALE);
    ~MaxStub() override;

    void initialize();
    bool isInitialized() const { return _isInitialized; }
    bool isReadyInterstitialAd() const { return _isInitialized; }
    bool isReadyRewardedAd() const { return _isInitialized; }
    void initInterstitialAd(const std::string& id);
    void loadInterstitialAd();
    bool showInterstitialAd();
    void initRewardedAd(const std::string& id);
    void loadRewarded();
    bool showRewardedAd();
    // Throws std::invalid_argument for a position other than top centre, centred and bottom centre.
    void createBanner(const std::string& id, const MaxAdViewPosition& position);
    void showBanner(const std::string& id);
    void hideBanner(const std::string& id);
    void destroyBanner(const std::string& id);
    void createMRec(const std::string& id);
    void updateMRecPosition(const std::string& id, double pctWidth, int centerX, int centerY);
    void showMRec(const std::string& id);
    void hideMRec(const std::string& id);
    void destroyMRec(const std::string& id);
    void dispose();

    // The layer and the views (tests, screenshots).
    std::shared_ptr<rt::Sprite> adLayer() const { return layer_; }
    std::shared_ptr<MaxStubBannerAdView> bannerView() const { return _bannerView; }
    std::shared_ptr<MaxStubAdView> mrecView() const { return _mrecView; }
    std::shared_ptr<MaxStubVideoAdView> videoView() const { return _videoView; }

  private:
    void status(const std::string& code, const std::string& id);
    void stageEvent(const char* type);
    void putOnLayer(const std::shared_ptr<rt::DisplayObject>& view);
    bool onLayer(const std::shared_ptr<rt::DisplayObject>& view) const;
    void takeOff(const std::shared_ptr<rt::DisplayObject>& view);
    void makeVideoView();
    bool showVideo(bool rewarded);

    rt::DisplayObjectContainer* stage_;
    std::shared_ptr<rt::Sprite> layer_;
    double _adScale;
    bool _isInitialized = false;
    std::shared_ptr<MaxStubVideoAdView> _videoView;
    std::shared_ptr<MaxStubAdView> _mrecView;
    std::shared_ptr<MaxStubBannerAdView> _bannerView;
    std::string _adUnitIdIS, _adUnitIdRV, _adUnitIdMR, _adUnitIdBN;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
