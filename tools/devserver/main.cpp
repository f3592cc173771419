// The local API host for development and tests. It answers the game's requests on loopback with replies
// that a test can set per path, records every request it gets, and serves simple pages for the browser
// links. Control endpoints (JSON):
//   GET    /__health            "ok"
//   GET    /__requests          every request so far: [{seq, method, path, query, params, form, body}]
//   DELETE /__requests          forget them
//   GET    /__config            the replies in force
//   POST   /__config            {"routes": {"/path": ROUTE, ...}} replaces the reply of each path given
//   DELETE /__config            back to the built-in replies (and the recorded requests are kept)
// ROUTE: {"status": 200, "body": "text", "contentType": "text/plain; charset=utf-8", "delayMs": 0,
//         "hang": false, "drop": false, "garbage": 0, "repeat": 1, "replies": [ROUTE, ...]}
//   hang: never answer (until the server stops); drop: close the connection without an answer;
//   garbage: that many bytes of binary noise instead of the body; repeat: the body that many times;
//   replies: answered one per request in turn, the last one then stays.
//   Hostile replies for tests: "headers": {"Name": "value"} (a "Location" makes a redirect with a 3xx
//   status), "headerBytes": a filler header that long, "dripMs": the body one byte every that many ms,
//   "cutAfter": the full Content-Length announced but only that many bytes sent before the connection is
//   closed, "endless": a chunked body that never ends (the body, or 64 KiB of "x", again and again).
// A path ending in "*" matches every path that starts with what comes before it.
// The six save-data transfer scripts under /ikou_ver2/ are answered for real (ikou.h, control at /__ikou)
// unless a route was configured for them.
// Usage: cafe_devserver [--host 127.0.0.1] [--port 0] [--config FILE] [--prefix suz] [--exit-on-stdin-eof]
// The first line on standard output is "listening http://HOST:PORT".
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "ikou.h"
#include "rt/http.h"

using nlohmann::json;

namespace {

std::atomic<bool> gStopping{false};

struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    int delayMs = 0;
    bool hang = false;
    bool drop = false;
    size_t garbage = 0;
    size_t repeat = 1;
    std::map<std::string, std::string> headers;
    size_t headerBytes = 0;
    int dripMs = 0;
    long cutAfter = -1;
    bool endless = false;
    std::vector<Route> replies;
    size_t next = 0;

    static Route fromJson(const json& j) {
        Route r;
        if (!j.is_object()) throw std::runtime_error("a route must be an object");
        r.status = j.value("status", 200);
        r.body = j.value("body", std::string());
        r.contentType = j.value("contentType", r.contentType);
        r.delayMs = j.value("delayMs", 0);
        r.hang = j.value("hang", false);
        r.drop = j.value("drop", false);
        r.garbage = j.value("garbage", size_t{0});
        r.repeat = j.value("repeat", size_t{1});
        if (j.contains("headers")) r.headers = j.at("headers").get<std::map<std::string, std::string>>();
        r.headerBytes = j.value("headerBytes", size_t{0});
        r.dripMs = j.value("dripMs", 0);
        r.cutAfter = j.value("cutAfter", -1L);
        r.endless = j.value("endless", false);
        if (j.contains("replies")) {
            for (const auto& e : j.at("replies")) r.replies.push_back(fromJson(e));
        }
        return r;
    }
    json toJson() const {
        json j = {{"status", status},           {"body", body},     {"contentType", contentType},
                  {"delayMs", delayMs},         {"hang", hang},     {"drop", drop},
                  {"garbage", garbage},         {"repeat", repeat}, {"headers", headers},
                  {"headerBytes", headerBytes}, {"dripMs", dripMs}, {"cutAfter", cutAfter},
                  {"endless", endless}};
        if (!replies.empty()) {
            j["replies"] = json::array();
            for (const auto& r : replies) j["replies"].push_back(r.toJson());
        }
        return j;
    }
};

Route text(const std::string& body) {
    Route r;
    r.body = body;
    return r;
}

Route page(const std::string& title) {
    Route r;
    r.contentType = "text/html; charset=utf-8";
    r.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" +
             title + "</h1><p>Local development page.</p></body></html>";
    return r;
}

// The ad unit ids of both systems, as the ad configuration script hands them out.
constexpr const char* MAX_IDS =
    "max_re_ios=dev-rv-ios&max_in_ios=dev-is-ios&max_ban_ios=dev-bn-ios&max_rec_ios=dev-mr-ios"
    "&max_re_and=dev-rv-and&max_in_and=dev-is-and&max_ban_and=dev-bn-and&max_rec_and=dev-mr-and";

