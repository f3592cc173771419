#pragma once
// One tap effect: a short animation clip whose timeline stops itself on its last frame (24). It takes no
// pointer input.
#include <memory>

#include "rt/display.h"

namespace game {

class EffectMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "EffectMC";
    static constexpr int LAST_FRAME = 24;

    EffectMC();
    // From the library's "EffectMC" (bound to this class); without art of its own, a bare 24-frame clip.
    static std::shared_ptr<EffectMC> create();
    void construct() override;

    // Shows the effect at (x, y) from frame 1, playing it and every clip inside it, on top of its parent.
    void startAnim(double x, double y);
    // Hidden, on its last frame, every clip inside stopped, moved off the stage (x 2000).
    void stopAnim();
    // Retires the effect once it stands on its last frame.
    void playLoop();
    bool isDisp() const { return _isDisp; }

  private:
    void bareTimeline();
    bool _isDisp = false;
};

}  // namespace game
