#pragma once
// The only code that talks to the ad extension "jp.kestrelbay.Max": its native functions with their
// arguments and results, and its status events turned into MaxEvents (one each, in the order received).
//
// At construction it picks one of three ways: the native extension context on iOS and Android, the desktop
// ad simulation MaxStub (drawn on the stage) on Windows, and nothing elsewhere, where every operation does
// nothing and answers false. A context that cannot be made throws from the constructor; the mediation
// driver catches it.
#include <memory>
#include <string>

#include "ane/MaxAdViewPosition.h"
#include "ane/MaxEvent.h"
#include "rt/events.h"

namespace rt {
class ExtensionContext;
class DisplayObjectContainer;
}  // namespace rt

namespace game {

class MaxStub;

class MaxExtension : public rt::EventDispatcher {
  public:
    inline static constexpr const char* EXTENSION_ID = "jp.kestrelbay.Max";
    inline static constexpr const char* CLASS_NAME = "MaxExtension";

    explicit MaxExtension(rt::DisplayObjectContainer& stage, double stubAdScale = 2);
    ~MaxExtension() override;

    static bool isSupported();
    // The version number in the extension's own descriptor; "ERROR" when it cannot be read.
    static std::string extensionVersion();

    void initialize(bool enableVerboseLogging = false);
    bool isInitializedSdk();
    bool isMuted();
    void mute();
    void unmute();
    void showMediationDebugger();
    void enableCreativeDebugger();
    void disableCreativeDebugger();

    void initInterstitialAd(const std::string& adUnitID);
    bool isReadyInterstitialAd();
    void loadInterstitialAd();
    bool showInterstitialAd();

    void initRewardedAd(const std::string& adUnitID);
    bool isReadyRewardedAd();
    void loadRewardedAd();
    bool showRewardedAd();

    void createBanner(const std::string& adUnitId, const MaxAdViewPosition& bannerPosition);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);
    void destroyBanner(const std::string& adUnitId);

    void createMRec(const std::string& adUnitId);
    void updateMRecPosition(const std::string& adUnitId, double pctWidth, int centerX, int centerY);
    void showMRec(const std::string& adUnitId);
    void hideMRec(const std::string& adUnitId);
    void destroyMRec(const std::string& adUnitId);

    void dispose();

    bool getIsUseStub() const { return isUseStub; }
    // The desktop simulation (Windows only), for tests and screenshots.
    std::shared_ptr<MaxStub> stub() const { return stub_; }

  private:
    void onStatus(rt::Event& e);
    bool callBool(const char* fn);

    std::shared_ptr<rt::ExtensionContext> extContext;
    std::shared_ptr<MaxStub> stub_;
    bool isUseStub = false;
};

}  // namespace game
