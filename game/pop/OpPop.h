#pragma once
// The prologue: until the opening chapter has been completed, the café scene shows it before anything else.
// It types the prologue scenario "OP_1" in its own text window and reports when the player has read it to
// the end. No backlog, no skip, no picture, and nothing recorded.
#include <memory>

#include "base/BasePop.h"

namespace game {

class OpTextWindow;

class OpPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "OpPop";
    static constexpr const char* OP_TAG = "OP_1";
    static constexpr int POP_ANIM_END = 0;
    static constexpr int POP_ANIM_WRITE = 1;
    static void registerClass();

    void construct() override;
    void popOpen();
    void play_loop() override;
    void remove() override;

    int notifyParentOp1End = 0;
    std::shared_ptr<OpTextWindow> textWindow() const { return window; }
    int animStat() const { return popAnimStat; }

  private:
    std::shared_ptr<OpTextWindow> window;
};

}  // namespace game
