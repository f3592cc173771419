#pragma once
// A real start-up (the ad tests' fixture) with the privacy, push, attribution and web-view stand-ins reset
// first, pointed at one local API host shared by the test program.
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "ads/ads_fixture.h"
#include "rt/privacy.h"
#include "rt/simtenjin.h"
#include "rt/webview.h"
#include "support/devserver_process.h"

namespace outside {

inline testsupport::DevServer& server() {
    static testsupport::DevServer srv;
    return srv;
}

// Settings every test's start-up has: a valid attribution key (a made-up one).
inline constexpr const char* TEST_API_KEY = "TESTKEY0123456789ABCDEFGHIJKLMNO";

struct Resets {
    Resets(const rt::DeviceProfile& profile, const std::map<std::string, std::string>& settings) {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        rt::Settings::instance().clear();
        rt::Settings::instance().set("tenjin.apiKey", TEST_API_KEY);
        rt::Settings::instance().set("push.host", server().url(""));
        for (const auto& [k, v] : settings) rt::Settings::instance().set(k, v);
        rt::DeviceProfile::current() = profile;
        rt::tracking::reset();
        rt::push::reset();
        rt::simtenjin::resetForTests();
        rt::webview::resetForTests();
        server().resetConfig();
        server().clearRequests();
        adstest::AdsGame::hostOverride() = server().url("");
    }
};

// The platform's profile of the ad tests, with the fields a test changes.
inline rt::DeviceProfile profileOf(const std::string& platform, const std::string& os = "",
                                   const std::string& trackingStatus = "notDetermined") {
    rt::DeviceProfile p = adstest::profile(platform);
    if (!os.empty()) p.os = os;
    p.trackingStatus = trackingStatus;
    p.advertisingId = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    return p;
}

struct Game : Resets, adstest::AdsGame {
    explicit Game(const rt::DeviceProfile& profile, const std::map<std::string, std::string>& settings = {})
        : Resets(profile, settings), adstest::AdsGame(profile.platform, 30, profile) {}
    explicit Game(const std::string& platform = "android") : Game(profileOf(platform)) {}
    ~Game() {
        rt::tracking::reset();
        rt::push::reset();
        rt::webview::resetForTests();
        rt::simtenjin::resetForTests();
    }
    game::MySqlLite& so() { return *main->so; }
    // Pumps ticks until done(), giving the local API host 2 ms of real time a tick (6 s at most).
    template <class F>
    static bool pump(F done, int maxTicks = 3000) {
        for (int i = 0; i < maxTicks; ++i) {
            if (done()) return true;
            rt::Player::instance().tick();
            ::usleep(2000);
        }
        return done();
    }
};

}  // namespace outside
