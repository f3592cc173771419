#pragma once
// Shared set-up of the screen tests: a real start-up on a fresh player (virtual clock, a device profile, the
// store in a folder of its own, the generated sounds) settled on the title, with an ad facade that records
// what the screens ask of it; pointer helpers in stage units; an optional picture of the stage
// (CAFE_SHOTS_DIR names the folder) for looking at the screens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/game_boot.h"
#include "Main.h"
#include "lib/Loading.h"
#include "lib/OSInfo.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "rt/audio.h"
#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/share.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "scene/TitleScene.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"

namespace screentest {

namespace fs = std::filesystem;

inline void ticks(int n) {
    for (int i = 0; i < n; ++i) rt::Player::instance().tick();
}

// Records the calls of the screens, with the full-screen ads' display switchable.
class RecAd : public game::AdManager {
  public:
    bool dispZengamen = false, dispWall = false, dispInter = false;
    bool readyRectan = false;  // a page rectangle is loaded and can be shown
    std::vector<std::string> calls;

    bool isReadyRectan() const override { return readyRectan; }

    bool _is_disp_jishaZengamen() const override { return dispZengamen; }
    bool _is_disp_jishaWall() const override { return dispWall; }
    bool _is_disp_interAdMC() const override { return dispInter; }
    void _start_jishaZengamen() override {
        ++zengamenCnt;
        calls.push_back("_start_jishaZengamen");
    }
    void _start_jishaWall() override { calls.push_back("_start_jishaWall"); }
    void showFooter() override { calls.push_back("showFooter"); }
    void closeFooter() override { calls.push_back("closeFooter"); }
    void showRectan(const std::shared_ptr<rt::DisplayObject>& t) override {
        calls.push_back(t ? "showRectan(" + t->name + ")" : "showRectan()");
    }
    void closeRectan() override { calls.push_back("closeRectan"); }
    void setHouchiOn(bool on, int sec) override {
        AdManager::setHouchiOn(on, sec);
        calls.push_back(std::string("setHouchiOn(") + (on ? "true" : "false") + ")");
    }
    void setChudanFukkiOn(bool on) override {
        AdManager::setChudanFukkiOn(on);
        calls.push_back(std::string("setChudanFukkiOn(") + (on ? "true" : "false") + ")");
    }
    void hideAllAds() override { calls.push_back("hideAllAds"); }
    void unHideAllAds() override { calls.push_back("unHideAllAds"); }
    int count(const std::string& c) const {
        int n = 0;
        for (auto& x : calls) n += x == c;
        return n;
    }
};

struct Rig {
    std::shared_ptr<game::Main> main;
    std::shared_ptr<RecAd> ad;
    std::string dir;

    explicit Rig(const rt::DeviceProfile& profile = rt::DeviceProfile{}, int fps = 24) {
        auto& stage = testboot::freshPlayer(profile, fps, 1'700'000'000'000);
        game::OSInfo::resetForTests();
        rt::share::reset();
        rt::notify::reset();
        const std::string gen = CAFE_GENERATED_DIR;
        testboot::quietAndLoaded(gen + "/bitmaps/manifest.json", {gen + "/library"});  // + the built art
        dir = testboot::freshStorage("cafe_screens");
        ad = std::make_shared<RecAd>();
        main = game::Main::launch(stage);
        settleOnTitle();
    }
    ~Rig() {
        game::Main::releaseInstance();
        main.reset();
        game::MySqlLite::resetForTests();
        rt::Player::instance().reset();
        rt::audio::shutdown();
        rt::share::reset();
        rt::notify::reset();
        rt::DeviceProfile::current() = rt::DeviceProfile{};
        game::OSInfo::resetForTests();
        fs::remove_all(dir);
    }
    // Waits until the title scene runs with the cover gone, then puts the recording facade in.
    void settleOnTitle() {
        testboot::untilTitle(*main, 200);
        // The title's house full-screen ad is closed by the facade that started it, so that no late event
        // of its page reaches the recording one.
        main->adManager->_stop_jishaZengamen();
        main->adManager = ad;
    }
    std::shared_ptr<game::TitleScene> title() const {
        for (int i = 0; i < main->numChildren(); ++i)
            if (auto t = std::dynamic_pointer_cast<game::TitleScene>(main->getChildAt(i))) return t;
        return nullptr;
    }
    game::SoundMaster& sound() { return *main->soundMaster; }

    // Pointer input in stage units, given to the player in the profile's device pixels.
    static void queue(rt::InputEvent::Kind k, double x = 0, double y = 0) {
        rt::InputEvent e{};
        e.kind = k;
        const rt::Point d = rt::Player::instance().stage().stageToDevice().apply(x, y);
        e.x = d.x;
        e.y = d.y;
        rt::Player::instance().queueInput(e);
    }
    static void down(double x, double y) { queue(rt::InputEvent::PointerDown, x, y); }
    static void move(double x, double y) { queue(rt::InputEvent::PointerMove, x, y); }
    static void up(double x, double y) { queue(rt::InputEvent::PointerUp, x, y); }
    // A press and release a frame apart, then one more frame for the owner's step.
    static void tap(double x, double y) {
        down(x, y);
        ticks(1);
        up(x, y);
        ticks(1);
    }
    static void tapObject(const rt::DisplayObjectPtr& o) {
        const rt::Rectangle b = o->getBounds(rt::Player::instance().stagePtr().get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }

    // A drag along a volume slider's track (its mc_dummyWidth), from 0.9 of its width to a third of it.
    static void slideToAThird(const rt::DisplayObjectPtr& slider) {
        auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(slider);
        const rt::Rectangle track =
            c->getChildByName("mc_dummyWidth")->getBounds(rt::Player::instance().stagePtr().get());
        const double y = track.y + track.height / 2;
        down(track.x + track.width * 0.9, y);
        ticks(1);
        move(track.x + track.width / 3, y);
        ticks(2);
        up(track.x + track.width / 3, y);
        ticks(2);
    }

    // A PNG of the stage as the player sees it, when CAFE_SHOTS_DIR is set.
    static void shot(const std::string& name) { testboot::shot(name); }
};

}  // namespace screentest
