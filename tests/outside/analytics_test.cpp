// Analytics: the name rules, the queue and its cap, the stored queue and unique list, the desktop's "sent"
// without a request, and the requests of a phone against the local API host.
#include <gtest/gtest.h>

#include "outside_fixture.h"
#include "system/MyAnalytics.h"

using game::MyAnalytics;
using outside::Game;

namespace {

// Reads the play state held in memory, not what has been written through; the test of the stored
// queue therefore also compares it with lastValue.
std::string stored(Game& g, const char* key) { return g.so().data.get(key).toText(); }

// Turns the queue into its text form, so one comparison covers the order, the names and the "*"
// that marks a unique event.
std::vector<std::string> queueTexts(const MyAnalytics& a) {
    std::vector<std::string> out;
    for (auto& e : a.getWaitingQueue()) out.push_back(e.toString());
    return out;
}

}  // namespace

// An underscore becomes a hyphen, so "_" alone survives as "-". A space, "&", "/" or a letter
// outside ASCII drops the whole name instead of being cut out of it: "event 01" gives "", not
// "event01".
TEST(Analytics, NameRules) {
    struct Case {
        const char* in;
        const char* out;  // "" dropped
    } cases[] = {
        {"Stage_Clear_001", "Stage-Clear-001"},
        {"NewMenu-012", "NewMenu-012"},
        {"SYS_StartupFromNotification", "SYS-StartupFromNotification"},
        {"event 01", ""},
        {"event&01", ""},
        {"", ""},
        {"_", "-"},
        {"café", ""},
        {"a/b", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MyAnalytics::normalise(c.in), c.out) << c.in;
}

// An asterisk anywhere makes the event unique, and just the first one is taken out: "New*Year"
// gives NewYear, while "**x" keeps one and gives "*x". So createFrom alone does not promise a name
// free of asterisks.
TEST(Analytics, TextFormRoundTrip) {
    struct Case {
        const char* text;
        const char* name;
        bool unique;
    } cases[] = {{"*NewYear-1983", "NewYear-1983", true},
                 {"IS-KeyPersonLeft", "IS-KeyPersonLeft", false},
                 {"New*Year", "NewYear", true},
                 {"**x", "*x", true}};
    for (const auto& c : cases) {
        const auto e = game::MyAnalyticsEvent::createFrom(c.text);
        EXPECT_EQ(e.eventName, c.name) << c.text;
        EXPECT_EQ(e.isUnique, c.unique) << c.text;
    }
    EXPECT_EQ((game::MyAnalyticsEvent{"NewYear-1983", true}).toString(), "*NewYear-1983");
}

TEST(Analytics, StoredQueueLoadsInOrderAndIsKeptEqualToTheQueue) {
    Game g("android");
    // The text has to be in the store before MyAnalytics is made: the queue is compared below
    // without a frame having run.
    g.so().data[MyAnalytics::KEY_WAITING] = std::string("*NewYear-1983,IS-KeyPersonLeft");
    MyAnalytics a;
    a.onDeactivate();  // nothing is sent meanwhile
    ASSERT_EQ(queueTexts(a), (std::vector<std::string>{"*NewYear-1983", "IS-KeyPersonLeft"}));
    EXPECT_TRUE(a.getWaitingQueue()[0].isUnique);
    a.sendEvent("RV_VisitSoon");
    // The name rules apply before storing, hence RV_VisitSoon comes back as RV-VisitSoon, added
    // behind the older entries.
    EXPECT_EQ(stored(g, MyAnalytics::KEY_WAITING), "*NewYear-1983,IS-KeyPersonLeft,RV-VisitSoon");
    EXPECT_EQ(g.so().lastValue(MyAnalytics::KEY_WAITING).toText(), stored(g, MyAnalytics::KEY_WAITING))
        << "written through at once";
}

TEST(Analytics, AStoredQueueIsReadBackThroughTheRulesOfNewEvents) {
    struct Case {
        std::string stored;
        std::vector<std::string> queue;
        size_t dropped;
    };
    std::string many;
    // Forty names, E0 to E39, with a comma before each but the first. That is ten over the cap of
    // 30, so E10 to E39 must stay and 10 be counted as dropped.
    for (int i = 0; i < 40; ++i) many += (i ? ",E" : "E") + std::to_string(i);
    std::vector<std::string> last30;
    for (int i = 10; i < 40; ++i) last30.push_back("E" + std::to_string(i));
    // Entries that fail are counted one by one: "bad&x=1,,IS-KeyPersonLeft" has three, of which
    // the first and the empty one go, so 2. A lone "*" has no name left and counts too. An empty
    // store holds no entry at all, so 0 and not 1.
    const Case cases[] = {
        {"bad&x=1,,IS-KeyPersonLeft", {"IS-KeyPersonLeft"}, 2},
        {"*Stage_Clear,RV VisitSoon,*", {"*Stage-Clear"}, 2},
        {"caf\xc3\xa9,%41,ok", {"ok"}, 2},
        {many, last30, 10},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Starts at a value no case expects, so a count that is never written fails even where 0
        // is wanted.
        size_t dropped = 99;
        std::vector<std::string> got;
        for (auto& e : MyAnalytics::readWaitingQueue(c.stored, &dropped)) got.push_back(e.toString());
        EXPECT_EQ(got, c.queue);
        EXPECT_EQ(dropped, c.dropped);
    }
    // A phone sends only what passed, and says once what it dropped.
    Game g("android");
    rt::log::setLevel(rt::LogLevel::Warning);
    g.so().data[MyAnalytics::KEY_WAITING] = std::string("bad&x=1,,IS-KeyPersonLeft");
    MyAnalytics a;
    EXPECT_EQ(queueTexts(a), std::vector<std::string>{"IS-KeyPersonLeft"});
    int lines = 0;
    // Each matching line adds one. Two entries are dropped here, yet they must share a single
    // warning.
    for (auto& l : rt::log::captured()) lines += l.find("stored waiting events were dropped") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(Analytics, TheThirtyFirstEventDropsTheOldest) {
    Game g("android");
    MyAnalytics a;
    a.onDeactivate();
    // Sending is off, so the queue can only grow: E-1 to E-31 against a cap of 30 leaves E-2 to
    // E-31.
    for (int i = 1; i <= 31; ++i) a.sendEvent("E-" + std::to_string(i));
    ASSERT_EQ(a.getWaitingQueue().size(), 30u);
    EXPECT_EQ(a.getWaitingQueue().front().eventName, "E-2");
    EXPECT_EQ(a.getWaitingQueue().back().eventName, "E-31");
}

TEST(Analytics, DesktopCountsEveryEventAsSentOnePerFrameWithoutARequest) {
    Game g("windows");
    MyAnalytics a;
    ASSERT_FALSE(a.getIsProduction());
    a.sendEventUnique("NewMenu-001");
    a.sendEventUnique("NewMenu-001");
    a.sendEvent("IS-KeyPersonLeft");
    a.play_loop();
    // The repeated unique event was queued as well, since three entries minus one frame's worth
    // gives two. Repeats are sorted out when an event leaves the queue, not when it enters.
    EXPECT_EQ(a.getWaitingQueue().size(), 2u) << "one per frame";
    a.play_loop();
    a.play_loop();
    EXPECT_TRUE(a.getWaitingQueue().empty());
    // The second NewMenu-001 used up a frame but must not be listed twice, and the plain event is
    // not listed at all.
    EXPECT_EQ(a.getSentUniqueEventList(), std::vector<std::string>{"NewMenu-001"});
    EXPECT_EQ(stored(g, MyAnalytics::KEY_SENT_UNIQUE), "NewMenu-001");
    EXPECT_EQ(stored(g, MyAnalytics::KEY_WAITING), "");
    EXPECT_TRUE(outside::server().requestsTo("/api_v1/send_event.php").empty());
}

TEST(Analytics, APhoneSendsOneAtATimeAndSkipsAUniqueEventAlreadySent) {
    Game g("ios");
    auto& srv = outside::server();
    // Stored in the hyphen form. The event below is given as NewYear_1983, so it matches only if
    // its name is normalised before the list is searched.
    g.so().data[MyAnalytics::KEY_SENT_UNIQUE] = std::string("NewYear-1983");
    MyAnalytics a;
    a.sendEventUnique("NewYear_1983");
    a.sendEvent("IS-KeyPersonLeft");
    a.sendEventUnique("NewMenu-012");
    a.play_loop();
    EXPECT_EQ(a.getCurrentSendingEvent(), nullptr) << "the unique event sent before costs its frame, nothing else";
    // Both conditions are needed: an event being sent has already left the queue, so an empty
    // queue alone would end the wait before the last reply.
    ASSERT_TRUE(Game::pump([&] { return a.getWaitingQueue().empty() && !a.getCurrentSendingEvent(); }));
    const auto reqs = srv.requestsTo("/api_v1/send_event.php");
    ASSERT_EQ(reqs.size(), 2u);
    // rfind from position 0 is a test for the beginning of the text; whatever follows "rnd=" is
    // left open.
    EXPECT_EQ(reqs[0]["query"].get<std::string>().rfind("app_id=192&os=1&prefix=IS-KeyPersonLeft&rnd=", 0), 0u)
        << reqs[0]["query"];
    EXPECT_EQ(reqs[1]["params"]["prefix"], "NewMenu-012");
    EXPECT_EQ(stored(g, MyAnalytics::KEY_SENT_UNIQUE), "NewYear-1983,NewMenu-012");
    EXPECT_EQ(stored(g, MyAnalytics::KEY_WAITING), "");
}

TEST(Analytics, AReplyThatIsNot2xxIsRetriedAfterThirtySecondsAndTheEventStaysStored) {
    Game g("android");
    auto& srv = outside::server();
    // The replies are used in order: the first request gets 503, the retry 200.
    srv.setRoute("/api_v1/send_event.php", {{"replies", {{{"status", 503}}, {{"status", 200}, {"body", "ok"}}}}});
    MyAnalytics a;
    a.sendEvent("IS-KeyPersonLeft");
    ASSERT_TRUE(Game::pump([&] { return srv.requestsTo("/api_v1/send_event.php").size() == 1; }));
    // The condition is never true, so pump runs to its limit and the 503 has time to arrive.
    Game::pump([] { return false; }, 30);
    ASSERT_NE(a.getCurrentSendingEvent(), nullptr) << "still in flight, waiting for the retry";
    EXPECT_EQ(stored(g, MyAnalytics::KEY_WAITING), "IS-KeyPersonLeft") << "kept until a reply counts";
    Game::run(30000);
    ASSERT_TRUE(Game::pump([&] { return !a.getCurrentSendingEvent(); }));
    EXPECT_EQ(srv.requestsTo("/api_v1/send_event.php").size(), 2u);
    EXPECT_EQ(stored(g, MyAnalytics::KEY_WAITING), "");
}

TEST(Analytics, ASuspensionPutsTheEventInFlightBackAtTheEnd) {
    Game g("android");
    auto& srv = outside::server();
    // The host never answers, which keeps A in flight until the suspension.
    srv.setRoute("/api_v1/send_event.php", {{"hang", true}});
    MyAnalytics a;
    a.sendEvent("A");
    a.play_loop();
    a.sendEvent("B");
    ASSERT_EQ(a.getCurrentSendingEvent()->eventName, "A");
    a.onDeactivate();
    // A was sent first but returns behind B, and the stored text follows the same order, so a
    // restart would also begin with B.
    EXPECT_EQ(queueTexts(a), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(stored(g, MyAnalytics::KEY_WAITING), "B,A");
    a.play_loop();
    EXPECT_EQ(a.getCurrentSendingEvent(), nullptr) << "nothing leaves the queue while inactive";
    a.onActivate();
    a.play_loop();
    EXPECT_EQ(a.getCurrentSendingEvent()->eventName, "B");
}
