#pragma once
// Asynchronous HTTP GET and form POST with text replies (libcurl multi, polled once per tick).
// Events arrive on the game thread; close() guarantees that no later event arrives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

struct HttpReply {
    int status = 0;    // HTTP status (0 when none)
    std::string body;  // text reply
    std::string url;   // final URL
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    HttpRequest();
    ~HttpRequest();
    // Callbacks (any may be empty). onStatus comes before onComplete/onIoError.
    std::function<void(int status)> onStatus;
    std::function<void(const HttpReply&)> onComplete;
    std::function<void(const std::string& message)> onIoError;
    std::function<void(const std::string& message)> onSecurityError;
    // GET url?params (params percent-encoded and appended).
    void get(const std::string& url, const Params& params = {});
    // POST application/x-www-form-urlencoded.
    void post(const std::string& url, const Params& form);
    void close();
    bool inFlight() const;

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

namespace http {
// Percent-encoding of UTF-8 text (RFC 3986 unreserved kept).
std::string encode(const std::string& s);
std::string decode(const std::string& s);  // '+' as space
// name=value&... pairs, URL-decoded.
std::vector<std::pair<std::string, std::string>> parsePairs(const std::string& body);
std::string buildQuery(const HttpRequest::Params& params);
// Polls the transfers (called by the player in step 2 of each tick).
void poll();
void setMaxReplyBytes(int64_t n);  // huge replies are cut and reported as an I/O error
}  // namespace http

}  // namespace rt
