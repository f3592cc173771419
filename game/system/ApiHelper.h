#pragma once
// A reusable request to the API host, by default a GET: adds the cache-busting parameter "rnd" (0 to 999) to
// the address of every attempt, calls successHandler with the reply text, and after an I/O error, a security
// error or its time-out calls errorHandler (when set) and, with retry on, tries again after the retry delay,
// without limit, until it succeeds, is aborted or is disposed.
//
// A reply with an HTTP status of 400 or more arrives from the runtime as an I/O error and is retried.
// Debug lines name addresses without their query, which may carry ids.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "system/BaseClass.h"

namespace rt {
class HttpRequest;
class Timer;
}  // namespace rt

namespace game {

class ApiHelper : public BaseClass {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    // What one attempt sends: the address (without "rnd"), "GET" or "POST", and form variables or query pairs.
    struct Request {
        std::string url;
        std::string method = "GET";
        Params data;
    };

    explicit ApiHelper(const std::string& name = "API", bool enableDebugLog = false);
    ~ApiHelper() override;

    std::function<void(const std::string& reply)> successHandler;
    std::function<void(const std::string& description, int httpStatusCode, int retryCount)> errorHandler;

    void setUrl(const std::string& url, bool retry = true, int timeoutSec = 10, double retryDelaySec = 10,
                bool addRnd = true);
    void setMethod(const std::string& method);
    void setData(const Params& data);
    void setCustomURLRequest(const Request& request, bool retry = true, int timeoutSec = 10, double retryDelaySec = 10);
    void resetURLRequest();
    void sendRequest();
    void abortRequest();
    void resetRequest();
    void retryRequest();
    // Ends the object for good: no handler runs afterwards and every later call does nothing.
    void dispose();

    // State, readable by owners and tests.
    const std::string& getUrl() const { return url; }
    bool getEnableRetry() const { return enableRetry; }
    bool getIsEnabledAddRnd() const { return isEnabledAddRnd; }
    int getHttpStatusCode() const { return httpStatusCode; }
    int getRetryCount() const { return retryCount; }
    bool getIsFinished() const { return isFinished; }
    double getTimeoutMs() const;
    double getRetryDelayMs() const;
    // The address of the last attempt, "rnd" included.
    const std::string& lastAddress() const { return lastAddress_; }

  private:
    void attempt();
    void abort();
    void onComplete(const std::string& body);
    void onFailure(const std::string& description);
    void onRetryTimer();
    void attachHandlers();
    void stopTimers();

    std::string url;
    bool hasUrl = false;
    bool enableRetry = true;
    bool isEnabledAddRnd = true;
    int httpStatusCode = -1;
    int retryCount = 0;
    bool isFinished = true;
    bool disposed_ = false;
    Request request_;
    std::string lastAddress_;
    std::shared_ptr<rt::HttpRequest> loader_;
    std::shared_ptr<rt::Timer> timeoutTimer;
    std::shared_ptr<rt::Timer> retryTimer;
    // Shared with the handlers so that a handler which destroys this object is noticed.
    std::shared_ptr<bool> alive_;
};

}  // namespace game
