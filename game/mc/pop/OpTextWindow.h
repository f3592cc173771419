#pragma once
// The prologue's text window (mc_textWindow of the prologue). Its art differs; it behaves as BaseWindow.
#include "base/BaseWindow.h"

namespace game {

class OpTextWindow : public BaseWindow {
  public:
    static constexpr const char* SYMBOL = "OpTextWindow";
    static void registerClass();
    void construct() override { setUp(); }
};

}  // namespace game
