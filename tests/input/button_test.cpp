// Standard buttons: press scale, the 100 ms re-tap guard, callback then sound, slide-off, suspension.
#include "input_fixture.h"
#include "system/ButtonManager.h"
#include "system/MyClickManager.h"
#include "system/SeHook.h"

using game::ButtonManager;
using game::MyClickManager;

namespace inputtest {
namespace {

// Drives a ButtonManager and the MyClickManager under it with simulated presses on one button, and
// records what comes out in log. Callbacks add "cb" and the sound hook adds "se:" plus the sound's
// name, so one vector comparison checks both that they ran and in which order. The suspension
// question is answered from a field that a test can flip between taps.
class ButtonTest : public InputTest {
  protected:
    // Also called by hand in the guard table, once per row, so it has to undo what a row leaves
    // behind: the log is emptied, and the managers and the button are made anew.
    void SetUp() override {
        InputTest::SetUp();
        log.clear();
        clicks = std::make_shared<MyClickManager>(0);
        buttons = std::make_unique<ButtonManager>(clicks, [this] { return suspended; });
        game::SeHook::set([this](const std::string& name) { log.push_back("se:" + name); });
        // A button with its origin at its centre, at (200, 200), 100 x 60, scale 2 in its parent.
        button = std::make_shared<rt::Sprite>();
        button->graphics().beginFill(0x3366AA);
        // Drawn 50 x 30 around the origin; scale 2 makes it cover x 150 to 250 and y 170 to 230,
        // so a press at (200, 200) hits its middle.
        button->graphics().drawRect(-25, -15, 50, 30);
        button->x = 200;
        button->y = 200;
        button->scaleX = button->scaleY = 2;
        stage().addChild(button);
        buttons->addEventListenerDownUp(
            button, [this](rt::Event&) { log.push_back("cb"); }, 0.9);
        // Registering starts a re-tap guard of its own, so press times are counted from here.
        registeredAt = now();
    }
    void TearDown() override {
        buttons.reset();
        clicks.reset();
        // The hook's lambda points to this fixture and would outlive it if it were left in place.
        game::SeHook::set(nullptr);
        InputTest::TearDown();
    }
    // A tap whose press handler runs at `at` ms (the clock moves 10 ms per tick), released on the next tick.
    void tapAt(int64_t at, double x = 200, double y = 200) {
        while (now() + 10 < at) tick();
        // The time asked for must lie on the 10 ms grid and at least one tick ahead. After a tap
        // at 200 the clock stands at 210, so the next press can come at 220 at the earliest. A
        // failure here leaves the helper, not the calling test.
        ASSERT_EQ(now() + 10, at);
        down(x, y);
        tick();
        up(x, y);
        tick();
    }
    std::shared_ptr<MyClickManager> clicks;
    std::unique_ptr<ButtonManager> buttons;
    std::shared_ptr<rt::Sprite> button;
    std::vector<std::string> log;
    bool suspended = false;
    int64_t registeredAt = 0;
};

TEST_F(ButtonTest, PressShrinksKeepingTheHitAreaThenCallbackAndSound) {
    while (now() < registeredAt + 100) tick();
    down(200, 200);
    tick();
    EXPECT_DOUBLE_EQ(button->scaleX, 1.8);
    EXPECT_DOUBLE_EQ(button->scaleY, 1.8);
    auto hit = buttons->getHitArea(button);
    ASSERT_TRUE(hit);
    // The button shrinks by 0.9, so its hit area grows by 1/0.9 to cancel that. In the button's
    // own space the area is 100 wide: 100 * 1/0.9 * 1.8 = 200 on the stage, with its left edge at
    // 200 - 100 = 100.
    EXPECT_DOUBLE_EQ(hit->scaleX, 1 / 0.9);
    // The area that takes the pointer keeps its on-screen size: 200 x 120 around the origin.
    rt::Rectangle r = hit->getBounds(nullptr);
    EXPECT_NEAR(r.width, 200, 1e-9);
    EXPECT_NEAR(r.height, 120, 1e-9);
    EXPECT_NEAR(r.x, 100, 1e-9);
    // The press alone reports nothing; callback and sound wait for the release.
    EXPECT_TRUE(log.empty());
    tick(4);
    up(200, 200);
    tick();
    EXPECT_EQ(button->scaleX, 2);
    EXPECT_EQ(hit->scaleX, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "se:SE_BUTTON"})) << "the sound follows the callback";
    // The release is handled five ticks after the press (four idle ones and its own), hence 50 ms.
    // A button that was not registered has no time at all.
    EXPECT_EQ(buttons->getTimeSa(button), 50.0);
    EXPECT_EQ(buttons->getTimeSa(std::make_shared<rt::Sprite>()), std::nullopt);
}

