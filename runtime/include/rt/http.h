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

// An absolute URL split into the parts that decide where it goes. Read as browsers read the address of a
// link: the scheme is case-insensitive, and for http and https any run of "/" and "\\" after the colon opens
// the authority, which ends at the first "/", "\\", "?" or "#"; the user info is everything before the
// authority's last "@"; the port follows the host's last ":" (not inside "[...]"). A text that cannot be
// read safely is not valid: no scheme, a blank or control character anywhere, an http(s) URL without a
// host, a host with a character no host may hold ("%" included: no percent-decoding is guessed), or a port
// that is not a number up to 65535.
struct Url {
    bool valid = false;
    std::string scheme;    // lower case, without ":"
    std::string userinfo;  // as written
    std::string host;      // lower case; "[...]" kept for IPv6
    int port = -1;         // -1 when none is written
    bool isHttp() const { return valid && (scheme == "http" || scheme == "https"); }
};
Url parseUrl(const std::string& text);
// The schemes a redirect of a request to url may go to: only "https" from an https address, "http,https"
// from an http one (never from https down to http).
const char* redirectProtocols(const std::string& url);
// Polls the transfers (called by the player in step 2 of each tick).
void poll();
void setMaxReplyBytes(int64_t n);  // huge replies are cut and reported as an I/O error
}  // namespace http

}  // namespace rt
