// Listener lists with keys and the per-frame broadcaster.
#include <memory>
#include <string>
#include <vector>

#include "helpers.h"

using namespace rt;
using rtt::RuntimeTest;

// Registers handlers that write down that they ran, then compares the record with the expected
// order. Some tests dispatch an event directly on one object; others call tick(), which sends
// ENTER_FRAME to the subscribers wherever they live. Several handlers change the listener lists,
// or destroy objects, while the event is still being delivered, and the record shows who is still
// called. Handlers capture the test's locals by reference, so those locals must outlive any
// dispatch that can reach them.
class Events : public RuntimeTest {};

TEST_F(Events, AKeyedListenerIsAddedOnceAndRemovedByKey) {
    EventDispatcher d;
    int a = 0, b = 0;
    ListenerId first = d.addEventListener("ping", "h", [&](Event&) { ++a; });
    // The second registration returns the first one's id and its handler is dropped, not swapped
    // in: after the dispatch a is 1 and b is still 0.
    ListenerId again = d.addEventListener("ping", "h", [&](Event&) { ++b; });
    EXPECT_EQ(first, again);
    d.addEventListener("pong", "h", [&](Event&) { ++b; });  // same key, other type: a listener of its own
    Event e("ping");
    d.dispatchEvent(e);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    d.removeEventListener("ping", "h");
    EXPECT_FALSE(d.hasEventListener("ping"));
    // Removal by key touches one type only, so the "pong" listener with the same key remains.
    EXPECT_TRUE(d.hasEventListener("pong", "h"));
}

TEST_F(Events, ListenersRemovedDuringADispatchAreSkippedAddedOnesWaitForTheNext) {
    EventDispatcher d;
    std::vector<std::string> ran;
    ListenerId second = 0;
    d.addEventListener("go", [&](Event&) {
        ran.push_back("first");
        // second is captured by reference and is still 0 when this handler is registered; it holds
        // the real id by the time of the dispatch.
        d.removeEventListener("go", second);
        d.addEventListener("go", [&](Event&) { ran.push_back("late"); });
    });
    second = d.addEventListener("go", [&](Event&) { ran.push_back("second"); });
    Event e("go");
    d.dispatchEvent(e);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    Event e2("go");
    d.dispatchEvent(e2);
    // The second dispatch runs "first", which adds another "late", and then the "late" added
    // during the first dispatch. The newest one waits again, so "late" appears once and not twice.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(Events, PerFrameEventReachesEverySubscriberInSubscriptionOrder) {
    std::vector<std::string> ran;
    auto onList = std::make_shared<Sprite>();
    stage().addChild(onList);
    // Never attached to the stage, and plain below is not a display object at all: being on the
    // display list is not needed to receive the frame event.
    auto offList = std::make_shared<MovieClip>();
    EventDispatcher plain;
    offList->addEventListener(Ev::ENTER_FRAME, [&](Event&) { ran.push_back("off"); });
    plain.addEventListener(Ev::ENTER_FRAME, [&](Event&) { ran.push_back("plain"); });
    onList->addEventListener(Ev::ENTER_FRAME, "loop", [&](Event&) { ran.push_back("on"); });
    onList->addEventListener(Ev::ENTER_FRAME, "loop", [&](Event&) { ran.push_back("twice"); });
    tick();
    // The order is that of subscription, not of creation or of the tree, as onList was made first
    // but comes last. "twice" is missing because its key was already taken for this type.
    EXPECT_EQ(ran, (std::vector<std::string>{"off", "plain", "on"}));
}

