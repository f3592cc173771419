// The touch input manager over the player's real pointer path.
#include <functional>

#include "input_fixture.h"
#include "system/MyClickManager.h"

using game::MyClickManager;

namespace inputtest {
namespace {

// Sends presses, moves and releases through the stage to a MyClickManager and collects the names
// of the handlers that ran. Unlike the button fixture, SetUp leaves log as it is, so a test that
// calls it repeatedly must clear the log itself.
class ClickTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        clicks = std::make_unique<MyClickManager>(0);
    }
    void TearDown() override {
        clicks.reset();
        InputTest::TearDown();
    }

  public:
    // Public because the registration table calls it through a ClickTest reference from inside a
    // derived test class, where protected access would not compile. The handler keeps a pointer to
    // the fixture and its own copy of the text.
    MyClickManager::Handler note(const std::string& what) {
        return [this, what](rt::Event&) { log.push_back(what); };
    }
    std::unique_ptr<MyClickManager> clicks;
    std::vector<std::string> log;
};

// The first registration wins wherever two overlap, and the second is then refused as a whole. A
// click takes both the press and the release: after "down then click" the release logs nothing, so
// no half of B was accepted. A down and an up do not overlap and live side by side, and a move
// handler has a place of its own beside them.
TEST_F(ClickTest, RegistrationRefusalMatrix) {
    using Reg = std::function<void(MyClickManager&, const rt::DisplayObjectPtr&, ClickTest&)>;
    auto click = [](std::string n) -> Reg {
        return
            [n](MyClickManager& m, const rt::DisplayObjectPtr& o, ClickTest& t) { m.addEventListener(o, t.note(n)); };
    };
    auto downOnly = [](std::string n) -> Reg {
        return [n](MyClickManager& m, const rt::DisplayObjectPtr& o, ClickTest& t) {
            m.addEventListenerDown(o, t.note(n));
        };
    };
    auto upOnly = [](std::string n) -> Reg {
        return
            [n](MyClickManager& m, const rt::DisplayObjectPtr& o, ClickTest& t) { m.addEventListenerUP(o, t.note(n)); };
    };
    auto downUp = [](std::string n) -> Reg {
        return [n](MyClickManager& m, const rt::DisplayObjectPtr& o, ClickTest& t) {
            m.addEventListenerDownUp(o, t.note(n + ".down"), t.note(n + ".up"));
        };
    };
    auto moveH = [](std::string n) -> Reg {
        return [n](MyClickManager& m, const rt::DisplayObjectPtr& o, ClickTest& t) {
            m.addEventListenerMove(o, t.note(n));
        };
    };
    struct Case {
        const char* name;
        Reg first, second;
        std::vector<std::string> expected;  // after a press and a release with one frame of movement
    } cases[] = {
        {"click twice", click("A"), click("B"), {"A"}},
        {"click then down-up", click("A"), downUp("B"), {"A"}},
        {"down-up then click", downUp("A"), click("B"), {"A.down", "A.up"}},
        {"down then click", downOnly("A"), click("B"), {"A"}},
        {"click then down", click("A"), downOnly("B"), {"A"}},
        {"up then click", upOnly("A"), click("B"), {"A"}},
        {"click then up", click("A"), upOnly("B"), {"A"}},
        {"down then up", downOnly("A"), upOnly("B"), {"A", "B"}},
        {"down-up and move", downUp("A"), moveH("M"), {"A.down", "M", "A.up"}},
        {"move twice", moveH("M"), moveH("N"), {"M"}},
    };
    for (const auto& c : cases) {
        // A fresh manager and a new object for each row, so that no earlier registration can cause
        // a refusal.
        SetUp();
        auto obj = box(100, 100, 100, 100);
        c.first(*clicks, obj, *this);
        c.second(*clicks, obj, *this);
        down(150, 150);
        tick();
        move(160, 150);  // off the press point: one move call on the next frame
        tick();
        up(160, 150);
        tick();
        EXPECT_EQ(log, c.expected) << c.name;
        // Needed since SetUp does not empty the log; otherwise the next row would also see these
        // entries.
        log.clear();
        TearDown();
    }
    // Pairs with the TearDown that the framework runs after the body, as the loop has already torn
    // down its last row.
    SetUp();
}

