// The two request classes against the local API host: MyHTTP (one-shot form POST with "xram"/"xtime",
// one request per instance, callback exactly once, 5 s time-out) and ApiHelper (GET with "rnd", retries).
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "migration_fixture.h"
#include "rt/http.h"
#include "system/ApiHelper.h"
#include "system/MyHTTP.h"

using namespace migrationtest;
using game::ApiHelper;
using game::MyHTTP;
using nlohmann::json;

namespace {

// The tests share this fixture: the base class supplies the local server and pump(), and the
// helpers below add the virtual clock and ways to advance it. A test that does not call
// virtualClock() depends on real time for its time-outs and delays.
class Requests : public MigrationTest {
  protected:
    // Ends without a slash; the tests add the "/" themselves when they compare addresses.
    std::string host() const { return server->url(""); }
    // Virtual clock at 40 frames a second: 25 ms a tick, so 5000 ms falls on a tick.
    void virtualClock() {
        rt::clock::setVirtual(true);
        rt::Player::instance().stage().setFrameRate(40);
    }
    // Runs the ticks back to back with no sleep, so on the virtual clock ticks(200) is 5 s of game
    // time but hardly any real time for the server to answer.
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) rt::Player::instance().tick();
    }
    // The virtual clock runs far ahead of the loopback connection: wait, in real time, until the server has
    // taken the request, so that a time-out on the virtual clock cannot close it before it arrives.
    void awaitArrival(const std::string& path) {
        // Gives up silently after 500 rounds of 10 ms, about 5 s; the callers' later check that
        // one request arrived then fails. It polls the connection without ticking the player, so
        // waiting here uses up none of the time-out under test.
        for (int i = 0; i < 500 && server->requestsTo(path).empty(); ++i) {
            rt::http::poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

// Collects what a callback delivers, so that the size of got tells how often it was called. The
// callback holds a pointer to this object, which must therefore stay in place while a result may
// still come.
struct Results {
    std::vector<MyHTTP::Result> got;
    MyHTTP::Callback cb() {
        return [this](const MyHTTP::Result& r) { got.push_back(r); };
    }
};

TEST_F(Requests, MyHttpPostsTheFormUnderTheRootWithCacheBusters) {
    server->setRoute("/ikou_ver2/save_can.php", {{"body", "res_stat=ok"}});
    MyHTTP http(host());
    EXPECT_EQ(http.getRootURL(), host() + "/");
    Results res;
    // Taken ahead of the call, so that the "xtime" sent can be checked against it as a lower
    // bound.
    const int64_t before = rt::clock::nowMs();
    // The value holds a space, "&" and "=" on purpose: sent unescaped, the form would fall apart
    // into savekey "a b" and a second field c with "d".
    ASSERT_TRUE(http._request("ikou_ver2/save_can.php?", {{"savekey", "a b&c=d"}, {"app_id", "192"}}, res.cb()));
    EXPECT_TRUE(http.is_setuzokuchu());
    ASSERT_TRUE(pump([&] { return !res.got.empty(); }));
    ASSERT_EQ(res.got.size(), 1u);
    EXPECT_EQ(res.got[0].as_stat, 1);
    EXPECT_EQ(res.got[0].value("res_stat"), "ok");
    EXPECT_FALSE(http.is_setuzokuchu());

    auto reqs = server->requestsTo("/ikou_ver2/save_can.php");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0]["method"], "POST");
    EXPECT_EQ(reqs[0]["form"]["savekey"], "a b&c=d");
    EXPECT_EQ(reqs[0]["form"]["app_id"], "192");
    // The path is taken as written: its "?" and the one ahead of "xram=" make two in a row.
    const std::string query = reqs[0]["query"];
    // The server splits at the first "?", so the query it reports still begins with the second
    // one; substr(1) drops that before the pairs are parsed.
    ASSERT_EQ(query.rfind("?xram=", 0), 0u) << query;
    auto params = rt::http::parsePairs(query.substr(1));
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[1].first, "xtime");
    const int xram = std::stoi(params[0].second);
    EXPECT_GE(xram, 1);
    EXPECT_LE(xram, 10000);
    EXPECT_GE(std::stoll(params[1].second), before);
    EXPECT_EQ(http.url, host() + "/ikou_ver2/save_can.php??" + query.substr(1));

    // A host without a scheme gets https; a directory goes between host and path.
    MyHTTP bare("api.example.jp/");
    // The slash already at the end of the host is not doubled.
    EXPECT_EQ(bare.getRootURL(), "https://api.example.jp/");
    bare.rootDir("v2");
    EXPECT_EQ(bare.getRootURL(), "https://api.example.jp/v2/");
}