// The replies of the ad configuration and store-review scripts by mode name (control endpoint /__ads).
Route adsRoute(const std::string& script, const std::string& mode, const std::string& version) {
    Route r;
    if (mode == "timeout") {
        r.hang = true;
    } else if (mode == "500") {
        r.status = 500;
        r.body = "error";
    } else if (mode == "drop") {
        r.drop = true;
    } else if (script == "max") {
        if (mode == "ids")
            r = text(MAX_IDS);
        else if (mode == "none")
            r = text("");
        else if (mode == "chd0")
            r = text("&chd=0");
        else if (mode == "empty")
            r = text(
                "max_re_and=&max_in_and=&max_ban_and=&max_rec_and=&max_re_ios=&max_in_ios=&max_ban_ios=&max_rec_ios=");
        else if (mode == "bannerOnly")
            r = text("max_ban_and=dev-bn-and&max_ban_ios=dev-bn-ios");
        else if (mode == "unreadable")
            r = text("not a list of pairs");
        else
            throw std::runtime_error("unknown get_max mode \"" + mode + "\"");
    } else {
        if (mode == "review")
            r = text("sinsei_v_no=" + version);
        else if (mode == "released")
            r = text("sinsei_v_no=0");
        else if (mode == "empty")
            r = text("");
        else
            throw std::runtime_error("unknown get_shinsei mode \"" + mode + "\"");
    }
    return r;
}

// Built-in replies: harmless answers that switch the outside features off until a test says otherwise.
std::map<std::string, Route> defaults(const std::string& prefix) {
    return {
        {"/api_v1/get_max.php", text(MAX_IDS)},
        {"/api_v1/get_shinsei.php", text("sinsei_v_no=0")},
        {"/api_v1/send_event.php", text("ok")},
        {"/tenjin/get_tenjin_stat.php", text("0")},
        {"/install/" + prefix + "_install.php", text("ok")},
        {"/APN/regist.php", text("ok")},
        {"/ikou_ver2/*", text("res_stat=ng")},
        {"/app_cm/300x250_disp_ver2.php", page("house ad")},
        {"/prof/index_ver3.php", page("recommended apps")},
        {"/api_v1/review.php", page("review")},
        {"/api_v1/toiawase.php", page("contact")},
        {"/kb-friend", page("add friend")},
        {"/kb-" + prefix, page("store")},
        {"/app_p/privacy.html", page("privacy policy")},
    };
}

class State {
  public:
    explicit State(std::string prefix) : prefix_(std::move(prefix)), routes_(defaults(prefix_)) {}

    // The reply for a path, or false for none (404).
    bool reply(const std::string& path, Route& out) {
        std::lock_guard<std::mutex> lock(mu_);
        Route* r = find(path);
        if (!r) return false;
        if (r->replies.empty()) {
            out = *r;
        } else {
            out = r->replies[std::min(r->next, r->replies.size() - 1)];
            if (r->next < r->replies.size()) ++r->next;
        }
        return true;
    }

    void record(const httplib::Request& req, const std::string& body) {
        json e;
        e["method"] = req.method;
        e["path"] = req.path;
        const size_t q = req.target.find('?');
        const std::string query = q == std::string::npos ? "" : req.target.substr(q + 1);
        e["query"] = query;
        e["params"] = json::object();
        for (const auto& [k, v] : rt::http::parsePairs(query)) e["params"][k] = v;
        e["form"] = json::object();
        if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
            for (const auto& [k, v] : rt::http::parsePairs(body)) e["form"][k] = v;
        e["body"] = json(body.size() > (1u << 20) ? body.substr(0, 1u << 20) : body);
        std::lock_guard<std::mutex> lock(mu_);
        e["seq"] = requests_.size();
        requests_.push_back(std::move(e));
    }

