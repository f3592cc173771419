// HTTP over libcurl's multi interface. Nothing runs in the background: http::poll(), called once per tick by
// the player, moves every transfer on and delivers the events of finished ones on the game thread.
#include "rt/http.h"

#include <curl/curl.h>

#include <map>
#include <optional>

#include "rt/platform.h"

namespace rt {
namespace {

// Reply limit in bytes, used when no limit is set or the one set is negative.
constexpr int64_t kDefaultMaxReply = 8 * 1024 * 1024;
// Callers time out with their own timers; this only ends transfers nobody would ever end.
constexpr long kConnectTimeoutSec = 60;
constexpr long kDefaultTransferTimeoutSec = 120;

// Owns the multi handle and tracks every started transfer. The entries in live hold strong
// references, so an Impl stays valid while libcurl has a raw pointer to it.
struct MultiState {
    CURLM* multi = nullptr;
    std::map<CURL*, std::shared_ptr<HttpRequest::Impl>> live;
    std::optional<int64_t> maxReply;
    // Transfers that could not even start: reported as an I/O error at the next poll.
    std::vector<std::pair<std::shared_ptr<HttpRequest::Impl>, uint64_t>> failedStarts;
    // True while poll() runs, so that a callback calling poll() again returns at once.
    bool polling = false;
    MultiState() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~MultiState();
};

// Gives access without creating anything, which lets poll() return early when no request was ever
// made; state() creates on first use.
std::shared_ptr<MultiState>& stateRef() {
    static std::shared_ptr<MultiState> s;
    return s;
}

std::shared_ptr<MultiState> state() {
    auto& s = stateRef();
    if (!s) s = std::make_shared<MultiState>();
    return s;
}

// Query values can carry ids and tokens: log lines show the address without them.
std::string withoutQuery(const std::string& url) {
    const size_t q = url.find_first_of("?#");
    return q == std::string::npos ? url : url.substr(0, q) + "?...";
}

void logLine(LogLevel l, const std::string& method, const std::string& text) {
    log::write(l, "http", method + "() @ " + text);
}

// Decides whether poll() reports a failure through onSecurityError or onIoError.
bool isSecurityError(CURLcode c) {
    switch (c) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED: return true;
        default: return false;
    }
}

}  // namespace

struct HttpRequest::Impl {
    // Null means that nobody is left to receive events.
    HttpRequest* owner = nullptr;  // cleared by ~HttpRequest
    std::shared_ptr<MultiState> st;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Number of the current attempt. close() and the collecting of an event both raise it, so an
    // event whose stored number no longer matches is stale and is dropped.
    uint64_t generation = 0;
    // Set when the transfer itself is over, or never started, but its final event is still to
    // come.
    bool delivering = false;
    std::string url;
    // libcurl does not copy the data given through CURLOPT_POSTFIELDS, so the form has to live
    // here until the transfer ends.
    std::string postData;
    std::string body;
    int64_t limit = kDefaultMaxReply;
    bool tooBig = false;
    char errbuf[CURL_ERROR_SIZE] = {};

    // Erasing the live entry drops a reference to this Impl, so the caller must hold another one.
    // The handle leaves the multi handle before it is cleaned up, and the header list is freed
    // last because the handle refers to it. Calling it again does nothing.
    void release() {
        if (easy) {
            st->live.erase(easy);
            curl_multi_remove_handle(st->multi, easy);
            curl_easy_cleanup(easy);
            easy = nullptr;
        }
        if (headers) {
            curl_slist_free_all(headers);
            headers = nullptr;
        }
    }

    // Called once for each piece of the reply. With a limit of 100 and 90 bytes held, a piece of
    // 20 is refused whole; tooBig then tells poll() why the write failed.
    static size_t onData(char* data, size_t size, size_t n, void* user) {
        auto* self = static_cast<Impl*>(user);
        const size_t len = size * n;
        if (static_cast<int64_t>(self->body.size() + len) > self->limit) {
            self->tooBig = true;
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        }
        self->body.append(data, len);
        return len;
    }
};

// Does not use Impl::release(), which would erase from the map being walked. Clearing easy keeps
// an Impl that lives on from freeing its handle again.
MultiState::~MultiState() {
    for (auto& [easy, impl] : live) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        impl->easy = nullptr;
    }
    live.clear();
    curl_multi_cleanup(multi);
}

