/*
 * Simulates the phone's share sheet and its local notifications in memory. Opening a sheet records
 * the request and starts a timer, which reports the scripted outcome and then the closing to the
 * listener. Notifications are merely stored and counted, and scheduling works only between
 * initialise() and release(). Settings are read at the first use of each namespace's state and
 * again in its reset().
 */
#include "rt/share.h"

#include <stdexcept>

#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"

namespace rt {

namespace {
bool phone() {
    const std::string& p = DeviceProfile::current().platform;
    return p == "ios" || p == "android";
}
}  // namespace

namespace share {

namespace {
// Any text other than the two failures, a misspelt one included, counts as completed.
SheetEvent outcomeOf(const std::string& s) {
    if (s == "cancelled") return SheetEvent::Cancelled;
    if (s == "failed") return SheetEvent::Failed;
    return SheetEvent::Completed;
}
struct State {
    Script script;
    std::vector<Request> opened;
    std::function<void(SheetEvent)> listener;
    std::shared_ptr<Timer> closing;
    bool open = false;
};
void readScript(Script& sc) {
    auto& set = Settings::instance();
    sc.closeAfterMs = set.getDouble("share.closeAfterMs", 400);
    sc.outcome = outcomeOf(set.get("share.outcome", "completed"));
    sc.failOpen = set.getBool("share.failOpen", false);
    sc.appEvents = set.getBool("share.appEvents", true);
}
State& st() {
    static State s = [] {
        State f;
        readScript(f.script);
        return f;
    }();
    return s;
}

void queueAppEvent(InputEvent::Kind kind) {
    InputEvent in;
    in.kind = kind;
    Player::instance().queueInput(in);
}

void emit(SheetEvent e) {
    auto l = st().listener;  // a listener may replace itself
    if (l) l(e);
}
}  // namespace

const char* name(SheetEvent e) {
    switch (e) {
        case SheetEvent::Completed: return "completed";
        case SheetEvent::Cancelled: return "cancelled";
        case SheetEvent::Failed: return "failed";
        case SheetEvent::Closed: return "closed";
    }
    return "";
}

bool isSupported() { return phone(); }
void setListener(std::function<void(SheetEvent)> listener) { st().listener = std::move(listener); }
bool isOpen() { return st().open; }
Script& script() { return st().script; }
const std::vector<Request>& opened() { return st().opened; }

void open(const Request& request) {
    auto& s = st();
    // Both refusals come before any change, so after a throw opened() and isOpen() are as they
    // were and no event was queued.
    if (!isSupported()) throw std::runtime_error("share sheet not offered on this device");
    if (s.script.failOpen) throw std::runtime_error("share sheet could not be opened");
    s.opened.push_back(request);
    s.open = true;
    log::write(LogLevel::Debug, "share", "open() @ " + std::to_string(request.text.size()) + " bytes of text");
    // Copied now: a script changed while the sheet is up affects the next sheet only.
    const bool appEvents = s.script.appEvents;
    const SheetEvent outcome = s.script.outcome;
    if (appEvents) queueAppEvent(InputEvent::Deactivate);
    // A second open() takes over the timer. Opened at 0 and 300 ms with the default 400 ms, the
    // sheet closes at 700 ms; both requests stay in opened(), but one outcome and one Closed are
    // sent.
    if (s.closing) s.closing->stop();
    s.closing = setTimeout(s.script.closeAfterMs, [appEvents, outcome] {
        auto& t = st();
        // The state is closed before the listener hears of it, so isOpen() is already false during
        // the outcome. The order is outcome, queued Activate, Closed; emit() looks the listener up
        // each time, so one replaced during the outcome receives Closed in its new form.
        t.closing.reset();
        t.open = false;
        emit(outcome);
        if (appEvents) queueAppEvent(InputEvent::Activate);
        emit(SheetEvent::Closed);
    });
}

void reset() {
    auto& s = st();
    // Without the stop, the old timer could still report an outcome after the reset.
    if (s.closing) s.closing->stop();
    s = State{};
    readScript(s.script);
}

}  // namespace share

namespace notify {

namespace {
struct State {
    bool initialised = false;
    bool authorised = true;
    std::vector<Scheduled> scheduled;
    int cancels = 0;
    int badge = 0;
    int settingsOpened = 0;
    Channel channel;
};
State& st() {
    static State s = [] {
        State f;
        f.authorised = Settings::instance().getBool("notify.authorised", true);
        return f;
    }();
    return s;
}
}  // namespace

bool isSupported() { return phone(); }

void initialise(const std::string& groupId, const std::string& groupName, const std::string& id,
                const std::string& name, bool showWhenActive) {
    // Off the phones initialised stays false, which turns schedule() and cancelAll() into no-ops
    // as well. A second call replaces the channel and keeps what is scheduled.
    if (!isSupported()) return;
    auto& s = st();
    s.initialised = true;
    s.channel = {groupId, groupName, id, name, showWhenActive};
}

bool initialised() { return st().initialised; }
bool authorised() { return isSupported() && st().authorised; }
void setAuthorised(bool on) { st().authorised = on; }

void schedule(const Scheduled& n) {
    // Dropped silently before initialise(); whether notifications are authorised is not looked at
    // here.
    if (!st().initialised) return;
    st().scheduled.push_back(n);
}

void cancelAll() {
    if (!st().initialised) return;
    st().scheduled.clear();
    // Counts calls, even when nothing was scheduled.
    ++st().cancels;
}

void setBadge(int n) { st().badge = n; }
int badge() { return st().badge; }
bool canOpenSettings() { return isSupported(); }
void openSettings() {
    if (isSupported()) ++st().settingsOpened;
}
int settingsOpened() { return st().settingsOpened; }
// Drops the scheduled notifications but keeps the channel, the badge and the counters.
void release() {
    auto& s = st();
    s.initialised = false;
    s.scheduled.clear();
}

const std::vector<Scheduled>& scheduled() { return st().scheduled; }
int cancelCount() { return st().cancels; }
const Channel& channel() { return st().channel; }

void reset() {
    st() = State{};
    // State{} alone would leave authorised at true, so the setting has to be read again.
    st().authorised = Settings::instance().getBool("notify.authorised", true);
}

}  // namespace notify
}  // namespace rt
