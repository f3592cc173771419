// Attribution: the first-day step over the wall clock, the switch reply table, one connection whatever the
// order of the switch and the advertising id, the requests per system, and a missing key.
#include <gtest/gtest.h>

#include <algorithm>

#include "outside_fixture.h"
#include "system/ApiHelper.h"
#include "system/MyTenjin.h"

using game::MyTenjin;
using outside::Game;

namespace {

// Compares the whole recorded text, arguments included, so an update with another value is not
// counted. Tests that must rule out an update of any value search for the bare call name instead.
int count(const std::string& call) {
    const auto& c = rt::simtenjin::calls();
    return static_cast<int>(std::count(c.begin(), c.end(), call));
}

// One start: a new service whose first-day step runs at the given wall time.
std::unique_ptr<MyTenjin> startAt(int64_t ms) {
    // Wall time is the start plus the running timer, so the timer is taken off: at 5000 ms of run
    // time the start is set to ms - 5000 and the clock reads ms now.
    rt::clock::setWallStart(ms - rt::clock::getTimer());
    // Cleared before the service is built, so the list begins with the calls of its constructor,
    // such as the initialisation.
    rt::simtenjin::clearCalls();
    auto t = std::make_unique<MyTenjin>();
    t->registerAppForAdNetworkAttribution();
    return t;
}

// The same instant as the install tests' first day, 2024-03-07 12:00 UTC.
constexpr int64_t T0 = 1'709'812'800'000;
constexpr int64_t HOUR = 3'600'000;

}  // namespace

TEST(Attribution, FirstDayStepOnIos) {
    Game g("ios");
    // The fixture's start-up may already have stored its own first time and count; both go, so
    // that the next start is the first.
    g.so().data.erase("tenjinFirstTime");
    g.so().data.erase("conversionValue");

    auto t = startAt(T0);
    EXPECT_EQ(count("KBYTenjinRegisterAppForAdNetworkAttribution()"), 1);
    EXPECT_EQ(count("KBYTenjinUpdateConversionValue(1)"), 1);
    EXPECT_EQ(g.so().data.get("tenjinFirstTime").toNumber(), double(T0));
    EXPECT_EQ(g.so().data.get("conversionValue").toInt(), 1);
    EXPECT_EQ(rt::simtenjin::calls().front(), "KBYTenjinInitialize(<32 characters>)") << "the key is never recorded";

    // Two hours after the stored first time the count goes from 1 to 2, but the registration call
    // belongs to the first start and is not repeated.
    t = startAt(T0 + 2 * HOUR);
    EXPECT_EQ(count("KBYTenjinRegisterAppForAdNetworkAttribution()"), 0);
    EXPECT_EQ(count("KBYTenjinUpdateConversionValue(2)"), 1);

    t = startAt(T0 + MyTenjin::ONE_DAY_MS);
    EXPECT_EQ(count("KBYTenjinUpdateConversionValue(3)"), 1) << "exactly one day still counts";

    // At 48 hours the first day is over: no value is sent and the stored count stays at 3.
    t = startAt(T0 + 2 * 24 * HOUR);
    for (const auto& c : rt::simtenjin::calls()) EXPECT_EQ(c.find("KBYTenjinUpdateConversionValue"), std::string::npos);
    EXPECT_EQ(g.so().data.get("conversionValue").toInt(), 3);
}

TEST(Attribution, AClockSetBackBeforeTheFirstStartRaisesNothing) {
    Game g("ios");
    g.so().data.erase("tenjinFirstTime");
    g.so().data.erase("conversionValue");
    auto t = startAt(T0);
    for (int start = 0; start < 3; ++start) {
        // The starts lie 30 days before the stored first time, so the elapsed time is negative. A
        // check for "at most one day" alone would accept it and raise the count at each start; the
        // lower bound has to be checked as well.
        t = startAt(T0 - 30 * 24 * HOUR + start * HOUR);
        for (const auto& c : rt::simtenjin::calls())
            EXPECT_EQ(c.find("KBYTenjinUpdateConversionValue"), std::string::npos);
    }
    EXPECT_EQ(g.so().data.get("conversionValue").toInt(), 1);
    EXPECT_EQ(g.so().data.get("tenjinFirstTime").toNumber(), double(T0));
}

TEST(Attribution, ADamagedStoredCountNeitherOverflowsNorGoesBelowOne) {
    Game g("ios");
    // The count is raised by one and kept in range: 41 gives 42, the largest int32 stays as it is
    // because adding one would overflow, and -5 is lifted to 1.
    const struct {
        int32_t stored;
        int32_t kept;  // also the value sent
    } cases[] = {{2147483647, 2147483647}, {-5, 1}, {41, 42}};
    for (const auto& c : cases) {
        // Without a stored first time each round is a first start, which is sure to send a value
        // whatever count is stored.
        g.so().data.erase("tenjinFirstTime");
        g.so().data["conversionValue"] = c.stored;
        auto t = startAt(T0);
        std::vector<std::string> sent;
        for (const auto& call : rt::simtenjin::calls())
            if (call.rfind("KBYTenjinUpdateConversionValue(", 0) == 0) sent.push_back(call);
        ASSERT_EQ(sent.size(), 1u) << c.stored;
        EXPECT_EQ(sent[0].find('-'), std::string::npos) << sent[0];
        EXPECT_EQ(g.so().data.get("conversionValue").toInt(), c.kept) << c.stored;
    }
}

