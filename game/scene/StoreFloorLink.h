#pragma once
// What the café scene uses of its floor (mc_guestArea), kitchen bar (mc_kitchenBar) and dragged dish
// (mc_swipeMenu), as one interface bound to those clips in StoreFloorLink.cpp. A scene without them (no link)
// runs its popups, counters and rules alone.
#include <memory>

#include "rt/display.h"

namespace game {

class StoreScene;

class StoreFloorLink {
  public:
    virtual ~StoreFloorLink() = default;

    // ---- the floor
    virtual rt::DisplayObjectPtr floorClip() const = 0;
    virtual void play_loop() = 0;
    // Serves dish menuNo at the point: true when a seated guest who ordered it is under it; that guest then starts
    // eating (the play state marks the seat). Not a pure query.
    virtual bool checkSeetHitTest(int menuNo, double posX, double posY) = 0;
    virtual void leavingKeyPerson() = 0;
    virtual double getSeatBalloonY(int seatNo) = 0;
    // The floor's notices (GuestAreaMC sets them to 1); the café scene reads and clears them in its step.
    virtual int& parentNotifyKeyPeason() = 0;
    virtual int& parentNotifyUpdateNumberPeople() = 0;
    virtual int& parentNotifyStorySkipButtonCheck() = 0;
    virtual void changeStoreLayout() = 0;
    virtual void guestSeatingRestoration() = 0;
    virtual void reloadMasterCookAnim() = 0;
    virtual void closeDoor() = 0;
    virtual void hideAllRadioNews() = 0;
    // While on, the radio starts no news (a hint window holds the player's eye); turning it on hides the news shown.
    virtual void holdRadioNews(bool on) = 0;
    virtual void updateGauge() = 0;

    // ---- the kitchen bar
    virtual rt::DisplayObjectPtr kitchenClip() const = 0;
    virtual void menuListRestore() = 0;
    virtual int checkTouch(double x, double y) = 0;
    virtual void tempMenuHide(int listNo) = 0;
    virtual void tempAllMenuDisp() = 0;
    virtual void kitchenPlayLoop() = 0;

    // ---- the dragged dish
    virtual void dispMenu(int listNo) = 0;
    virtual void setPosition(double x, double y) = 0;
    virtual bool isDisp() const = 0;
    virtual int dispCookNo() const = 0;
    virtual int dispListNo() const = 0;
    // The dragged dish's position in stage coordinates.
    virtual rt::Point dishStagePoint() const = 0;
    virtual void hideMenu() = 0;

    // Each clip's remove(), at the scene's teardown.
    virtual void remove() = 0;
};

// The link over the scene's floor, kitchen bar and dragged dish; null when the scene has none of them.
std::unique_ptr<StoreFloorLink> bindStoreFloor(StoreScene& scene);

}  // namespace game
