#pragma once
// Shared set-up of the lifecycle tests: a real start-up on a fresh player (virtual clock, a device profile,
// the store in a folder of its own, the generated sounds), settled on the title, with an ad facade that
// records what the lifecycle asks of it and what the game looked like at that moment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/game_boot.h"
#include "Main.h"
#include "lib/Loading.h"
#include "lib/SoundMaster.h"
#include "rt/audio.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "scene/TitleScene.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/MyOptIn.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"

namespace lifetest {

namespace fs = std::filesystem;

constexpr int64_t WALL_START = 1'700'000'000'000;

inline void ticks(int n) {
    for (int i = 0; i < n; ++i) rt::Player::instance().tick();
}

// Records each call with the suspension flag and whether the current music is sounding at that moment.
class RecAd : public game::AdManager {
  public:
    bool readyRect = true, dispZengamen = false;
    std::vector<std::string> calls;
    std::string idfaSeen;

    bool isReadyInterAdRectan() const override { return readyRect; }
    bool _is_disp_jishaZengamen() const override { return dispZengamen; }
    void hideAllAds() override { note("hideAllAds"); }
    void unHideAllAds() override { note("unHideAllAds"); }
    void onActivate() override { note("onActivate"); }
    void closeAllAdsAndJisha() override { note("closeAllAdsAndJisha"); }
    void reset() override { note("reset"); }
    bool _start_interAdMC(const std::string& kind) override {
        note("_start_interAdMC(" + kind + ")");
        return true;
    }
    void setIDFA(const std::string& id) override { idfaSeen = id; }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls)
            if (c.rfind(what + "@", 0) == 0) ++n;
        return n;
    }
    std::string first(const std::string& what) const {
        for (auto& c : calls)
            if (c.rfind(what + "@", 0) == 0) return c;
        return "";
    }

  private:
    void note(const std::string& what) {
        auto m = game::Main::getInstance();
        bool music = false;
        if (m && m->soundMaster) {
            auto cur = m->soundMaster->sm->bgm(m->soundMaster->sm->currentBGM());
            music = cur && cur->isPlay();
        }
        calls.push_back(what + "@chudan=" + std::to_string(m ? m->chudanFlg : -1) + ",music=" + (music ? "on" : "off"));
    }
};

struct Life {
    std::shared_ptr<game::Main> main;
    std::shared_ptr<RecAd> ad;
    std::string dir;
    int64_t wall = WALL_START;

    // profile: a device profile to start with (the desktop one by default); the stage's surface is its screen.
    explicit Life(const rt::DeviceProfile& profile = rt::DeviceProfile{}, int fps = 30) {
        auto& stage = testboot::freshPlayer(profile, fps, WALL_START);
        testboot::quietAndLoaded();
        dir = testboot::freshStorage("cafe_life");
        main = game::Main::launch(stage);
        testboot::untilTitle(*main, 100);
        ad = std::make_shared<RecAd>();
        ad->setChudanFukkiOn(true);
        main->adManager = ad;
        rt::log::clearCaptured();
    }
    ~Life() {
        game::Main::releaseInstance();
        main.reset();
        game::MySqlLite::resetForTests();
        rt::Player::instance().reset();
        rt::audio::shutdown();
        rt::DeviceProfile::current() = rt::DeviceProfile{};
        fs::remove_all(dir);
    }
    game::MainShori& shori() { return *main->mainShori; }
    game::MySoundManager& sm() { return *main->soundMaster->sm; }
    // Time passes on the wall clock only (the frames do not run meanwhile).
    void away(int64_t seconds) {
        wall += seconds * 1000;
        rt::clock::setWallStart(wall);
    }
    // The platform's app events, through the player as the window delivers them.
    void platform(rt::InputEvent::Kind k) {
        rt::InputEvent e{};
        e.kind = k;
        rt::Player::instance().queueInput(e);
        ticks(1);
    }
    bool rebooted() const {
        for (auto& l : rt::log::captured())
            if (l.find("rebootCallback()") != std::string::npos) return true;
        return false;
    }
};

}  // namespace lifetest
