// Scene change behind the cover: frame counts, the order of the scene operations, changes during changes,
// suspension, the settle bound and refused classes.
#include <stdexcept>

#include "frame_fixture.h"

using namespace frametest;

namespace {

struct CountCase {
    int fps;
    bool first;          // the first change of a run (60 % within 0.1 s) or a normal one (80 % within 1 s)
    uint64_t startTick;  // the tick on which the new scene's _start runs
};

class ChangeFrameCounts : public ::testing::TestWithParam<CountCase> {};

}  // namespace

// The cover reaches frame 10 on the 8th tick after toScene; the scene starts on the first tick after the
// settle check passed; the cover fades in over 7 more ticks and detaches itself.
TEST_P(ChangeFrameCounts, SwapAtFrameTenStartAfterSettleCoverGoneSevenTicksLater) {
    const auto c = GetParam();
    Rig rig(c.fps);
    // A first scene is started so that the measured change has an old scene to remove and delete.
    rig.startScene(probeClass("A"));
    if (c.first) {
        rig.sc->onetime_set_fps_ok_per(60);
        rig.sc->onetime_set_fps_ok_sec(0.1);
    }

    const uint64_t t0 = tickNo();
    rig.sc->toScene(probeClass("B"));
    EXPECT_EQ(callsOf("A._remove"), std::vector<std::string>{at("A._remove", t0)}) << "removed at once";
    EXPECT_EQ(rig.sc->getStartClass(), nullptr);
    EXPECT_TRUE(rig.sc->loading->isShown());

    while (rig.sc->getStartClass() == nullptr && tickNo() < t0 + 500) {
        ticks(1);
        if (rig.sc->getStartClass() == nullptr) { EXPECT_TRUE(callsOf("B._start").empty()); }
    }
    const uint64_t swap = t0 + 8;
    EXPECT_EQ(callsOf("A._delete"), std::vector<std::string>{at("A._delete", swap)});
    EXPECT_EQ(callsOf("B.new"), std::vector<std::string>{at("B.new", swap)});
    EXPECT_EQ(callsOf("B._start"), std::vector<std::string>{at("B._start", t0 + c.startTick)});
    EXPECT_EQ(rig.sc->getStartClass(), probeClass("B"));

    EXPECT_EQ(rig.runUntilCoverGone(), t0 + c.startTick + 7);
    EXPECT_EQ(rig.ad->count("unHideAllAds"), 1) << "once, when the cover has gone";
    // Nothing more happens afterwards.
    ticks(30);
    EXPECT_EQ(callsOf("B._start").size(), 1u);
    EXPECT_EQ(callsOf("A._delete").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rates, ChangeFrameCounts,
                         ::testing::Values(CountCase{24, false, 21}, CountCase{30, false, 25}, CountCase{60, false, 49},
                                           CountCase{24, true, 11}, CountCase{30, true, 11}, CountCase{60, true, 13}),
                         [](const auto& info) {
                             return std::to_string(info.param.fps) + (info.param.first ? "fps_first" : "fps_normal");
                         });

TEST(SceneChange, FirstChangeOfTheRunCallsAppStartBeforeConstructingAndCountsNoChange) {
    Rig rig(30);
    rig.firstChange(probeClass("A"));
    EXPECT_EQ(rig.checks, (std::vector<std::pair<std::string, std::string>>{{"", "A"}}));
    rig.runUntilStarted(probeClass("A"));
    EXPECT_EQ(countLogLines("appStartCallback() @ アプリ起動。"), 1);
    EXPECT_EQ(rig.ad->getLastInterChangeCnt(), 0) << "no previous scene, no change counted";
    rig.runUntilCoverGone();
    rig.sc->toScene(probeClass("B"));
    rig.runUntilStarted(probeClass("B"));
    EXPECT_EQ(countLogLines("appStartCallback()"), 1) << "only for the first scene of the run";
}

TEST(SceneChange, ToSceneBeforeTheNewSceneExistsKeepsTheOldSceneAndRestartsTheCover) {
    Rig rig(30);
    rig.startScene(probeClass("A"));

    rig.sc->toScene(probeClass("B"));
    ticks(4);
    ASSERT_EQ(rig.sc->loading->currentFrame(), 6);
    const uint64_t t1 = tickNo();
    rig.sc->toScene(probeClass("C"));
    EXPECT_EQ(rig.sc->loading->currentFrame(), 2) << "the fade-out restarts";
    EXPECT_EQ(rig.sc->fpsCnt, 0) << "the settle count restarts";
    EXPECT_EQ(callsOf("A._remove").size(), 1u) << "the old scene is not removed twice";

    rig.runUntilStarted(probeClass("C"));
    EXPECT_EQ(callsOf("A._delete"), std::vector<std::string>{at("A._delete", t1 + 8)});
    EXPECT_TRUE(callsOf("B.new").empty()) << "the replaced target is never built";
    EXPECT_EQ(callsOf("C.new"), std::vector<std::string>{at("C.new", t1 + 8)});
    EXPECT_EQ(callsOf("C._start"), std::vector<std::string>{at("C._start", t1 + 25)});
}

TEST(SceneChange, ToSceneAfterTheNewSceneExistsRemovesAndDeletesItUnstarted) {
    Rig rig(30);
    rig.startScene(probeClass("A"));

    rig.sc->toScene(probeClass("B"));
    ticks(10);  // B exists (tick 8) but waits for the settle check
    ASSERT_EQ(callsOf("B.new").size(), 1u);
    const uint64_t t1 = tickNo();
    rig.sc->toScene(probeClass("C"));
    EXPECT_EQ(callsOf("B._remove"), std::vector<std::string>{at("B._remove", t1)});

    rig.runUntilStarted(probeClass("C"));
    EXPECT_EQ(callsOf("B._delete"), std::vector<std::string>{at("B._delete", t1 + 8)});
    EXPECT_TRUE(callsOf("B._start").empty());
    EXPECT_EQ(callsOf("A._delete").size(), 1u);
    EXPECT_EQ(rig.main->numChildren(), 2) << "the new scene and the cover, nothing left over";
}

// A suspension while the cover is held: no frames are counted while it lasts; the first window after the
// resume includes the suspension and fails, so the count starts again.
TEST(SceneChange, SuspensionDuringTheSettleWaitCountsNothingAndRestartsTheWindow) {
    Rig rig(30);
    rig.startScene(probeClass("A"));

    const uint64_t t0 = tickNo();
    rig.sc->toScene(probeClass("B"));
    ticks(12);
    const int counted = rig.sc->fpsCnt;
    rig.main->chudanFlg = 1;
    rig.sc->_chudan();
    ticks(5);  // a platform that keeps ticking: still nothing counted
    EXPECT_EQ(rig.sc->fpsCnt, counted);
    rt::clock::advanceVirtual(10 * 60 * 1000.0);
    rig.main->chudanFlg = 0;
    rig.sc->_active();
    EXPECT_TRUE(callsOf("A._chudan").empty() && callsOf("B._chudan").empty() && callsOf("B._active").empty())
        << "no scene is started during a change";

    rig.runUntilStarted(probeClass("B"));
    // Resumed at t0+17: 12 more frames reach 24 at t0+29 and fail; 24 new frames settle at t0+53.
    EXPECT_EQ(callsOf("B._start"), std::vector<std::string>{at("B._start", t0 + 54)});
    EXPECT_EQ(countLogLines("フレームレートが安定しない"), 0) << "the suspension is not held against the settle";
}

// The cover can pass frame 10 while the step does nothing (the platform advanced it during a suspension);
// the swap still happens exactly once, on the first step that finds it at frame 10 or beyond.
TEST(SceneChange, CoverPastFrameTenWhileSuspendedStillSwapsOnce) {
    Rig rig(30);
    rig.startScene(probeClass("A"));

    rig.sc->toScene(probeClass("B"));
    ticks(5);
    rig.main->chudanFlg = 1;
    ticks(12);  // the cover plays on to 18 and detaches itself
    EXPECT_FALSE(rig.sc->loading->isShown());
    EXPECT_TRUE(callsOf("A._delete").empty());
    rig.main->chudanFlg = 0;
    const uint64_t resumed = tickNo();
    ticks(1);
    EXPECT_EQ(callsOf("A._delete"), std::vector<std::string>{at("A._delete", resumed + 1)});
    EXPECT_EQ(callsOf("B.new"), std::vector<std::string>{at("B.new", resumed + 1)});
    EXPECT_TRUE(rig.sc->loading->isShown()) << "the cover is back over the screen";
    EXPECT_EQ(rig.sc->loading->currentFrame(), 11);

    rig.runUntilStarted(probeClass("B"));
    rig.runUntilCoverGone();
    ticks(20);
    EXPECT_EQ(callsOf("B.new").size(), 1u);
    EXPECT_EQ(callsOf("B._start").size(), 1u);
    EXPECT_EQ(callsOf("A._delete").size(), 1u);
    EXPECT_EQ(rig.ad->count("unHideAllAds"), 1) << "the fade-in still ends with its callback";
}

// A machine that never reaches the share: the change finishes after a bounded hold, with a warning.
TEST(SceneChange, SettleWaitIsBounded) {
    Rig rig(30);
    rig.sc->set_fps_ok_per(200);  // 60 frames within 1 s at 30 fps: never
    const uint64_t t0 = tickNo();
    rig.sc->toScene(probeClass("A"));
    const uint64_t started = rig.runUntilStarted(probeClass("A"), 1000);
    ASSERT_EQ(rig.sc->getStartClass(), probeClass("A"));
    const double heldSec = double(started - (t0 + 8)) / 30.0;
    EXPECT_GE(heldSec, 4.9);
    EXPECT_LE(heldSec, 5.2);
    EXPECT_EQ(countLogLines("フレームレートが安定しないまま"), 1);
    EXPECT_EQ(rig.runUntilCoverGone(), started + 7);
}

TEST(SceneChange, UnregisteredClassIsRefusedBeforeAnythingChanges) {
    Rig rig(30);
    rig.startScene(probeClass("A"));

    game::SceneClass stray{"StrayScene", [] { return std::make_shared<ProbeScene>("Stray"); }};
    try {
        rig.sc->toScene(&stray);
        FAIL() << "expected a refusal";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "★ERROR:StraySceneはシーンコントローラーに登録されていません！！");
    }
    EXPECT_THROW(rig.sc->toScene(nullptr), std::runtime_error);
    EXPECT_TRUE(calls().empty()) << "the current scene was not removed";
    EXPECT_EQ(rig.sc->getStartClass(), probeClass("A"));
    EXPECT_FALSE(rig.sc->loading->isShown());
    ticks(40);
    EXPECT_TRUE(calls().empty());
    // The controller still changes normally afterwards.
    rig.sc->toScene(probeClass("B"));
    rig.runUntilStarted(probeClass("B"));
    ASSERT_EQ(rig.sc->getStartClass(), probeClass("B"));
    EXPECT_EQ(callsOf("A._delete").size(), 1u);
}

