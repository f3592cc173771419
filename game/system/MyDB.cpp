/*
 * Sends one install or daily activity report over HTTP and records its success in the save store.
 * _install() picks the report from the stored labels, then arms a time-out timer and starts the
 * GET. The reply, the two error handlers and the timer all end in finish(), which frees the guard,
 * shuts the request down through close() and writes the labels only for a 2xx reply. The store is
 * held weakly, so it may go away while a request is open.
 */
#include "system/MyDB.h"

#include "lib/OSInfo.h"
#include "rt/http.h"
#include "rt/platform.h"
#include "rt/time.h"
#include "system/BaseClass.h"
#include "system/MySqlLite.h"

namespace game {

namespace {
constexpr const char* LOG = "MyDB";
constexpr const char* TIMER_KEY = "MyDB.timeout";

// The text "undefined" counts as missing, like a null or an empty value.
bool present(const StoreValue& v) {
    if (v.isNullish()) return false;
    const std::string t = v.toText();
    return !t.empty() && t != "undefined";
}

}  // namespace

MyDB::MyDB(int id, std::string prefix, std::string host)
    : appID(id), appPrefix(std::move(prefix)), domain(std::move(host)) {}

MyDB::~MyDB() {
    *alive_ = false;
    close();
}

std::string MyDB::dateLabel() { return rt::clock::localDate(); }

bool MyDB::dateLabelForm(const std::string& t) {
    // The length test comes first, so t[4] and t[7] are in range: "2024-5-01" has 9 characters and
    // fails here.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (i != 4 && i != 7 && (t[i] < '0' || t[i] > '9')) return false;
    return true;
}

void MyDB::_install(const std::shared_ptr<MySqlLite>& so) {
    if (flg_ == 1) return;
    flg_ = 1;
    so_ = so;
    if (!so) return;
    const bool ios = rt::DeviceProfile::current().manufacturer.find("iOS") != std::string::npos;
    const std::string os = ios ? "1" : "2";
    rt::HttpRequest::Params params;
    const std::string ram = std::to_string(rt::random::range(1, 99999));
    if (so->data.get("install").toInt() == 1) {
        const std::string today = dateLabel();
        const StoreValue first = so->data.get("install_date_label");
        // With install_date_label 2024-05-01 and active_label 2024-05-02, a start on 2024-05-02
        // sends nothing, and one on 2024-05-03 sends "act" with install_date 2024-05-01.
        if (so->data.get("active_label").toText() == today || !present(first)) return;  // held for the run
        // The stored first day goes out to the host: read back through the form it was written in, and
        // treated as missing otherwise.
        if (!dateLabelForm(first.toText())) {
            BaseClass::logWarning(LOG, "_install() @ the stored install_date_label is not a date: no daily report");
            return;
        }
        params = {{"ram", ram},
                  {"os", os},
                  {"mode", "act"},
                  {"app_id", std::to_string(appID)},
                  {"install_date", first.toText()}};
    } else {
        params = {{"ram", ram}, {"os", os}, {"mode", "ini"}, {"app_id", std::to_string(appID)}};
    }
    loader_ = std::make_shared<rt::HttpRequest>();
    std::weak_ptr<bool> alive = alive_;
    loader_->onStatus = [this, alive](int code) {
        if (!alive.expired()) status_ = code;
    };
    loader_->onComplete = [this, alive](const rt::HttpReply& r) {
        // The reply's own status wins; the code from onStatus fills in when it is 0. If both are
        // 0, finish() stores nothing.
        if (!alive.expired()) finish(true, r.status ? r.status : status_);
    };
    loader_->onIoError = [this, alive](const std::string& text) {
        if (alive.expired()) return;
        BaseClass::logWarning(LOG, "ioErrorHandler() @ " + text);
        finish(false, 0);
    };
    loader_->onSecurityError = [this, alive](const std::string& text) {
        if (alive.expired()) return;
        BaseClass::logWarning(LOG, "securityErrorHandler() @ " + text);
        finish(false, 0);
    };
    timer_ = std::make_shared<rt::Timer>(TIMEOUT_MS, 1);
    // The listener holds a bare this; close(), which the destructor also runs, removes it before
    // the object goes.
    timer_->addEventListener(rt::Ev::TIMER, TIMER_KEY, [this](rt::Event&) {
        BaseClass::logWarning(LOG, "timeoutHandler() @ no reply");
        finish(false, 0);
    });
    // Started ahead of get(), so that an end reported from inside get() would still find a running
    // timer to stop.
    timer_->start();
    const std::string address = domain + "/install/" + appPrefix + "_install.php";
    lastUrl_ = address + "?" + rt::http::buildQuery(params);
    status_ = 0;
    loader_->get(address, params);
}

void MyDB::finish(bool completed, int status) {
    flg_ = 0;
    close();
    if (!completed) return;
    if (status < 200 || status > 299) {
        BaseClass::logWarning(LOG, "completeHandler() @ HTTP status " + std::to_string(status) + ", nothing stored");
        return;
    }
    auto so = so_.lock();
    if (!so) return;
    const std::string today = dateLabel();
    // Only the first success sets the install date; later ones move active_label alone.
    if (so->data.get("install").toInt() == 0) {
        so->data["install"] = 1;
        so->data["install_date_label"] = today;
    }
    so->data["active_label"] = today;
    so->flush();
}

void MyDB::close() {
    if (timer_) {
        timer_->reset();
        timer_->removeEventListener(rt::Ev::TIMER, TIMER_KEY);
        timer_.reset();
    }
    // close() guarantees that no later event arrives; the handlers stay (this may run inside one).
    if (loader_) loader_->close();
}

}  // namespace game
