/*
 * Reads the push environment from the application descriptor, listens for device tokens and
 * reports each one to the host. create() sets the listener before _regist() can subscribe, so a
 * token that arrives early finds it in place. The request's handlers only log, so the outcome of a
 * report changes no state here.
 */
#include "system/KbPushIOS.h"

#include "rt/http.h"
#include "rt/platform.h"
#include "rt/privacy.h"
#include "rt/text.h"
#include "rt/time.h"
#include "system/BaseClass.h"

namespace game {

namespace {
constexpr const char* LOG = "KbPushIOS";

// Searches from the start after each cut, so text that closes up into a new match goes too. An
// empty what would match for ever.
void eraseAll(std::string& s, const std::string& what) {
    for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
}
void eraseFirst(std::string& s, const std::string& what) {
    if (const size_t at = s.find(what); at != std::string::npos) s.erase(at, what.size());
}
// Enough of a token to tell two apart in a log, never the whole of it.
std::string shortToken(const std::string& t) { return t.substr(0, 6) + "… (" + std::to_string(t.size()) + ")"; }
}  // namespace

std::string KbPushIOS::pushEnvironmentOf(const std::string& descriptor) {
    std::string t = descriptor;
    for (const char* w : {"\n", "\r", "\t", " ", "\u3000"}) eraseAll(t, w);
    // Blanks and line breaks are gone by now, so these match however the entry was indented. One
    // commented entry of each kind is removed; what remains is taken as active.
    eraseFirst(t, "<!--<string>development</string>-->");
    eraseFirst(t, "<!--<string>production</string>-->");
    // Production wins when both entries remain.
    const size_t prod = t.find("<string>production</string>");
    if (prod != std::string::npos && prod > 0) return "production";
    const size_t dev = t.find("<string>development</string>");
    if (dev != std::string::npos && dev > 0) return "development";
    return "";
}

std::shared_ptr<KbPushIOS> KbPushIOS::create(const std::string& app_id, const std::string& client_id,
                                             const std::string& domain) {
    // shared_from_this() in prepare() needs an owner, so the set-up cannot run inside the
    // constructor.
    std::shared_ptr<KbPushIOS> p(new KbPushIOS(app_id, client_id, domain));
    p->prepare();
    return p;
}

KbPushIOS::KbPushIOS(std::string app_id, std::string client_id, std::string domain)
    : appId(std::move(app_id)), clientId(std::move(client_id)), host(std::move(domain)) {}

KbPushIOS::~KbPushIOS() {
    if (request) request->close();
}

void KbPushIOS::prepare() {
    apnDiv = pushEnvironmentOf(rt::DeviceProfile::current().descriptor);
    if (apnDiv.empty()) {
        addLog("ERROR:app.xml");
        return;
    }
    prepared = true;
    addLog("apn_div: " + apnDiv);
    // The listener holds the registrar: the platform may hand out a token at any later time.
    std::shared_ptr<KbPushIOS> self = shared_from_this();
    rt::push::setTokenListener([self](const std::string& token) { self->onToken(token); });
}

void KbPushIOS::_regist() {
    if (!prepared) return;
    const int64_t now = rt::clock::nowMs() / 1000;
    // In seconds: after a registration at 1000, a call at 1059 is turned away and one at 1060 goes
    // through.
    if (now - lastRegist < 60) {
        addLog("_regist(): within 60 s of the last one");
        return;
    }
    // Set before the style check, so a call that finds no supported style also starts the 60 s.
    lastRegist = now;
    if (rt::push::supportedStyles().empty()) {
        addLog("_regist(): no supported notification style");
        return;
    }
    addLog("_regist(): subscribe");
    rt::push::subscribe();
}

void KbPushIOS::onToken(const std::string& token) {
    addLog("token: " + shortToken(token));
    if (!request) request = std::make_shared<rt::HttpRequest>();
    // The one request object is reused: a report still running is closed in favour of the newer
    // token.
    request->close();
    request->onStatus = [](int code) { BaseClass::logInfo(LOG, "httpStatusHandler() @ " + std::to_string(code)); };
    request->onComplete = [](const rt::HttpReply& r) {
        BaseClass::logInfo(LOG, "completeHandler() @ " + std::to_string(r.body.size()) + " bytes");
    };
    request->onIoError = [](const std::string& text) { BaseClass::logWarning(LOG, "ioErrorHandler() @ " + text); };
    request->onSecurityError = [](const std::string& text) {
        BaseClass::logWarning(LOG, "securityErrorHandler() @ " + text);
    };
    // The parameters are percent-encoded by the request.
    request->get(host + "/APN/regist.php",
                 {{"registration_id", token}, {"app_id", appId}, {"client_id", clientId}, {"apn_div", apnDiv}});
}

void KbPushIOS::addLog(const std::string& line) {
    BaseClass::logInfo(LOG, line);
    if (log) log->setText(log->text() + line + "\n");
}

}  // namespace game