HttpRequest::HttpRequest() : impl_(std::make_shared<Impl>()) { impl_->owner = this; }

HttpRequest::~HttpRequest() {
    close();
    // poll() may still hold this Impl in its list of events; the cleared owner stops it from
    // calling into the destroyed request.
    impl_->owner = nullptr;
}

namespace {

// The previous transfer must already be closed, as get() and post() see to, because the easy
// handle is overwritten here. Nothing is sent yet: the transfer moves when poll() runs.
void startTransfer(const std::shared_ptr<HttpRequest::Impl>& impl, const std::string& url, const std::string* form) {
    impl->st = state();
    auto& st = *impl->st;
    impl->url = url;
    impl->body.clear();
    impl->tooBig = false;
    impl->errbuf[0] = 0;
    // The limit is fixed at the start, so later changes do not affect a running transfer. A value
    // from setMaxReplyBytes() beats the setting; 0 is kept and refuses any reply with a body.
    impl->limit = st.maxReply ? *st.maxReply : Settings::instance().getInt("http.maxReplyBytes", kDefaultMaxReply);
    if (impl->limit < 0) impl->limit = kDefaultMaxReply;
    CURL* e = curl_easy_init();
    if (!e) {
        // The failure is queued and not reported from inside get() or post(), so callers see their
        // callbacks only from poll(). Meanwhile inFlight() stays true.
        impl->delivering = true;
        st.failedStarts.emplace_back(impl, impl->generation);
        return;
    }
    impl->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its timeouts, which could disturb the rest of the
    // process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpRequest::Impl::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, impl.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, impl->errbuf);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect goes to a scheme the first request allowed: never from https down to http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, http::redirectProtocols(url));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSec);
    long hard = static_cast<long>(Settings::instance().getInt("http.transferTimeoutSec", kDefaultTransferTimeoutSec));
    // The whole transfer gets at least as long as the connection alone: a setting of 10 becomes
    // 60. So does 0, which libcurl would take as no limit.
    curl_easy_setopt(e, CURLOPT_TIMEOUT, hard < kConnectTimeoutSec ? kConnectTimeoutSec : hard);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, AppIdentity::current().userAgent.c_str());
    impl->headers = curl_slist_append(impl->headers, "Expect:");  // no 100-continue round trip for big forms
    if (form) {
        impl->postData = *form;
        impl->headers = curl_slist_append(impl->headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, impl->postData.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(impl->postData.size()));
    } else {
        impl->postData.clear();
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, impl->headers);
    // Registered before the handle is added, so release() undoes both steps alike if adding fails.
    st.live[e] = impl;
    if (curl_multi_add_handle(st.multi, e) != CURLM_OK) {
        impl->release();
        impl->delivering = true;
        st.failedStarts.emplace_back(impl, impl->generation);
    }
}

}  // namespace

void HttpRequest::get(const std::string& url, const Params& params) {
    close();
    std::string full = url;
    if (!params.empty()) {
        // Continues a query the address already has: "a?x=1" gets an "&" first, "a?" gets nothing
        // and "a" gets a "?".
        if (url.find('?') == std::string::npos)
            full += '?';
        else if (full.back() != '?' && full.back() != '&')
            full += '&';
        full += http::buildQuery(params);
    }
    logLine(LogLevel::Debug, "get", withoutQuery(full));
    startTransfer(impl_, full, nullptr);
}

void HttpRequest::post(const std::string& url, const Params& form) {
    close();
    const std::string data = http::buildQuery(form);
    logLine(LogLevel::Debug, "post", withoutQuery(url));
    startTransfer(impl_, url, &data);
}

// Ends the request without any callback. A queued failed start stays in its list, but its number
// no longer matches, so poll() skips it.
void HttpRequest::close() {
    ++impl_->generation;  // any event already collected for delivery is dropped
    impl_->delivering = false;
    if (impl_->easy) impl_->release();
}

// Still true inside onStatus, but already false inside the final callback unless that callback
// starts a new request.
bool HttpRequest::inFlight() const { return impl_->easy != nullptr || impl_->delivering; }

