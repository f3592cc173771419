#pragma once
// The story popup's text window (mc_textWindow of the story popup). Its art differs; it behaves as BaseWindow.
#include "base/BaseWindow.h"

namespace game {

class ScenarioTextWindow : public BaseWindow {
  public:
    static constexpr const char* SYMBOL = "ScenarioTextWindow";
    static void registerClass();
    void construct() override { setUp(); }
};

}  // namespace game
