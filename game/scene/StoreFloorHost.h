#pragma once
// The café floor, the kitchen bar and the dragged dish inside the café scene, stepped each frame: guests come,
// the master cooks into the kitchen bar, the player drags dishes to the guests. Kept in one place so that the
// scene controller can take the floor over whole.
#include <memory>

#include "rt/display.h"

namespace game {

class GuestAreaMC;
class KitchenBarMC;
class SwipeMenuMC;

class StoreFloorHost {
  public:
    static constexpr int MENU_COOK_FRAMES = 360;

    // Finds mc_guestArea, mc_kitchenBar and mc_swipeMenu in the scene, or makes them from the library.
    explicit StoreFloorHost(rt::DisplayObjectContainer& scene);
    ~StoreFloorHost();
    // The scene's start: the save brought to rest, the floor rebuilt from it, the kitchen redrawn.
    void start();
    // One café frame.
    void step();
    // A change of year: the resting state, the new layout, the figures rebuilt.
    void changeYear();
    void remove();

    // Pointer input (the handlers only store; the next step acts).
    void onDown(double x, double y);
    void onMove(double x, double y);
    void onUp(double x, double y);

    std::shared_ptr<GuestAreaMC> floor() const { return floor_; }
    std::shared_ptr<KitchenBarMC> kitchen() const { return kitchen_; }
    std::shared_ptr<SwipeMenuMC> swipe() const { return swipe_; }

  private:
    void dragStep();
    rt::DisplayObjectContainer& scene_;
    std::shared_ptr<GuestAreaMC> floor_;
    std::shared_ptr<KitchenBarMC> kitchen_;
    std::shared_ptr<SwipeMenuMC> swipe_;
    int downFlg = 0, upFlg = 0, moveFlg = 0;
    double downX = 0, downY = 0, moveX = 0, moveY = 0, upX = 0, upY = 0;
    bool dragging = false;
    int stageListener = 0;
};

}  // namespace game
