#pragma once
// Shared set-up of the sound tests: a fresh player on the virtual clock with the null audio device, the
// generated sounds and two fixture tones registered, a root object (not started) with a store in a folder
// of its own, and the game's sound front over it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "../services/wav_io.h"
#include "Main.h"
#include "lib/SoundMaster.h"
#include "rt/audio.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "system/MySqlLite.h"
#include "system/MySoundManager.h"

namespace soundtest {

namespace fs = std::filesystem;

inline void ticks(int n) {
    for (int i = 0; i < n; ++i) rt::Player::instance().tick();
}

// A scratch folder per process for fixture WAVs and captures.
inline const fs::path& scratch() {
    static const fs::path p = fs::temp_directory_path() / ("cafe_sound_" + std::to_string(::getpid()));
    return p;
}

// The generated sounds, and "T_TONE_300" (300 ms) and "T_TONE_3000" (3 s), constant sines at 0.5.
inline void loadSoundsOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    rt::audio::loadManifest(std::string(CAFE_SOUNDS_DIR) + "/manifest.json");
    fs::create_directories(scratch());
    writeWav((scratch() / "t300.wav").string(), 22050, 1, tone(22050, 300, 441, 0.5));
    writeWav((scratch() / "t3000.wav").string(), 22050, 1, tone(22050, 3000, 441, 0.5));
    {
        std::ofstream m(scratch() / "manifest.json");
        m << R"({"T_TONE_300": "t300.wav", "T_TONE_3000": "t3000.wav"})";
    }
    rt::audio::loadManifest((scratch() / "manifest.json").string());
}

struct SoundRig {
    std::shared_ptr<game::Main> main;
    std::shared_ptr<game::SoundMaster> front;
    std::string storeDir;

    explicit SoundRig(int fps = 25, const std::function<void(game::MySqlLite&)>& seedStore = nullptr) {
        game::Main::releaseInstance();
        rt::Player::instance().reset();
        rt::clock::setVirtual(true);
        rt::clock::setWallStart(1'700'000'000'000);
        rt::Player::instance().stage().setFrameRate(fps);
        rt::log::setCapture(true);
        rt::log::clearCaptured();
        rt::audio::init(true);
        loadSoundsOnce();
        storeDir = (scratch() / ("store_" + std::to_string(counter()++))).string();
        fs::remove_all(storeDir);
        fs::create_directories(storeDir);
        rt::sys::setStorageDir(storeDir);
        game::MySqlLite::resetForTests();
        main = std::make_shared<game::Main>();
        rt::Player::instance().stage().addChild(main);
        main->fps = fps;
        main->so = game::MySqlLite::getLocal("suz");
        if (seedStore && main->so) seedStore(*main->so);
        makeFront();
    }
    ~SoundRig() {
        front.reset();
        if (main) main->soundMaster.reset();
        if (main && main->parent()) main->parent()->removeChild(main);
        main.reset();
        game::MySqlLite::resetForTests();
        rt::Player::instance().reset();
        rt::audio::shutdown();
        fs::remove_all(storeDir);
    }
    // The front as the start-up makes it: every sound registered, the saved volumes applied.
    void makeFront() {
        front = std::make_shared<game::SoundMaster>(main);
        main->soundMaster = front;
        front->initMasterVolume();
    }
    game::MySoundManager& sm() { return *front->sm; }
    std::shared_ptr<game::MySound> bgm(const std::string& n) { return sm().bgm(n); }
    std::shared_ptr<game::MySound> se(const std::string& n) { return sm().se(n); }
    // The level the music's channel has now (-1 without a channel).
    double level(const std::string& n) {
        auto s = bgm(n);
        return s && s->channel() ? s->channelLevel() : -1;
    }
    // Ticks until the sound's fade step changes (at most limit ticks); the channel position on arrival.
    double tickToNextStep(const std::shared_ptr<game::MySound>& s, int limit = 50) {
        const int step = s->fadeStep();
        const int dir = s->fadeDirection();
        for (int i = 0; i < limit && s->fadeStep() == step && s->fadeDirection() == dir && s->isPlay(); ++i) ticks(1);
        return s->channel() ? s->channel()->position() : -1;
    }

    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace soundtest