// A press is refused when it comes less than 100 ms after the registration or the last accepted
// press; exactly 100 ms is enough. In the burst row the presses at 240 and 280 are refused, yet
// 300 passes, because it is measured from 200 and not from 280.
TEST_F(ButtonTest, ReTapGuardTable) {
    struct Case {
        const char* name;
        std::vector<int64_t> taps;  // press times after the registration, in ms
        std::vector<bool> accepted;
    } cases[] = {
        {"within the registration guard", {30}, {false}},
        {"just after the registration guard", {100}, {true}},
        {"50 ms after an accepted press", {200, 250}, {true, false}},
        {"exactly 100 ms after", {200, 300}, {true, true}},
        {"a burst is measured from the last accepted press",
         {200, 240, 280, 300, 350},
         {true, false, false, true, false}},
    };
    for (const auto& c : cases) {
        SetUp();
        std::vector<std::string> want;
        for (size_t i = 0; i < c.taps.size(); ++i) {
            tapAt(registeredAt + c.taps[i]);
            if (c.accepted[i]) {
                want.push_back("cb");
                want.push_back("se:SE_BUTTON");
            }
        }
        EXPECT_EQ(log, want) << c.name;
        EXPECT_EQ(button->scaleX, 2) << c.name;
        TearDown();
    }
    // The last row ended with a TearDown, and the framework will run one more after the body, so
    // there must be a set-up state for it.
    SetUp();
}

TEST_F(ButtonTest, DroppedPressDoesNotShrinkAndItsReleaseIsSwallowed) {
    tapAt(registeredAt + 150);
    while (now() + 10 < registeredAt + 200) tick();
    down(200, 200);
    tick();  // 50 ms after the accepted press
    EXPECT_EQ(button->scaleX, 2);
    // Waits far beyond the 100 ms, which shows that the release is ignored because its press was
    // dropped, not because of its own time.
    tick(10);
    up(200, 200);
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "se:SE_BUTTON"}));
    // The next press after that is taken normally.
    tapAt(now() + 20);
    EXPECT_EQ(log.size(), 4u);
}

// Leaving the button ends the press and restores the scale at once; coming back with the pointer
// still down does not revive it.
TEST_F(ButtonTest, SlideOffCancels) {
    tick(10);
    down(200, 200);
    tick();
    EXPECT_DOUBLE_EQ(button->scaleX, 1.8);
    move(500, 600);
    tick();
    EXPECT_EQ(button->scaleX, 2);
    move(200, 200);
    tick();
    up(200, 200);
    tick();
    EXPECT_TRUE(log.empty()) << "no callback, no sound";
}

// The suspension state is asked for anew during use, so flipping the field affects the next tap
// without registering again.
TEST_F(ButtonTest, NoSoundWhileSuspendedButTheCallbackRuns) {
    tick(10);
    suspended = true;
    tapAt(now() + 10);
    EXPECT_EQ(log, std::vector<std::string>{"cb"});
    suspended = false;
    tapAt(now() + 200);
    EXPECT_EQ(log.back(), "se:SE_BUTTON");
}

TEST_F(ButtonTest, SoundNameIsLookedUpAfterTheCallback) {
    auto other = std::make_shared<rt::Sprite>();
    other->graphics().beginFill(0);
    other->graphics().drawRect(-10, -10, 20, 20);
    other->x = 400;
    other->y = 400;
    stage().addChild(other);
    buttons->setStandardSeStr("SE_OTHER");
    buttons->addEventListenerDownUp(other, [this](rt::Event&) { log.push_back("cb"); });
    // Registering the same button again replaces its callback: one tap logs a single "cb". The
    // sound changed inside the callback is already the one played for that same release.
    buttons->addEventListenerDownUp(button, [this](rt::Event&) {
        log.push_back("cb");
        buttons->changeSoundEfect(button, std::string("SE_CHANGED"));
    });
    tapAt(now() + 150);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "se:SE_CHANGED"}));
    log.clear();
    tapAt(now() + 150, 400, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "se:SE_OTHER"})) << "registered after setStandardSeStr";

    // A callback that unregisters its own button: no sound for that release.
    buttons->addEventListenerDownUp(button, [this](rt::Event&) {
        log.push_back("bye");
        buttons->removeEventListenerSingle(button);
    });
    log.clear();
    tapAt(now() + 150);
    EXPECT_EQ(log, std::vector<std::string>{"bye"});
}

