// Timers in due order, timeouts with owners, the virtual clock and the seeded random source.
#include <set>
#include <string>
#include <vector>

#include "helpers.h"

using namespace rt;
using rtt::RuntimeTest;

class Time : public RuntimeTest {
  protected:
    // Ticks of 10 ms each (100 fps), so due times read straight off the tick number.
    void SetUp() override {
        RuntimeTest::SetUp();
        stage().setFrameRate(100);
    }
};

TEST_F(Time, OneShotAndRepeatingTimersFireWhenDueAndComplete) {
    auto once = std::make_shared<Timer>(30, 1);
    auto rep = std::make_shared<Timer>(20, 3);
    std::vector<std::string> log;
    once->addEventListener(Ev::TIMER, [&](Event&) { log.push_back("once@" + std::to_string(clock::getTimer())); });
    rep->addEventListener(Ev::TIMER, [&](Event& e) {
        log.push_back("rep" + std::to_string(e.value) + "@" + std::to_string(clock::getTimer()));
    });
    rep->addEventListener(Ev::TIMER_COMPLETE, [&](Event&) { log.push_back("done"); });
    once->start();
    rep->start();
    EXPECT_TRUE(rep->running());
    tick(10);
    EXPECT_EQ(log, (std::vector<std::string>{"rep1@20", "once@30", "rep2@40", "rep3@60", "done"}));
    EXPECT_FALSE(rep->running());
    EXPECT_EQ(rep->currentCount(), 3);
}

TEST_F(Time, StopResetAndSetDelay) {
    auto t = std::make_shared<Timer>(50);  // forever
    int fired = 0;
    t->addEventListener(Ev::TIMER, [&](Event&) { ++fired; });
    t->start();
    tick(3);
    t->setDelay(100);  // while running: starts over with the new delay (due at 130)
    tick(9);
    EXPECT_EQ(fired, 0);
    tick(1);
    EXPECT_EQ(fired, 1);
    t->stop();
    tick(20);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(t->currentCount(), 1);
    t->reset();
    EXPECT_EQ(t->currentCount(), 0);
    EXPECT_FALSE(t->running());
    Timer tiny(0);  // below 1 ms: 1 ms
    EXPECT_EQ(tiny.delay(), 1);
    Timer minute(60000);
    EXPECT_EQ(minute.delay(), 60000);
}

TEST_F(Time, DueOrderAcrossTimersAndStartOrderForTies) {
    std::vector<std::string> order;
    auto a = setTimeout(25, [&] { order.push_back("a25"); });
    auto b = setTimeout(5, [&] { order.push_back("b5"); });
    auto c = setTimeout(25, [&] { order.push_back("c25"); });
    auto d = setTimeout(15, [&] { order.push_back("d15"); });
    tick(3);  // by due time, ties in start order
    EXPECT_EQ(order, (std::vector<std::string>{"b5", "d15", "a25", "c25"}));
}

TEST_F(Time, ATimeoutLivesWithoutItsHandleAndCancelsWhenReset) {
    int fired = 0;
    setTimeout(10, [&] { ++fired; });  // handle dropped at once
    auto cancelled = setTimeout(10, [&] { fired += 100; });
    cancelled->reset();
    tick(2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(pendingTimerCount(), 0u);
}

TEST_F(Time, ATimeoutWhoseOwnerIsGoneIsSkipped) {
    int fired = 0;
    auto owner = std::make_shared<Sprite>();
    setTimeout(10, owner, [&] { ++fired; });
    auto keeper = std::make_shared<Sprite>();
    setTimeout(10, keeper, [&] { ++fired; });
    owner.reset();
    tick(2);
    EXPECT_EQ(fired, 1);
}

// A repeating timer whose period is shorter than a tick is due again at once; it waits for the next tick
// rather than firing without end.
TEST_F(Time, ARepeatingTimerFasterThanTheFrameFiresOncePerTick) {
    auto t = std::make_shared<Timer>(2);
    int fired = 0;
    t->addEventListener(Ev::TIMER, [&](Event&) { ++fired; });
    t->start();
    tick(5);
    EXPECT_EQ(fired, 5);
    t->stop();
}

TEST_F(Time, WallClockAndDateFollowTheVirtualClock) {
    clock::setWallStart(1700000000000);  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(clock::nowMs(), 1700000000000);
    tick(100);
    EXPECT_EQ(clock::nowMs(), 1700000001000);
    EXPECT_EQ(clock::nowSeconds(), 1700000001);
    std::string d = clock::localDate();
    ASSERT_EQ(d.size(), 10u);
    EXPECT_TRUE(d == "2023-11-14" || d == "2023-11-15") << d;  // depends on the machine's time zone
}

TEST_F(Time, RandomSourceIsSeededAndRangesIncludeBothEnds) {
    random::seed(42);
    std::vector<int64_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(random::range(3, 6));
    random::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random::range(3, 6), first[static_cast<size_t>(i)]);
    std::set<int64_t> seen;
    for (int i = 0; i < 400; ++i) {
        int64_t v = random::range(6, 3);  // reversed ends are accepted
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 6);
        seen.insert(v);
        double r = random::real();
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(random::range(7, 7), 7);
}