TEST_F(Events, RemovingOrDestroyingASubscriberUnsubscribesIt) {
    std::vector<std::string> ran;
    auto a = std::make_shared<Sprite>();
    auto b = std::make_unique<EventDispatcher>();
    // Lives on the stack with no shared owner, and must still be called and counted like the
    // others.
    Sprite c;
    ListenerId ida = a->addEventListener(Ev::ENTER_FRAME, [&](Event&) {
        ran.push_back("a");
        b.reset();  // destroyed while the event is on its way: it must not be called
    });
    b->addEventListener(Ev::ENTER_FRAME, [&](Event&) { ran.push_back("b"); });
    c.addEventListener(Ev::ENTER_FRAME, [&](Event&) { ran.push_back("c"); });
    tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
    a->removeEventListener(Ev::ENTER_FRAME, ida);
    ran.clear();
    tick();
    EXPECT_EQ(ran, std::vector<std::string>{"c"});
    // Only c is left: a removed its listener, and b was unsubscribed by its destruction. The count
    // covers all subscribers, so one left over from elsewhere would show up here.
    EXPECT_EQ(FrameBroadcaster::subscriberCount(), 1u);
}

TEST_F(Events, AResubscribedHandlerMovesToTheEndOfTheOrder) {
    std::vector<std::string> ran;
    Sprite a, b;
    a.addEventListener(Ev::ENTER_FRAME, "k", [&](Event&) { ran.push_back("a"); });
    b.addEventListener(Ev::ENTER_FRAME, "k", [&](Event&) { ran.push_back("b"); });
    // Removing gives up the place in the order. The same key does not bring it back, so a now runs
    // after b.
    a.removeEventListener(Ev::ENTER_FRAME, "k");
    a.addEventListener(Ev::ENTER_FRAME, "k", [&](Event&) { ran.push_back("a"); });
    tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
}

TEST_F(Events, AnObjectDroppedByItsOwnHandlerSurvivesTheCall) {
    auto s = std::make_shared<Sprite>();
    int calls = 0;
    std::weak_ptr<Sprite> w = s;
    // s is captured by reference because a copy would make the sprite own itself through its
    // handler, and it would never be freed. The captured string of 64 characters makes it
    // noticeable if the handler's state were destroyed during the call.
    s->addEventListener(Ev::ENTER_FRAME, [&, captured = std::string(64, 'x')](Event&) {
        ++calls;
        s.reset();                        // the last owner lets go inside the handler
        EXPECT_EQ(captured.size(), 64u);  // the handler's own state is still intact
    });
    tick(3);
    // Three ticks but one call: the sprite dies after its first frame event and takes its
    // subscription with it.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w.expired());
}

TEST_F(Events, PointerEventsBubbleFromTargetToEachAncestorAndStopOnRequest) {
    auto outer = std::make_shared<Sprite>();
    auto inner = rtt::box(0, 0, 10, 10);
    outer->addChild(inner);
    stage().addChild(outer);
    std::vector<std::string> path;
    auto rec = [&](const char* who) {
        // who is captured by value, since the parameter of rec is gone once the handler has been
        // returned.
        return [&path, who](Event& e) {
            path.push_back(std::string(who) + (e.target == e.currentTarget ? "@target" : "@bubble"));
        };
    };
    inner->addEventListener(Ev::CLICK, rec("inner"));
    outer->addEventListener(Ev::CLICK, rec("outer"));
    stage().addEventListener(Ev::CLICK, rec("stage"));
    Event e(Ev::CLICK, true);
    inner->dispatchEvent(e);
    EXPECT_EQ(path, (std::vector<std::string>{"inner@target", "outer@bubble", "stage@bubble"}));
    path.clear();
    // Registered after outer's recorder, which therefore still runs; the stage, next on the way
    // up, is no longer reached.
    outer->addEventListener(Ev::CLICK, [](Event& ev) { ev.stopPropagation(); });
    Event e2(Ev::CLICK, true);
    inner->dispatchEvent(e2);
    EXPECT_EQ(path, (std::vector<std::string>{"inner@target", "outer@bubble"}));
    Event roll(Ev::ROLL_OVER, false);  // does not bubble
    path.clear();
    inner->addEventListener(Ev::ROLL_OVER, rec("inner"));
    // outer listens as well, so its absence from the record shows that the event stayed at the
    // target.
    outer->addEventListener(Ev::ROLL_OVER, rec("outer"));
    inner->dispatchEvent(roll);
    EXPECT_EQ(path, std::vector<std::string>{"inner@target"});
}
