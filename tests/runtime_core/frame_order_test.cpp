// The fixed order of one tick, pinned: input, timers, completions, timelines, per-frame event, frame
// scripts, drawing.
#include <string>
#include <vector>

#include "helpers.h"

using namespace rt;
using rtt::RuntimeTest;

namespace {
// Ticks count from 1 while they run: the first tick after the fixture's reset reads 1 here, which
// the numbers expected below rely on.
uint64_t now() { return Player::instance().tickCount(); }
}  // namespace

class FrameOrder : public RuntimeTest {};

TEST_F(FrameOrder, OneTickRunsItsStepsInTheFixedOrder) {
    std::vector<std::string> order;
    auto target = rtt::box(0, 0, 100, 100);
    stage().addChild(target);
    // A new clip stands on frame 1, so the single tick below enters frame 2, where the script
    // waits.
    auto mc = rtt::clip(3);
    stage().addChild(mc);
    mc->addFrameScript(2, [&] { order.push_back("script"); });
    target->addEventListener(Ev::MOUSE_DOWN, [&](Event&) {
        order.push_back("input");
        // Input comes before timers, and a tick at 24 frames per second moves the clock about 41
        // ms, so a 1 ms delay set here is already due in this tick's timer step.
        setTimeout(1, [&] { order.push_back("timer"); });
        Player::instance().post([&] { order.push_back("completion"); });
    });
    Sprite listener;  // not on the display list
    // The frame number goes into the entry to show that timelines moved before the event: it must
    // read 2, not 1. The script entry coming after it shows that scripts wait until the handlers
    // are done.
    listener.addEventListener(Ev::ENTER_FRAME,
                              [&](Event&) { order.push_back("frame:" + std::to_string(mc->currentFrame())); });
    Player::instance().renderHook = [&] { order.push_back("render"); };

    Player::instance().queueInput(rtt::input(InputEvent::PointerDown, 50, 50));
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "timer", "completion", "frame:2", "script", "render"}));
}

TEST_F(FrameOrder, CoverPlayedFromFrame2IsSeenAtFrame10ExactlyOnceEightTicksLater) {
    auto cover = rtt::clip(18);
    stage().addChild(cover);
    // The goto lands on frame 2 before any tick, so tick n shows frame 2 + n and frame 10 comes up
    // at tick 8.
    cover->gotoAndPlay(2);
    std::vector<uint64_t> seenAt10;
    Sprite controller;
    controller.addEventListener(Ev::ENTER_FRAME, [&](Event&) {
        if (cover->currentFrame() == 10) {
            seenAt10.push_back(now());
            // Without this hold the clip would play on, wrap after frame 18 and show frame 10
            // again at tick 26, inside the 30 ticks run below.
            cover->gotoAndStop(11);  // hold the cover
        }
    });
    tick(30);
    ASSERT_EQ(seenAt10.size(), 1u);
    EXPECT_EQ(seenAt10[0], 8u);
    EXPECT_EQ(cover->currentFrame(), 11);
}

TEST_F(FrameOrder, ScriptOfTheLastFrameRunsOnTheTickTheHandlerSeesThatFrame) {
    auto cover = rtt::clip(18);
    stage().addChild(cover);
    std::vector<std::string> log;
    cover->addFrameScript(18, [&] {
        log.push_back("script@" + std::to_string(now()));
        cover->stop();
        // The script takes its own clip off the list while that tick is still running. The local
        // pointer keeps the clip alive, standing on frame 18.
        if (auto p = cover->parent()) p->removeChild(cover);
    });
    Sprite check;
    check.addEventListener(Ev::ENTER_FRAME, [&](Event&) {
        if (cover->currentFrame() == 18) log.push_back("handler@" + std::to_string(now()));
    });
    // From frame 11, seven ticks reach frame 18. The handler sees it first, then the script stops
    // and removes the clip, so ticks 8 to 10 log the handler alone.
    cover->gotoAndPlay(11);  // fade-in from the hold frame
    tick(10);
    EXPECT_EQ(log, (std::vector<std::string>{"handler@7", "script@7", "handler@8", "handler@9", "handler@10"}));
    EXPECT_EQ(cover->parent(), nullptr);
}

TEST_F(FrameOrder, GotoRunsTheTargetFramesScriptAtOnce) {
    // This clip is not on the stage and the case runs no tick, so each entry in the list comes
    // from a goto call itself.
    auto mc = rtt::clip(10);
    std::vector<int> ran;
    for (int f : {1, 4, 5}) mc->addFrameScript(f, [&ran, f] { ran.push_back(f); });
    // Setting the timeline again with the same length adds the label and keeps the scripts added
    // above.
    mc->setTimeline(10, {{4, "mid"}});
    mc->gotoAndStop(5);
    EXPECT_EQ(ran, std::vector<int>{5});
    mc->gotoAndStop(5);  // already there: nothing replays
    EXPECT_EQ(ran, std::vector<int>{5});
    mc->gotoAndPlay("mid");
    EXPECT_EQ(ran, (std::vector<int>{5, 4}));
    EXPECT_TRUE(mc->isPlaying());
    mc->gotoAndStop("nowhere");  // unknown label: logged, nothing moves
    EXPECT_EQ(mc->currentFrame(), 4);
    EXPECT_TRUE(logged("unknown label \"nowhere\""));
}