TEST(SceneChange, SuspensionRelayReachesOnlyTheStartedScene) {
    Rig rig(30);
    rig.firstChange(probeClass("A"));
    rig.runUntilStarted(probeClass("A"));
    calls().clear();
    rig.sc->_chudan();
    rig.sc->_active();
    EXPECT_EQ(calls(), (std::vector<std::string>{at("A._chudan", tickNo()), at("A._active", tickNo())}));

    // Suspended in A, resumed after a change to B has started: B received no _chudan, so no _active.
    calls().clear();
    rig.sc->_chudan();
    rig.runUntilCoverGone();
    rig.sc->toScene(probeClass("B"));
    rig.runUntilStarted(probeClass("B"));
    calls().clear();
    rig.sc->_active();
    EXPECT_TRUE(calls().empty());
}

// Standby changes: a scene kept behind another returns with _fukki; a second standby scene stays on standby
// when the first returns; a third standby scene is refused.
TEST(SceneChange, StandbyChanges) {
    Rig rig(30);
    rig.firstChange(probeClass("A"));
    rig.runUntilStarted(probeClass("A"));
    rig.runUntilCoverGone();

    rig.sc->addScene(probeClass("B"));
    rig.runUntilStarted(probeClass("B"));
    rig.runUntilCoverGone();
    rig.sc->addScene(probeClass("C"));
    rig.runUntilStarted(probeClass("C"));
    rig.runUntilCoverGone();
    EXPECT_EQ(callsOf("A._taiki").size(), 1u);
    EXPECT_EQ(callsOf("B._taiki").size(), 1u);
    EXPECT_TRUE(callsOf("A._delete").empty() && callsOf("B._delete").empty());
    EXPECT_EQ(rig.sc->getTaikiClass(), probeClass("B"));
    EXPECT_EQ(rig.sc->getTaikiAndTaikiClass(), probeClass("A"));
    EXPECT_THROW(rig.sc->addScene(probeClass("A")), std::runtime_error);

    rig.sc->toTaikiFukki();
    rig.runUntilStarted(probeClass("B"));
    EXPECT_EQ(callsOf("B._fukki").size(), 1u);
    EXPECT_EQ(callsOf("C._delete").size(), 1u);
    EXPECT_TRUE(callsOf("A._delete").empty()) << "the second standby scene is kept";
    EXPECT_EQ(rig.sc->getTaikiClass(), probeClass("A"));
    rig.runUntilCoverGone();

    rig.sc->toTaikiFukki();
    rig.runUntilStarted(probeClass("A"));
    EXPECT_EQ(callsOf("A._fukki").size(), 1u);
    EXPECT_EQ(callsOf("B._delete").size(), 1u);
    EXPECT_EQ(rig.sc->getTaikiClass(), nullptr);
    rig.runUntilCoverGone();
    EXPECT_THROW(rig.sc->toTaikiFukki(), std::runtime_error) << "nothing on standby to return to";
    EXPECT_EQ(rig.sc->getStartClass(), probeClass("A"));
}

TEST(SceneChange, ParentSceneIsTheNearestAncestorOfTheCurrentClass) {
    Rig rig(30);
    rig.startScene(probeClass("A"));
    auto scene = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(rig.sc->getStartScene());
    ASSERT_NE(scene, nullptr);
    auto inner = std::make_shared<rt::Sprite>();
    auto leaf = std::make_shared<rt::Sprite>();
    scene->addChild(inner);
    inner->addChild(leaf);
    EXPECT_EQ(rig.sc->getParentScene(leaf.get()), scene);
    auto outside = std::make_shared<rt::Sprite>();
    rig.main->addChild(outside);
    EXPECT_EQ(rig.sc->getParentScene(outside.get()), nullptr);
}