TEST_F(Requests, MyHttpResultsOfEachKindOfReply) {
    // Each row gives the server's reply and the expected outcome: as_stat 1 for a completed
    // request, 9 for a failed one, and the pairs read from the body.
    const struct {
        const char* name;
        json route;
        int as_stat;
        std::map<std::string, std::string> values;
    } cases[] = {
        {"empty", {{"body", ""}}, 1, {}},
        {"blank", {{"body", " \r\n \n"}}, 1, {}},
        {"pairs", {{"body", "\r\na=1&b=x%20y\n"}}, 1, {{"a", "1"}, {"b", "x y"}}},
        // Reply pairs never stand in for the transport status.
        {"status-named-pairs",
         {{"body", "as_stat=8&http_stat=timeout&res_stat=ok"}},
         1,
         {{"as_stat", "8"}, {"http_stat", "timeout"}, {"res_stat", "ok"}}},
        {"server-error", {{"status", 500}, {"body", "res_stat=ok"}}, 9, {}},
        {"not-found", {{"status", 404}, {"body", "res_stat=ok"}}, 9, {}},
        {"dropped", {{"drop", true}}, 9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->setRoute("/r.php", c.route);
        MyHTTP http(host());
        Results res;
        ASSERT_TRUE(http._request("r.php", {}, res.cb()));
        ASSERT_TRUE(pump([&] { return !res.got.empty(); }));
        // The condition is never true, so this pumps until its limit; a second callback in that
        // span would make the size 2 and fail the next check.
        pump([] { return false; }, 50);  // nothing more arrives
        ASSERT_EQ(res.got.size(), 1u);
        EXPECT_EQ(res.got[0].as_stat, c.as_stat);
        // The expected text follows from the number: 1 goes with "complete", and the 9 of the
        // other rows with "error". Time-outs, with 8, have their own test.
        EXPECT_EQ(res.got[0].http_stat, c.as_stat == 1 ? "complete" : "error");
        // For the 500 and 404 rows this also shows that the body is not read: it says res_stat=ok,
        // yet values must be empty.
        EXPECT_EQ(res.got[0].values, c.values);
    }
    // Binary noise: completed, once, without a res_stat.
    server->setRoute("/r.php", {{"garbage", 300}});
    MyHTTP http(host());
    Results res;
    http._request("r.php", {}, res.cb());
    ASSERT_TRUE(pump([&] { return !res.got.empty(); }));
    EXPECT_EQ(res.got.size(), 1u);
    // Noise may happen to parse into some pairs, so just the absence of res_stat is checked, not
    // an empty result.
    EXPECT_FALSE(res.got[0].has("res_stat"));
}

TEST_F(Requests, MyHttpOneRequestAtATimeAndChainsFromItsCallback) {
    // The delay keeps the first request open while the second one below is tried.
    server->setRoute("/slow.php", {{"body", "n=1"}, {"delayMs", 150}});
    server->setRoute("/next.php", {{"body", "n=2"}});
    MyHTTP http(host());
    Results first, refused, second;
    bool chained = false;
    ASSERT_TRUE(http._request("slow.php", {}, [&](const MyHTTP::Result& r) {
        first.got.push_back(r);
        // Sent from inside the first request's callback: a true return proves that the instance is
        // already free again when it calls back.
        chained = http._request("next.php", {}, second.cb());
    }));
    // Refused while one is open, and told so on the next tick, never inside the call: its caller is never
    // left waiting.
    EXPECT_FALSE(http._request("next.php", {}, refused.cb()));
    EXPECT_TRUE(refused.got.empty());
    rt::Player::instance().tick();
    ASSERT_EQ(refused.got.size(), 1u);
    EXPECT_EQ(refused.got[0].as_stat, 9);
    EXPECT_TRUE(http.is_setuzokuchu()) << "the open request goes on";

    ASSERT_TRUE(pump([&] { return !second.got.empty(); }));
    // Keeps pumping after the chained reply, so that a repeated callback of any of the three would
    // show in the counts below.
    pump([] { return false; }, 200);
    EXPECT_TRUE(chained);
    ASSERT_EQ(first.got.size(), 1u);
    EXPECT_EQ(first.got[0].value("n"), "1");
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_EQ(second.got[0].value("n"), "2");
    EXPECT_EQ(refused.got.size(), 1u);
    // The one request seen here is the chained one.
    EXPECT_EQ(server->requestsTo("/next.php").size(), 1u) << "the refused request was never sent";
}

TEST_F(Requests, MyHttpACallerThatSendsAgainFromItsFailureDoesNotRecurse) {
    server->setRoute("/slow.php", {{"body", "n=1"}, {"delayMs", 200}});
    server->setRoute("/next.php", {{"body", "n=2"}});
    MyHTTP http(host());
    Results first, done;
    int depth = 0, deepest = 0, failures = 0;
    // Sends again on each failure until the slow request has ended. A refusal delivered on a later
    // tick finds depth back at 0, so each send runs at depth 1; delivered inside _request, it
    // would nest and push deepest to 2 or more.
    std::function<void()> send = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        // Stops the nesting at five sends if refusals did come inside the call, so that the test
        // fails on deepest instead of overflowing the stack.
        if (depth <= 5)
            http._request("next.php", {}, [&](const MyHTTP::Result& r) {
                if (r.as_stat == 1) {
                    done.got.push_back(r);
                    return;
                }
                ++failures;
                send();
            });
        --depth;
    };
    // Occupies the instance first, so that the send() after it starts with a refusal.
    ASSERT_TRUE(http._request("slow.php", {}, first.cb()));
    send();
    ASSERT_TRUE(pump([&] { return !done.got.empty(); }));
    pump([] { return false; }, 50);
    EXPECT_EQ(deepest, 1) << "no failure is delivered inside the call that was refused";
    EXPECT_GE(failures, 1);
    ASSERT_EQ(first.got.size(), 1u);
    ASSERT_EQ(done.got.size(), 1u) << "the send after the first request ended went through, once";
    EXPECT_EQ(done.got[0].value("n"), "2");
    EXPECT_EQ(server->requestsTo("/next.php").size(), 1u);

    // A refusal still waiting when the instance goes is never delivered.
    Results late;
    {
        // Destroyed at the end of the block with one request open and one refusal waiting for the
        // next tick, which comes right after.
        MyHTTP gone(host());
        ASSERT_TRUE(gone._request("slow.php", {}, first.cb()));
        EXPECT_FALSE(gone._request("slow.php", {}, late.cb()));
    }
    rt::Player::instance().tick();
    EXPECT_TRUE(late.got.empty());
}

