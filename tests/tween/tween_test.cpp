// The tween engine: the worked numbers of its motions and the rules of its frame step.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "lib/AnimHelper/AnimHelperManager.h"
#include "rt/graphics.h"
#include "system/SeHook.h"

using game::AnimHelperManager;

namespace {

// Drives the tween engine frame by frame on drawn boxes and checks position, size, alpha,
// rotation, end callbacks and bounce effects against worked numbers. The fixture installs two
// static hooks, a frame rate source and an effect sink, which read and write its own members. A
// test sets up motions on an AnimHelperManager and then usually advances it with step or runToEnd.
// Both count the frame before play_loop runs, so an effect or callback carries the number of the
// frame that raised it, starting at 1. A test that needs another rate sets fps before it sets up
// anything given in seconds.
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda reads fps at the moment the engine asks, so a test may still change the rate
        // in its own body.
        AnimHelperManager::setFpsSource([this] { return fps; });
        game::SeHook::set([this](const std::string& name) { effects.push_back({frame, name}); });
    }
    void TearDown() override {
        // Both hooks hold this fixture's address, and gtest destroys the fixture after its test; a
        // hook left installed would point to a dead object.
        AnimHelperManager::setFpsSource(nullptr);
        game::SeHook::set(nullptr);
    }
    static std::shared_ptr<rt::Sprite> box(double w = 100, double h = 50) {
        auto s = std::make_shared<rt::Sprite>();
        // The drawn rectangle is what gives the sprite a width and height to measure and scale.
        s->graphics().beginFill(0x336699);
        s->graphics().drawRect(0, 0, w, h);
        s->graphics().endFill();
        return s;
    }
    // Steps the engine once and counts the frame.
    void step(AnimHelperManager& e) {
        ++frame;
        e.play_loop();
    }
    // Frames until the engine is idle (bounded).
    int runToEnd(AnimHelperManager& e, int limit = 1000) {
        // The result is the number of steps taken in this call, not the value of frame. A motion
        // that never ends returns the limit, so the caller's comparison fails instead of the test
        // hanging.
        int n = 0;
        while (e.isMove() && n < limit) {
            step(e);
            ++n;
        }
        return n;
    }

    double fps = 60;
    int frame = 0;
    struct Effect {
        int frame;
        std::string name;
    };
    std::vector<Effect> effects;
};

// Each step multiplies the remaining distance by the acceleration, 0.8 when none is given: 100
// leaves 80, 64, 51.2, hence x 20, 36, 48.8. After 20 steps 1.15 pixels remain, after 21 only
// 0.92, so frame 21 puts the clip exactly on 100. The three steps already taken are added to the
// count.
TEST_F(TweenTest, EasingCoversOneMinusAPowerNAndSnapsOnTheFrameLessThanAPixelRemains) {
    auto clip = box();
    AnimHelperManager e;
    e.setMoveEasing(clip, 100, 0);
    const double expected[] = {20, 36, 48.8};
    for (double x : expected) {
        step(e);
        EXPECT_NEAR(clip->x, x, 1e-9);
    }
    EXPECT_EQ(3 + runToEnd(e), 21);
    EXPECT_EQ(clip->x, 100);
    EXPECT_EQ(clip->y, 0);
    EXPECT_FALSE(e.positionChannel()->isActive());
}

