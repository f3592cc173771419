#pragma once
// Clock, timers and the seeded random source.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rt/events.h"

namespace rt {

namespace clock {
// Milliseconds since start: real in a window, virtual headless (advances 1000/fps per tick).
int64_t getTimer();
// Wall clock, milliseconds since 1970 (headless: a fixed start setting plus virtual time).
int64_t nowMs();
inline int64_t nowSeconds() { return nowMs() / 1000; }
// Local calendar date "YYYY-MM-DD".
std::string localDate();
void setVirtual(bool on);        // headless
void advanceVirtual(double ms);  // called once per tick headless
void setWallStart(int64_t msSince1970);
bool isVirtual();
// Real clock: takes the time once per tick (the player calls it before the timers); frame-coherent after.
void sampleReal();
void reset();  // back to 0 (tests)
}  // namespace clock

// One-shot or repeating timer (repeatCount 0 = forever). Fires TIMER (and TIMER_COMPLETE) in step 2 of a tick.
class Timer : public EventDispatcher, public std::enable_shared_from_this<Timer> {
  public:
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;
    Timer(const Timer&) = delete;  // a copy would share the original's place in the queue
    Timer& operator=(const Timer&) = delete;
    double delay() const { return delay_; }
    void setDelay(double ms);
    int repeatCount = 0;
    int currentCount() const { return count_; }
    bool running() const { return running_; }
    void start();
    void stop();
    void reset();  // stop and clear the count

  private:
    friend struct TimerQueue;
    double delay_;
    int count_ = 0;
    bool running_ = false;
    int64_t due_ = 0;
    uint64_t seq_ = 0;
};

using TimerPtr = std::shared_ptr<Timer>;

// Calls fn once after ms (step 2 of the tick in which it is due). The returned handle cancels it when reset.
// owner: when given, the call is skipped if the owner is gone by then.
std::shared_ptr<Timer> setTimeout(double ms, std::function<void()> fn);
std::shared_ptr<Timer> setTimeout(double ms, std::weak_ptr<void> owner, std::function<void()> fn);

// Fires due timers in due order (used by the player).
void runDueTimers();
void clearAllTimers();
size_t pendingTimerCount();

namespace random {
void seed(uint64_t s);
double real();                          // [0, 1)
int64_t range(int64_t lo, int64_t hi);  // both ends included
}  // namespace random

}  // namespace rt
