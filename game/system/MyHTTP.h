#pragma once
// A one-shot form POST (or GET) to a path under the API host, one request at a time per instance, with the
// cache-busting query pairs "xram" and "xtime", a 5 s time-out and a callback that gets the result exactly
// once. The save-data migration chains its requests through one instance, sending the next one from inside
// the callback of the last.
//
// The host is given with its scheme ("https://api.example"); a host without one gets "https://".
// The transport status lives in its own fields: a reply pair named "as_stat" or "http_stat" never changes it.
// A reply whose HTTP status is not 2xx is an error, not a completed reply.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class HttpRequest;
class Timer;
struct Event;
}  // namespace rt

namespace game {

class MyHTTP {
  public:
    static constexpr int AS_STAT_COMPLETE = 1;
    static constexpr int AS_STAT_TIMEOUT = 8;
    static constexpr int AS_STAT_ERROR = 9;
    static constexpr double TIMEOUT_MS = 5000;

    struct Result {
        int as_stat = AS_STAT_ERROR;
        std::string http_stat = "error";  // "complete", "timeout" or "error"
        // The reply's name=value pairs (only for a completed reply that was not empty).
        std::map<std::string, std::string> values;
        // A reply value, "" when absent.
        std::string value(const std::string& key) const;
        bool has(const std::string& key) const { return values.count(key) != 0; }
    };
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(const Result&)>;

    // A finished reply read as the callback gets it: an error unless the status is 2xx, else the
    // name=value pairs of the trimmed body (for every key the last value).
    static Result readReply(int status, const std::string& body);

    explicit MyHTTP(const std::string& domain);
    ~MyHTTP();
    MyHTTP(const MyHTTP&) = delete;
    MyHTTP& operator=(const MyHTTP&) = delete;

    // Sends the form POST; false while another request is open. A refused request is called back once with an
    // error result on a later tick (through the player, never inside this call), so that its caller never waits
    // for ever; not at all when this instance is destroyed first.
    bool _request(const std::string& path, const Params& params, Callback callback);
    void _request_post(const std::string& path, const Params& params, Callback callback);
    // The GET variant: the params, "xram" and "xtime" travel as the query string.
    bool _request_get(const std::string& path, const Params& params, Callback callback);

    std::string getRootURL() const { return url_header; }
    void rootDir(const std::string& dir);
    bool is_setuzokuchu() const { return setuzokuchu == 1; }

    // The full address of the last request sent (carries no form field).
    std::string url;

  private:
    bool start(const std::string& path, const Params& params, Callback callback, bool post);
    // The three ends of a request; each one after the first is ignored.
    void onComplete(const std::string& body);
    void onError();
    void onTimeout();
    void finish(Result result);
    void rebuildRoot();

    std::string domain;
    std::string root_dir;
    std::string url_header;
    int setuzokuchu = 0;
    int status_ = 0;  // the HTTP status of the open request, 0 until one arrives
    Callback call_func;
    std::shared_ptr<rt::HttpRequest> loader_;
    std::shared_ptr<rt::Timer> timeout_timer;
    // Held only by this instance: what it posts runs only while it lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
