#pragma once
// Shared set-up of the frame tests: a fresh player at a chosen frame rate with the virtual clock, the asset
// library, probe scenes that record their operations with the tick on which they ran, and an ad facade
// whose readiness and displays the test sets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "lib/Loading.h"
#include "rt/display.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "system/AdManager.h"
#include "system/IFScene.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"

namespace frametest {

inline uint64_t tickNo() { return rt::Player::instance().tickCount(); }

inline void ticks(int n) {
    for (int i = 0; i < n; ++i) rt::Player::instance().tick();
}

// Operations of probe scenes, "A._start@11".
inline std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

inline std::vector<std::string> callsOf(const std::string& what) {
    std::vector<std::string> out;
    for (auto& c : calls())
        if (c.rfind(what + "@", 0) == 0) out.push_back(c);
    return out;
}

inline std::string at(const std::string& what, uint64_t tick) { return what + "@" + std::to_string(tick); }

class ProbeScene : public rt::MovieClip, public game::IFScene {
  public:
    explicit ProbeScene(std::string n) : name_(std::move(n)) { note("new"); }
    void _start() override { note("_start"); }
    void play_loop(rt::Event&) override {}
    void _remove() override { note("_remove"); }
    void _delete() override { note("_delete"); }
    void _taiki() override { note("_taiki"); }
    void _fukki() override { note("_fukki"); }
    void _chudan() override { note("_chudan"); }
    void _active() override { note("_active"); }

  private:
    void note(const std::string& op) { calls().push_back(at(name_ + "." + op, tickNo())); }
    std::string name_;
};

inline game::SceneClassRef probeClass(const std::string& n) {
    static std::map<std::string, std::unique_ptr<game::SceneClass>> classes;
    auto& c = classes[n];
    if (!c)
        c = std::make_unique<game::SceneClass>(game::SceneClass{n, [n] { return std::make_shared<ProbeScene>(n); }});
    return c.get();
}

// An ad facade whose state the test sets; records the calls of the frame.
class FakeAd : public game::AdManager {
  public:
    bool readyVideo = false, readyRect = false, playing = false, dispInter = false, dispZengamen = false,
         dispWall = false, sinsa = false, noAd = false;
    std::vector<std::string> log;
    VideoAdCallback videoEnd;

    bool isPlayingInterstitial() const override { return playing; }
    bool isSinsaMode() const override { return sinsa; }
    bool isNoAdMode() const override { return noAd; }
    bool isReadyInterstitial() const override { return readyVideo; }
    bool isReadyInterAdRectan() const override { return readyRect; }
    bool _is_disp_interAdMC() const override { return dispInter; }
    bool _is_disp_jishaZengamen() const override { return dispZengamen; }
    bool _is_disp_jishaWall() const override { return dispWall; }
    void hideAllAds() override { note("hideAllAds"); }
    void unHideAllAds() override { note("unHideAllAds"); }
    void _stop_jishaZengamen() override {
        note("_stop_jishaZengamen");
        dispZengamen = false;
    }
    void _stop_jishaWall() override {
        note("_stop_jishaWall");
        dispWall = false;
    }
    void _stop_interAdMC() override {
        note("_stop_interAdMC");
        dispInter = false;
    }
    void closeAllAdsAndJisha() override { note("closeAllAdsAndJisha"); }
    void playInterstitial(const std::string& eventName, VideoAdCallback cb, const std::string& kind) override {
        note("playInterstitial(" + eventName + "," + kind + ")");
        playing = true;
        videoEnd = std::move(cb);
    }
    bool _start_interAdMC(const std::string& kind) override {
        note("_start_interAdMC(" + kind + ")");
        dispInter = true;
        return true;
    }
    void callInterAdEndCallback() override { note("callInterAdEndCallback"); }
    void resetInterAdCondition() override { note("resetInterAdCondition"); }
    // The video ends with a result.
    void endVideo(const std::string& result) {
        playing = false;
        auto cb = std::move(videoEnd);
        videoEnd = nullptr;
        if (cb) cb(result);
    }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& l : log)
            if (l.rfind(what, 0) == 0) ++n;
        return n;
    }

  private:
    void note(const std::string& what) { log.push_back(what); }
};

