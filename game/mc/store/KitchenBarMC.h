#pragma once
// The kitchen bar: six slot frames (mc_cookWaku1..6), each showing one cooked dish of the kitchen stock
// (mc_cook, a CookingMC) until the player drags it to a guest.
#include <array>
#include <memory>

#include "mc/common/CookingMC.h"
#include "rt/display.h"

namespace game {

class KitchenBarMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "KitchenBarMC";
    static constexpr int SLOTS = 6;
    static constexpr double COOK_SCALE = 0.6;
    static constexpr int SIZE_LIMIT = 85;
    static void registerClass();

    void construct() override;
    void play_loop() {}
    void menuListRestore();
    void tempMenuHide(int listNo);
    void tempAllMenuDisp();
    int checkTouch(double posX, double posY) const;
    void remove();

    std::shared_ptr<CookingMC> slotCook(int listNo) const;
    std::shared_ptr<rt::DisplayObject> slotFrame(int listNo) const;

  private:
    std::array<std::shared_ptr<rt::DisplayObjectContainer>, SLOTS + 1> waku{};
    std::array<std::shared_ptr<CookingMC>, SLOTS + 1> cooks{};
};

// The dish the player carries: 80 px above the finger, the dish of the slot it was lifted from.
class SwipeMenuMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "SwipeMenuMC";
    static constexpr double POS_Y_CORRECTION = 80;
    static constexpr double COOK_SCALE = 0.7;
    static void registerClass();

    void construct() override;
    void dispMenu(int listNo);
    void setPosition(double posX, double posY);
    void hideMenu();
    bool isDisp() const { return visible && mc_cook && mc_cook->isDisp(); }
    int dispCookNo() const { return mc_cook ? mc_cook->cookNo() : 0; }
    int dispListNo() const { return _dispListNo; }
    void remove();

  private:
    std::shared_ptr<CookingMC> mc_cook;
    int _dispListNo = 0;
};

// The cooking gauge on the floor: a bar masked to the cooking progress of the queue head, with its dish icon.
class GaugeMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "GaugeMC";
    static constexpr double COOK_SCALE = 0.25;
    static constexpr int SIZE_LIMIT = 30;
    static void registerClass();

    void construct() override;
    void play_loop() { updateGauge(); }
    void updateGauge();
    void updateBmp();
    void remove();
    std::shared_ptr<CookingMC> icon() const { return mc_cook; }
    double maskWidth() const;

  private:
    std::shared_ptr<CookingMC> mc_cook;
    std::shared_ptr<rt::DisplayObject> mc_gaugeBar, mc_mask;
    double maskScaleX = 1;  // the mask as laid out is the full bar
    int refreshFlg = 1;
};

}  // namespace game
