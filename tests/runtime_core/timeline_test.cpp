// Clip timelines from the library: children by frame range, keyframed properties, timeline actions, labels.
#include <string>
#include <vector>

#include "helpers.h"

using namespace rt;
using rtt::RuntimeTest;

// Clips are built from the library's timeline fixture and moved either by direct jumps or by stage
// ticks, then checked for children, properties, labels and the effects of frame actions. The
// fixture is loaded before every test, after the base set-up. Direct jumps show the state of one
// frame, while ticks need the clip to be on the stage. Frames count from 1.
class Timeline : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Library::instance().loadFile(fixture("timeline.json"));
    }
    // Joins the child names in display order with commas, so one comparison covers both which
    // children are present and how they are stacked.
    static std::string names(const DisplayObjectContainer& c) {
        std::string s;
        for (auto& k : c.children()) s += (s.empty() ? "" : ",") + k->name;
        return s;
    }
};

TEST_F(Timeline, ChildrenComeAndGoWithTheirFramesAsTheSameInstancesInAuthoredOrder) {
    auto mc = Library::instance().createAs<MovieClip>("Stack");
    ASSERT_TRUE(mc);
    mc->stop();
    EXPECT_EQ(names(*mc), "a,mover");
    mc->gotoAndStop(3);
    EXPECT_EQ(names(*mc), "a,b,mover,inner");
    auto b = mc->getChildByName("b");
    // This child belongs to no frame range, so the jumps below must neither remove it nor let a
    // returning timeline child land above it.
    auto top = rtt::box(0, 0, 1, 1, "code");
    mc->addChild(top);
    mc->gotoAndStop(7);
    EXPECT_EQ(names(*mc), "a,mover,inner,code");
    mc->gotoAndStop(4);  // back in range: the same object, under what code added
    EXPECT_EQ(mc->getChildByName("b"), b);
    EXPECT_EQ(names(*mc), "a,b,mover,inner,code");
    mc->gotoAndStop(1);
    EXPECT_EQ(names(*mc), "a,mover,code");
}

TEST_F(Timeline, AChildRemovedByCodeStaysAwayUntilItsRangeIsEnteredAgain) {
    auto mc = Library::instance().createAs<MovieClip>("Stack");
    mc->gotoAndStop(3);
    mc->removeChild(mc->getChildByName("b"));
    // The move from frame 3 to 5 stays within b's range and must not bring it back. Frame 8 is
    // outside, so the jump to 4 enters the range anew.
    mc->gotoAndStop(5);
    EXPECT_EQ(mc->getChildByName("b"), nullptr);
    mc->gotoAndStop(8);
    mc->gotoAndStop(4);
    EXPECT_NE(mc->getChildByName("b"), nullptr);
}

TEST_F(Timeline, KeyframedPropertiesTweenStaticPlacementsKeepWhatCodeSet) {
    auto mc = Library::instance().createAs<MovieClip>("Stack");
    auto mover = mc->getChildByName("mover");
    auto a = mc->getChildByName("a");
    EXPECT_EQ(a->x, 5);
    a->x = 77;  // code moves a static child: the timeline leaves it there
    // The order of the cases matters. x runs from 0 on frame 1 to 100 on frame 5, so frame 3 is
    // halfway at 50. On the return to frame 1, x and y go back to 0 but alpha keeps the 0.5 it was
    // last given.
    struct Case {
        int frame;
        double x, y, alpha;
    } cases[] = {{3, 50, 0, 1},     {5, 100, 0, 0.5},   {7, 100, 0, 0.5},
                 {9, 200, 40, 0.5}, {10, 200, 40, 0.5}, {1, 0, 0, 0.5}};
    for (auto& c : cases) {
        mc->gotoAndStop(c.frame);
        EXPECT_DOUBLE_EQ(mover->x, c.x) << "frame " << c.frame;
        EXPECT_DOUBLE_EQ(mover->y, c.y) << "frame " << c.frame;
        EXPECT_DOUBLE_EQ(mover->alpha(), c.alpha) << "frame " << c.frame;
    }
    EXPECT_EQ(a->x, 77);
}

TEST_F(Timeline, AChildClipAppearingOnAFrameStartsAdvancingOnTheNextTick) {
    auto mc = Library::instance().createAs<MovieClip>("Stack");
    stage().addChild(mc);
    tick();  // Stack enters frame 2, where "inner" appears
    auto inner = mc->getChild<MovieClip>("inner");
    ASSERT_TRUE(inner);
    // A new child must not advance in the tick that creates it, or it would be on frame 2 here and
    // its first frame would be skipped.
    EXPECT_EQ(inner->currentFrame(), 1);
    tick();
    EXPECT_EQ(inner->currentFrame(), 2);
}