// A fresh player at fps frames per second, the library loaded, nothing registered as the root object.
inline void freshPlayer(int fps) {
    game::Main::releaseInstance();
    rt::Player::instance().reset();
    rt::clock::setVirtual(true);
    rt::Player::instance().stage().setFrameRate(fps);
    static bool libraryLoaded = false;
    if (!libraryLoaded) {
        rt::Library::instance().loadFolder(std::string(CAFE_SOURCE_DIR) + "/assets/library");
        libraryLoaded = true;
    }
    rt::log::setCapture(true);
    rt::log::clearCaptured();
    rt::log::setLevel(rt::LogLevel::Off);  // captured, not printed
    calls().clear();
}

inline int countLogLines(const std::string& part) {
    int n = 0;
    for (auto& l : rt::log::captured())
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

// A root object without its start-up, a controller over a fake ad facade and probe scenes A, B, C.
struct Rig {
    std::shared_ptr<game::Main> main;
    std::shared_ptr<FakeAd> ad;
    std::shared_ptr<game::SceneController> sc;
    bool interWanted = false;
    std::vector<std::pair<std::string, std::string>> checks;  // (mae, tugi) asked of the check

    explicit Rig(int fps) {
        freshPlayer(fps);
        main = std::make_shared<game::Main>();
        rt::Player::instance().stage().addChild(main);
        main->fps = fps;
        ad = std::make_shared<FakeAd>();
        main->adManager = ad;
        sc = std::make_shared<game::SceneController>(
            main, ad, [this](game::SceneClassRef mae, game::SceneClassRef tugi) {
                checks.emplace_back(mae ? mae->name : "", tugi ? tugi->name : "");
                return interWanted;
            });
        main->sceneController = sc;
        sc->set_fps_ok_per(80);
        sc->set_fps_ok_sec(1);
        for (auto n : {"A", "B", "C"}) sc->registScence(probeClass(n));
    }
    ~Rig() {
        if (main) {
            if (auto p = main->parent()) p->removeChild(main);
        }
    }
    // The first change of a run: 60 % within 0.1 s.
    void firstChange(game::SceneClassRef cls) {
        sc->onetime_set_fps_ok_per(60);
        sc->onetime_set_fps_ok_sec(0.1);
        sc->toScene(cls);
    }
    // A first scene started and its cover gone; the records cleared for the change under test.
    void startScene(game::SceneClassRef cls) {
        firstChange(cls);
        runUntilStarted(cls);
        runUntilCoverGone();
        calls().clear();
        ad->log.clear();
    }
    // Ticks until the started class is cls (at most limit ticks); the tick count on arrival.
    uint64_t runUntilStarted(game::SceneClassRef cls, int limit = 2000) {
        for (int i = 0; i < limit && sc->getStartClass() != cls; ++i) ticks(1);
        return tickNo();
    }
    uint64_t runUntilCoverGone(int limit = 2000) {
        for (int i = 0; i < limit && sc->loading->isShown(); ++i) ticks(1);
        return tickNo();
    }
};

// A real start-up on a fresh player with the store in a folder of its own.
struct Booted {
    std::shared_ptr<game::Main> main;
    std::string dir;

    explicit Booted(int fps = 30) {
        freshPlayer(fps);
        dir = (std::filesystem::temp_directory_path() / ("frame_main_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rt::sys::setStorageDir(dir);
        game::MySqlLite::resetForTests();
        main = game::Main::launch(rt::Player::instance().stage());
    }
    ~Booted() {
        game::Main::releaseInstance();
        game::MySqlLite::resetForTests();
        rt::Player::instance().reset();
        std::filesystem::remove_all(dir);
    }
    game::SceneController& sc() { return *main->sceneController; }
    void settleIn(game::SceneClassRef cls) {
        for (int i = 0; i < 500 && sc().getStartClass() != cls; ++i) ticks(1);
        ASSERT_EQ(sc().getStartClass(), cls);
        for (int i = 0; i < 50 && sc().loading->isShown(); ++i) ticks(1);
    }
    void key(uint32_t code) {
        rt::InputEvent e{};
        e.kind = rt::InputEvent::KeyDown;
        e.keyCode = code;
        rt::Player::instance().queueInput(e);
        ticks(1);
    }
    int indexOf(const std::shared_ptr<rt::DisplayObject>& o) { return main->getChildIndex(o); }
    std::shared_ptr<rt::DisplayObject> sceneObject() {
        return std::dynamic_pointer_cast<rt::DisplayObject>(sc().getStartScene());
    }
};

}  // namespace frametest
