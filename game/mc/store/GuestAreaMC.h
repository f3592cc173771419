#pragma once
// The café floor: the door, the counter with the master, two tables and ten seats, the pianos, the radio, the
// cooking gauge and the decorations. It owns every figure of the guest cycle (a pool of 15 walkers and one seat
// clip per seat), their balloons and leaving messages, and runs the visible side of the cycle. It keeps no play
// state: who sits where lives in SaveDataManager, the clocks and hand-over flags in Pro.
#include <array>
#include <memory>
#include <vector>

#include "lib/AnimHelper/AnimHelperManager.h"
#include "rt/display.h"
#include "rt/geom.h"

namespace game {

class CookingMC;
class GaugeMC;
class GuestSeatMC;
class GuestWalkMC;
class LeavingMessageMC;
class MasterMC;
class OrderBalloonMC;
class RadioBubbleMC;
class ScenarioBalloonMC;

class GuestAreaMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "GuestAreaMC";
    static constexpr int GUEST_WALK_MAX = 15;
    static constexpr int RADIO_BUBBLE_MAX = 2;
    static constexpr int BALLOON_ZURE_LENGTH = 32;
    static constexpr double BALLOON_SCALE = 0.8;
    // A guest in front of a table is seen from behind, and the guests across the table face the room just above
    // its head: its balloon's tail comes down onto its own head by this much, so the balloon stays below their
    // faces (children's too).
    static constexpr int FRONT_BALLOON_DROP = 34;
    static constexpr int SEAT_MAX = 10;
    static constexpr int MOVE_POINT_MAX = 20;
    // Binds every class the floor's symbols use (the figures, dish pictures, gauge and kitchen clips).
    static void registerClasses();

    void construct() override;
    void play_loop();
    // Serves dish menuNo at the point (not a pure query): the seated guest under it who ordered it starts eating,
    // and the play state marks the seat eating; a key person's chapter is asked for. True when served.
    bool checkSeetHitTest(int menuNo, double posX, double posY);
    double getSeatBalloonY(int seatNo) const;
    void leavingKeyPerson();
    void remove();

    // The layout of the year and the restoration from the save data (GuestAreaLayout.cpp).
    void changeStoreLayout();
    void guestSeatingRestoration();
    void reloadMasterCookAnim();
    void closeDoor();
    void hideAllRadioNews();
    // While held, the radio starts no news; holding hides the news on show.
    void holdRadioNews(bool on);
    bool radioNewsHeld() const { return radioHeld_; }
    void updateGauge();

    // Pointer handlers: they only store.
    void onTouch(double stageX, double stageY) {
        touchFlg = 1;
        touchPoint = {stageX, stageY};
    }
    void onMaster() { masterTouchFlg = 1; }
    void onMusicChange() { pianoTouchFlg = 1; }

    // Notices to the café scene, each set to 1 here: a key person served, the guest count changed, the
    // story-skip button to check. The scene reads and clears them (through StoreFloorLink).
    int parentNotifyKeyPeason = 0;
    int parentNotifyUpdateNumberPeople = 0;
    int parentNotifyStorySkipButtonCheck = 0;

    // Read by the café scene, the hint windows and the tests.
    int seatMax() const { return seatMax_; }
    int doorCountFlg() const { return doorCountFlg_; }
    std::shared_ptr<GuestWalkMC> walker(int i) const;
    std::shared_ptr<GuestSeatMC> seat(int seatNo) const;
    std::shared_ptr<rt::DisplayObject> seatHitArea(int seatNo) const;
    std::shared_ptr<CookingMC> seatMenu(int seatNo) const;
    std::shared_ptr<OrderBalloonMC> orderBalloon(int seatNo) const;
    std::shared_ptr<ScenarioBalloonMC> scenarioBalloon() const { return scenarioBalloonMC; }
    std::shared_ptr<MasterMC> master() const { return masterMC; }
    std::shared_ptr<GaugeMC> gauge() const { return gaugeMC; }
    const std::vector<std::shared_ptr<GuestWalkMC>>& depthOrder() const { return sortArr; }

  private:
    void checkComingGuest();
    void sortWalkers();
    void checkEnteringWalk();
    void seatGuest(int seat, bool fromWalker);
    void dispLeavingMessage(int seat);
    void checkGuestTouch();
    void masterTouch();
    void pianoTouch();
    void newsShowCountUp();
    void slideMusicName();

    std::shared_ptr<rt::DisplayObjectContainer> guestLayer, pianos, counter, desk1, desk2;
    std::array<std::shared_ptr<GuestWalkMC>, GUEST_WALK_MAX + 1> moveGuests{};
    std::array<std::shared_ptr<GuestSeatMC>, SEAT_MAX + 1> seatingGuests{};
    std::array<std::shared_ptr<rt::DisplayObject>, SEAT_MAX + 1> seatingGuestHitAreass{};
    std::array<std::shared_ptr<CookingMC>, SEAT_MAX + 1> seatMenus{};
    std::array<std::shared_ptr<OrderBalloonMC>, SEAT_MAX + 1> orderBalloones{};
    std::array<std::shared_ptr<LeavingMessageMC>, SEAT_MAX + 1> leavingMessages{};
    std::array<std::shared_ptr<RadioBubbleMC>, RADIO_BUBBLE_MAX + 1> radioBubbles{};
    std::array<std::shared_ptr<rt::DisplayObject>, RADIO_BUBBLE_MAX + 1> radioBubblePosDummys{};
    std::shared_ptr<ScenarioBalloonMC> scenarioBalloonMC;
    std::shared_ptr<MasterMC> masterMC;
    std::shared_ptr<GaugeMC> gaugeMC;
    std::vector<std::shared_ptr<GuestWalkMC>> sortArr;
    std::shared_ptr<rt::DisplayObject> doorOpened, doorClosed, masterHitArea, pendulumClock, masterTapAnim;
    std::shared_ptr<rt::MovieClip> radioAnim, radioLightningAnim;
    std::shared_ptr<rt::DisplayObject> musicName;
    std::unique_ptr<AnimHelperManager> musicNameAnim;
    rt::Point touchPoint;

    int seatMax_ = 0;
    int doorCountFlg_ = 0, doorCloseCnt = 0;
    int touchFlg = 0, masterTouchFlg = 0, pianoTouchFlg = 0;
    int newsCnt = 0, newsCntMax = 0;
    bool radioHeld_ = false;
    int pianoNameDispCnt = 0, pianoNameDispMax = 0;
};

}  // namespace game
