#pragma once
// The static interstitial: a full-screen clip with a close button and a placeholder over which the
// rectangle ad shows. Shown by kind (InterAdType): at a scene change, on demand and as the fallback of a
// failed video interstitial ("SceneChange"), after a suspension by the system ("Chudan"), and by its own idle
// check after 60 s without a touch ("Houchi"). The ad facade makes the one instance and starts and stops it;
// the clip asks the facade to hide and show the other ads and to call the game's interstitial hooks.
#include <memory>
#include <string>

#include "rt/display.h"

namespace game {

class AdManager;
class Main;

class BaseInterAdMC : public rt::MovieClip {
  public:
    BaseInterAdMC();
    ~BaseInterAdMC() override;

    // The facade that owns the clip (set by it right after making it).
    void setAdManager(AdManager* ad) { adManager_ = ad; }
    void setup(const std::shared_ptr<rt::DisplayObject>& adDummy, const std::shared_ptr<rt::DisplayObject>& closeButton,
               int defaultHouchiSec = 60);

    bool isShown() const { return _isShown; }
    void show(const std::string& interAdType);
    void close();
    void setHouchi(bool on, int sec = -1);
    bool isEnabledHouchi() const { return _isEnabledHouchi; }
    void setChudanFukki(bool on) { _isEnabledChudanFukki = on; }
    bool isEnabledChudanFukki() const { return _isEnabledChudanFukki; }
    bool isReadyAd() const;
    void resetHouchiTime() { houchiFrameCount = 0; }
    void keepTop();

    int getHouchiFrameCount() const { return houchiFrameCount; }
    int getHouchiFrameLimit() const { return houchiFrameLimit; }
    std::shared_ptr<rt::DisplayObject> getAdDummy() const { return adDummy.lock(); }
    std::shared_ptr<rt::DisplayObject> getCloseButton() const { return closeButton.lock(); }
    // One step of the idle check (the per-frame handler while it listens).
    void houchiStep();

  protected:
    virtual void changeDispType(const std::string& interAdType) { (void)interAdType; }
    void onCloseButton();

  private:
    void listenHouchi(bool on);
    std::shared_ptr<Main> root() const;

    std::weak_ptr<Main> main;
    AdManager* adManager_ = nullptr;
    std::weak_ptr<rt::DisplayObject> adDummy, closeButton;
    bool _isShown = false;
    bool _isEnabledHouchi = false;
    bool _isEnabledChudanFukki = false;
    bool listening_ = false;
    int houchiFrameCount = 0;
    int houchiFrameLimit = 0;
};

// The game's clip: frame 1 for every kind but the idle one, frame 2 for the idle kind. Library symbol
// "InterAdMC" with the children adDummy and closeButton.
class InterAdMC : public BaseInterAdMC {
  public:
    inline static constexpr const char* SYMBOL = "InterAdMC";
    // Made from the library (or bare, with a placeholder and a button of its own, when it lacks the symbol).
    static std::shared_ptr<InterAdMC> create();
    void construct() override;

  protected:
    void changeDispType(const std::string& interAdType) override;
};

}  // namespace game
