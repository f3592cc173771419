// The popup protocol: a timeline popup opens over frames 2..11 and closes over 12..18 with stat 1 all the
// way; presses during an animation are dropped; the last press before a step wins; closed popups are parked.
#include <gtest/gtest.h>

#include <memory>

#include "base/BasePop.h"
#include "rt/display.h"
#include "rt/stage.h"
#include "rt/time.h"

namespace {

// A timeline popup as the game's popups are written: its step takes the button and acts on it.
class TestPop : public game::BasePop {
  public:
    void construct() override {
        auto d = std::make_shared<rt::Sprite>();
        d->name = "mc_dialog";
        addChild(d);
        takeDialogAndBackground();
        registerPopTimeline();
    }
    void open() {
        if (openCommon()) ++opens;
    }
    void press(int code) { buttonFlg = code; }
    void play_loop() override {
        int code = takeButton();
        if (code == BUTTON_CLOSE) closeCommon();
        if (code > 0) acted.push_back(code);
    }
    using BasePop::changeAnimStat;
    using BasePop::dialogMC;
    using BasePop::openDisp;
    int opens = 0;
    std::vector<int> acted;
};

class BasePopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Player::instance().reset();
        rt::clock::setVirtual(true);
        rt::Player::instance().stage().setFrameRate(24);
        pop = std::make_shared<TestPop>();
        rt::Player::instance().stage().addChild(pop);
        pop->construct();
        pop->runCurrentFrameScript();
    }
    void TearDown() override { rt::Player::instance().reset(); }
    // One frame as an owner runs it: the player's tick, then the owner's step of the popup.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            rt::Player::instance().tick();
            pop->play_loop();
        }
    }
    std::shared_ptr<TestPop> pop;
};

TEST_F(BasePopTest, ClosedPopupIsParkedHiddenAndResting) {
    EXPECT_EQ(pop->stat(), 0);
    EXPECT_FALSE(pop->visible);
    EXPECT_EQ(pop->x, 2000);
    EXPECT_EQ(pop->currentFrame(), 1);
    EXPECT_FALSE(pop->isPlaying());
}

TEST_F(BasePopTest, OpenRunsToFrame11AndCloseToFrame18WithStatOneThroughout) {
    pop->open();
    EXPECT_EQ(pop->stat(), 1);
    EXPECT_TRUE(pop->visible);
    EXPECT_EQ(pop->x, 0);
    EXPECT_EQ(pop->currentLabel(), "POP_OPEN");
    EXPECT_FALSE(pop->dialogMC->mouseEnabled);  // the dialog takes no input while it animates
    while (pop->currentFrame() < game::BasePop::FRAME_OPEN_END) frame();
    EXPECT_FALSE(pop->isPlaying());
    EXPECT_TRUE(pop->dialogMC->mouseEnabled);
    EXPECT_DOUBLE_EQ(pop->dialogMC->alpha(), 1);

    pop->press(game::BasePop::BUTTON_CLOSE);
    frame();
    EXPECT_EQ(pop->currentLabel(), "POP_CLOSE");
    int closingFrames = 0;
    while (pop->stat() == 1) {
        frame();
        ++closingFrames;
        ASSERT_LT(closingFrames, 20);
    }
    EXPECT_EQ(pop->currentFrame(), game::BasePop::FRAME_CLOSE_END);
    EXPECT_FALSE(pop->visible);
    EXPECT_EQ(pop->x, 2000);
    EXPECT_DOUBLE_EQ(pop->alpha(), 1);
}

TEST_F(BasePopTest, PressDuringOpenAnimationIsDroppedNotQueued) {
    pop->open();
    frame(2);
    pop->press(game::BasePop::BUTTON_CLOSE);
    frame();
    while (pop->isPlaying()) frame();
    frame(3);
    EXPECT_EQ(pop->stat(), 1);
    EXPECT_EQ(pop->currentFrame(), game::BasePop::FRAME_OPEN_END);
    EXPECT_TRUE(pop->acted.empty());
}

TEST_F(BasePopTest, OpeningWhileOpenOrClosingIsIgnored) {
    pop->open();
    pop->open();
    EXPECT_EQ(pop->opens, 1);
    while (pop->isPlaying()) frame();
    pop->press(game::BasePop::BUTTON_CLOSE);
    frame(2);
    pop->open();  // while closing
    EXPECT_EQ(pop->opens, 1);
    while (pop->stat() == 1) frame();
    EXPECT_FALSE(pop->visible);
}

TEST_F(BasePopTest, LastPressBeforeAStepWins) {
    pop->open();
    while (pop->isPlaying()) frame();
    pop->press(3);
    pop->press(7);
    frame();
    ASSERT_EQ(pop->acted.size(), 1u);
    EXPECT_EQ(pop->acted[0], 7);
}

TEST_F(BasePopTest, ScriptedPopupEndsOpaqueAndCallsBack) {
    int called = 0;
    pop->setCallBackFunction([&] { ++called; });
    pop->openDisp();
    pop->changeAnimStat(4);
    pop->setAlpha(0.2);  // faded itself out
    pop->frameEnd();
    EXPECT_EQ(pop->stat(), 0);
    EXPECT_DOUBLE_EQ(pop->alpha(), 1);
    EXPECT_EQ(called, 1);
    pop->delateCallBackFunction();
    pop->frameEnd();
    EXPECT_EQ(called, 1);
}

TEST(BasePopNoDialog, DialogSwitchWithoutADialogDoesNothing) {
    TestPop p;  // never constructed: no dialog taken
    auto other = std::make_shared<rt::Sprite>();
    p.addChild(other);
    p.changeDialogEnabled(false);
    // Neither the popup itself nor what it holds is switched off in the dialog's place.
    EXPECT_TRUE(p.mouseEnabled);
    EXPECT_TRUE(p.mouseChildren);
    EXPECT_TRUE(p.enabled);
    EXPECT_TRUE(other->mouseEnabled);
    EXPECT_TRUE(other->enabled);
    p.changeDialogEnabled(true);
    EXPECT_TRUE(p.mouseChildren);
}

}  // namespace
