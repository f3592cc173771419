#pragma once
// The message a guest leaves behind at its seat: plays once from "ANIM_START" and holds on frame 36 until it
// is hidden or started again.
#include "rt/display.h"

namespace game {

class LeavingMessageMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "LeavingMessageMC";
    static constexpr int HOLD_FRAME = 36;
    static void registerClass();
    static std::shared_ptr<LeavingMessageMC> create();

    void construct() override;
    void startAnim();
    void messageHide();
    void remove();
};

}  // namespace game