    json requests() {
        std::lock_guard<std::mutex> lock(mu_);
        return requests_;
    }
    void clearRequests() {
        std::lock_guard<std::mutex> lock(mu_);
        requests_ = json::array();
    }
    json config() {
        std::lock_guard<std::mutex> lock(mu_);
        json j = {{"routes", json::object()}};
        for (const auto& [p, r] : routes_) j["routes"][p] = r.toJson();
        return j;
    }
    void apply(const json& j) {
        if (!j.is_object()) throw std::runtime_error("the configuration must be an object");
        std::map<std::string, Route> parsed;
        if (j.contains("routes")) {
            for (auto it = j.at("routes").begin(); it != j.at("routes").end(); ++it)
                parsed[it.key()] = Route::fromJson(it.value());
        }
        std::lock_guard<std::mutex> lock(mu_);
        if (j.value("reset", false)) {
            routes_ = defaults(prefix_);
            configured_.clear();
        }
        for (auto& [p, r] : parsed) {
            configured_.insert(p);
            routes_[p] = std::move(r);
        }
    }
    // Replaces a built-in reply (a configured route for the path goes with it).
    void setBuiltIn(const std::string& path, Route r) {
        std::lock_guard<std::mutex> lock(mu_);
        configured_.erase(path);
        routes_[path] = std::move(r);
    }
    void reset() {
        std::lock_guard<std::mutex> lock(mu_);
        routes_ = defaults(prefix_);
        configured_.clear();
    }
    // A route set through the configuration (not a built-in one) answers this path.
    bool configuredFor(const std::string& path) {
        std::lock_guard<std::mutex> lock(mu_);
        for (const auto& p : configured_) {
            if (p == path) return true;
            if (!p.empty() && p.back() == '*' && path.rfind(p.substr(0, p.size() - 1), 0) == 0) return true;
        }
        return false;
    }

  private:
    Route* find(const std::string& path) {
        auto it = routes_.find(path);
        if (it != routes_.end()) return &it->second;
        Route* best = nullptr;
        size_t bestLen = 0;
        for (auto& [p, r] : routes_) {
            if (p.empty() || p.back() != '*') continue;
            const std::string stem = p.substr(0, p.size() - 1);
            if (path.rfind(stem, 0) == 0 && stem.size() >= bestLen) {
                best = &r;
                bestLen = stem.size();
            }
        }
        return best;
    }

    std::mutex mu_;
    std::string prefix_;
    std::map<std::string, Route> routes_;
    std::set<std::string> configured_;
    json requests_ = json::array();
};

devserver::Ikou gIkou;