// The tap lands on the label inside the button, but getKey looks at the event's target. It finds 4
// because registering turned mouseChildren off; a button registered without a key reads 0.
TEST_F(ButtonTest, KeyIsReadBackThroughTheTouchManager) {
    auto keyed = std::make_shared<rt::Sprite>();
    keyed->graphics().beginFill(0);
    keyed->graphics().drawRect(-20, -20, 40, 40);
    auto label = std::make_shared<rt::Sprite>();
    label->graphics().beginFill(0xFFFFFF);
    label->graphics().drawRect(-5, -5, 10, 10);
    keyed->addChild(label);
    keyed->x = 500;
    keyed->y = 100;
    stage().addChild(keyed);
    std::vector<int> keys;
    buttons->addEventListenerDownUp(
        keyed, [&](rt::Event& e) { keys.push_back(clicks->getKey(e)); }, 0.9, 4);
    buttons->addEventListenerDownUp(
        button, [&](rt::Event& e) { keys.push_back(clicks->getKey(e)); }, 0.9);
    tapAt(now() + 150, 500, 100);  // on the label: the button itself is the target
    tapAt(now() + 150);
    EXPECT_EQ(keys, (std::vector<int>{4, 0}));
}

// Removal does not put the scale back, so a caller that removes listeners in mid-press has to
// restore it.
TEST_F(ButtonTest, RemovalWhilePressedLeavesTheButtonShrunk) {
    tick(10);
    down(200, 200);
    tick();
    buttons->removeEventListenerAll();
    EXPECT_DOUBLE_EQ(button->scaleX, 1.8);
    EXPECT_FALSE(buttons->isRegistered(button));
    EXPECT_TRUE(clicks->hitCheck(button)) << "the touch entry stays, cleared, for a new registration";
    up(200, 200);
    tick();
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, FreedButtonTakesItsRecordAlong) {
    std::weak_ptr<rt::DisplayObject> w = button;
    stage().removeChild(button);
    // The stage and this field held the strong references, so after both are dropped a surviving
    // button would mean that a manager keeps one.
    button.reset();
    EXPECT_TRUE(w.expired()) << "records and touch entries hold buttons weakly";
    EXPECT_EQ(clicks->entryCount(), 0u);
    buttons->removeEventListenerAll();
}

// The anchor decides where the hit area lies, not the drawing, which spans 0 to 40 and 0 to 20 in
// every row. With the Down variant the origin is the middle of the bottom edge: left = -40 / 2 =
// -20, top = -20.
TEST_F(ButtonTest, AnchorsPlaceTheHitArea) {
    struct Case {
        void (ButtonManager::*reg)(const rt::DisplayObjectPtr&, ButtonManager::Callback, double, int);
        double left, top;  // of the 40 x 20 hit area, in the button's coordinates
    } cases[] = {{&ButtonManager::addEventListenerDownUp, -20, -10},
                 {&ButtonManager::addEventListenerDownStandard, -20, -20},
                 {&ButtonManager::addEventListenerUpStandard, -20, 0},
                 {&ButtonManager::addEventListenerRightStandard, -40, -10},
                 {&ButtonManager::addEventListenerLeftStandard, 0, -10}};
    for (const auto& c : cases) {
        auto b = std::make_shared<rt::Sprite>();
        b->graphics().beginFill(0);
        b->graphics().drawRect(0, 0, 40, 20);
        stage().addChild(b);
        ((*buttons).*c.reg)(
            b, [](rt::Event&) {}, 0.9, ButtonManager::NO_KEY);
        rt::Rectangle r = buttons->getHitArea(b)->getBounds(b.get());
        EXPECT_NEAR(r.x, c.left, 1e-9);
        EXPECT_NEAR(r.y, c.top, 1e-9);
        EXPECT_NEAR(r.width, 40, 1e-9);
        EXPECT_NEAR(r.height, 20, 1e-9);
        EXPECT_FALSE(b->mouseChildren);
    }
}

}  // namespace
}  // namespace inputtest
