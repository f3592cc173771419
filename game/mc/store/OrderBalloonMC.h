#pragma once
// The balloons over seated guests: the order of a mob (one per seat) and the dish a key person requires
// (one on the floor). Both pop in from "ANIM_START" and hold on frame 12, showing the seat's ordered dish.
#include <memory>

#include "rt/display.h"

namespace game {

class OrderBalloonMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "OrderBalloonMC";
    static constexpr int HOLD_FRAME = 12;
    // The dish fills the balloon: its picture (200 x 170) at about half size, its longer side held inside the
    // balloon's 104 x 92 body (the story balloon's body is 116 x 100).
    static constexpr double COOK_SCALE = 0.5;
    static constexpr int SIZE_LIMIT = 96;
    static constexpr int SCENARIO_SIZE_LIMIT = 106;

    static void registerClasses();
    static std::shared_ptr<OrderBalloonMC> create();

    void construct() override;
    void startAnim(int seatNo);
    void ballooneHide();
    int orderSeatNo() const { return _orderSeatNo; }
    // The menu number the balloon shows (0: none).
    int shownMenuNo() const { return shownMenuNo_; }
    void remove();

  protected:
    void showDish(int menuNo);
    virtual int sizeLimit() const { return SIZE_LIMIT; }

    std::shared_ptr<rt::DisplayObjectContainer> mc_anim;
    std::shared_ptr<rt::DisplayObject> mc_cook;
    int _orderSeatNo = 0;
    int shownMenuNo_ = 0;
};

// The same clip with the key person's look.
class ScenarioBalloonMC : public OrderBalloonMC {
  public:
    static constexpr const char* SYMBOL = "ScenarioBalloonMC";
    static std::shared_ptr<ScenarioBalloonMC> create();

  protected:
    int sizeLimit() const override { return SCENARIO_SIZE_LIMIT; }
};

}  // namespace game
