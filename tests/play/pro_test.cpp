// The café process state: cooking and arrival clocks, door and leaving sounds, the seat hand-off, screen
// offsets and speaker names.
#include "play_fixture.h"

using namespace playtest;

// Drives the café process call by call and compares counters, queue, stock, arrivals and played
// effects with exact values. State comes from a Saved record through bootWith, or stays at
// first-run values through boot. pro() and sdm() then work on the same state, so a dish finished
// by pro() shows up in the stock read from sdm(). Limits that stand for seconds follow the frame
// rate given at boot, such as 24 * 7 for seven seconds.
class ProClock : public PlayTest {
  protected:
    // Calls until fn answers non-zero (at most limit); the call number, or 0.
    template <class F>
    static int callsUntil(F fn, int limit) {
        for (int i = 1; i <= limit; ++i)
            if (fn() != 0) return i;
        return 0;
    }
};

TEST_F(ProClock, ADishTakesItsFramesAndReachedMeansAtLeast) {
    Saved s;
    s.queue = {5, 3};
    bootWith(s);
    pro().changeMenuCookSpeed(360);
    EXPECT_EQ(callsUntil([&] { return pro().menuCookingCountUp(); }, 1000), 360);
    EXPECT_EQ(stock(), (std::vector<int>{5}));
    EXPECT_EQ(queue(), (std::vector<int>{3}));
    EXPECT_EQ(pro().cookCount(), 0);

    // Ten master taps during one dish bring it 360 frames forward: it is done at the next frame.
    pro().menuCookingCountUp();
    // Each tap adds 10 percent of 360, that is 36 frames, so the counter goes from 1 to 361. It
    // steps over 360 without ever equalling it, and a finish check for equality would miss this
    // dish.
    for (int i = 0; i < 10; ++i) pro().tapMenuCreateSpeedUp(10);
    EXPECT_GT(pro().cookCount(), 360);
    EXPECT_EQ(pro().menuCookingCountUp(), 3);
    EXPECT_EQ(stock(), (std::vector<int>{5, 3}));
    EXPECT_FALSE(pro().isCreateMenu()) << "nothing queued";
    EXPECT_EQ(pro().menuCookingCountUp(), 0);
}

TEST_F(ProClock, AFullKitchenOrAnEmptyQueueHoldsTheGaugeAtZero) {
    Saved s;
    s.stock = {1, 1, 1, 1, 1, 1};
    s.queue = {2};
    bootWith(s);
    pro().changeMenuCookSpeed(360);
    // 400 calls are more than the 360 a dish needs, so a gauge that ran on while the kitchen is
    // full would show up here.
    for (int i = 0; i < 400; ++i) EXPECT_EQ(pro().menuCookingCountUp(), 0);
    EXPECT_EQ(pro().cookingCountPercent(), 0.0);
    sdm().deleateMenuList(1);
    for (int i = 0; i < 180; ++i) pro().menuCookingCountUp();
    EXPECT_DOUBLE_EQ(pro().cookingCountPercent(), 0.5) << "the head dish starts from 0 when a slot frees";
    pro().menuOrdersFirstCook();
    // Removing slot 1 moved the other five dishes up, which leaves slot 6 for dish 2.
    EXPECT_EQ(sdm().getMenuList(6), 2);
    EXPECT_EQ(pro().cookCount(), 0);
}

TEST_F(ProClock, TheGaugeIsEmptyBeforeTheCafeSetsItsSpeed) {
    boot();
    EXPECT_EQ(pro().cookingCountPercent(), 0.0);
}

