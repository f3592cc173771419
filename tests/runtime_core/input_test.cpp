// Pointer input: targets, bubbling, roll-over/out, click, stage leave, hit areas, input-off overlays; keys
// and typed text.
#include <string>
#include <vector>

#include "helpers.h"
#include "rt/text.h"

using namespace rt;
using rtt::RuntimeTest;

namespace {

// A stage laid out to show every rule of pointer targeting.
struct Scene {
    // Holds the objects in the order they were added, so that the loop at the end of the
    // constructor can put the same listeners on each of them.
    std::vector<std::shared_ptr<DisplayObject>> named;
    std::vector<std::string> log;

    // Later additions lie above earlier ones in the same container, so the order of these calls in
    // the constructor decides which object wins where two overlap.
    std::shared_ptr<Sprite> add(std::shared_ptr<Sprite> s, DisplayObjectContainer& to) {
        to.addChild(s);
        named.push_back(s);
        return s;
    }

    // The listeners registered here keep a pointer to this object and write to its log, so a scene
    // must stay in place for as long as its stage is being ticked.
    explicit Scene(Stage& st) {
        add(rtt::box(0, 0, 640, 1120, "back"), st);  // input-on background
        auto btn = add(rtt::box(100, 100, 100, 100, "btn"), st);
        btn->addChild(rtt::shapeBox(10, 10, 20, 20));                 // drawn content belongs to btn
        auto panel = add(rtt::box(300, 100, 200, 150, "panel"), st);  // own drawing plus a child
        // Positions are local to the container: inside the panel at 300, 100 this box covers stage
        // x 300 to 400 and y 100 to 200. The panel's own drawing stays bare to the right of it and
        // below.
        add(rtt::box(0, 0, 100, 100, "item"), *panel);
        auto closed = add(rtt::box(300, 300, 200, 100, "closed"), st);  // children do not take input
        closed->mouseChildren = false;
        add(rtt::box(0, 0, 50, 50, "closedItem"), *closed);
        auto ghost = add(rtt::box(100, 300, 100, 100, "ghost"), st);
        ghost->setAlpha(0);  // alpha 0 still takes hits
        auto hidden = add(rtt::box(100, 450, 100, 100, "hidden"), st);
        hidden->visible = false;  // invisible does not
        add(rtt::box(300, 500, 100, 100, "under"), st);
        auto overlay = add(rtt::box(300, 500, 200, 100, "overlay"), st);
        // Switching input off here covers the overlay's drawn child too: a press on either goes to
        // what lies beneath, "under" on the left half and the background on the right.
        overlay->mouseEnabled = false;  // input off: touches go through
        overlay->addChild(rtt::shapeBox(0, 0, 200, 100));
        auto small = add(rtt::box(100, 700, 20, 20, "small"), st);
        small->mouseChildren = false;
        auto area = add(rtt::box(100, 700, 150, 150, "area"), st);  // an invisible hit area elsewhere
        area->visible = false;
        // The area replaces the object's own shape for hits and works although it is invisible. It
        // spans 100 to 250 across and 700 to 850 down, far beyond the 20 by 20 box it serves.
        small->setHitArea(area);

        for (auto& o : named) {
            // The listener is stored in the object itself, so it holds a plain pointer; a shared
            // one would make the object keep itself alive.
            auto* raw = o.get();
            for (const char* t : {Ev::MOUSE_DOWN, Ev::MOUSE_UP, Ev::CLICK})
                o->addEventListener(t, [this, raw, t](Event& e) {
                    if (e.currentTarget == raw) log.push_back(std::string(t) + ":" + raw->name);
                });
            for (const char* t : {Ev::ROLL_OVER, Ev::ROLL_OUT})
                o->addEventListener(t, [this, raw, t](Event&) { log.push_back(std::string(t) + ":" + raw->name); });
        }
        // Leaving is told to the stage and to no object, so it gets a listener apart from the
        // loop.
        st.addEventListener(Ev::MOUSE_LEAVE, [this](Event&) { log.push_back("mouseLeave:stage"); });
    }
};

}  // namespace

class Input : public RuntimeTest {};