TEST_F(Requests, MyHttpTimesOutFiveSecondsAfterEachRequestStarts) {
    virtualClock();
    server->setRoute("/hang.php", {{"hang", true}});
    MyHTTP http(host());
    Results res;
    // Read before the request starts; no tick comes between, so the time-out must fall exactly
    // 5000 ms after this value.
    const int64_t start1 = rt::clock::getTimer();
    http._request("hang.php", {}, res.cb());
    ticks(199);  // 4975 ms
    EXPECT_TRUE(res.got.empty());
    ticks(1);
    ASSERT_EQ(res.got.size(), 1u);
    // The 200th tick, 200 x 25 ms, is the one that delivers the time-out, neither earlier nor
    // later.
    EXPECT_EQ(rt::clock::getTimer(), start1 + 5000);
    EXPECT_EQ(res.got[0].as_stat, 8);
    EXPECT_EQ(res.got[0].http_stat, "timeout");
    EXPECT_TRUE(res.got[0].values.empty());

    // The next request, 1 s later, gets a full 5 s of its own.
    ticks(40);
    const int64_t start2 = rt::clock::getTimer();
    http._request("hang.php", {}, res.cb());
    ticks(199);
    // At 4975 ms of the second request the count is still the one from the first.
    EXPECT_EQ(res.got.size(), 1u);
    ticks(1);
    ASSERT_EQ(res.got.size(), 2u);
    EXPECT_EQ(rt::clock::getTimer(), start2 + 5000);
    // Another 10 s without a request: no time-out may fire a second time.
    ticks(400);
    EXPECT_EQ(res.got.size(), 2u);
}

