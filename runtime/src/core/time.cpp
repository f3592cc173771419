// Clock (real in a window, virtual headless), timers in due order, the seeded random source.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <random>

#include "rt/platform.h"
#include "rt/time.h"

namespace rt {

// ---- clock ----
namespace {
struct ClockState {
    bool isVirtual = false;
    double current = 0;  // ms since start as last sampled (real) or advanced (virtual)
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int64_t wallStart = -1;  // ms since 1970 at start; -1 = take the real time at first use
};
ClockState& cs() {
    static ClockState c;
    return c;
}
int64_t floorMs(double v) { return static_cast<int64_t>(std::floor(v + 1e-6)); }
}  // namespace

namespace clock {
int64_t getTimer() { return floorMs(cs().current); }

int64_t nowMs() {
    auto& c = cs();
    if (c.wallStart < 0) {
        c.wallStart =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count() -
            getTimer();
    }
    if (!c.isVirtual) {
        // The wall clock follows the real time in a window, not the sampled frame time.
        double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c.start).count();
        return c.wallStart + floorMs(elapsed);
    }
    return c.wallStart + getTimer();
}

std::string localDate() {
    time_t t = static_cast<time_t>(nowMs() / 1000);
    struct tm lt {};
    localtime_r(&t, &lt);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &lt);
    return buf;
}

void setVirtual(bool on) { cs().isVirtual = on; }
bool isVirtual() { return cs().isVirtual; }
void advanceVirtual(double ms) {
    if (cs().isVirtual && ms > 0) cs().current += ms;
}
void setWallStart(int64_t msSince1970) { cs().wallStart = msSince1970; }

void sampleReal() {
    auto& c = cs();
    if (c.isVirtual) return;
    double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c.start).count();
    // At least 1 ms per sample, so input dispatched before it always finds its 1 ms deferrals due.
    c.current = std::max(real, c.current + 1.0);
}

void reset() {
    auto& c = cs();
    c.current = 0;
    c.start = std::chrono::steady_clock::now();
}
}  // namespace clock

// ---- timers ----
struct TimerQueue {
    struct Slot {
        Timer* t;
        std::shared_ptr<Timer> keep;  // a running timer stays alive until it stops
    };
    std::map<std::pair<int64_t, uint64_t>, Slot> q;
    uint64_t nextSeq = 1;

    static TimerQueue& get() {
        static TimerQueue tq;
        return tq;
    }
    void add(Timer& t) {
        remove(t);
        t.seq_ = nextSeq++;
        q.emplace(std::make_pair(t.due_, t.seq_), Slot{&t, t.weak_from_this().lock()});
    }
    std::shared_ptr<Timer> remove(Timer& t) {
        if (t.seq_ == 0) return nullptr;
        auto it = q.find({t.due_, t.seq_});
        t.seq_ = 0;
        if (it == q.end()) return nullptr;
        auto keep = std::move(it->second.keep);
        q.erase(it);
        return keep;  // handed back so that the timer is not destroyed inside its own call
    }
    void run();
    void clear();
};

void TimerQueue::run() {
    const int64_t now = clock::getTimer();
    const uint64_t passSeq = nextSeq;  // timers (re)started during this pass wait for the next one
    for (;;) {
        auto it = q.begin();
        for (; it != q.end() && it->first.first <= now; ++it)
            if (it->first.second < passSeq) break;
        if (it == q.end() || it->first.first > now) break;
        Timer* t = it->second.t;
        std::shared_ptr<Timer> keep = std::move(it->second.keep);  // alive through its own handlers
        int64_t due = it->first.first;
        q.erase(it);
        t->seq_ = 0;

        ++t->count_;
        Event e(Ev::TIMER);
        e.value = t->count_;
        t->dispatchEvent(e);
        if (!t->running_ || t->seq_ != 0) continue;  // stopped or restarted by a handler
        if (t->repeatCount > 0 && t->count_ >= t->repeatCount) {
            t->running_ = false;
            Event c(Ev::TIMER_COMPLETE);
            c.value = t->count_;
            t->dispatchEvent(c);
        } else {
            int64_t step = static_cast<int64_t>(std::llround(t->delay_));
            t->due_ = std::max(due + step, now);
            add(*t);
        }
    }
}

namespace {
constexpr double kMinDelay = 1;
constexpr double kMaxDelay = 24.0 * 3600 * 1000;  // far beyond the 60 s the game asks for
double clampDelay(double ms) {
    if (!(ms >= kMinDelay)) return kMinDelay;  // NaN and below 1 ms
    return std::min(ms, kMaxDelay);
}
}  // namespace

Timer::Timer(double delayMs, int repeat) : repeatCount(repeat < 0 ? 0 : repeat), delay_(clampDelay(delayMs)) {}

Timer::~Timer() {
    if (seq_ != 0) {
        auto& tq = TimerQueue::get();
        auto it = tq.q.find({due_, seq_});
        if (it != tq.q.end()) {
            it->second.keep.reset();  // we are already being destroyed
            tq.q.erase(it);
        }
        seq_ = 0;
    }
}

void Timer::setDelay(double ms) {
    delay_ = clampDelay(ms);
    if (running_) {
        auto keep = TimerQueue::get().remove(*this);
        due_ = clock::getTimer() + static_cast<int64_t>(std::llround(delay_));
        TimerQueue::get().add(*this);
    }
}

void Timer::start() {
    if (running_) return;
    running_ = true;
    due_ = clock::getTimer() + static_cast<int64_t>(std::llround(delay_));
    TimerQueue::get().add(*this);
}

void Timer::stop() {
    running_ = false;
    auto keep = TimerQueue::get().remove(*this);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void runDueTimers() { TimerQueue::get().run(); }

void TimerQueue::clear() {
    auto old = std::move(q);
    q.clear();
    for (auto& [k, slot] : old) {
        slot.t->seq_ = 0;
        slot.t->running_ = false;
    }
    old.clear();  // may destroy timers; they are no longer queued
}

void clearAllTimers() { TimerQueue::get().clear(); }

size_t pendingTimerCount() { return TimerQueue::get().q.size(); }

std::shared_ptr<Timer> setTimeout(double ms, std::function<void()> fn) {
    auto t = std::make_shared<Timer>(ms, 1);
    t->addEventListener(Ev::TIMER, [fn = std::move(fn)](Event&) {
        if (fn) fn();
    });
    t->start();
    return t;
}

std::shared_ptr<Timer> setTimeout(double ms, std::weak_ptr<void> owner, std::function<void()> fn) {
    auto t = std::make_shared<Timer>(ms, 1);
    t->addEventListener(Ev::TIMER, [owner = std::move(owner), fn = std::move(fn)](Event&) {
        if (owner.expired()) return;  // the owner is gone: skip the call
        if (fn) fn();
    });
    t->start();
    return t;
}

// ---- random ----
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(1);
    return g;
}
}  // namespace

namespace random {
void seed(uint64_t s) { gen().seed(s); }
double real() { return static_cast<double>(gen()() >> 11) * 0x1.0p-53; }
int64_t range(int64_t lo, int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    if (span == UINT64_MAX) return static_cast<int64_t>(gen()());
    uint64_t n = span + 1;
    uint64_t limit = UINT64_MAX - (UINT64_MAX % n);  // reject the biased tail
    uint64_t v;
    do v = gen()();
    while (v >= limit);
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + v % n);
}
}  // namespace random

}  // namespace rt
