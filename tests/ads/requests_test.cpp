// The requests to the API host through the local API host: the ad configuration on every system with ads,
// retried after an error or a time-out, and the store-review mode on iOS only.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../support/devserver_process.h"
#include "ads_fixture.h"

using namespace adstest;

namespace {
testsupport::DevServer& server() {
    static testsupport::DevServer srv;
    return srv;
}
// Ticks with a little real time each, so that loopback replies come in before the virtual clock times
// them out. The bound only keeps a broken build from hanging.
bool pump(const std::function<bool()>& pred, int maxTicks = 3000) {
    for (int i = 0; i < maxTicks; ++i) {
        if (pred()) return true;
        rt::Player::instance().tick();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return pred();
}
// The games of a test talk to the local API host.
struct Hosted {
    Hosted() { AdsGame::hostOverride() = server().url(""); }
    ~Hosted() { AdsGame::hostOverride().clear(); }
};
}  // namespace

TEST(AdRequests, TheAdConfigurationIsAskedWithItsKeysAndRetriedAfterAnError) {
    server().resetConfig();
    server().clearRequests();
    server().setRoute("/api_v1/get_max.php",
                      {{"replies", nlohmann::json::array({{{"status", 500}}, {{"body", IDS_AND}}})}});
    Hosted hosted;
    AdsGame g("android");
    ASSERT_TRUE(pump([&] { return g.state().isCompletedApi; }));
    auto reqs = server().requestsTo("/api_v1/get_max.php");
    ASSERT_EQ(reqs.size(), 2u) << "the error, then the retry 5 s later";
    const std::string q = reqs[0]["query"];
    EXPECT_EQ(q.rfind("app_id=192&rnd=", 0), 0u) << q;
    EXPECT_TRUE(pump([&] { return g.state().isInitializedSDK; }));
    EXPECT_TRUE(server().requestsTo("/api_v1/get_shinsei.php").empty()) << "no review request off iOS";
    EXPECT_TRUE(g.ad->sinsaCheck());
}

TEST(AdRequests, OnIosTheReviewModeComesFromTheApiHost) {
    server().resetConfig();
    server().clearRequests();
    server().ads({{"max", "none"}, {"shinsei", "review"}, {"version", "1.4.2"}});
    Hosted hosted;
    AdsGame g("ios");
    ASSERT_TRUE(pump([&] { return g.ad->isSinsaMode(); }));
    auto reqs = server().requestsTo("/api_v1/get_shinsei.php");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(std::string(reqs[0]["query"]).rfind("app_id=192&rnd=", 0), 0u);
    EXPECT_FALSE(g.ad->sinsaCheck());
    EXPECT_TRUE(pump([&] { return server().requestsTo("/api_v1/get_max.php").size() == 1; }));
    g.run(10000);
    EXPECT_FALSE(g.state().isCompletedApi) << "an empty configuration: no ads for the run";
    EXPECT_EQ(server().requestsTo("/api_v1/get_max.php").size(), 1u) << "and it is not asked again";
}