TEST_F(Requests, MyHttpIgnoresWhatArrivesAfterTheEnd) {
    virtualClock();
    // The reply comes 300 ms of real time late, long after the virtual 5 s.
    server->setRoute("/late.php", {{"body", "res_stat=ok"}, {"delayMs", 300}});
    MyHTTP http(host());
    Results res;
    http._request("late.php", {}, res.cb());
    // Reaches the virtual 5 s while the server is still holding back its reply.
    ticks(200);
    ASSERT_EQ(res.got.size(), 1u);
    EXPECT_EQ(res.got[0].as_stat, 8);
    // Long enough in real time for the 300 ms reply to arrive; it must not lead to a second
    // callback.
    pump([] { return false; }, 700);
    EXPECT_EQ(res.got.size(), 1u);

    // A completed request leaves no time-out behind.
    server->setRoute("/quick.php", {{"body", "ok=1"}});
    Results quick;
    // Uses the same instance again, so the time-out must have freed it.
    http._request("quick.php", {}, quick.cb());
    ASSERT_TRUE(pump([&] { return !quick.got.empty(); }));
    // 10 s, twice the time-out: a timer left from the completed request would add a second result
    // here.
    ticks(400);
    ASSERT_EQ(quick.got.size(), 1u);
    EXPECT_EQ(quick.got[0].as_stat, 1);
}

TEST_F(Requests, MyHttpGetCarriesEverythingInTheQuery) {
    server->setRoute("/g.php", {{"body", "x=1"}});
    MyHTTP http(host());
    Results res;
    // A non-ASCII name and a value with a space: both must be escaped in the address for the
    // server to read them back unchanged.
    ASSERT_TRUE(http._request_get("g.php", {{"名", "a b"}}, res.cb()));
    ASSERT_TRUE(pump([&] { return !res.got.empty(); }));
    auto reqs = server->requestsTo("/g.php");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0]["method"], "GET");
    EXPECT_EQ(reqs[0]["params"]["名"], "a b");
    EXPECT_TRUE(reqs[0]["params"].contains("xram"));
    EXPECT_TRUE(reqs[0]["params"].contains("xtime"));
}

// ---- ApiHelper ----

TEST_F(Requests, ApiHelperJoinsRndToTheAddress) {
    server->setRoute("/api_v1/get_shinsei.php", {{"body", " sinsei_v_no=3 \n"}});
    // An address that already has a "?" is continued with "&", one without starts its query with
    // "?", and with addRnd off it stays as given.
    const struct {
        std::string suffix;
        bool addRnd;
        std::string joint;  // what stands before "rnd=", "" for no rnd
    } cases[] = {
        {"?app_id=192", true, "&"},
        {"", true, "?"},
        {"?app_id=192", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix + (c.addRnd ? " rnd" : " no rnd"));
        // The cases share one path, and the check for a single request below counts from here.
        server->clearRequests();
        ApiHelper api("Shinsei");
        std::vector<std::string> replies;
        api.successHandler = [&](const std::string& r) { replies.push_back(r); };
        const std::string url = server->url("/api_v1/get_shinsei.php") + c.suffix;
        // After the address come retry on or off, the time-out and the retry delay, both in
        // seconds, and whether to add "rnd".
        api.setUrl(url, true, 30, 30, c.addRnd);
        api.sendRequest();
        EXPECT_FALSE(api.getIsFinished());
        ASSERT_TRUE(pump([&] { return !replies.empty(); }));
        EXPECT_EQ(replies, std::vector<std::string>{" sinsei_v_no=3 \n"}) << "the reply as received";
        EXPECT_TRUE(api.getIsFinished());
        EXPECT_EQ(api.getHttpStatusCode(), 200);
        const std::string address = api.lastAddress();
        if (c.joint.empty()) {
            EXPECT_EQ(address, url);
        } else {
            ASSERT_EQ(address.rfind(url + c.joint + "rnd=", 0), 0u) << address;
            // Skips the address, one joining character and the four of "rnd=", hence the 5.
            const int rnd = std::stoi(address.substr(url.size() + 5));
            EXPECT_GE(rnd, 0);
            EXPECT_LE(rnd, 999);
            auto reqs = server->requestsTo("/api_v1/get_shinsei.php");
            ASSERT_EQ(reqs.size(), 1u);
            EXPECT_EQ(reqs[0]["params"]["rnd"], std::to_string(rnd));
        }
    }
}