TEST_F(Input, TheTopmostVisibleObjectThatTakesInputIsTheTarget) {
    Scene sc(stage());
    struct Case {
        const char* what;
        double x, y;
        const char* target;
    } cases[] = {
        {"empty area: the background", 20, 20, "back"},
        {"drawn child of a sprite", 115, 115, "btn"},
        {"sprite's own drawing", 180, 180, "btn"},
        {"child of an open container", 350, 150, "item"},
        {"open container's own drawing", 450, 200, "panel"},
        {"closed container over its child", 310, 310, "closed"},
        {"alpha 0", 150, 350, "ghost"},
        {"invisible: what lies below", 150, 500, "back"},
        {"input-off overlay over an object", 350, 550, "under"},
        {"input-off overlay over the background", 450, 550, "back"},
        {"inside the hit area, outside the object", 200, 800, "small"},
        {"inside the object, hit area decides", 110, 705, "small"},
    };
    // One scene serves all the cases. Each presses and releases at the same point, so the next one
    // starts with the pointer up and an emptied log.
    for (auto& c : cases) {
        sc.log.clear();
        Player::instance().queueInput(rtt::input(InputEvent::PointerDown, c.x, c.y));
        Player::instance().queueInput(rtt::input(InputEvent::PointerUp, c.x, c.y));
        tick();
        std::string want = std::string("mouseDown:") + c.target;
        bool found = false;
        // The line is looked for anywhere in the log, because roll-overs, the release, the click
        // and the same press bubbling to a container are logged there too.
        for (auto& l : sc.log) found |= l == want;
        EXPECT_TRUE(found) << c.what << ": wanted " << want;
    }
}

TEST_F(Input, RollClickAndLeaveSequences) {
    struct Step {
        InputEvent::Kind kind;
        double x, y;
    };
    using K = InputEvent::Kind;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> log;
    } cases[] = {
        {"a tap: roll-over, down, up, click",
         {{K::PointerMove, 150, 150}, {K::PointerDown, 150, 150}, {K::PointerUp, 150, 150}},
         {"rollOver:btn", "mouseDown:btn", "mouseUp:btn", "click:btn"}},
        {"press, leave, release elsewhere: no click",
         {{K::PointerDown, 150, 150}, {K::PointerMove, 50, 50}, {K::PointerUp, 50, 50}},
         {"rollOver:btn", "mouseDown:btn", "rollOut:btn", "rollOver:back", "mouseUp:back"}},
        {"the finger lifts somewhere else: up before the roll-out",
         {{K::PointerDown, 150, 150}, {K::PointerUp, 20, 20}},
         {"rollOver:btn", "mouseDown:btn", "mouseUp:back", "rollOut:btn", "rollOver:back"}},
        {"press, leave, come back, release: still a click (down and up on one object)",
         {{K::PointerDown, 150, 150}, {K::PointerMove, 50, 50}, {K::PointerMove, 150, 150}, {K::PointerUp, 150, 150}},
         {"rollOver:btn", "mouseDown:btn", "rollOut:btn", "rollOver:back", "rollOut:back", "rollOver:btn",
          "mouseUp:btn", "click:btn"}},
        {"into a child and back out: the container is never left",
         {{K::PointerMove, 450, 200}, {K::PointerMove, 350, 150}, {K::PointerMove, 450, 200}},
         {"rollOver:panel", "rollOver:item", "rollOut:item"}},
        {"a closed container rolls as one",
         {{K::PointerMove, 310, 310}, {K::PointerMove, 480, 380}, {K::PointerMove, 20, 20}},
         {"rollOver:closed", "rollOut:closed", "rollOver:back"}},
        {"leaving the stage rolls out and tells the stage",
         {{K::PointerMove, 150, 150}, {K::PointerLeave, 0, 0}},
         {"rollOver:btn", "rollOut:btn", "mouseLeave:stage"}},
    };
    // Each case starts from a reset player with a scene of its own, so the first move finds no
    // object already rolled over. The frame rate is set again after the reset, as the fixture
    // does.
    for (auto& c : cases) {
        Player::instance().reset();
        stage().setFrameRate(24);
        Scene sc(stage());
        // All the steps go into one tick and must still be told one by one, in the order queued. A
        // press without a move before it brings its own roll-over first.
        for (auto& s : c.steps) Player::instance().queueInput(rtt::input(s.kind, s.x, s.y));
        tick();
        // The whole log is compared, so an extra event fails as well. Moving from the panel to its
        // item must not log a roll-out of the panel, and a release away from the pressed object
        // must log no click.
        EXPECT_EQ(sc.log, c.log) << c.what;
    }
}