TEST_F(ProClock, ArrivalsComeAtOnceThenEverySevenSeconds) {
    Saved s;
    s.yearLevel = 1;  // 1983: mobs, three before the first key person
    bootWith(s, 24);
    pro().guestComingSpeedUp(100);
    EXPECT_EQ(pro().comingCount(), 0) << "before the first guest the wait is already 0";
    int seat = pro().guestComingCountUp();
    // Seat 1 goes to key persons, so a mob gets a seat from 2 up, and 0 would mean that nobody
    // came.
    ASSERT_GT(seat, 1) << "the first check comes at the first call";
    EXPECT_EQ(arrival(), (std::vector<int>{seat}));
    EXPECT_EQ(pro().comingCountMax(), 24 * 7);
    EXPECT_EQ(callsUntil([&] { return pro().guestComingCountUp(); }, 1000), 24 * 7);
    EXPECT_EQ(arrival().size(), 2u);
}

TEST_F(ProClock, WhileNobodyCanComeEveryCallChecksUntilTheFirstGuest) {
    Saved s;
    s.yearLevel = 35;  // 2017 before its chapter: nobody
    bootWith(s, 30);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pro().guestComingCountUp(), 0);
    // A failed check before the first guest must not start the seven-second wait, or the guest let
    // in below would come up to 210 frames late.
    EXPECT_EQ(pro().comingCountMax(), 0);
    sdm().scenarioWatched("2017_1");
    sdm().nextYearlyProgress();
    EXPECT_GT(pro().guestComingCountUp(), 0) << "the very next call lets the first guest in";
    EXPECT_EQ(pro().comingCountMax(), 30 * 7);
}

TEST_F(ProClock, SeatHandOffQueuesDishesInTheOrderGuestsSatDown) {
    Saved s;
    s.yearLevel = 3;
    s.seats[3] = Seat{1001, 1001, 7, 0, 1};
    s.seats[5] = Seat{1002, 1002, 4, 0, 1};
    s.seats[6] = Seat{1001, 1001, 2, 0, 1};
    s.arrival = {3, 5, 6};
    bootWith(s);
    pro().setSeatingFlgs(5);
    EXPECT_TRUE(pro().isSeatingFlgs(5));
    EXPECT_TRUE(sdm().isGuestSitting(5));
    pro().checkGuestSitting();
    // Seat 5 sat down first and overtakes seat 3, although 3 stands ahead of it in the arrival
    // list.
    EXPECT_EQ(queue(), (std::vector<int>{4}));
    EXPECT_EQ(arrival(), (std::vector<int>{3, 6}));

    // Both sit in one frame: the entry that moves into place 0 waits for the next call.
    pro().setSeatingFlgs(3);
    pro().setSeatingFlgs(6);
    pro().checkGuestSitting();
    EXPECT_EQ(queue(), (std::vector<int>{4, 7}));
    pro().checkGuestSitting();
    EXPECT_EQ(queue(), (std::vector<int>{4, 7, 2}));
    EXPECT_TRUE(arrival().empty());
    // The flags of seats 3 and 6 are still set here. Their dishes are not queued again because
    // both entries have left the arrival list.
    pro().checkGuestSitting();
    EXPECT_EQ(queue().size(), 3u) << "each dish once";

    pro().resetSeatingFlgs(5);
    EXPECT_FALSE(pro().isSeatingFlgs(5));
    for (int bad : {0, 11}) {
        pro().setSeatingFlgs(bad);
        EXPECT_FALSE(pro().isSeatingFlgs(bad));
    }
}

class ProSound : public PlayTest {};

TEST_F(ProSound, DoorSoundCoolsDownForFiveSecondsOfCafeFrames) {
    boot(24);
    pro().playDoorSe(0);
    EXPECT_EQ(effects, (std::vector<std::string>{"SE_DOOR_OPEN"}));
    // 24 * 5 is 120 frames, and 119 stop one short of the end.
    for (int i = 0; i < 24 * 5 - 1; ++i) pro().playLoop();
    pro().playDoorSe(0);  // within 5 s: silent and the cool-down starts over
    EXPECT_EQ(effects.size(), 1u);
    for (int i = 0; i < 24 * 5 - 1; ++i) pro().playLoop();
    pro().playDoorSe(0);
    EXPECT_EQ(effects.size(), 1u);
    pro().playLoop();
    pro().playLoop();
    pro().playDoorSe(1);  // the door is still open from an earlier arrival
    EXPECT_EQ(effects.size(), 1u);
    for (int i = 0; i < 24 * 5; ++i) pro().playLoop();
    pro().playDoorSe(0);
    EXPECT_EQ(effects.size(), 2u);
}