TEST_F(FrameOrder, AGotoInTheFrameEventDropsTheScriptOfTheFrameJustEntered) {
    auto mc = rtt::clip(5);
    stage().addChild(mc);
    std::vector<int> ran;
    // Adding a script for frame 1 to a clip that already stands there does not run it, so the list
    // is still empty when the tick starts.
    for (int f = 1; f <= 5; ++f) mc->addFrameScript(f, [&ran, f] { ran.push_back(f); });
    Sprite h;
    h.addEventListener(Ev::ENTER_FRAME, [&](Event&) {
        // This goto runs frame 4's script inside the handler, before the tick reaches its own
        // script step.
        if (mc->currentFrame() == 2) mc->gotoAndStop(4);
    });
    tick();
    EXPECT_EQ(ran, std::vector<int>{4});  // frame 2's script never ran: the playhead left it first
}

TEST_F(FrameOrder, AtFrameRateZeroNothingAdvancesButTimersAndCompletionsArrive) {
    auto mc = rtt::clip(50);
    stage().addChild(mc);
    int frames = 0, renders = 0, fired = 0, completions = 0;
    Sprite h;
    h.addEventListener(Ev::ENTER_FRAME, [&](Event&) { ++frames; });
    Player::instance().renderHook = [&] { ++renders; };
    stage().setFrameRate(0);
    // Ten ticks of about 41.7 ms pass 200 ms during the fifth, so the timer fires although no
    // frame moves.
    auto t = setTimeout(200, [&] { ++fired; });
    Player::instance().post([&] { ++completions; });
    tick(10);  // 10 ticks at the last running rate (24): 416 ms
    EXPECT_EQ(mc->currentFrame(), 1);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(completions, 1);
    stage().setFrameRate(24);
    tick();
    EXPECT_EQ(mc->currentFrame(), 2);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(renders, 1);
}

TEST_F(FrameOrder, A1msTimeoutFromAPointerHandlerFiresInTheSameTicksTimerStep) {
    auto button = rtt::box(0, 0, 100, 100);
    stage().addChild(button);
    bool flag = false;
    uint64_t pressedAt = 0, seenAt = 0;
    button->addEventListener(Ev::MOUSE_DOWN, [&](Event&) {
        pressedAt = now();
        setTimeout(1, button, [&] { flag = true; });
    });
    Sprite owner;
    owner.addEventListener(Ev::ENTER_FRAME, [&](Event&) {
        // Zero can stand for "not seen yet" because ticks count from 1.
        if (flag && !seenAt) seenAt = now();
    });
    // Two idle ticks first, so that the press falls in tick 3 and cannot be mistaken for a
    // starting value.
    tick(2);
    Player::instance().queueInput(rtt::input(InputEvent::PointerDown, 10, 10));
    tick(2);
    EXPECT_EQ(pressedAt, 3u);
    EXPECT_EQ(seenAt, 3u);
}

TEST_F(FrameOrder, PlayingClipsOnTheListAdvanceOneFrameAndWrapOthersDoNot) {
    auto parent = rtt::clip(3);
    auto child = rtt::clip(2);
    auto stopped = rtt::clip(4);
    auto offList = rtt::clip(4);
    parent->addChild(child);
    parent->addChild(stopped);
    stopped->stop();
    stage().addChild(parent);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        tick();
        // The tens digit is the parent's frame, the ones digit the child's. From 1 and 1 they go
        // to 2 and 2, then 3 and 1 as the two-frame child wraps, then 1 and 2 as the parent wraps.
        seen.push_back(parent->currentFrame() * 10 + child->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{22, 31, 12, 21}));
    EXPECT_EQ(stopped->currentFrame(), 1);
    EXPECT_EQ(offList->currentFrame(), 1);
}

TEST_F(FrameOrder, EnteredFrameScriptsRunInDisplayListOrder) {
    auto a = rtt::clip(2), b = rtt::clip(2), a1 = rtt::clip(2);
    a->addChild(a1);
    stage().addChild(a);
    stage().addChild(b);
    std::vector<std::string> ran;
    a->addFrameScript(2, [&] { ran.push_back("a"); });
    a1->addFrameScript(2, [&] { ran.push_back("a1"); });
    b->addFrameScript(2, [&] { ran.push_back("b"); });
    tick();
    // A clip's script runs before those of its children, and a whole branch is finished before the
    // next sibling starts.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a1", "b"}));
}

TEST_F(FrameOrder, HeadlessClockAdvancesOneFramePeriodPerTick) {
    stage().setFrameRate(30);
    tick(30);
    // A period of 1000 / 30 ms is not whole. Dropping the fraction at each tick would give 30 × 33
    // = 990, so the clock has to carry it along.
    EXPECT_EQ(clock::getTimer(), 1000);
    stage().setFrameRate(24);
    tick(24);
    EXPECT_EQ(clock::getTimer(), 2000);
}