void sleepUnlessStopping(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!gStopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void answer(State& st, const httplib::Request& req, httplib::Response& res, const std::string& body) {
    st.record(req, body);
    Route r;
    if (devserver::Ikou::isScript(req.path) && !st.configuredFor(req.path)) {
        const size_t q = req.target.find('?');
        const std::string fields = req.method == "POST" ? body : q == std::string::npos ? "" : req.target.substr(q + 1);
        const auto form = rt::http::parsePairs(fields);
        const devserver::IkouReply ik = gIkou.answer(req.path, form);
        r.status = ik.status;
        r.body = ik.body;
        r.hang = ik.hang;
        r.garbage = ik.garbage;
    } else if (!st.reply(req.path, r)) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    if (r.delayMs > 0) sleepUnlessStopping(r.delayMs);
    if (r.hang) {
        while (!gStopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
    }
    res.status = r.status;
    for (const auto& [name, value] : r.headers) res.set_header(name.c_str(), value);
    if (r.headerBytes > 0) res.set_header("X-Filler", std::string(r.headerBytes, 'h'));
    if (r.endless) {
        const std::string piece = r.body.empty() ? std::string(64 * 1024, 'x') : r.body;
        res.set_chunked_content_provider(r.contentType, [piece](size_t, httplib::DataSink& sink) {
            // Ends only when the client goes away (the write fails) or the server stops.
            return !gStopping && sink.write(piece.data(), piece.size());
        });
        return;
    }
    if (r.dripMs > 0) {
        const std::string body = r.body;
        const int ms = r.dripMs;
        res.set_chunked_content_provider(r.contentType, [body, ms](size_t offset, httplib::DataSink& sink) {
            if (gStopping) return false;
            if (offset >= body.size()) {
                sink.done();
                return true;
            }
            sleepUnlessStopping(ms);
            return sink.write(body.data() + offset, 1);
        });
        return;
    }
    if (r.cutAfter >= 0) {
        const std::string body = r.body;
        const size_t cut = std::min(body.size(), static_cast<size_t>(r.cutAfter));
        res.set_content_provider(body.size(), r.contentType,
                                 [body, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset < cut) return sink.write(body.data() + offset, cut - offset);
                                     return false;  // the rest never comes: the connection closes
                                 });
        return;
    }
    if (r.drop) {
        // A provider that fails at once makes the server close the connection without a reply.
        res.set_content_provider(16, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    std::string out;
    if (r.garbage > 0) {
        uint32_t s = 0x2545F491u;
        out.resize(r.garbage);
        for (char& c : out) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            c = static_cast<char>(s & 0xFF);
        }
    } else {
        out.reserve(r.body.size() * r.repeat);
        for (size_t i = 0; i < r.repeat; ++i) out += r.body;
    }
    res.set_content(out, r.contentType.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1", configFile, prefix = "suz";
    int port = 0;
    bool watchStdin = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "cafe_devserver: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--host")
            host = value();
        else if (a == "--port")
            port = std::stoi(value());
        else if (a == "--config")
            configFile = value();
        else if (a == "--prefix")
            prefix = value();
        else if (a == "--exit-on-stdin-eof")
            watchStdin = true;
        else if (a == "--help") {
            std::cout << "usage: cafe_devserver [--host 127.0.0.1] [--port 0] [--config FILE] [--prefix suz] "
                         "[--exit-on-stdin-eof]\n";
            return 0;
        } else {
            std::cerr << "cafe_devserver: unknown option " << a << "\n";
            return 2;
        }
    }

    State state(prefix);
    if (!configFile.empty()) {
        try {
            std::ifstream f(configFile);
            if (!f) throw std::runtime_error("cannot read");
            state.apply(json::parse(f));
        } catch (const std::exception& e) {
            std::cerr << "cafe_devserver: " << configFile << ": " << e.what() << "\n";
            return 2;
        }
    }

    // SIGTERM and SIGINT end the server from a thread of its own.
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGTERM);
    sigaddset(&sigs, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    // Hanging replies hold a thread each; the library owns the pool it gets here.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server.set_keep_alive_max_count(100);
    server.set_read_timeout(30, 0);
    server.set_write_timeout(30, 0);

    server.Get("/__health",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Get("/__requests", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(state.requests().dump(), "application/json");
    });
    server.Delete("/__requests", [&](const httplib::Request&, httplib::Response& res) {
        state.clearRequests();
        res.set_content("ok", "text/plain");
    });
    server.Get("/__config", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(state.config().dump(), "application/json");
    });
    // Every POST goes through a content reader (see below), so this one reads its body the same way.
    server.Post("/__config",
                [&](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
                    std::string body;
                    reader([&](const char* data, size_t len) {
                        body.append(data, len);
                        return true;
                    });
                    try {
                        state.apply(json::parse(body));
                        res.set_content("ok", "text/plain");
                    } catch (const std::exception& e) {
                        res.status = 400;
                        res.set_content(e.what(), "text/plain");
                    }
                });
    server.Delete("/__config", [&](const httplib::Request&, httplib::Response& res) {
        state.reset();
        res.set_content("ok", "text/plain");
    });
    server.Post("/__ads", [&](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
        std::string body;
        reader([&](const char* data, size_t len) {
            body.append(data, len);
            return true;
        });
        try {
            const json j = json::parse(body);
            if (!j.is_object()) throw std::runtime_error("the ads control must be an object");
            if (j.contains("max"))
                state.setBuiltIn("/api_v1/get_max.php", adsRoute("max", j.at("max").get<std::string>(), ""));
            if (j.contains("shinsei"))
                state.setBuiltIn("/api_v1/get_shinsei.php",
                                 adsRoute("shinsei", j.at("shinsei").get<std::string>(), j.value("version", "")));
            res.set_content("ok", "text/plain");
        } catch (const std::exception& e) {
            res.status = 400;
            res.set_content(e.what(), "text/plain");
        }
    });
    server.Get("/__ikou", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(gIkou.state().dump(), "application/json");
    });
    server.Post("/__ikou", [&](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
        std::string body;
        reader([&](const char* data, size_t len) {
            body.append(data, len);
            return true;
        });
        try {
            gIkou.apply(json::parse(body));
            res.set_content("ok", "text/plain");
        } catch (const std::exception& e) {
            res.status = 400;
            res.set_content(e.what(), "text/plain");
        }
    });
    server.Delete("/__ikou", [&](const httplib::Request&, httplib::Response& res) {
        gIkou.reset();
        res.set_content("ok", "text/plain");
    });
    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) { answer(state, req, res, ""); });
    // Read the body ourselves: the library's own form parsing stops at a few kilobytes, and the save-data
    // transfer posts whole database files.
    server.Post(".*", [&](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        std::string body;
        reader([&](const char* data, size_t len) {
            body.append(data, len);
            return true;
        });
        answer(state, req, res, body);
    });

    const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "cafe_devserver: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    std::cout << "listening http://" << host << ":" << bound << std::endl;

    // Nothing is kept on disk, so the server may end at once, without waiting for open connections.
    std::thread([&] {
        int sig = 0;
        sigwait(&sigs, &sig);
        std::_Exit(0);
    }).detach();
    if (watchStdin) {
        std::thread([] {
            char buf[256];
            while (::read(0, buf, sizeof buf) > 0) {}
            std::_Exit(0);
        }).detach();
    }
    server.listen_after_bind();
    gStopping = true;
    return 0;
}
