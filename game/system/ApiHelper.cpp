/*
 * Runs one HTTP exchange at a time over a single loader, with one timer for the time-out and one
 * for the retry delay. attempt() arms the time-out and sends; the outcome arrives in onComplete()
 * or onFailure(), and a failure with retry on starts the retry timer, whose tick calls attempt()
 * again. isFinished is false from the start of an attempt until success or an abort, so it also
 * stays false during the wait after a failure. An address must be set before sendRequest() sends
 * anything.
 */
#include "system/ApiHelper.h"

#include <cmath>

#include "rt/events.h"
#include "rt/http.h"
#include "rt/time.h"

namespace game {

namespace {
constexpr const char* TIMEOUT_KEY = "ApiHelper.timeout";
constexpr const char* RETRY_KEY = "ApiHelper.retry";
constexpr double DEFAULT_DELAY_MS = 10000;

// The address without its query, for log lines.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }
}  // namespace

ApiHelper::ApiHelper(const std::string& n, bool enableDebugLog)
    : BaseClass(n, enableDebugLog), alive_(std::make_shared<bool>(true)) {
    loader_ = std::make_shared<rt::HttpRequest>();
    attachHandlers();
    // Each timer fires once per start; the delay here only holds until setUrl() or
    // setCustomURLRequest() sets the real one.
    timeoutTimer = std::make_shared<rt::Timer>(DEFAULT_DELAY_MS, 1);
    retryTimer = std::make_shared<rt::Timer>(DEFAULT_DELAY_MS, 1);
    // Both timers are stopped and detached in dispose() and the destructor, so `this` never outlives them.
    timeoutTimer->addEventListener(rt::Ev::TIMER, TIMEOUT_KEY, [this](rt::Event&) { onFailure("Timeout."); });
    retryTimer->addEventListener(rt::Ev::TIMER, RETRY_KEY, [this](rt::Event&) { onRetryTimer(); });
}

// The flag is cleared first: an onFailure() still on the stack holds its own copy and reads it
// after its handler returns.
ApiHelper::~ApiHelper() {
    *alive_ = false;
    stopTimers();
    if (loader_) loader_->close();
}

void ApiHelper::attachHandlers() {
    loader_->onStatus = [this](int code) { httpStatusCode = code; };
    loader_->onComplete = [this](const rt::HttpReply& reply) { onComplete(reply.body); };
    loader_->onIoError = [this](const std::string& text) { onFailure("IOError: " + text); };
    loader_->onSecurityError = [this](const std::string& text) { onFailure("SecurityError: " + text); };
}

void ApiHelper::stopTimers() {
    if (timeoutTimer) {
        timeoutTimer->reset();
        timeoutTimer->removeEventListener(rt::Ev::TIMER, TIMEOUT_KEY);
    }
    if (retryTimer) {
        retryTimer->reset();
        retryTimer->removeEventListener(rt::Ev::TIMER, RETRY_KEY);
    }
}

double ApiHelper::getTimeoutMs() const { return timeoutTimer ? timeoutTimer->delay() : 0; }
double ApiHelper::getRetryDelayMs() const { return retryTimer ? retryTimer->delay() : 0; }

// Takes effect from the next attempt: one already under way is not stopped, but a pending retry
// will use the new address.
void ApiHelper::setUrl(const std::string& u, bool retry, int timeoutSec, double retryDelaySec, bool addRnd) {
    if (disposed_) return;
    logDebug("setUrl() @ url: " + withoutQuery(u) + " retry: " + (retry ? "true" : "false") +
             " timeoutSec: " + std::to_string(timeoutSec) + " retryDelaySec: " + std::to_string(retryDelaySec) +
             " addRnd: " + (addRnd ? "true" : "false"));
    url = u;
    hasUrl = true;
    request_.url = u;
    enableRetry = retry;
    isEnabledAddRnd = addRnd;
    retryCount = 0;
    timeoutTimer->setDelay(timeoutSec * 1000.0);
    retryTimer->setDelay(retryDelaySec * 1000.0);
}

void ApiHelper::setMethod(const std::string& method) {
    if (disposed_) return;
    logDebug("setMethod() @ " + method);
    request_.method = method;
}

void ApiHelper::setData(const Params& data) {
    if (disposed_) return;
    logDebug("setData()");
    request_.data = data;
}

// Leaves the rnd switch as the last setUrl() set it, or on if there was none.
void ApiHelper::setCustomURLRequest(const Request& request, bool retry, int timeoutSec, double retryDelaySec) {
    if (disposed_) return;
    logDebug("setCustomURLRequest() @ url: " + withoutQuery(request.url));
    request_ = request;
    url = request.url;
    hasUrl = true;
    enableRetry = retry;
    retryCount = 0;
    timeoutTimer->setDelay(timeoutSec * 1000.0);
    retryTimer->setDelay(retryDelaySec * 1000.0);
}

void ApiHelper::resetURLRequest() {
    if (disposed_) return;
    logDebug("resetURLRequest()");
    request_ = Request{};
    request_.url = url;
}

void ApiHelper::sendRequest() {
    if (disposed_) return;
    logDebug("sendRequest()");
    if (!hasUrl) {
        logError("sendRequest() @ URL が指定されていません。");
        return;
    }
    abort();
    retryCount = 0;
    attempt();
}

void ApiHelper::resetRequest() {
    if (disposed_) return;
    logDebug("resetRequest()");
    abort();
    retryCount = 0;
    attempt();
}

void ApiHelper::abortRequest() {
    if (disposed_) return;
    logDebug("abortRequest()");
    abort();
}

// Starts the retry delay even with retry off; the tick then counts as a retry.
void ApiHelper::retryRequest() {
    if (disposed_) return;
    logDebug("retryRequest()");
    abort();
    retryTimer->start();
}

void ApiHelper::abort() {
    // Set before close(), so a failure reported from inside it would be dropped by onFailure().
    isFinished = true;
    loader_->close();
    timeoutTimer->reset();
    retryTimer->reset();
}

void ApiHelper::attempt() {
    isFinished = false;
    httpStatusCode = -1;
    timeoutTimer->reset();
    timeoutTimer->start();
    std::string address = url;
    // A draw of 0.4567 gives 456, appended as ?rnd=456 or, after an existing query, &rnd=456; url
    // itself stays unchanged, so values do not pile up over retries.
    if (isEnabledAddRnd) {
        const int rnd = static_cast<int>(std::floor(rt::random::real() * 1000));
        address += (address.find('?') != std::string::npos ? "&rnd=" : "?rnd=") + std::to_string(rnd);
    }
    request_.url = url;
    lastAddress_ = address;
    if (request_.method == "POST")
        loader_->post(address, request_.data);
    else
        loader_->get(address, request_.data);
}

void ApiHelper::onComplete(const std::string& body) {
    if (disposed_) return;
    timeoutTimer->reset();
    isFinished = true;
    retryCount = 0;
    // Last: the handler may dispose of this object or drop it.
    if (successHandler) {
        // Run from a copy, because dispose() inside the handler clears the member.
        auto handler = successHandler;
        handler(body);
    }
}

void ApiHelper::onFailure(const std::string& description) {
    if (disposed_) return;
    logError("error() @ " + description);
    // After a time-out the loader is still busy; closing it keeps a late reply from arriving as a
    // success.
    loader_->close();
    timeoutTimer->reset();
    if (isFinished) return;  // abandoned
    if (errorHandler) {
        // The handler may destroy this object, so the flag is copied to the stack and tested
        // before any member.
        auto alive = alive_;
        auto handler = errorHandler;
        handler(description, httpStatusCode, retryCount);
        if (!*alive || disposed_ || isFinished) return;  // gone, disposed or aborted by the handler
    }
    // With the default 10 s time-out and 10 s delay, a silent host is tried at about 0, 20 and 40
    // s, reporting retry counts 0, 1 and 2.
    if (enableRetry) {
        retryTimer->reset();
        retryTimer->start();
    }
}

void ApiHelper::onRetryTimer() {
    ++retryCount;
    logInfo("retryHandler() @ Retrying... (" + std::to_string(retryCount) + ")");
    abort();
    attempt();
}

void ApiHelper::dispose() {
    if (disposed_) return;
    logDebug("dispose()");
    // Set first, so public calls made from here on return at once.
    disposed_ = true;
    stopTimers();
    // Closed, no event of it arrives again; the handlers stay attached because dispose() may run inside one.
    loader_->close();
    successHandler = nullptr;
    errorHandler = nullptr;
    exit();
}

}  // namespace game