// One table for every eased property: x and width snap when less than a pixel remains, alpha when less than
// 0.01 does.
TEST_F(TweenTest, EasingFrameCounts) {
    enum Property { X, WIDTH, ALPHA };
    static const char* const names[] = {"x", "width", "alpha"};
    struct Case {
        Property property;
        double from, to, acceleration;
        // The expected count is the smallest n of at least 1 for which distance * acceleration^n
        // falls under the threshold: 300 at 0.8 needs 26 steps, alpha 0 to 1 at 0.5 needs 7, since
        // 0.5^7 is 0.0078.
        int frames;
    } cases[] = {
        {X, 0, 100, 0.8, 21},       {X, 0, 100, 0.5, 7},         {X, 0, 300, 0.8, 26},
        {X, 0, 0.5, 0.5, 1},  // under a pixel: done after the first step
        {X, 40, 40, 0.8, 1},  // start equals end
        {X, 0, 100, 0.0, 1},  // acceleration 0: at the end on the first step
        {WIDTH, 100, 200, 0.8, 21}, {WIDTH, 100, 100.5, 0.5, 1}, {ALPHA, 0, 1, 0.5, 7},
        {ALPHA, 0, 1, 0.8, 21},     {ALPHA, 0.995, 1, 0.8, 1},  // under 0.01: done after the first step
    };
    for (const auto& c : cases) {
        auto clip = box();
        AnimHelperManager e;
        const game::AnimHelper* channel = nullptr;
        // Reads the property under test from the live clip, so the same checks below serve all
        // three kinds.
        auto value = [&] { return c.property == X ? clip->x : c.property == WIDTH ? clip->width() : clip->alpha(); };
        switch (c.property) {
            case X:
                clip->x = c.from;
                e.setMoveEasing(clip, c.to, 0, c.acceleration);
                channel = e.positionChannel();
                break;
            case WIDTH:
                clip->setWidth(c.from);
                // The target height equals the box's own 50, so the height check at the end also
                // shows that easing the width leaves it alone.
                e.setScalingEasing(clip, c.to, 50, c.acceleration);
                channel = e.sizeChannel();
                break;
            case ALPHA:
                clip->setAlpha(c.from);
                e.setAlphaEasing(clip, c.to, c.acceleration);
                channel = e.alphaChannel();
                break;
        }
        const std::string what = std::string(names[c.property]) + " " + std::to_string(c.from) + "->" +
                                 std::to_string(c.to) + " at " + std::to_string(c.acceleration);
        EXPECT_EQ(runToEnd(e), c.frames) << what;
        EXPECT_DOUBLE_EQ(value(), c.to) << what;
        // The channel can still be read after its motion has ended and then reports the exact end
        // value, not the last eased one.
        EXPECT_EQ(channel->currentValueX(), c.to) << what;
        EXPECT_DOUBLE_EQ(clip->height(), 50) << what;
    }
}

