/*
 * Plays the system's side of two permission flows, the tracking prompt and the push prompt, with
 * timers instead of a user. A request draws a dialog on the native view layer and queues a
 * Deactivate event; when the timer fires, the dialog goes, an Activate event is queued and the
 * result reaches the listener. Each namespace keeps its state in one function-local static, which
 * its reset() replaces after stopping the running prompt. Tracking exists on iOS alone, push on
 * both phone platforms.
 */
#include "rt/privacy.h"

#include <memory>

#include "rt/display.h"
#include "rt/extension.h"
#include "rt/graphics.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/text.h"
#include "rt/time.h"

namespace rt {

namespace {

bool phone() {
    const std::string& p = DeviceProfile::current().platform;
    return p == "ios" || p == "android";
}

void queueAppEvent(InputEvent::Kind kind) {
    InputEvent in;
    in.kind = kind;
    Player::instance().queueInput(in);
}

// A system dialog drawn in device pixels in the middle of the native view layer.
std::shared_ptr<Sprite> drawDialog(const std::string& title, const std::string& body) {
    auto layer = nativeViewLayer();
    const auto& p = DeviceProfile::current();
    // Both sides come from the screen width, so the box keeps its shape on any screen: at 1080 x
    // 2340 it is 777.6 x 540 with its corner at (151.2, 900).
    const double w = p.screenWidth * 0.72, h = p.screenWidth * 0.5;
    auto box = std::make_shared<Sprite>();
    box->name = "SystemDialog";
    auto& g = box->graphics();
    g.beginFill(0x000000, 0.35);
    g.drawRect(0, 0, p.screenWidth, p.screenHeight);
    g.endFill();
    g.beginFill(0xf2f2f2, 0.97);
    g.drawRoundRect((p.screenWidth - w) / 2, (p.screenHeight - h) / 2, w, h, w * 0.08);
    g.endFill();
    auto text = std::make_shared<TextField>();
    TextFormat f;
    f.size = p.screenWidth / 26.0;
    f.color = 0x202020;
    f.align = TextAlign::Center;
    text->setDefaultTextFormat(f);
    text->wordWrap = true;
    text->multiline = true;
    text->x = (p.screenWidth - w) / 2 + w * 0.06;
    text->y = (p.screenHeight - h) / 2 + h * 0.12;
    text->setOwnWidth(w * 0.88);
    text->setOwnHeight(h * 0.8);
    text->setText(title + "\n\n" + body);
    box->addChild(text);
    // The box takes no taps; the answer comes from the caller's timer.
    box->mouseEnabled = false;
    box->mouseChildren = false;
    layer->addChild(box);
    raiseNativeViewLayer();
    return box;
}

// Clears the caller's own pointer too, which dialogOpen() relies on. An empty pointer or a box
// already off the display list is accepted.
void removeDialog(std::shared_ptr<Sprite>& box) {
    if (box && box->parentRaw()) box->parentRaw()->removeChild(box);
    box.reset();
}

}  // namespace

namespace tracking {

namespace {
struct State {
    Script script;
    std::function<void(Status)> listener;
    std::shared_ptr<Timer> answering;
    std::shared_ptr<Sprite> dialog;
    int shown = 0;
    int idRequests = 0;
};
void readScript(Script& sc) {
    const auto& p = DeviceProfile::current();
    // Starting from defaults matters: parse() leaves its target alone when the profile's text
    // names no status, and the default times serve as fallbacks for the settings.
    sc = Script{};
    parse(p.trackingStatus, sc.status);
    parse(p.trackingAnswer, sc.answer);
    auto& set = Settings::instance();
    sc.answerAfterMs = set.getDouble("tracking.answerAfterMs", sc.answerAfterMs);
    sc.idAfterMs = set.getDouble("device.advertisingIdMs", sc.idAfterMs);
    sc.idFails = set.getBool("device.advertisingIdFails", false);
    sc.appEvents = set.getBool("tracking.appEvents", true);
}
State& st() {
    // The profile and settings are read at the first use of this state; changing them later has no
    // effect until reset().
    static State s = [] {
        State f;
        readScript(f.script);
        return f;
    }();
    return s;
}
}  // namespace

const char* name(Status s) {
    switch (s) {
        case Status::NotDetermined: return "notDetermined";
        case Status::Restricted: return "restricted";
        case Status::Denied: return "denied";
        case Status::Authorized: return "authorized";
    }
    return "";
}

// Exact, case-sensitive match against name(); on false, out keeps its old value.
bool parse(const std::string& text, Status& out) {
    for (Status s : {Status::NotDetermined, Status::Restricted, Status::Denied, Status::Authorized})
        if (text == name(s)) {
            out = s;
            return true;
        }
    return false;
}

bool isSupported() { return DeviceProfile::current().platform == "ios"; }
// Platforms without the prompt report Authorized, whatever the script says.
Status status() { return isSupported() ? st().script.status : Status::Authorized; }
bool dialogOpen() { return st().dialog != nullptr; }
int dialogsShown() { return st().shown; }
int idRequests() { return st().idRequests; }
Script& script() { return st().script; }
void setStatusListener(std::function<void(Status)> listener) { st().listener = std::move(listener); }

void requestAuthorization() {
    auto& s = st();
    // Once a status is decided, or while the dialog is up, a request does nothing, and the
    // listener is not called either.
    if (!isSupported() || s.script.status != Status::NotDetermined || s.dialog) return;
    ++s.shown;
    s.dialog =
        drawDialog("“このアプリ”が他社のAppやWebサイトを横断してあなたのアクティビティを追跡することを許可しますか?",
                   "[Appにトラッキングしないように要求]  [許可]");
    // Copied once, so that Deactivate and Activate stay a pair even if the script is changed while
    // the dialog is open.
    const bool appEvents = s.script.appEvents;
    if (appEvents) queueAppEvent(InputEvent::Deactivate);
    s.answering = setTimeout(s.script.answerAfterMs, [appEvents] {
        auto& t = st();
        t.answering.reset();
        // The dialog is gone and the status stored before the listener runs, so it sees
        // dialogOpen() false and the new status().
        removeDialog(t.dialog);
        t.script.status = t.script.answer;
        if (appEvents) queueAppEvent(InputEvent::Activate);
        // Calling a copy lets the listener replace itself or call reset() without destroying the
        // function being run.
        auto l = t.listener;
        if (l) l(t.script.status);
    });
}

void requestAdvertisingId(std::function<void(bool, const std::string&)> callback) {
    auto& s = st();
    ++s.idRequests;
    // Success and answer are settled now, not when the timer fires: an authorization given in
    // between does not change this reply. On iOS without authorization the call still succeeds,
    // but with the fixed id below instead of the device's.
    bool ok = phone() && !s.script.idFails;
    std::string answer = "advertising id not available";
    if (ok) {
        answer = Settings::instance().get("device.advertisingId", DeviceProfile::current().advertisingId);
        if (isSupported() && s.script.status != Status::Authorized) answer = "00000000-0000-0000-0000-000000000000";
    }
    setTimeout(s.script.idAfterMs, [callback = std::move(callback), ok, answer] {
        if (callback) callback(ok, answer);
    });
}

void reset() {
    auto& s = st();
    // Stopped first, since a late answer would write its status into the fresh state.
    if (s.answering) s.answering->stop();
    removeDialog(s.dialog);
    s = State{};
    readScript(s.script);
}

}  // namespace tracking

namespace push {

namespace {
struct State {
    std::function<void(const std::string&)> listener;
    std::shared_ptr<Sprite> dialog;
    std::shared_ptr<Timer> pending;
    std::string token;
    int subscriptions = 0;
    bool asked = false;
};
State& st() {
    static State s;
    return s;
}
void deliverToken() {
    auto l = st().listener;
    if (l) l(token());
}
}  // namespace

bool isSupported() { return phone(); }

std::vector<std::string> supportedStyles() {
    if (!isSupported()) return {};
    const std::string set = Settings::instance().get("push.styles", "alert,badge,sound");
    std::vector<std::string> out;
    if (set == "none") return out;
    size_t start = 0;
    // Splits at commas and skips empty parts: "alert,,sound" gives two styles. At the last part c
    // becomes size(), so start ends at size() + 1 and the loop stops.
    while (start <= set.size()) {
        size_t c = set.find(',', start);
        if (c == std::string::npos) c = set.size();
        if (c > start) out.push_back(set.substr(start, c - start));
        start = c + 1;
    }
    return out;
}

void setTokenListener(std::function<void(const std::string&)> listener) { st().listener = std::move(listener); }
int subscriptions() { return st().subscriptions; }
bool permissionAsked() { return st().asked; }

std::string token() {
    auto& s = st();
    // A token already held wins, then the setting, then 64 random hex digits; the result is
    // stored, so later calls return the same token until reset().
    if (s.token.empty()) s.token = Settings::instance().get("push.token");
    if (s.token.empty()) {
        static const char* hex = "0123456789abcdef";
        for (int i = 0; i < 64; ++i) s.token += hex[random::range(0, 15)];
    }
    return s.token;
}

void subscribe() {
    auto& s = st();
    // While a prompt or a delivery is pending, further calls are neither counted nor answered on
    // their own.
    if (!isSupported() || s.pending) return;
    ++s.subscriptions;
    // The dialog is shown once per state; later subscriptions get the token after 200 ms.
    if (s.asked) {
        s.pending = setTimeout(200, [] {
            st().pending.reset();
            deliverToken();
        });
        return;
    }
    s.asked = true;
    s.dialog = drawDialog("“このアプリ”は通知を送信します。よろしいですか?", "[許可しない]  [許可]");
    const bool appEvents = Settings::instance().getBool("tracking.appEvents", true);
    if (appEvents) queueAppEvent(InputEvent::Deactivate);
    s.pending = setTimeout(Settings::instance().getDouble("tracking.answerAfterMs", 600), [appEvents] {
        auto& t = st();
        removeDialog(t.dialog);
        if (appEvents) queueAppEvent(InputEvent::Activate);
        // Replaces the fired timer without leaving pending empty in between, so subscribe() stays
        // blocked until the token is delivered, 800 ms after the call with the default answer
        // time.
        t.pending = setTimeout(200, [] {
            st().pending.reset();
            deliverToken();
        });
    });
}

void reset() {
    auto& s = st();
    // Stops whichever of the two chained timers is current.
    if (s.pending) s.pending->stop();
    removeDialog(s.dialog);
    s = State{};
}

}  // namespace push

}  // namespace rt
