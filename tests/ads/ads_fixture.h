#pragma once
// Shared set-up of the ad tests: a real start-up on a fresh player (virtual clock, a device profile, the
// store in a folder of its own) settled on the title, with the game's own ad facade over the simulated native
// side of the ad extension (phones) or the desktop ad simulation (Windows), and an analytics service that
// records its events. The ad unit ids are handed to the driver as the API host's reply would be; the request
// itself is tested against the local API host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/game_boot.h"
#include "Main.h"
#include "lib/BaseInterAdMC.h"
#include "lib/Loading.h"
#include "lib/OSInfo.h"
#include "lib/SoundMaster.h"
#include "rt/audio.h"
#include "rt/extension.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/simmax.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "scene/TitleScene.h"
#include "system/Ad/AppLovinMax.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/MyAnalytics.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"

namespace adstest {

namespace fs = std::filesystem;

inline constexpr const char* IDS_AND = "max_re_and=rv-and&max_in_and=is-and&max_ban_and=bn-and&max_rec_and=mr-and";
inline constexpr const char* IDS_IOS = "max_re_ios=rv-ios&max_in_ios=is-ios&max_ban_ios=bn-ios&max_rec_ios=mr-ios";

inline rt::DeviceProfile profile(const std::string& platform) {
    rt::DeviceProfile p;
    p.platform = platform;
    if (platform == "android") {
        p.os = "Android 13";
        p.manufacturer = "Android Google";
        p.screenWidth = 1080;
        p.screenHeight = 2340;
        p.dpi = 420;
    } else if (platform == "ios") {
        p.os = "iPhone OS 17.4";
        p.manufacturer = "iOS Apple";
        p.screenWidth = 1170;
        p.screenHeight = 2532;
        p.dpi = 460;
        p.descriptor =
            "<application xmlns=\"http://ns.example/air/application/50.0\">"
            "<versionNumber>1.4.2</versionNumber></application>";
    } else if (platform == "windows") {
        p.os = "Windows 10";
        p.manufacturer = "Windows Adobe";
    }
    return p;
}

class RecAnalytics : public game::MyAnalytics {
  public:
    std::vector<std::string> events;
    void sendEvent(const std::string& name) override { events.push_back(name); }
};

struct AdsGame {
    std::shared_ptr<game::Main> main;
    std::shared_ptr<game::AdManager> ad;
    std::shared_ptr<RecAnalytics> analytics;
    std::string dir;

    // custom: a device profile of the test's own in place of the platform's.
    explicit AdsGame(const std::string& platform = "android", int fps = 30,
                     const std::optional<rt::DeviceProfile>& custom = std::nullopt) {
        auto& stage = testboot::freshPlayer(custom ? *custom : profile(platform), fps, 1'700'000'000'000);
        rt::simmax::resetForTests();
        // Refused at once unless a test points the game at the local API host.
        rt::Settings::instance().set("api.host", hostOverride().empty() ? "http://127.0.0.1:9" : hostOverride());
        game::OSInfo::resetForTests();
        testboot::quietAndLoaded();
        dir = testboot::freshStorage("cafe_ads");
        main = game::Main::launch(stage);
        testboot::untilTitle(*main, 100);
        ad = main->adManager;
        analytics = std::make_shared<RecAnalytics>();
        main->mainShori->analytics = analytics;
        rt::simmax::clearCalls();
    }
    ~AdsGame() {
        game::Main::releaseInstance();
        ad.reset();
        main.reset();
        game::MySqlLite::resetForTests();
        rt::Player::instance().reset();
        rt::audio::shutdown();
        rt::DeviceProfile::current() = rt::DeviceProfile{};
        game::OSInfo::resetForTests();
        rt::simmax::resetForTests();
        rt::Settings::instance().clear();
        fs::remove_all(dir);
    }

    static std::string& hostOverride() {
        static std::string h;
        return h;
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) rt::Player::instance().tick();
    }
    // Runs the player for a span of virtual time (at the tick rate, also while suspended).
    static void run(double ms) {
        const int64_t until = rt::clock::getTimer() + static_cast<int64_t>(ms);
        while (rt::clock::getTimer() < until) rt::Player::instance().tick();
    }
    game::AppLovinMax& driver() { return *ad->driver(); }
    game::AppLovinMax::State state() { return ad->driver()->state(); }
    void ids(const std::string& reply = "") {
        driver().onApiReply(!reply.empty() ? reply : game::OSInfo::isIos() ? IDS_IOS : IDS_AND);
    }
    // The ids (the advertising id "" came from the consent service at start-up), and the SDK start with its
    // first loads.
    void started() {
        ids();
        run(rt::simmax::config().sdkStartMs + rt::simmax::config().loadMs + 100);
    }
    bool logged(const std::string& what) const {
        for (auto& l : rt::log::captured())
            if (l.find(what) != std::string::npos) return true;
        return false;
    }
};

// Results a requester received, in order.
struct Results {
    std::vector<std::string> got;
    game::AdManager::VideoAdCallback cb() {
        return [this](const std::string& r) { got.push_back(r); };
    }
};

// A video of either kind, as its requesters ask for one.
inline void playVideo(AdsGame& g, bool rewarded, Results& r) {
    if (rewarded)
        g.ad->playRewardedAd("SubStory", r.cb());
    else
        g.ad->playInterstitial("KeyPersonLeft", r.cb(), "SceneChange");
}

}  // namespace adstest