// The path fits a speed that starts at 5 and becomes 0.99 * speed + 2.5 before each move: 7.45,
// 9.8755, 12.2767. On frame 4 the speed of 14.654 would carry the clip below 0, so y is held at
// the ground and the speed turns to -0.4 times itself, -5.862. The next move is then -3.303.
TEST_F(TweenTest, FallFromMinus30BouncesOnFrames4And8And9) {
    auto clip = box();
    clip->y = -30;
    AnimHelperManager e;
    e.setMoveGravity(clip, 0, 0);
    const double path[] = {-22.55, -12.6745, -0.397755, 0, -3.303, -4.0729, -2.3352, 0};
    for (double y : path) {
        step(e);
        EXPECT_NEAR(clip->y, y, 1e-3) << "frame " << frame;
        EXPECT_TRUE(e.isMove());
    }
    // Frame 8 lands with speed 4.220, and -0.4 times that is -1.688. On frame 9 this becomes 0.99
    // * -1.688 + 2.5 = 0.83, already downward, so the clip meets the ground again without having
    // risen.
    EXPECT_NEAR(e.positionChannel()->moveSpeedY(), -1.688, 1e-3);
    step(e);  // frame 9: the third bounce comes while the clip already rests on the ground
    EXPECT_FALSE(e.isMove());
    EXPECT_EQ(clip->y, 0);
    EXPECT_EQ(clip->x, 0);
    ASSERT_EQ(effects.size(), 3u);
    // The effect name ends in the number of the bounce, and the third bounce also ends the fall.
    const std::pair<int, const char*> want[] = {{4, "_1"}, {8, "_2"}, {9, "_3"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(effects[i].frame, want[i].first);
        EXPECT_EQ(effects[i].name, want[i].second);
    }
    EXPECT_EQ(e.positionChannel()->bounceNumY(), 0) << "the counts go back to 0 when a fall ends by itself";
}

// Two channels of one engine run side by side: the fade from 0 to 1 at 0.5 ends on frame 7, the
// fall on frame 9. The end callback is used up by the fade, so code that must wait for the whole
// opening cannot rely on it alone.
TEST_F(TweenTest, MenuOpeningFallAndFadeWithOneEndCallback) {
    auto dialog = box();
    dialog->y = -30;
    dialog->setAlpha(0);
    AnimHelperManager e;
    std::vector<int> calls;
    e.setMoveGravity(dialog, dialog->x, 0, "", 5);
    e.setAlphaEasing(dialog, 1, 0.5);
    e.setEndCallBack([&] { calls.push_back(frame); });
    int alphaEnd = 0;
    while (e.isMove() && frame < 100) {
        step(e);
        // Zero in alphaEnd means not seen yet, so the first frame with an idle alpha channel is
        // kept and later ones do not overwrite it.
        if (!alphaEnd && e.alphaAnimFlg() == 0) alphaEnd = frame;
    }
    EXPECT_EQ(alphaEnd, 7);
    EXPECT_EQ(frame, 9);
    EXPECT_EQ(calls, std::vector<int>{7}) << "one callback, at the first end of any motion";
    EXPECT_EQ(dialog->alpha(), 1);
    EXPECT_EQ(dialog->y, 0);
}

// The angle is a turn relative to where the clip stands: 10 + 90 ends at 100. Half a second at 60
// fps is 30 frames, so each step adds 3 degrees, which the rotation channel reports as its X
// speed.
TEST_F(TweenTest, Rotation90DegreesInHalfASecondAt60Fps) {
    auto clip = box();
    clip->rotation = 10;
    AnimHelperManager e;
    e.setRotationGradually(clip, 90);
    EXPECT_EQ(e.rotationChannel()->moveSpeedX(), 3);
    for (int i = 1; i < 30; ++i) {
        step(e);
        EXPECT_NEAR(clip->rotation, 10 + 3.0 * i, 1e-9);
    }
    step(e);
    EXPECT_FALSE(e.isMove());
    EXPECT_EQ(clip->rotation, 100);
}

TEST_F(TweenTest, ConstantSpeedWalkReportsThePreviousPoint) {
    auto clip = box();
    AnimHelperManager e;
    // 240 and -48 over 24 frames give 10 and -2 a frame.
    e.setMoveGradually(clip, 240, -48, 24);
    EXPECT_DOUBLE_EQ(e.positionChannel()->moveSpeedX(), 10);
    EXPECT_DOUBLE_EQ(e.positionChannel()->moveSpeedY(), -2);
    step(e);
    EXPECT_EQ(e.oldPosX(), 0) << "during the walk: the position before this frame's step";
    EXPECT_DOUBLE_EQ(clip->x, 10);
    // With the step above this makes 23, one short of the end, so the engine must still report a
    // motion.
    for (int i = 2; i < 24; ++i) step(e);
    EXPECT_TRUE(e.isMove());
    step(e);
    EXPECT_FALSE(e.isMove());
    EXPECT_DOUBLE_EQ(e.oldPosX(), 240) << "last step: the position after the last increment";
    EXPECT_EQ(clip->x, 240);
    EXPECT_EQ(clip->y, -48);
}

// With 0 frames a plain division would give 30 / 0, an infinity, when the clip has to travel, and
// 0 / 0, not a number, when it is already there. Both forms are tried for each frame count, along
// with a fraction below one and a negative count.
TEST_F(TweenTest, MotionsOfNoWholeFrameEndAtOnceWithoutInfinities) {
    for (double frames : {0.0, 0.4, -3.0}) {
        for (bool travel : {true, false}) {
            auto clip = box();
            clip->x = 50;
            clip->y = 20;
            AnimHelperManager e;
            e.setMoveGradually(clip, travel ? 80 : 50, 20, frames);
            step(e);
            EXPECT_FALSE(e.isMove());
            EXPECT_EQ(clip->x, travel ? 80 : 50);
            EXPECT_EQ(clip->y, 20);
            EXPECT_TRUE(std::isfinite(e.oldPosX()) && std::isfinite(e.oldPointY())) << frames;
            EXPECT_EQ(e.oldPosX(), 50) << "the walker still sees where it came from";
        }
    }
    // The older walk name defaults to one frame; a turn shorter than a frame has no whole frame: both end on
    // their first step, exactly at their end.
    struct Short {
        const char* name;
        void (*start)(AnimHelperManager&, const std::shared_ptr<rt::Sprite>&);
        double x, rotation;
    } shorts[] = {
        {"older walk name",
         [](AnimHelperManager& e, const std::shared_ptr<rt::Sprite>& c) { e.moveSetGradually(c, 30, 0); }, 30, 0},
        {"turn of 1 ms",
         [](AnimHelperManager& e, const std::shared_ptr<rt::Sprite>& c) { e.setRotationGradually(c, 45, 0.001); }, 0,
         45},
    };
    for (const auto& m : shorts) {
        auto clip = box();
        AnimHelperManager e;
        m.start(e, clip);
        step(e);
        EXPECT_FALSE(e.isMove()) << m.name;
        EXPECT_EQ(clip->x, m.x) << m.name;
        EXPECT_EQ(clip->rotation, m.rotation) << m.name;
    }
}

// A new set-up on a busy channel takes the clip's present x as its start: after two steps that is
// 36, so the way back to 0 is 36 long and the next step leaves 28.8. Replacing a motion does not
// count as its end: the callback stays registered and fires once, when the second motion finishes.
TEST_F(TweenTest, ReplacingSetUpStartsFromWhereTheClipStands) {
    auto clip = box();
    AnimHelperManager e;
    int calls = 0;
    e.setEndCallBack([&] { ++calls; });
    e.setMoveEasing(clip, 100, 0);
    step(e);
    step(e);  // x 36
    e.setMoveEasing(clip, 0, 0);
    EXPECT_NEAR(e.positionChannel()->startValueX(), 36, 1e-9);
    EXPECT_NEAR(e.positionChannel()->remainingDistance(), 36, 1e-9);
    EXPECT_EQ(calls, 0);
    step(e);
    EXPECT_NEAR(clip->x, 36 * 0.8, 1e-9);
    runToEnd(e);
    EXPECT_EQ(clip->x, 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, MoveAllStopSnapsEachModeToItsEnd) {
    struct Case {
        const char* name;
        void (*start)(AnimHelperManager&, const std::shared_ptr<rt::Sprite>&);
        // The state expected after the stop. The clip starts at 5, 5 with size 100 by 50 and alpha
        // 1, so values a mode does not drive stay at those.
        double x, y, w, h, alpha;
    } cases[] = {
        {"easing", [](AnimHelperManager& e, const std::shared_ptr<rt::Sprite>& c) { e.setMoveEasing(c, 300, 200); },
         300, 200, 100, 50, 1},
        {"gravity", [](AnimHelperManager& e, const std::shared_ptr<rt::Sprite>& c) { e.setMoveGravity(c, 10, 400); },
         10, 400, 100, 50, 1},
        {"walk", [](AnimHelperManager& e, const std::shared_ptr<rt::Sprite>& c) { e.setMoveGradually(c, 90, 60, 24); },
         90, 60, 100, 50, 1},
        {"ridge bounce",
         [](AnimHelperManager& e, const std::shared_ptr<rt::Sprite>& c) { e.setMoveRidgeGravityY(c, 300, 4); }, 5 + 4,
         300, 100, 50, 1},  // x stays where the first step put it
        {"size", [](AnimHelperManager& e, const std::shared_ptr<rt::Sprite>& c) { e.setScalingEasing(c, 200, 25); }, 5,
         5, 200, 25, 1},
        {"alpha", [](AnimHelperManager& e, const std::shared_ptr<rt::Sprite>& c) { e.setAlphaEasing(c, 0.25); }, 5, 5,
         100, 50, 0.25},
    };
    for (const auto& c : cases) {
        auto clip = box();
        clip->x = 5;
        clip->y = 5;
        AnimHelperManager e;
        bool called = false;
        c.start(e, clip);
        e.setEndCallBack([&] { called = true; });
        // One step puts the motion under way, so the stop has to jump the rest of the distance.
        // Stopping this way is not an end in the callback's sense, and the callback must stay
        // silent.
        step(e);
        e.moveAllStop();
        EXPECT_FALSE(e.isMove()) << c.name;
        EXPECT_FALSE(called) << c.name;
        EXPECT_NEAR(clip->x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(clip->y, c.y, 1e-9) << c.name;
        EXPECT_NEAR(clip->width(), c.w, 1e-9) << c.name;
        EXPECT_NEAR(clip->height(), c.h, 1e-9) << c.name;
        EXPECT_NEAR(clip->alpha(), c.alpha, 1e-9) << c.name;
        step(e);  // nothing moves any more
        EXPECT_NEAR(clip->y, c.y, 1e-9) << c.name;
    }
}

// One second at 30 fps becomes 30 frames. The 50 idle steps leave that count alone; once a motion
// is set up, 30 steps use it up and the 31st makes the first move, 20 of 100.
TEST_F(TweenTest, DelayCountsOnlyWhileAMotionRuns) {
    fps = 30;
    auto clip = box();
    AnimHelperManager e;
    e.setDelaySeconds(1);
    EXPECT_EQ(e.getDelayTime(), 30);
    for (int i = 0; i < 50; ++i) step(e);  // idle: the delay waits
    EXPECT_EQ(e.getDelayTime(), 30);
    e.setMoveEasing(clip, 100, 0);
    for (int i = 0; i < 30; ++i) step(e);
    EXPECT_EQ(clip->x, 0) << "no channel steps during the delay";
    step(e);
    EXPECT_NEAR(clip->x, 20, 1e-9);
}

// The clip already stands on the target 40, 70, so the gravity set-up leaves the position channel
// idle. The alpha motion keeps runToEnd busy: its end would have fired the callback had the set-up
// not discarded it, so the order of setEndCallBack and setMoveGravity matters here.
TEST_F(TweenTest, GravitySetUpWithNothingToTravelStartsNothing) {
    auto clip = box();
    clip->x = 40;
    clip->y = 70;
    AnimHelperManager e;
    bool called = false;
    e.setAlphaEasing(clip, 0.5);
    e.setEndCallBack([&] { called = true; });
    e.setMoveGravity(clip, 40, 70);
    EXPECT_EQ(e.moveAnimFlg(), 0);
    EXPECT_FALSE(e.positionChannel()->isActive());
    runToEnd(e);
    EXPECT_FALSE(called) << "the waiting callback was dropped uncalled";
    EXPECT_EQ(clip->x, 40);
    EXPECT_EQ(clip->y, 70);
}

TEST_F(TweenTest, TargetFreedMidMotionStopsItsChannelSafely) {
    AnimHelperManager e;
    auto survivor = box();
    {
        // This pointer is the box's sole owner in the test, so the box dies with the block unless
        // the engine keeps it alive. The checks below depend on the engine not doing so.
        auto doomed = box();
        e.setMoveEasing(doomed, 100, 100);
        e.setScalingEasing(doomed, 10, 10);
        e.setAlphaEasing(survivor, 0);
        step(e);
    }
    step(e);  // the position channel goes
    EXPECT_EQ(e.moveAnimFlg(), 0);
    // A step that finds a freed target clears that one channel, so two channels on the same dead
    // clip take two steps. The fade on the surviving clip must still reach its end afterwards.
    EXPECT_EQ(e.scalingAnimFlg(), AnimHelperManager::ANIM_SCALING_EASING) << "one channel per frame";
    step(e);  // then the size channel
    EXPECT_EQ(e.scalingAnimFlg(), 0);
    runToEnd(e);
    EXPECT_EQ(survivor->alpha(), 0);
    e.moveAllStop();
    e.remove();
    e.play_loop();  // a removed engine does nothing
}

// Acceleration 0 ends both motions on the first step, so the callback destroys the engine while
// play_loop is still running on it. play_loop must therefore not touch a member once the callback
// has returned. The clip must already stand at 10 by then.
TEST_F(TweenTest, EndCallbackMayTearTheEngineDown) {
    auto clip = box();
    auto e = std::make_unique<AnimHelperManager>();
    e->setMoveEasing(clip, 10, 0, 0);
    e->setAlphaEasing(clip, 0.5, 0);
    e->setEndCallBack([&] { e.reset(); });
    e->play_loop();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(clip->x, 10);
}

TEST_F(TweenTest, KeyframeSequenceEasesRowByRowWithDelays) {
    fps = 10;
    auto clip = box();
    AnimHelperManager e;
    int calls = 0;
    e.setEndCallBack([&] { ++calls; });
    // A row holds x, y, width, height, alpha, then optionally acceleration and delay in seconds.
    // The first row is where the clip is put at once, which is why alpha is 0 before any step; the
    // others are targets. At 10 fps the 0.3 seconds of the second row are 3 frames.
    e.setMoveEasingConsecutive(clip, {{0, 0, 100, 50, 0},               // acceleration 0 -> 0.8
                                      {100, 0, 200, 100, 1, 0.5, 0.3},  // 3 frames of delay first
                                      {100, 80, 100, 50, 0.5}});        // acceleration from the row before
    EXPECT_EQ(e.easingConsecutivesCnt(), 1);
    EXPECT_EQ(e.easingConsecutivesTimes(), 3);
    EXPECT_EQ(clip->alpha(), 0);
    EXPECT_EQ(e.getDelayTime(), 3);
    for (int i = 0; i < 3; ++i) step(e);
    EXPECT_EQ(clip->x, 0);
    step(e);
    EXPECT_NEAR(clip->x, 50, 1e-9);  // acceleration 0.5
    // The counter stays at 1 while the clip heads for the second row and turns 2 for the third.
    // The guard bounds the loop if it never advances. Reaching an inner row does not fire the
    // callback; the last row does.
    int guard = 0;
    while (e.easingConsecutivesCnt() == 1 && guard++ < 100) step(e);
    EXPECT_EQ(e.easingConsecutivesCnt(), 2);
    EXPECT_EQ(calls, 0);
    runToEnd(e);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clip->x, 100);
    EXPECT_EQ(clip->y, 80);
    EXPECT_NEAR(clip->width(), 100, 1e-9);
    EXPECT_NEAR(clip->height(), 50, 1e-9);
    EXPECT_EQ(clip->alpha(), 0.5);
    EXPECT_EQ(e.easingConsecutivesCnt(), 0);
    EXPECT_EQ(e.easingConsecutivesTimes(), 0);

    // A list outside 2..101 rows starts nothing.
    e.setMoveEasingConsecutive(clip, {{1, 2, 3, 4, 1}});
    EXPECT_FALSE(e.isMove());
}

// x advances 5 a frame for 80 frames, 400 in all, while y swings 10 pixels about its starting 100
// with a period of 40 frames: 110 on frame 10, 90 on frame 30. Frame 80 closes the second full
// wave, so y ends exactly where it began.
TEST_F(TweenTest, SineAlongXWobblesInY) {
    auto clip = box();
    clip->y = 100;
    AnimHelperManager e;
    e.setMoveXSin(clip, 400, 5, 80, 40);
    for (int n = 1; n < 80; ++n) {
        step(e);
        EXPECT_NEAR(clip->x, 5.0 * n, 1e-9);
        EXPECT_NEAR(clip->y, 100 + 10 * std::sin(2 * std::numbers::pi / 40 * n), 1e-9) << n;
    }
    step(e);
    EXPECT_FALSE(e.isMove());
    EXPECT_EQ(clip->x, 400);
    EXPECT_EQ(clip->y, 100);
}

}  // namespace