namespace http {

// Applies to transfers started afterwards; a negative value selects the default limit.
void setMaxReplyBytes(int64_t n) { state()->maxReply = n; }

void poll() {
    auto& ref = stateRef();
    if (!ref || (ref->live.empty() && ref->failedStarts.empty())) return;
    auto st = ref;
    if (st->polling) return;
    st->polling = true;
    // Clears the flag on every way out, also when a callback throws; otherwise later polls would
    // return without doing anything.
    struct Unflag {
        MultiState& s;
        ~Unflag() { s.polling = false; }
    } unflag{*st};
    int running = 0;
    if (!st->live.empty()) curl_multi_perform(st->multi, &running);

    // Holds all that an event needs, since a callback may restart the request and so overwrite the
    // fields of its Impl.
    struct Done {
        std::shared_ptr<HttpRequest::Impl> impl;
        uint64_t generation;
        CURLcode code;
        long status;
        std::string url;
        std::string body;
        bool tooBig;
        int64_t limit;
        std::string error;
    };
    std::vector<Done> done;
    for (auto& [impl, gen] : st->failedStarts) {
        if (impl->generation != gen) continue;
        // The event takes a new number of its own: a start queued as 4 is delivered as 5. Had
        // close() run in between, the Impl would be at 5, not 4, and the entry skipped above.
        Done d{impl,  ++impl->generation, CURLE_FAILED_INIT,
               0,     impl->url,          {},
               false, impl->limit,        "the transfer could not be started"};
        done.push_back(std::move(d));
    }
    st->failedStarts.clear();
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(st->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = st->live.find(msg->easy_handle);
        if (it == st->live.end()) continue;
        auto impl = it->second;
        Done d;
        d.impl = impl;
        // Everything is read from the message and the handle before release(), because removing
        // the handle invalidates both the message and the address string behind eff.
        d.code = msg->data.result;
        d.status = 0;
        curl_easy_getinfo(impl->easy, CURLINFO_RESPONSE_CODE, &d.status);
        char* eff = nullptr;
        curl_easy_getinfo(impl->easy, CURLINFO_EFFECTIVE_URL, &eff);
        d.url = eff ? eff : impl->url;
        d.body = std::move(impl->body);
        d.tooBig = impl->tooBig;
        d.limit = impl->limit;
        // libcurl does not fill the buffer for every error, so the general text for the code is
        // the fallback.
        d.error = impl->errbuf[0] ? std::string(impl->errbuf) : std::string(curl_easy_strerror(d.code));
        impl->release();
        impl->delivering = true;
        d.generation = ++impl->generation;
        done.push_back(std::move(d));
    }
    // Each callback may close, restart or destroy any request: check before every event.
    for (auto& d : done) {
        auto& impl = d.impl;
        auto alive = [&] { return impl->owner && impl->generation == d.generation; };
        if (!alive()) continue;
        // The callback is copied before it runs, so it can replace itself or destroy its request
        // while running. Status is reported for failures too, as 0 when no response arrived.
        if (auto f = impl->owner->onStatus) f(static_cast<int>(d.status));
        if (!alive()) continue;
        // Cleared before the final callback, so a request restarted inside that callback keeps its
        // own state.
        impl->delivering = false;
        HttpRequest* owner = impl->owner;
        // A transfer can succeed and still carry an error status: 404 goes to onIoError as "HTTP
        // status 404", while 204 completes.
        if (d.code == CURLE_OK && d.status < 400) {
            HttpReply reply{static_cast<int>(d.status), std::move(d.body), d.url};
            logLine(LogLevel::Debug, "complete", withoutQuery(reply.url) + " " + std::to_string(reply.status));
            if (auto f = owner->onComplete) f(reply);
        } else if (isSecurityError(d.code)) {
            logLine(LogLevel::Warning, "securityError", withoutQuery(d.url) + ": " + d.error);
            if (auto f = owner->onSecurityError) f(d.error);
        } else {
            std::string message;
            if (d.code == CURLE_OK)
                message = "HTTP status " + std::to_string(d.status);
            else if (d.tooBig)
                message = "reply larger than " + std::to_string(d.limit) + " bytes";
            else
                message = d.error;
            logLine(LogLevel::Warning, "ioError", withoutQuery(d.url) + ": " + message);
            if (auto f = owner->onIoError) f(message);
        }
    }
}

}  // namespace http
}  // namespace rt