TEST_F(Requests, ApiHelperRetriesAfterErrorsAndTimeOutsUntilAReply) {
    // The replies are used up in order, one per request: an error status, a dropped connection, no
    // answer until the time-out, then a good reply.
    server->setRoute(
        "/api_v1/get_max.php",
        {{"replies", json::array({{{"status", 500}}, {{"drop", true}}, {{"hang", true}}, {{"body", "max=1"}}})}});
    ApiHelper api("Max");
    std::vector<std::string> replies;
    std::vector<std::tuple<std::string, int, int>> errors;
    api.successHandler = [&](const std::string& r) { replies.push_back(r); };
    api.errorHandler = [&](const std::string& d, int status, int count) { errors.emplace_back(d, status, count); };
    // Runs on the real clock, so the values are kept short: the hanging request costs 1 s and the
    // three retry delays 0.2 s each.
    api.setUrl(server->url("/api_v1/get_max.php?app_id=192"), true, 1, 0.2);
    EXPECT_EQ(api.getTimeoutMs(), 1000);
    EXPECT_EQ(api.getRetryDelayMs(), 200);
    api.sendRequest();
    ASSERT_TRUE(pump([&] { return !replies.empty(); }));
    EXPECT_EQ(replies, std::vector<std::string>{"max=1"});
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(std::get<0>(errors[0]).rfind("IOError: ", 0), 0u) << std::get<0>(errors[0]);
    EXPECT_EQ(std::get<1>(errors[0]), 500);
    EXPECT_EQ(std::get<0>(errors[1]).rfind("IOError: ", 0), 0u);
    EXPECT_EQ(std::get<0>(errors[2]), "Timeout.");
    EXPECT_EQ(std::get<1>(errors[2]), -1) << "no status came";
    // The count is that of the retries made before the failure: 0 for the first request, then 1
    // and 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::get<2>(errors[i]), i) << "the retry count handed over";
    EXPECT_EQ(api.getRetryCount(), 0) << "a reply resets the count";
    // The first request and three retries.
    EXPECT_EQ(server->requestsTo("/api_v1/get_max.php").size(), 4u);
    int retryLines = 0;
    for (const auto& l : rt::log::captured())
        if (l.find("retryHandler() @ Retrying... (") != std::string::npos) ++retryLines;
    EXPECT_EQ(retryLines, 3);
}

TEST_F(Requests, ApiHelperAbortedOrWithoutRetryStaysQuiet) {
    virtualClock();
    server->setRoute("/hang.php", {{"hang", true}});
    // Shared by the blocks below, so the order matters: the second block expects errors to become
    // 1, which holds because the first leaves it at 0.
    int successes = 0, errors = 0;
    {
        // Aborted in flight: neither its time-out nor a retry comes.
        ApiHelper api;
        api.successHandler = [&](const std::string&) { ++successes; };
        api.errorHandler = [&](const std::string&, int, int) { ++errors; };
        api.setUrl(server->url("/hang.php"), true, 1, 0.5);
        api.sendRequest();
        awaitArrival("/hang.php");
        // 250 ms, well inside the 1 s time-out, so the abort meets a request that is still open.
        ticks(10);
        api.abortRequest();
        // 10 s, far past both the 1 s time-out and the 0.5 s retry delay.
        ticks(400);
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(server->requestsTo("/hang.php").size(), 1u);
    }
    {
        // Retry off: one failure, the error handler once, then nothing until the next sendRequest.
        server->clearRequests();
        ApiHelper api;
        api.errorHandler = [&](const std::string&, int, int) { ++errors; };
        api.setUrl(server->url("/hang.php"), false, 1, 0.5);
        api.sendRequest();
        awaitArrival("/hang.php");
        // 40 x 25 ms is exactly the 1 s time-out.
        ticks(40);
        EXPECT_EQ(errors, 1);
        ticks(400);
        EXPECT_EQ(errors, 1);
        // A failure does not count as finished, even when no retry follows; in the test of "rnd"
        // above it turns true with the reply.
        EXPECT_FALSE(api.getIsFinished());
        EXPECT_EQ(server->requestsTo("/hang.php").size(), 1u);
    }
    {
        // A disposed object does nothing more, also when disposed from its own handler.
        server->setRoute("/once.php", {{"body", "ok"}});
        ApiHelper api;
        api.successHandler = [&](const std::string&) {
            ++successes;
            // Runs while the object is still inside its own success handler, so dispose() has to
            // leave it fit to return from that call.
            api.dispose();
        };
        api.setUrl(server->url("/once.php"));
        api.sendRequest();
        ASSERT_TRUE(pump([&] { return successes == 1; }));
        // After dispose() this call must send nothing: the server still counts one request.
        api.sendRequest();
        pump([] { return false; }, 100);
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(server->requestsTo("/once.php").size(), 1u);
    }
    // Without an address: a log line and nothing sent.
    rt::log::clearCaptured();
    ApiHelper none;
    none.sendRequest();
    // Must hold before back() is called, which is undefined on an empty list.
    ASSERT_FALSE(rt::log::captured().empty());
    EXPECT_NE(rt::log::captured().back().find("sendRequest() @ URL が指定されていません。"), std::string::npos);
}

}  // namespace