// Listeners on the display list merely schedule the handlers. The stage's listener comes last as
// the press bubbles from child to parent to stage, yet its entry is first in the log. Although
// press and release are both delivered in one tick, the release handler still follows both press
// handlers.
TEST_F(ClickTest, HandlersRunAfterTheDispatchInSchedulingOrder) {
    auto parent = box(0, 0, 400, 400);
    auto child = box(50, 50, 100, 100, parent.get());
    clicks->addEventListenerDownUp(child, note("child.down"), note("child.up"));
    clicks->addEventListenerDown(parent, note("parent.down"));
    stage().addEventListener(rt::Ev::MOUSE_DOWN, [this](rt::Event&) { log.push_back("dispatch end"); });
    down(100, 100);
    up(100, 100);
    EXPECT_TRUE(log.empty());
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"dispatch end", "child.down", "parent.down", "child.up"}));
}

TEST_F(ClickTest, RemovedHandlerStillRunsOnceButAFreedObjectsDoesNot) {
    // Must be the first box made: the stage listener below finds it as child 0, and the doomed one
    // as child 1.
    auto kept = box(0, 0, 100, 100);
    clicks->addEventListenerDown(kept, note("kept"));
    {
        auto doomed = box(200, 0, 100, 100);
        // After this block the stage holds the last strong reference, so taking the object off the
        // stage frees it.
        clicks->addEventListenerDown(doomed, note("doomed"));
    }
    // During the dispatch: the kept object's entry is removed, the doomed object is taken off and freed.
    stage().addEventListener(rt::Ev::MOUSE_DOWN, [this](rt::Event& e) {
        // By the time the press has bubbled up here, the handler of the kept object is already
        // scheduled; removing the entry now stops later presses but not this one.
        if (e.target == stage().getChildAt(0).get()) clicks->removeEventListener(stage().getChildAt(0));
        if (stage().numChildren() > 1) stage().removeChildAt(1);
    });
    down(50, 50);
    tick();
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
    EXPECT_FALSE(clicks->hitCheck(kept));

    log.clear();
    auto doomed = box(200, 0, 100, 100);
    clicks->addEventListenerDown(doomed, note("doomed"));
    down(250, 50);
    std::weak_ptr<rt::DisplayObject> w = doomed;
    // Given up before the tick, so that the stage listener's removeChildAt(1) frees the object
    // between the scheduling of its handler and the run.
    doomed.reset();
    tick();
    EXPECT_TRUE(w.expired());
    EXPECT_TRUE(log.empty()) << "a handler whose object is gone by its timer is skipped";
}

// Leaving cancels the press for good, while over and out go on being reported. The first "over"
// comes from the pointer arriving with the press.
TEST_F(ClickTest, PressLeaveComeBackReleaseRunsNoRelease) {
    auto obj = box(100, 100, 100, 100);
    clicks->addEventListener(obj, note("click"));
    clicks->addEventListenerOut(obj, note("out"));
    clicks->addEventListenerOver(obj, note("over"));
    down(150, 150);
    tick();
    move(400, 400);
    tick();
    move(150, 150);
    tick();
    up(150, 150);
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"over", "out", "over"}));

    // A plain press and release over it clicks.
    log.clear();
    down(150, 150);
    up(150, 150);
    tick();
    EXPECT_EQ(log, std::vector<std::string>{"click"});
}