TEST(Attribution, AndroidHasNoFirstDayStepAndNamesItsSystem) {
    Game g("android");
    auto& srv = outside::server();
    srv.clearRequests();
    auto t = startAt(T0);
    EXPECT_EQ(count("KBYTenjinUpdateConversionValue(1)"), 0);
    EXPECT_EQ(count("KBYTenjinRegisterAppForAdNetworkAttribution()"), 0);
    EXPECT_EQ(count("KBYTenjinSetAppStoreType(\"googleplay\")"), 1);
    ASSERT_TRUE(Game::pump([&] { return !srv.requestsTo("/tenjin/get_tenjin_stat.php").empty(); }));
    const auto q = srv.requestsTo("/tenjin/get_tenjin_stat.php")[0]["query"].get<std::string>();
    // The query ends in a varying rnd value, so only the part before it is compared; rfind with
    // position 0 tests for a prefix.
    EXPECT_EQ(q.rfind("app_id=192&os=android&rnd=", 0), 0u) << q;
}

// The reply is compared as text, not as a number: "0\n" and " 0" would both parse to zero, yet
// they switch attribution on.
TEST(Attribution, OnlyTheExactTextsEmptyAndZeroLeaveItOff) {
    Game g("android");
    struct Case {
        const char* reply;
        bool on;
    } cases[] = {{"", false}, {"0", false}, {"1", true}, {"0\n", true}, {" 0", true}, {"on", true}};
    for (const auto& c : cases) {
        auto t = startAt(T0);
        // An empty id still counts as the id having arrived, so from here the connection depends
        // on the reply alone.
        t->setIDFA("");
        t->onSwitchReply(c.reply);
        EXPECT_EQ(t->getIsEnabled(), c.on) << '"' << c.reply << '"';
        EXPECT_EQ(count("KBYTenjinConnect()"), c.on ? 1 : 0) << '"' << c.reply << '"';
    }
}

TEST(Attribution, ConnectsOnceWhicheverComesFirst) {
    Game g("ios");
    for (bool idFirst : {true, false}) {
        auto t = startAt(T0);
        if (idFirst) t->setIDFA("x");
        t->onSwitchReply("1");
        if (!idFirst) {
            EXPECT_EQ(count("KBYTenjinConnect()"), 0);
            t->setIDFA("x");
        }
        // Both halves are given a second time; the count must stay at 1, so a late duplicate reply
        // or id cannot connect again.
        t->setIDFA("x");
        t->onSwitchReply("1");
        EXPECT_EQ(count("KBYTenjinConnect()"), 1) << (idFirst ? "id first" : "switch first");
    }
}

TEST(Attribution, TheSwitchRequestRetriesEveryTenSecondsUntilItIsAnswered) {
    Game g("ios");
    auto& srv = outside::server();
    // The replies are served in turn: the first request gets status 500, the second gets "1".
    srv.setRoute("/tenjin/get_tenjin_stat.php", {{"replies", {{{"status", 500}}, {{"body", "1"}}}}});
    srv.clearRequests();
    auto t = startAt(T0);
    t->setIDFA("");
    ASSERT_TRUE(Game::pump([&] { return srv.requestsTo("/tenjin/get_tenjin_stat.php").size() == 1; }));
    // The condition is never true, so this simply runs 20 ticks, giving the failed reply time to
    // arrive before the switch is checked.
    Game::pump([] { return false; }, 20);
    EXPECT_FALSE(t->getIsEnabled());
    Game::run(10000);
    ASSERT_TRUE(Game::pump([&] { return t->getIsConnected(); }));
    EXPECT_EQ(srv.requestsTo("/tenjin/get_tenjin_stat.php").size(), 2u);
    EXPECT_EQ(t->request(), nullptr) << "the request object goes once attribution is on";
}

TEST(Attribution, WithoutAValidKeyOrOffThePhonesItStaysInert) {
    // A key is 32 characters of capitals and digits. The rejected ones are empty, in lower case,
    // one too short, one too long, and of the right length with a hyphen.
    EXPECT_TRUE(MyTenjin::validApiKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
    for (const char* k : {"", "abcdefghijklmnopqrstuvwxyz012345", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-"})
        EXPECT_FALSE(MyTenjin::validApiKey(k)) << k;
    {
        // Settings given to Game are applied after the fixture's defaults, so the empty key
        // replaces the test key. Not even the initialisation may then be called.
        Game g(outside::profileOf("ios"), {{"tenjin.apiKey", ""}});
        auto t = startAt(T0);
        EXPECT_FALSE(t->hasExtension());
        EXPECT_TRUE(rt::simtenjin::calls().empty());
        for (const auto& line : rt::log::captured()) EXPECT_EQ(line.find(outside::TEST_API_KEY), std::string::npos);
    }
    {
        // The valid test key is in place here, so it is the platform alone that keeps the service
        // off.
        Game g("windows");
        auto t = startAt(T0);
        EXPECT_FALSE(t->hasExtension());
        EXPECT_EQ(t->request(), nullptr);
    }
}
