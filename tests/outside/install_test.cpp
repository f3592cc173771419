// The install and daily report over a set wall clock (UTC): what is sent and what is stored, start by start.
#include <gtest/gtest.h>

#include "outside_fixture.h"
#include "system/MyDB.h"

using outside::Game;

namespace {

constexpr int64_t DAY1_NOON = 1'709'812'800'000;  // 2024-03-07 12:00:00 UTC
constexpr int64_t DAY_MS = 86'400'000;
constexpr const char* PATH = "/install/suz_install.php";

// The start-up's own report has ended, so that the test's reporter is the only one.
void quiet(Game& g) {
    ASSERT_TRUE(Game::pump([&] { return g.main->myDB->inFlight() == 0 || g.main->myDB->lastRequestUrl().empty(); }));
    g.so().data.erase("install");
    outside::server().clearRequests();
}

struct Report {
    Game& g;
    std::unique_ptr<game::MyDB> db;
    // One start of the app at the given time: a new reporter asked once; true when a request was sent.
    bool start(int64_t at, const std::string& host) {
        rt::clock::setWallStart(at - rt::clock::getTimer());
        db = std::make_unique<game::MyDB>(192, "suz", host);
        db->_install(g.main->so);
        return !db->lastRequestUrl().empty();
    }
    bool settle() {
        return Game::pump([&] { return db->inFlight() == 0; });
    }
    std::string key(const char* k) { return g.so().data.get(k).toText(); }
};

}  // namespace

TEST(InstallReport, StartsOverTheDays) {
    Game g("ios");
    auto& srv = outside::server();
    quiet(g);
    Report r{g, nullptr};

    // First start without the API host: nothing stored, so the second start reports the install again.
    ASSERT_TRUE(r.start(DAY1_NOON, "http://127.0.0.1:9"));
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(g.so().data.get("install").toInt(), 0);

    // A reply that is not 2xx is no success either.
    srv.setRoute(PATH, {{"status", 302}, {"body", "moved"}});
    ASSERT_TRUE(r.start(DAY1_NOON, srv.url("")));
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(g.so().data.get("install").toInt(), 0);
    srv.resetConfig();

    ASSERT_TRUE(r.start(DAY1_NOON + 1000, srv.url("")));
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(r.key("install"), "1");
    EXPECT_EQ(r.key("install_date_label"), "2024-03-07");
    EXPECT_EQ(r.key("active_label"), "2024-03-07");
    auto reqs = srv.requestsTo(PATH);
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1]["params"]["mode"], "ini");
    EXPECT_EQ(reqs[1]["params"]["os"], "1");
    EXPECT_EQ(reqs[1]["params"]["app_id"], "192");
    EXPECT_FALSE(reqs[1]["params"].contains("install_date"));
    const int ram = std::stoi(reqs[1]["params"]["ram"].get<std::string>());
    EXPECT_TRUE(ram >= 1 && ram <= 99999);

    // The same day: nothing is sent, and the reporter holds for the run.
    EXPECT_FALSE(r.start(DAY1_NOON + 3600'000, srv.url("")));
    EXPECT_EQ(r.db->inFlight(), 1);
    r.db->_install(g.main->so);
    EXPECT_TRUE(r.db->lastRequestUrl().empty());

    // The next day: the daily report with the first day; only active_label changes.
    ASSERT_TRUE(r.start(DAY1_NOON + DAY_MS, srv.url("")));
    ASSERT_TRUE(r.settle());
    reqs = srv.requestsTo(PATH);
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[2]["query"].get<std::string>().substr(reqs[2]["query"].get<std::string>().find("&os=")),
              "&os=1&mode=act&app_id=192&install_date=2024-03-07");
    EXPECT_EQ(r.key("install_date_label"), "2024-03-07");
    EXPECT_EQ(r.key("active_label"), "2024-03-08");

    // A reply that comes after local midnight stores the new day.
    ASSERT_TRUE(r.start(DAY1_NOON + 2 * DAY_MS + 12 * 3600'000 - 1000, srv.url("")));  // 03-09 23:59:59
    rt::clock::setWallStart(DAY1_NOON + 2 * DAY_MS + 12 * 3600'000 + 30'000 - rt::clock::getTimer());
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(r.key("active_label"), "2024-03-10");
}

TEST(InstallReport, NoReplyWithinThirtySecondsStoresNothing) {
    Game g("android");
    auto& srv = outside::server();
    quiet(g);
    srv.setRoute(PATH, {{"hang", true}});
    Report r{g, nullptr};
    ASSERT_TRUE(r.start(DAY1_NOON, srv.url("")));
    EXPECT_NE(r.db->lastRequestUrl().find("os=2&mode=ini"), std::string::npos);
    Game::run(29000);
    EXPECT_EQ(r.db->inFlight(), 1);
    Game::run(1500);
    EXPECT_EQ(r.db->inFlight(), 0);
    EXPECT_EQ(g.so().data.get("install").toInt(), 0);
}

TEST(InstallReport, AnInstallWithoutItsDateNeverSendsTheDailyReport) {
    Game g("android");
    // The stored first day goes out to the host: one not in the form the report writes counts as missing.
    for (const char* date : {"", "undefined", "2019-3-7", "2019-03-07&mode=ini", "x", "２０１９-03-07"}) {
        g.so().data["install"] = 1;
        g.so().data["install_date_label"] = std::string(date);
        g.so().data["active_label"] = std::string("2000-01-01");
        Report r{g, nullptr};
        EXPECT_FALSE(r.start(DAY1_NOON, outside::server().url(""))) << '"' << date << '"';
    }
}
