// The static interstitial: the idle count in frames, what pauses and resets it, the frame by kind, and the
// close button.
#include <gtest/gtest.h>

#include "ads_fixture.h"

using namespace adstest;

namespace {
// Takes stage coordinates and converts them to the device coordinates that the input queue
// expects. The events are merely queued, so a tick has to follow before anything reacts. With up
// set to false the pointer stays pressed.
void tapStage(double x, double y, bool up = true) {
    const rt::Point d = rt::Player::instance().stage().stageToDevice().apply(x, y);
    rt::InputEvent e{};
    e.kind = rt::InputEvent::PointerDown;
    e.x = d.x;
    e.y = d.y;
    rt::Player::instance().queueInput(e);
    if (up) {
        e.kind = rt::InputEvent::PointerUp;
        rt::Player::instance().queueInput(e);
    }
}
// Frames until the idle interstitial shows (0 when it does not within the bound).
int framesUntilShown(AdsGame& g, int bound) {
    // Looks after each tick, so the result counts from 1 and includes the tick on which the
    // interstitial appeared.
    for (int n = 1; n <= bound; ++n) {
        g.ticks(1);
        if (g.ad->_is_disp_interAdMC()) return n;
    }
    return 0;
}
}  // namespace

TEST(StaticInterstitial, TheIdleInterstitialComesAfterAMinuteOfFrames) {
    for (int fps : {24, 30}) {
        SCOPED_TRACE(fps);
        AdsGame g("android", fps);
        g.started();
        g.ad->setHouchiOn(true);
        const int shownAt = framesUntilShown(g, 4000);
        // 1440 frames at 24 per second and 1800 at 30, both well inside the bound of 4000.
        EXPECT_EQ(shownAt, 60 * fps);
        auto clip = g.ad->getInterAdMC();
        EXPECT_EQ(clip->currentFrame(), 2) << "the idle kind's frame";
        EXPECT_TRUE(clip->visible);
        // The clip must be the last child of the root object, which draws it above everything else
        // there.
        EXPECT_EQ(g.main->getChildIndex(clip), g.main->numChildren() - 1);
        EXPECT_TRUE(g.main->soundMaster->sm->isMutedFromSystem());
        g.ad->_stop_interAdMC();
        g.ad->_start_interAdMC("Chudan");
        EXPECT_EQ(clip->currentFrame(), 1) << "every other kind's frame";
    }
}

TEST(StaticInterstitial, TheCountPausesWithoutARectangleAndStartsAgainOnATouch) {
    AdsGame g;
    g.started();
    g.ad->setHouchiOn(true);
    auto clip = g.ad->getInterAdMC();
    g.ticks(100);
    EXPECT_EQ(clip->getHouchiFrameCount(), 100);
    g.ad->enableAdFailureMode();  // no rectangle to show: nothing is counted, nothing is lost
    g.ticks(50);
    EXPECT_EQ(clip->getHouchiFrameCount(), 100);
    g.ad->enableAdFailureMode(false);
    g.ticks(1);
    // 101 and not 1: the count goes on from where it paused.
    EXPECT_EQ(clip->getHouchiFrameCount(), 101);
    rt::Event click(rt::Ev::CLICK, true);  // a click anywhere on the root object
    g.main->dispatchEvent(click);
    EXPECT_EQ(clip->getHouchiFrameCount(), 0);

    // In review mode the switch is stored, and nothing is counted.
    game::MainShori::vNo = "9";
    // vNo is set first because the reply is compared with it. The count is already 0 from the
    // click, so any counting in the 30 ticks below would show.
    g.ad->onSinsaReply("sinsei_v_no=9");
    g.ad->setHouchiOn(true);
    EXPECT_TRUE(g.ad->getHouchiOn());
    g.ticks(30);
    EXPECT_EQ(clip->getHouchiFrameCount(), 0);
}

TEST(StaticInterstitial, TheCloseButtonEndsItAtOnceAndStartsTheConditionsAgain) {
    AdsGame g;
    g.started();
    std::vector<std::string> hooks;
    g.ad->useInterAdMC(
        [&](bool video, const std::string& k) { hooks.push_back(std::string("start:") + (video ? "v:" : "s:") + k); },
        [&](bool video, const std::string& k) { hooks.push_back(std::string("end:") + (video ? "v:" : "s:") + k); });
    // Two scene changes and five seconds move both conditions away from zero, so the zeros at the
    // end prove a reset.
    g.ad->addSceneChangeCnt();
    g.ad->addSceneChangeCnt();
    g.run(5000);
    ASSERT_TRUE(g.ad->_start_interAdMC("SceneChange"));
    auto button = g.ad->getInterAdMC()->getCloseButton();
    // Bounds relative to the stage, the same coordinates that tapStage() takes.
    const rt::Rectangle b = button->getBounds(&rt::Player::instance().stage());
    tapStage(b.x + b.width / 2, b.y + b.height / 2);
    // One tick has to cover the press, the release and the whole closing: there is no closing
    // animation to wait for.
    g.ticks(1);
    EXPECT_FALSE(g.ad->_is_disp_interAdMC());
    EXPECT_FALSE(g.main->soundMaster->sm->isMutedFromSystem());
    EXPECT_EQ(hooks, (std::vector<std::string>{"start:s:SceneChange", "end:s:SceneChange"}));
    EXPECT_EQ(g.ad->getLastInterChangeCnt(), 0);
    EXPECT_EQ(g.ad->getLastInterSec(), 0);
    EXPECT_FALSE(rt::simmax::shown().mrec);
}
