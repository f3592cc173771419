#include "system/MyHTTP.h"

#include "common/MyUtil.h"
#include "rt/events.h"
#include "rt/http.h"
#include "rt/stage.h"
#include "rt/time.h"

namespace game {

namespace {
constexpr const char* TIMEOUT_KEY = "MyHTTP.timeout";

bool hasScheme(const std::string& host) { return host.find("://") != std::string::npos; }
}  // namespace

std::string MyHTTP::Result::value(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

MyHTTP::MyHTTP(const std::string& host) : domain(host) {
    while (!domain.empty() && domain.back() == '/') domain.pop_back();
    if (!hasScheme(domain)) domain = "https://" + domain;
    rebuildRoot();
    timeout_timer = std::make_shared<rt::Timer>(TIMEOUT_MS, 1);
    // The timer belongs to this instance and is stopped in the destructor, so the raw pointer never
    // outlives it.
    timeout_timer->addEventListener(rt::Ev::TIMER, TIMEOUT_KEY, [this](rt::Event&) { onTimeout(); });
}

MyHTTP::~MyHTTP() {
    timeout_timer->reset();
    timeout_timer->removeEventListener(rt::Ev::TIMER, TIMEOUT_KEY);
    if (loader_) loader_->close();
}

void MyHTTP::rootDir(const std::string& dir) {
    root_dir = dir;
    rebuildRoot();
}

void MyHTTP::rebuildRoot() { url_header = root_dir.empty() ? domain + "/" : domain + "/" + root_dir + "/"; }

bool MyHTTP::_request(const std::string& path, const Params& params, Callback callback) {
    return start(path, params, std::move(callback), true);
}

void MyHTTP::_request_post(const std::string& path, const Params& params, Callback callback) {
    start(path, params, std::move(callback), true);
}

bool MyHTTP::_request_get(const std::string& path, const Params& params, Callback callback) {
    return start(path, params, std::move(callback), false);
}

bool MyHTTP::start(const std::string& path, const Params& params, Callback callback, bool post) {
    if (setuzokuchu == 1) {
        // Refused: the open request goes on. This caller hears of its failure on a later tick, never inside this
        // call, so that a caller which sends again from its failure path does not recurse; nothing is delivered
        // once this instance is gone.
        if (callback)
            rt::Player::instance().post([owner = std::weak_ptr<int>(alive_), cb = std::move(callback)] {
                if (owner.lock()) cb(Result{});
            });
        return false;
    }
    setuzokuchu = 1;
    status_ = 0;
    call_func = std::move(callback);

    const std::string xram = std::to_string(MyUtil::xGetRandom(1, 10000));
    const std::string xtime = std::to_string(rt::clock::nowMs());
    auto loader = std::make_shared<rt::HttpRequest>();
    loader->onStatus = [this](int code) { status_ = code; };
    loader->onComplete = [this](const rt::HttpReply& reply) { onComplete(reply.body); };
    loader->onIoError = [this](const std::string&) { onError(); };
    loader->onSecurityError = [this](const std::string&) { onError(); };
    if (loader_) loader_->close();
    loader_ = loader;

    if (post) {
        // The path is taken as written: a path that ends in "?" gets a second one ahead of "xram=".
        url = url_header + path + "?xram=" + xram + "&xtime=" + xtime;
        loader->post(url, params);
    } else {
        Params query = params;
        query.emplace_back("xram", xram);
        query.emplace_back("xtime", xtime);
        url = url_header + path;
        loader->get(url, query);
        url += path.find('?') == std::string::npos ? '?' : '&';
        url += rt::http::buildQuery(query);
    }
    timeout_timer->reset();
    timeout_timer->start();
    return true;
}

MyHTTP::Result MyHTTP::readReply(int status, const std::string& body) {
    Result r;
    if (status < 200 || status > 299) return r;
    r.as_stat = AS_STAT_COMPLETE;
    r.http_stat = "complete";
    const std::string text = MyUtil::trim(body);
    if (!text.empty())
        for (auto& [k, v] : rt::http::parsePairs(text)) r.values[k] = v;
    return r;
}

void MyHTTP::onComplete(const std::string& body) {
    if (setuzokuchu == 0) return;
    finish(readReply(status_, body));
}

void MyHTTP::onError() {
    if (setuzokuchu == 0) return;
    finish(Result{});
}

void MyHTTP::onTimeout() {
    if (setuzokuchu == 0) return;
    Result r;
    r.as_stat = AS_STAT_TIMEOUT;
    r.http_stat = "timeout";
    finish(std::move(r));
}

void MyHTTP::finish(Result result) {
    setuzokuchu = 0;
    timeout_timer->reset();
    // Kept alive until this end has been handled: the callback may send the next request at once.
    // (close() guarantees that no later event of it arrives).
    auto ended = loader_;
    if (ended) ended->close();
    auto cb = std::move(call_func);
    call_func = nullptr;
    if (cb) cb(result);
}

}  // namespace game