// With just a move and an out handler there is no press to cancel, so leaving the object reports
// nothing. The multiplier 0.3 serves as a marker: a brightness change on press or leave would
// overwrite it.
TEST_F(ClickTest, MoveAndOutOnlyEntryNeitherRunsOutNorTints) {
    auto obj = box(100, 100, 100, 100);
    rt::ColorTransform tint;
    tint.redMultiplier = 0.3;
    obj->setColorTransform(tint);
    clicks->addEventListenerMove(obj, note("move"));
    clicks->addEventListenerOut(obj, note("out"));
    down(150, 150);
    tick();
    move(400, 400);
    tick(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(obj->colorTransform().redMultiplier, 0.3);
}

TEST_F(ClickTest, MovePollRunsEachFrameOffThePressPointUntilRelease) {
    auto obj = box(0, 0, 300, 300);
    std::vector<double> xs;
    clicks->addEventListenerDownUp(obj, note("down"), note("up"));
    clicks->addEventListenerMove(obj, [&](rt::Event& e) {
        xs.push_back(e.stageX);
        // The object sits at the stage's origin at scale 1, so local and stage positions must
        // agree.
        EXPECT_EQ(e.localX, e.stageX);
    });
    down(100, 100);
    tick(3);  // resting on the press point
    EXPECT_TRUE(xs.empty());
    move(120, 100);
    tick(2);  // called on every frame while away, with the current position
    EXPECT_EQ(xs, (std::vector<double>{120, 120}));
    // What counts is the distance from the press point, not whether the pointer moved: this is a
    // movement, but it ends where the press began, so the count stays at 2.
    move(100, 100);
    tick();  // back on the press point
    EXPECT_EQ(xs.size(), 2u);
    // Move and release arrive in the same tick, and the release ends the polling before a frame
    // can report 130.
    move(130, 100);
    up(130, 100);
    tick(3);
    EXPECT_EQ(xs.size(), 2u) << "no move after the release";
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

    // moveTimerStopAll during a press: no more moves before the next press.
    down(50, 50);
    move(80, 80);
    tick();
    // Counted after the tick, so that calls made before the stop do not matter.
    size_t before = xs.size();
    clicks->moveTimerStopAll();
    tick(3);
    EXPECT_EQ(xs.size(), before);
    up(80, 80);
    tick();
    down(50, 50);
    move(70, 70);
    tick(2);
    // Stopping is not permanent: the next press starts the polling again with the same
    // registration.
    EXPECT_GT(xs.size(), before);
}

// A press writes a brightness into the object's colour transform, and the release writes the
// default one. The blue offset of 40 given to all three objects shows who was touched: it is lost
// on the plain box and must survive on the other two.
TEST_F(ClickTest, PressBrightnessAndExemptions) {
    auto plain = box(0, 0, 100, 100);
    auto faded = box(200, 0, 100, 100);
    faded->setAlpha(0);
    auto scene = std::make_shared<TestScene>();
    scene->graphics().beginFill(0);
    scene->graphics().drawRect(0, 0, 100, 100);
    scene->y = 200;
    stage().addChild(scene);
    rt::ColorTransform tint;
    tint.blueOffset = 40;
    for (auto& o : std::vector<rt::DisplayObjectPtr>{plain, faded, scene}) {
        o->setColorTransform(tint);
        clicks->addEventListener(o, note("x"));
    }
    plain->setAlpha(0.6);
    clicks->setDownMeido(plain, 0.5);
    down(50, 50);
    tick();
    EXPECT_EQ(plain->colorTransform().redMultiplier, 0.5);
    // Brightness 0.5 halves the colour and adds half of 255, which is 127.5. The object's own
    // opacity stays out of it.
    EXPECT_EQ(plain->colorTransform().redOffset, 127.5);
    EXPECT_EQ(plain->alpha(), 0.6);
    up(50, 50);
    tick();
    EXPECT_TRUE(plain->colorTransform().isIdentity()) << "the default brightness 0 clears the tint";
    EXPECT_EQ(plain->alpha(), 0.6);
    // The first round presses the faded box at (250, 50), the second the scene at (50, 250).
    for (double y : {50.0, 250.0}) {
        down(y == 50 ? 250 : 50, y);
        up(y == 50 ? 250 : 50, y);
        tick();
    }
    EXPECT_EQ(faded->colorTransform().blueOffset, 40) << "opacity 0: untouched";
    EXPECT_EQ(scene->colorTransform().blueOffset, 40) << "scenes are exempt";
}

// The handler runs in both cases, since the press bubbles up to the button, but the key is looked
// up for the object that was hit. A press on the child therefore reads 0 for both keys, unless
// mouseChildren is turned off on the parent.
TEST_F(ClickTest, KeysAreReadFromTheEventTarget) {
    auto button = box(0, 0, 200, 200);
    auto inner = box(0, 0, 50, 50, button.get());
    clicks->setKey(button, 7);
    clicks->setKeySUB(button, 3);
    std::vector<int> keys;
    clicks->addEventListener(button, [&](rt::Event& e) {
        keys.push_back(clicks->getKey(e));
        keys.push_back(clicks->getKeySUB(e));
    });
    down(150, 150);
    up(150, 150);
    tick();
    down(20, 20);  // on the child: the target has no entry
    up(20, 20);
    tick();
    EXPECT_EQ(keys, (std::vector<int>{7, 3, 0, 0}));
}

TEST_F(ClickTest, RemoveAllKeepsTheTargetsOwnEntryUnlessAskedToDropIt) {
    auto popup = box(0, 0, 400, 400);
    auto okButton = box(10, 10, 50, 50, popup.get());
    // Despite its name it is on the stage; it is merely outside the popup, so clearing the popup's
    // subtree must not reach it.
    auto detached = box(0, 0, 10, 10);
    clicks->addEventListener(popup, note("popup"));
    clicks->setKey(popup, 5);
    clicks->addEventListener(okButton, note("ok"));
    clicks->addEventListener(detached, note("elsewhere"));
    clicks->removeEventListenerAll(popup);
    EXPECT_FALSE(clicks->hitCheck(okButton));
    EXPECT_TRUE(clicks->hitCheck(popup));
    EXPECT_TRUE(clicks->hitCheck(detached));
    down(300, 300);
    up(300, 300);
    tick();
    EXPECT_TRUE(log.empty()) << "the popup's own entry lost its handlers";
    // Accepted although the popup had a click before, because its handlers were cleared. The entry
    // itself stayed, and with it the key 5.
    clicks->addEventListener(popup, [&](rt::Event& e) { log.push_back("again " + std::to_string(clicks->getKey(e))); });
    down(300, 300);
    up(300, 300);
    tick();
    EXPECT_EQ(log, std::vector<std::string>{"again 5"});

    // A deleted scene: its own entry goes too, and a freed object's entry never lingers.
    clicks->removeEventListenerAll(popup, true);
    EXPECT_FALSE(clicks->hitCheck(popup));
    size_t count = clicks->entryCount();
    // The stage's reference and the local one both have to go before the object is freed; then the
    // count drops without a call to remove it.
    stage().removeChild(detached);
    detached.reset();
    EXPECT_EQ(clicks->entryCount(), count - 1);
}

// An up handler does not ask where the press began: here it starts on the empty stage and is
// dragged in. A click would need the press on the object too.
TEST_F(ClickTest, UpKindRunsOnAnyReleaseOverTheObject) {
    auto target = box(200, 0, 100, 100);
    clicks->addEventListenerUP(target, note("up"));
    down(50, 50);
    tick();
    move(250, 50);
    up(250, 50);
    tick();
    EXPECT_EQ(log, std::vector<std::string>{"up"});
}

TEST_F(ClickTest, FrameSwapShowsFrameTwoWhilePressed) {
    auto clip = box<rt::MovieClip>(0, 0, 100, 100);
    clip->setTimeline(3);
    // Parked on frame 3 first, so that finding frame 1 after the registration proves that
    // registering moved it.
    clip->gotoAndStop(3);
    clicks->addEventListener2(clip, note("click"));
    EXPECT_EQ(clip->currentFrame(), 1);
    down(50, 50);
    tick();
    EXPECT_EQ(clip->currentFrame(), 2);
    up(50, 50);
    tick();
    EXPECT_EQ(clip->currentFrame(), 1);
    down(50, 50);
    tick();
    move(300, 300);
    tick();
    EXPECT_EQ(clip->currentFrame(), 1) << "roll-out";
    up(300, 300);
    down(50, 50);
    tick();
    EXPECT_EQ(clip->currentFrame(), 2);
    // Takes effect at once, without a tick: the frame is back before the next line, and the press
    // can no longer click. That is why the log holds the one click of the first round.
    EXPECT_TRUE(clicks->downCancel(clip));
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"click"});
}

// An object that moves away under a resting pointer never gets its release. The manager then still
// has it as pressed while is_down, which also wants the pointer over it, says no; searchUpErrorMC
// returns such an object so that the caller can cancel it.
TEST_F(ClickTest, LostReleaseIsFoundAndCancelled) {
    auto obj = box(0, 0, 100, 100);
    clicks->addEventListener(obj, note("click"));
    down(50, 50);
    tick();
    EXPECT_TRUE(clicks->is_down(obj));
    EXPECT_EQ(clicks->searchUpErrorMC(), nullptr);
    obj->x = 400;  // moved away from under the resting pointer
    EXPECT_FALSE(clicks->is_down(obj));
    EXPECT_EQ(clicks->searchUpErrorMC(), obj);
    EXPECT_TRUE(clicks->downCancel(obj));
    // The result tells whether there was a press to cancel: a second call finds none, and neither
    // does one for an object that was never registered.
    EXPECT_FALSE(clicks->downCancel(obj));
    EXPECT_EQ(clicks->searchUpErrorMC(), nullptr);
    EXPECT_FALSE(clicks->downCancel(box(0, 0, 1, 1)));
}

}  // namespace
}  // namespace inputtest