TEST_F(ProSound, ANewMenuWaitingSilencesTheDoorButStartsTheCoolDown) {
    boot(24);
    sdm().menuRelease(5);
    // No frame passes between the two calls, so the second one falls into the cool-down that the
    // silent first call began.
    pro().playDoorSe(0);
    sdm().menuReleaseEnd();
    pro().playDoorSe(0);
    EXPECT_TRUE(effects.empty());
}

TEST_F(ProSound, LeavingSoundsTakeTurns) {
    boot();
    for (int i = 0; i < 4; ++i) pro().playGuestResetSe();
    EXPECT_EQ(effects, (std::vector<std::string>{"SE_LEAVING_STORE_1", "SE_LEAVING_STORE_2", "SE_LEAVING_STORE_3",
                                                 "SE_LEAVING_STORE_1"}));
    effects.clear();
    sdm().menuRelease(5);
    pro().playGuestResetSe();  // silent, but the turn moves on
    sdm().menuReleaseEnd();
    pro().playGuestResetSe();
    EXPECT_EQ(effects, (std::vector<std::string>{"SE_LEAVING_STORE_3"}));
}

TEST_F(ProSound, APendingYearChangeHoldsTheLeavingSoundsExceptInTheLastYear) {
    Saved s;
    s.yearLevel = 0;
    s.nextYearAnimFlg = 1;
    bootWith(s);
    pro().playGuestResetSe();
    EXPECT_TRUE(effects.empty());

    fresh();
    // The record keeps nextYearAnimFlg at 1; the year is the one thing that differs from the
    // silent case.
    s.yearLevel = 35;
    bootWith(s);
    pro().playGuestResetSe();
    EXPECT_EQ(effects, (std::vector<std::string>{"SE_LEAVING_STORE_1"})) << "no 2018 to change to";
}

TEST(ProDisplay, OffsetsFollowTheDisplayUpToTheirCaps) {
    struct Row {
        int w, h, x, y;
    };
    // Offsets are half of what exceeds 640 x 1120, cut to whole pixels and capped at 120 and 75:
    // 761 gives 121 / 2 = 60, 1000 gives 180 and is held at 120, 1400 gives 140 and is held at 75.
    for (auto r : {Row{640, 1120, 0, 0}, Row{640, 1136, 0, 8}, Row{640, 1270, 0, 75}, Row{640, 1400, 0, 75},
                   Row{761, 1120, 60, 0}, Row{1000, 1120, 120, 0}}) {
        auto m = std::make_shared<game::Main>();
        m->displayWidth = r.w;
        m->displayHeight = r.h;
        game::Pro p(m);
        EXPECT_EQ(p.dispCorrectionX(), r.x) << r.w;
        EXPECT_EQ(p.dispCorrectionY(), r.y) << r.h;
    }
}

class ProNames : public PlayTest {};

TEST_F(ProNames, SpeakerNamesInTheirColours) {
    boot();
    EXPECT_EQ(pro().changeCharacterNameColor("マスター"), "<FONT COLOR=\"#3b7960\">マスター</FONT>");
    // Two names joined by & are coloured one by one, and the joining part stays outside both tags.
    EXPECT_EQ(pro().changeCharacterNameColor("A & B"),
              "<FONT COLOR=\"#112233\">A</FONT> & <FONT COLOR=\"#445566\">B</FONT>");
    EXPECT_EQ(pro().changeCharacterNameColor("謎の 客"), "<FONT COLOR=\"000000\">謎の 客</FONT>")
        << "without & the spaces stay";
    EXPECT_EQ(pro().changeCharacterNameColor("<b>"), "<FONT COLOR=\"000000\">&lt;b&gt;</FONT>")
        << "a name is no markup";
}