TEST_F(Input, PointerEventsCarryStageAndTargetLocalCoordinatesInStageUnits) {
    stage().fullScreenWidth = 320;  // a half-size surface: device pixels are half the stage units
    stage().fullScreenHeight = 560;
    auto b = rtt::box(100, 200, 50, 50);
    stage().addChild(b);
    Event got;
    // The event is copied out, as the values are checked after the tick has ended.
    b->addEventListener(Ev::MOUSE_DOWN, [&](Event& e) { got = e; });
    // The surface is half the size of the stage, so device 60, 110 is stage 120, 220. Less the
    // box's own place at 100, 200, that leaves 20, 20 as the local point.
    Player::instance().queueInput(rtt::input(InputEvent::PointerDown, 60, 110));
    tick();
    EXPECT_DOUBLE_EQ(got.stageX, 120);
    EXPECT_DOUBLE_EQ(got.stageY, 220);
    EXPECT_DOUBLE_EQ(got.localX, 20);
    EXPECT_DOUBLE_EQ(got.localY, 20);
    EXPECT_TRUE(got.buttonDown);
    EXPECT_EQ(got.targetRef.lock(), b);
    // The stage remembers the pointer after the event: no release was queued, so the position and
    // the pressed state both still stand.
    EXPECT_DOUBLE_EQ(stage().mouseX(), 120);
    EXPECT_TRUE(stage().pointerDown());
}

TEST_F(Input, ShowAllScalesUniformlyAndCentres) {
    stage().fullScreenWidth = 1280;
    stage().fullScreenHeight = 1120;  // wider than the stage: bars left and right
    // The smaller of the two ratios wins: 1280 / 640 = 2 against 1120 / 1120 = 1 gives 1. The
    // spare width is split evenly, (1280 - 640) / 2 = 320.
    Matrix m = stage().stageToDevice();
    EXPECT_DOUBLE_EQ(m.a, 1);
    EXPECT_DOUBLE_EQ(m.d, 1);
    EXPECT_DOUBLE_EQ(m.tx, 320);
    EXPECT_DOUBLE_EQ(m.ty, 0);
    stage().fullScreenWidth = 320;
    stage().fullScreenHeight = 1120;  // narrower: half scale, bars top and bottom
    // Now the width decides: 320 / 640 = 0.5. The stage is then 560 high on the surface, and (1120
    // - 560) / 2 = 280 is left above it.
    m = stage().stageToDevice();
    EXPECT_DOUBLE_EQ(m.a, 0.5);
    EXPECT_DOUBLE_EQ(m.ty, 280);
}

TEST_F(Input, KeysCarryTheirCodeAndBackLeavesUnlessPrevented) {
    std::vector<uint32_t> codes;
    std::vector<std::string> app;
    // Read by the listener at each key, so that one handler serves both halves: first it holds
    // back the exit, then it lets it happen.
    bool prevent = true;
    stage().addEventListener(Ev::KEY_DOWN, [&](Event& e) {
        codes.push_back(e.keyCode);
        if (prevent) e.preventDefault();
    });
    for (const char* t : {Ev::DEACTIVATE, Ev::EXITING})
        stage().addEventListener(t, [&app, t](Event&) { app.push_back(t); });
    Player::instance().queueInput(rtt::input(InputEvent::KeyDown, 0, 0, 'A'));
    Player::instance().queueInput(rtt::input(InputEvent::KeyDown, 0, 0, Keyboard::ESCAPE));
    tick();
    EXPECT_EQ(codes, (std::vector<uint32_t>{'A', Keyboard::BACK}));  // Escape arrives as Back
    EXPECT_FALSE(Player::instance().exitRequested());
    prevent = false;
    // The same key with nothing prevented: the stage is told of the deactivation and then of the
    // exit, and the request carries code 0.
    Player::instance().queueInput(rtt::input(InputEvent::KeyDown, 0, 0, Keyboard::BACK));
    tick();
    EXPECT_EQ(app, (std::vector<std::string>{Ev::DEACTIVATE, Ev::EXITING}));
    EXPECT_TRUE(Player::instance().exitRequested());
    EXPECT_EQ(Player::instance().exitCode(), 0);
}

