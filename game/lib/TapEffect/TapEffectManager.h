#pragma once
// Tap effects: a short animation at the point of each tap, from a pool of 30 effect clips laid over
// everything on the root container, except while the loading cover or a full-screen ad covers the game.
// At most one effect starts per frame; when all 30 are showing a tap shows nothing.
#include <array>
#include <memory>

#include "lib/TapEffect/EffectMC.h"
#include "rt/display.h"
#include "rt/geom.h"

namespace game {

class TapEffectManager : public rt::EventDispatcher {
  public:
    static constexpr int TAP_EFFECT_MAX = 30;
    static constexpr int TAP_CLICK = 1;

    explicit TapEffectManager(const std::shared_ptr<rt::DisplayObjectContainer>& root, bool enable = true);
    ~TapEffectManager() override;
    TapEffectManager(const TapEffectManager&) = delete;
    TapEffectManager& operator=(const TapEffectManager&) = delete;

    void effectEnable();
    void effectDisable();
    bool isEffectEnabled() const { return _isEffectEnabled; }
    void effectAllStop();
    void playLoop();

    // Slots 1 to 30; slot 0 stays empty.
    const std::shared_ptr<EffectMC>& effect(int slot) const { return effects.at(slot); }

  protected:
    // False while the loading cover, the static interstitial, the house full-screen or wall ad is shown, or
    // while a video ad plays.
    virtual bool checkEffectDispCondition() const;

  private:
    std::weak_ptr<rt::DisplayObjectContainer> root_;
    std::array<std::shared_ptr<EffectMC>, TAP_EFFECT_MAX + 1> effects;
    int _tapFlg = 0;
    rt::Point tapPos;
    bool _isEffectEnabled = true;
    rt::ListenerId clickId = 0;
    bool subscribed = false;
};

}  // namespace game