TEST_F(Timeline, AuthoredActionsRunAsTheFramesScript) {
    auto act = Library::instance().createAs<MovieClip>("Actions");
    stage().addChild(act);
    std::vector<std::string> seen;
    // The clip starts on frame 1, so the first entry is 2. Frame 8 never shows up in the list,
    // because its jump to frame 2 happens inside the same tick.
    for (int i = 0; i < 9; ++i) {
        tick();
        seen.push_back(std::to_string(act->currentFrame()) + (act->visible ? "" : "h"));
    }
    // 3 hides, 4 shows, 8 jumps back to "loop" (frame 2) at once.
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "3h", "4", "5", "6", "7", "2", "3h", "4"}));

    auto still = Library::instance().createAs<MovieClip>("Still");  // stop on frame 1 runs at creation
    stage().addChild(still);
    tick(3);
    EXPECT_EQ(still->currentFrame(), 1);

    auto ending = Library::instance().createAs<MovieClip>("Ending");
    auto leaving = Library::instance().createAs<MovieClip>("Leaving");
    stage().addChild(ending);
    stage().addChild(leaving);
    // Two ticks take "Ending" from frame 1 to 3, where it stops and hides. "Leaving" detaches in
    // the first of them, while the stage is advancing its children.
    tick(2);
    EXPECT_EQ(ending->currentFrame(), 3);
    EXPECT_FALSE(ending->isPlaying());
    EXPECT_FALSE(ending->visible);
    EXPECT_EQ(leaving->parent(), nullptr);  // detached itself on frame 2
}

TEST_F(Timeline, ACodeScriptTakesThePlaceOfTheFramesActions) {
    auto act = Library::instance().createAs<MovieClip>("Actions");
    bool ran = false;
    act->addFrameScript(3, [&] { ran = true; });
    act->gotoAndStop(3);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(act->visible);  // the authored hide did not run
    // A null script clears the override, and the authored hide applies again. The clip goes to
    // frame 1 in between so that frame 3 is entered afresh.
    act->addFrameScript(3, nullptr);
    act->gotoAndStop(1);
    act->gotoAndStop(3);
    EXPECT_FALSE(act->visible);
}

TEST_F(Timeline, LabelsAndManualStepping) {
    auto mc = Library::instance().createAs<MovieClip>("Stack");
    mc->gotoAndStop(7);
    // currentLabel reports the last label at or before the current frame, here "middle" from frame
    // 5. currentFrameLabel looks at frame 7 alone and finds none.
    EXPECT_EQ(mc->currentLabel(), "middle");
    EXPECT_EQ(mc->currentFrameLabel(), "");
    EXPECT_EQ(mc->frameOfLabel("middle"), 5);
    // Zero can mean "no such label" because no frame has that number.
    EXPECT_EQ(mc->frameOfLabel("none"), 0);
    mc->gotoAndStop(10);
    mc->nextFrame();
    EXPECT_EQ(mc->currentFrame(), 10);  // nextFrame stays on the last frame
    // From frame 10, the first step wraps to 1 and the second reaches 2.
    mc->stepFrame(2);                   // manual stepping wraps
    EXPECT_EQ(mc->currentFrame(), 2);
    mc->prevFrame();
    // The first call goes from 2 to 1, and this one stays there: prevFrame does not wrap.
    mc->prevFrame();
    EXPECT_EQ(mc->currentFrame(), 1);
    mc->gotoAndStop(99);  // out of range: clamped
    EXPECT_EQ(mc->currentFrame(), 10);
}

TEST_F(Timeline, AFrameScriptThatJumpsIntoItselfIsStopped) {
    // Each script runs inside the jump that enters its frame, so 2 and 3 call each other ever
    // deeper on the stack. The runtime has to cut this off and log it. The test asks only for
    // fewer than 100 runs and does not fix the exact limit.
    auto mc = rtt::clip(3);
    int runs = 0;
    mc->addFrameScript(2, [&] {
        ++runs;
        mc->gotoAndPlay(3);
    });
    mc->addFrameScript(3, [&] { mc->gotoAndPlay(2); });
    mc->gotoAndPlay(2);
    EXPECT_LT(runs, 100);
    EXPECT_TRUE(logged("nested too deep"));
}