TEST_F(Input, AppEventsFollowFocusAndACloseIsDeactivateThenExiting) {
    std::vector<std::string> app;
    for (const char* t : {Ev::ACTIVATE, Ev::DEACTIVATE, Ev::EXITING})
        stage().addEventListener(t, [&app, t](Event&) { app.push_back(t); });
    using K = InputEvent::Kind;
    // The stage counts as active at the start, so the first deactivation is told. Of the six
    // events queued, the second and the fourth change nothing and add no entry.
    for (K k : {K::Deactivate, K::Deactivate, K::Activate, K::Activate, K::Deactivate, K::Close})
        Player::instance().queueInput(rtt::input(k));
    tick();
    // Repeated focus changes are told once; a close while already deactivated adds only exiting.
    EXPECT_EQ(app, (std::vector<std::string>{Ev::DEACTIVATE, Ev::ACTIVATE, Ev::DEACTIVATE, Ev::EXITING}));
    EXPECT_TRUE(Player::instance().exitRequested());
}

TEST_F(Input, TypedTextGoesToTheFocusedInputField) {
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    field->setBoxSize(200, 40);
    field->x = 100;
    field->y = 100;
    auto label = std::make_shared<TextField>();  // a dynamic field takes no typing
    label->setBoxSize(200, 40);
    label->y = 300;
    stage().addChild(field);
    stage().addChild(label);
    // The press at 150, 110 lies inside the field, which spans 100 to 300 across and 100 to 140
    // down. It gives the field the focus before the text arrives in the same tick.
    Player::instance().queueInput(rtt::input(InputEvent::PointerDown, 150, 110));
    InputEvent typed = rtt::input(InputEvent::Text);
    typed.text = "こんにちは";
    Player::instance().queueInput(typed);
    // One backspace removes a whole character, not a byte: the last one typed takes three bytes in
    // UTF-8, and cutting fewer would leave broken text.
    Player::instance().queueInput(rtt::input(InputEvent::KeyDown, 0, 0, 8));  // backspace
    tick();
    EXPECT_EQ(field->text(), "こんにち");
    // Pressing the label takes the focus from the field. The typing that follows reaches neither:
    // the label stays empty and the field keeps its four characters.
    Player::instance().queueInput(rtt::input(InputEvent::PointerDown, 150, 310));
    Player::instance().queueInput(typed);
    tick();
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(field->text(), "こんにち");
}

TEST_F(Input, ADraggedSpriteFollowsThePointer) {
    auto parent = std::make_shared<Sprite>();
    parent->x = 100;
    stage().addChild(parent);
    auto s = rtt::box(10, 10, 20, 20);
    parent->addChild(s);
    // The pointer has to be in place before the drag begins. It is 5, 5 inside the sprite, whose
    // corner lies at stage 110, 10.
    Player::instance().queueInput(rtt::input(InputEvent::PointerMove, 115, 15));
    tick();
    s->startDrag();
    Player::instance().queueInput(rtt::input(InputEvent::PointerMove, 215, 65));
    tick();
    // The grip of 5, 5 is kept, so the corner goes to stage 210, 60. Less the parent's x of 100,
    // that is 110, 60 in the sprite's own coordinates.
    EXPECT_DOUBLE_EQ(s->x, 110);
    EXPECT_DOUBLE_EQ(s->y, 60);
    s->stopDrag();
    Player::instance().queueInput(rtt::input(InputEvent::PointerMove, 300, 300));
    tick();
    // The last move came after the drag had ended, so the sprite stays where it was let go.
    EXPECT_DOUBLE_EQ(s->x, 110);
}
