/*
 * Tests URL coding and splitting as plain functions, and HTTP requests against a local development
 * server. A request reports through callbacks, and these come only while http::poll runs, either
 * in the fixture's pump or in a player tick. The Recorder notes the callbacks in order, which lets
 * a test check both the outcome and that nothing follows it. Network time is real even though the
 * player's clock is virtual, so the waiting loops sleep between polls.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "../support/devserver_process.h"
#include "rt/base64.h"
#include "rt/http.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"

using namespace rt;
using nlohmann::json;

namespace {

TEST(UrlCoding, PercentEncodingOfUtf8) {
    // Each row is checked in both directions. Letters, digits and "-._~" stay as they are, a space
    // becomes %20, and other text is coded byte by byte from its UTF-8 form.
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b&c=d/e?f+g", "a%20b%26c%3Dd%2Fe%3Ff%2Bg"},
        {"日本", "%E6%97%A5%E6%9C%AC"},
        {"", ""},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(http::encode(plain), coded);
        EXPECT_EQ(http::decode(coded), plain);
    }
    // Decoding also takes '+' for a space, although encode writes %20. A real plus must therefore
    // travel as %2B.
    EXPECT_EQ(http::decode("x+y%20z"), "x y z");
    EXPECT_EQ(http::decode("100%"), "100%") << "a stray % stays";
    // Neither "%zz" nor "%4" has two hex digits after the sign, so both are left unchanged.
    EXPECT_EQ(http::decode("%zz%4"), "%zz%4");
    EXPECT_EQ(http::buildQuery({{"app_id", "192"}, {"名前", "a&b"}}), "app_id=192&%E5%90%8D%E5%89%8D=a%26b");
}

TEST(UrlCoding, NameValuePairs) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Empty pieces between '&' signs are skipped, a name without '=' gets an empty value, and only
    // the first '=' splits, so "k=v=w" gives "v=w". Values are decoded after splitting, which is
    // why a coded '=' in the last row does no harm.
    const std::pair<const char*, Pairs> cases[] = {
        {"a=1&b=x%20y", {{"a", "1"}, {"b", "x y"}}},
        {"&chd=0", {{"chd", "0"}}},
        {"", {}},
        {"a", {{"a", ""}}},
        {"a=1&&b=", {{"a", "1"}, {"b", ""}}},
        {"k=v=w", {{"k", "v=w"}}},
        {"res_stat=ok&jsonStr=QUI%2BQw%3D%3D", {{"res_stat", "ok"}, {"jsonStr", "QUI+Qw=="}}},
    };
    for (const auto& [body, want] : cases) EXPECT_EQ(http::parsePairs(body), want) << body;
}

// Every event of one request, in order.
struct Recorder {
    std::vector<std::string> events;
    int status = -1;
    std::string body, error;
    // The callbacks keep a pointer to this Recorder, so it must stay at its address, neither moved
    // nor destroyed, while the request can still report.
    void attach(HttpRequest& r) {
        r.onStatus = [this](int s) {
            status = s;
            events.push_back("status");
        };
        r.onComplete = [this](const HttpReply& reply) {
            body = reply.body;
            events.push_back("complete");
        };
        r.onIoError = [this](const std::string& m) {
            error = m;
            events.push_back("ioError");
        };
        r.onSecurityError = [this](const std::string& m) {
            error = m;
            events.push_back("securityError");
        };
    }
    // A status is only a step on the way; the other three events each finish a request.
    bool ended() const { return !events.empty() && events.back() != "status"; }
};

class Http : public ::testing::Test {
  protected:
    // One server process serves the whole suite. Routes and recorded requests are cleared before
    // each test, so the counts in a test are its own.
    static void SetUpTestSuite() { server = std::make_unique<testsupport::DevServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        server->resetConfig();
        server->clearRequests();
        Player::instance().reset();
        clock::setVirtual(true);
    }
    // The reply limit is global and one test lowers it to 1000, so it is put back to 8 MiB after
    // each.
    void TearDown() override { http::setMaxReplyBytes(8 * 1024 * 1024); }

    // Polls until pred holds (the bound only keeps a broken build from hanging; nothing is timed).
    template <class Pred>
    static bool pump(Pred pred, int maxMs = 10000) {
        // Measured on the steady clock, because the virtual one would stand still while a real
        // reply is under way.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) return false;
            http::poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static void pumpFor(int ms) {
        // The condition never holds, so this polls for the whole time. Tests use it to give an
        // unwanted callback the chance to appear.
        pump([] { return false; }, ms);
    }

    static inline std::unique_ptr<testsupport::DevServer> server;
};

TEST_F(Http, GetCompletesWithStatusFirstAndSendsItsQuery) {
    server->setRoute("/api_v1/get_shinsei.php", {{"body", "sinsei_v_no=123"}});
    HttpRequest req;
    Recorder rec;
    rec.attach(req);
    log::setLevel(LogLevel::Debug);
    log::setCapture(true);
    log::clearCaptured();
    testing::internal::CaptureStderr();
    req.get(server->url("/api_v1/get_shinsei.php?app_id=token-abc"), {{"rnd", "7"}, {"名", "a b"}});
    EXPECT_TRUE(req.inFlight());
    // The result is only stored here. The assertion waits until stderr, the log level and the
    // capture are restored, because it would leave the test at once and skip that.
    const bool ended = pump([&] { return rec.ended(); });
    testing::internal::GetCapturedStderr();
    log::setLevel(LogLevel::Off);
    log::setCapture(false);
    ASSERT_TRUE(ended);
    // The log names the address, never the values of its query (ids and tokens travel there).
    ASSERT_FALSE(log::captured().empty());
    for (const auto& line : log::captured()) {
        EXPECT_NE(line.find("/api_v1/get_shinsei.php"), std::string::npos) << line;
        EXPECT_EQ(line.find("token-abc"), std::string::npos) << line;
    }
    log::clearCaptured();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"status", "complete"}));
    EXPECT_EQ(rec.status, 200);
    EXPECT_EQ(rec.body, "sinsei_v_no=123");
    EXPECT_FALSE(req.inFlight());

    auto got = server->requestsTo("/api_v1/get_shinsei.php");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["method"], "GET");
    // The address already has a query, so the fields are appended with '&' and not with a second
    // '?'. Names are coded just like values.
    EXPECT_EQ(got[0]["query"], "app_id=token-abc&rnd=7&%E5%90%8D=a%20b");
    EXPECT_EQ(got[0]["params"]["名"], "a b");
}

TEST_F(Http, FormPostCarriesEveryFieldIntact) {
    server->setRoute("/ikou_ver2/save_json.php", {{"body", "res_stat=ok&savekey=abcdefgh&rand_id=1234\n"}});
    // A database file's worth of Base64 (with '+', '/' and '='), and texts that need escaping.
    std::vector<uint8_t> blob(300000);
    // A changing byte pattern, so that the text is varied; 300000 bytes become 400000 Base64
    // characters in one form field.
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<uint8_t>((i * 7919) >> 3);
    const std::string jsonStr = base64::encode(blob);
    HttpRequest req;
    Recorder rec;
    rec.attach(req);
    req.post(server->url("/ikou_ver2/save_json.php??xram=5&xtime=1"),
             {{"jsonStr", jsonStr}, {"savekey", "a&b=c"}, {"app_id", "192"}, {"text", "日本 語"}});
    ASSERT_TRUE(pump([&] { return rec.ended(); }));
    ASSERT_EQ(rec.events.back(), "complete") << rec.error;
    EXPECT_EQ(http::parsePairs(rec.body).size(), 3u);

    auto got = server->requestsTo("/ikou_ver2/save_json.php");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["method"], "POST");
    // The first '?' starts the query and the second belongs to it, so it arrives as sent. The form
    // fields travel in the body and do not mix with it.
    EXPECT_EQ(got[0]["query"], "?xram=5&xtime=1");
    EXPECT_EQ(got[0]["form"]["jsonStr"], jsonStr);
    EXPECT_EQ(got[0]["form"]["savekey"], "a&b=c");
    EXPECT_EQ(got[0]["form"]["text"], "日本 語");
}

TEST_F(Http, ErrorStatusesAndBrokenRepliesAreIoErrors) {
    // A missing route, a server error, and a reply whose connection is dropped. The status arrives
    // before the error in all three. The 200 in the last row merely switches off the checks of the
    // status and of its number in the message.
    const struct {
        const char* path;
        json route;
        int status;
    } cases[] = {
        {"/nowhere.php", json::object(), 404},  // no route at all
        {"/api_v1/get_max.php", {{"status", 500}, {"body", "oops"}}, 500},
        {"/api_v1/send_event.php", {{"drop", true}}, 200},
    };
    for (const auto& c : cases) {
        if (!c.route.empty()) server->setRoute(c.path, c.route);
        HttpRequest req;
        Recorder rec;
        rec.attach(req);
        req.get(server->url(c.path));
        ASSERT_TRUE(pump([&] { return rec.ended(); })) << c.path;
        EXPECT_EQ(rec.events, (std::vector<std::string>{"status", "ioError"})) << c.path;
        if (c.status != 200) {
            EXPECT_EQ(rec.status, c.status) << c.path;
            EXPECT_NE(rec.error.find(std::to_string(c.status)), std::string::npos) << rec.error;
        }
    }
}

TEST_F(Http, RefusedConnectionIsAnIoErrorWithoutStatus) {
    // A port that was free a moment ago: nothing listens there.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0, so the system picks a free one; getsockname then tells which, and
    // closing the socket gives it up again.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);

    HttpRequest req;
    Recorder rec;
    rec.attach(req);
    req.get("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/api_v1/get_max.php");
    ASSERT_TRUE(pump([&] { return rec.ended(); }));
    // Without a connection the status event still comes first, carrying 0.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"status", "ioError"}));
    EXPECT_EQ(rec.status, 0);
}

TEST_F(Http, FailedTlsHandshakeIsASecurityError) {
    // https to a plain-HTTP port: the handshake cannot succeed.
    HttpRequest req;
    Recorder rec;
    rec.attach(req);
    req.get("https://" + server->host() + "/api_v1/get_max.php");
    ASSERT_TRUE(pump([&] { return rec.ended(); }));
    // Only the last event is checked: the failure must arrive as a security error and not as an
    // ordinary I/O error.
    EXPECT_EQ(rec.events.back(), "securityError") << rec.error;
}

TEST_F(Http, HugeRepliesAreCutAndReported) {
    // The limit itself is allowed: 100 times ten bytes is exactly 1000 and passes, 101 times is
    // 1010 and fails. Both requests are in flight together, so one being cut must not harm the
    // other.
    http::setMaxReplyBytes(1000);
    server->setRoute("/big", {{"body", "0123456789"}, {"repeat", 100}});
    server->setRoute("/too-big", {{"body", "0123456789"}, {"repeat", 101}});
    HttpRequest fits, tooBig;
    Recorder a, b;
    a.attach(fits);
    b.attach(tooBig);
    fits.get(server->url("/big"));
    tooBig.get(server->url("/too-big"));
    ASSERT_TRUE(pump([&] { return a.ended() && b.ended(); }));
    EXPECT_EQ(a.events.back(), "complete");
    EXPECT_EQ(a.body.size(), 1000u);
    EXPECT_EQ(b.events.back(), "ioError");
    // The message has to state the limit that was exceeded.
    EXPECT_NE(b.error.find("1000"), std::string::npos) << b.error;
}

TEST_F(Http, CallerTimerClosesAHangingRequestAndNothingFollows) {
    server->setRoute("/api_v1/get_max.php", {{"hang", true}});
    auto req = std::make_shared<HttpRequest>();
    Recorder rec;
    rec.attach(*req);
    req->get(server->url("/api_v1/get_max.php"));
    bool timedOut = false;
    // The request has no time limit of its own in this test; the caller's timer closes it. The 300
    // ms are virtual and pass with the ticks below.
    auto timer = setTimeout(300, [&] {
        timedOut = true;
        req->close();
    });
    // The player polls HTTP every tick; the virtual clock runs the caller's timer.
    for (int i = 0; i < 40 && !timedOut; ++i) {
        Player::instance().tick();
        // The ticks move virtual time much faster than the network works, so a short real pause
        // gives the request time to reach the server, which the last check relies on.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(timedOut);
    EXPECT_FALSE(req->inFlight());
    // Closing is silent: neither an error nor a completion may come afterwards.
    pumpFor(200);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(server->requestsTo("/api_v1/get_max.php").size(), 1u) << "the request did reach the server";
}

TEST_F(Http, CloseWithAReplyOnItsWayDeliversNothing) {
    server->setRoute("/slow", {{"delayMs", 150}, {"body", "late"}});
    HttpRequest req;
    Recorder rec;
    rec.attach(req);
    req.get(server->url("/slow"));
    // The reply takes 150 ms. Closing after about 30 ms catches it under way, and the 400 ms that
    // follow are ample for it to have arrived.
    pumpFor(30);
    req.close();
    pumpFor(400);
    EXPECT_TRUE(rec.events.empty());

    // The same object can be used again afterwards.
    req.get(server->url("/slow"));
    // The second reply has to be complete and must not be mixed with the one that was given up.
    ASSERT_TRUE(pump([&] { return rec.ended(); }));
    EXPECT_EQ(rec.body, "late");
}

TEST_F(Http, CallbacksMayChainOrDestroyTheirRequest) {
    server->setRoute("/one", {{"body", "1"}});
    server->setRoute("/two", {{"body", "2"}});
    // A request sent from the completion of the previous one on the same object.
    HttpRequest chained;
    std::vector<std::string> bodies;
    chained.onComplete = [&](const HttpReply& r) {
        bodies.push_back(r.body);
        // The object is used again from inside its own completion, so it must already count as
        // finished by the time onComplete is called.
        if (r.body == "1") chained.get(server->url("/two"));
    };
    chained.get(server->url("/one"));
    ASSERT_TRUE(pump([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2"}));

    // A request destroyed by its own status handler gets no further event.
    auto doomed = std::make_unique<HttpRequest>();
    int completes = 0;
    bool gone = false;
    // The handler destroys the request that is calling it and then goes on to set gone. Whoever
    // calls it must therefore keep the function alive until it returns and must not touch the
    // request afterwards.
    doomed->onStatus = [&](int) {
        doomed.reset();
        gone = true;
    };
    doomed->onComplete = [&](const HttpReply&) { ++completes; };
    doomed->get(server->url("/one"));
    ASSERT_TRUE(pump([&] { return gone; }));
    // Leaves time for the rest of the reply, which no longer has anyone to go to.
    pumpFor(50);
    EXPECT_EQ(completes, 0);
}

}  // namespace

TEST(UrlCoding, UrlsAreSplitAsTheAddressOfALinkIsRead) {
    struct Case {
        const char* text;
        bool valid;
        const char *scheme, *userinfo, *host;
        int port;
    };
    // Scheme and host come out in lower case while the user part keeps its letters. Backslashes
    // count as slashes, so the host ends at one and cannot be passed off as a user name before an
    // '@'. Ports stop at 65535, and blanks, an escaped host, an unclosed bracket or a missing
    // scheme make the whole address invalid.
    const Case cases[] = {
        {"https://example.org/a?b#c", true, "https", "", "example.org", -1},
        {"HTTP://User:Pw@Example.ORG:8080/", true, "http", "User:Pw", "example.org", 8080},
        {"https://evil.org\\@click.net/", true, "https", "", "evil.org", -1},  // "\\" ends the authority
        {"https://a@b@c.net/", true, "https", "a@b", "c.net", -1},             // the last "@" counts
        {"https:\\\\x.net", true, "https", "", "x.net", -1},
        {"https:x.net/p", true, "https", "", "x.net", -1},
        {"http://[::1]:80/", true, "http", "", "[::1]", 80},
        {"http://h:/", true, "http", "", "h", -1},
        {"file:///etc/passwd", true, "file", "", "", -1},
        {"javascript:alert(1)", true, "javascript", "", "", -1},
        {"http://", false, "", "", "", -1},
        {"http://h:65536/", false, "", "", "", -1},
        {"http://h:8x/", false, "", "", "", -1},
        {"http://a%2eb/", false, "", "", "", -1},
        {"http://a b/", false, "", "", "", -1},
        {" http://a/", false, "", "", "", -1},
        {"http://a/\t", false, "", "", "", -1},
        {"http://[::1/", false, "", "", "", -1},
        {"//a/", false, "", "", "", -1},
        {"1http://a/", false, "", "", "", -1},
        {"", false, "", "", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const rt::http::Url u = rt::http::parseUrl(c.text);
        EXPECT_EQ(u.valid, c.valid);
        // The parts of an invalid address are not specified, so they are not looked at.
        if (!c.valid) continue;
        EXPECT_EQ(u.scheme, c.scheme);
        EXPECT_EQ(u.userinfo, c.userinfo);
        EXPECT_EQ(u.host, c.host);
        EXPECT_EQ(u.port, c.port);
    }
    // Redirects never leave https for http.
    EXPECT_STREQ(rt::http::redirectProtocols("https://h/x"), "https");
    // The scheme is compared without regard to case. The way up from http to https stays open, as
    // the next line shows.
    EXPECT_STREQ(rt::http::redirectProtocols("HTTPS://h/x"), "https");
    EXPECT_STREQ(rt::http::redirectProtocols("http://h/x"), "http,https");
}
