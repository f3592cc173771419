#pragma once
// The hint windows of the first play. Each only animates and places its children; the café scene makes the
// window of a hint, puts it into its holder and removes it again.
#include <memory>

#include "rt/display.h"

namespace game {

class TutorialWindowBaseMC : public rt::MovieClip {
  public:
    static void registerClasses();
    void construct() override;
    virtual void setBalloonY(double) {}
    virtual void remove();
};

// Hint 1 (cook): a circle round the seated guest's order and its text, placed at the guest's balloon height.
class Tutorial1WindowMC : public TutorialWindowBaseMC {
  public:
    static constexpr const char* SYMBOL = "Tutorial1WindowMC";
    void construct() override;
    void setBalloonY(double posY) override;

    std::shared_ptr<rt::DisplayObject> mc_circleAnim, mc_order;

  private:
    double orderOffsetY = 0;
};

// Hint 2 (swipe): a finger dragging a dish from the kitchen bar up to the seats.
class Tutorial2WindowMC : public TutorialWindowBaseMC {
  public:
    static constexpr const char* SYMBOL = "Tutorial2WindowMC";
    void construct() override;

    std::shared_ptr<rt::DisplayObject> mc_fingerAnim, mc_trajectory;
};

// Hint 3 (story): a window at the guest counter; its sub window on the floor holds a speech bubble.
class Tutorial3SubWindowMC : public TutorialWindowBaseMC {
  public:
    static constexpr const char* SYMBOL = "Tutorial3SubWindowMC";
    void construct() override;

    std::shared_ptr<rt::DisplayObject> mc_speechBubble;
};

inline constexpr const char* TUTORIAL3_WINDOW_SYMBOL = "Tutorial3WindowMC";

}  // namespace game
