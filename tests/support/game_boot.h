#pragma once
// What the game-level test rigs share: a fresh player (stage, clock, profile), a quiet log and the null audio device
// with the library loaded once, a fresh storage folder for each case, and the wait until the title scene runs with the
// loading cover gone. The including test program defines CAFE_SOURCE_DIR and CAFE_SOUNDS_DIR.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Main.h"
#include "stage_shot.h"
#include "lib/Loading.h"
#include "rt/audio.h"
#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "scene/TitleScene.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"

namespace testboot {

// The log captured and silent, the null audio device; once a process, the bitmap manifest (when named), the
// symbol library and the further library folders given, and the sounds.
inline void quietAndLoaded(const std::string& bitmapManifest = "", const std::vector<std::string>& moreLibrary = {}) {
    rt::log::setCapture(true);
    rt::log::clearCaptured();
    rt::log::setLevel(rt::LogLevel::Off);
    rt::audio::init(true);
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    if (!bitmapManifest.empty()) rt::loadBitmapManifest(bitmapManifest);
    rt::Library::instance().loadFolder(std::string(CAFE_SOURCE_DIR) + "/assets/library");
    for (const std::string& folder : moreLibrary) rt::Library::instance().loadFolder(folder);
    rt::audio::loadManifest(std::string(CAFE_SOUNDS_DIR) + "/manifest.json");
}

// A player with no game: the root object released, the stage emptied, the virtual clock from the given wall
// time, the platform's state cleared, the device profile given and the stage as large as its screen.
inline rt::Stage& freshPlayer(const rt::DeviceProfile& profile, int fps, int64_t wallStart) {
    game::Main::releaseInstance();
    rt::Player::instance().reset();
    rt::clock::setVirtual(true);
    rt::clock::setWallStart(wallStart);
    rt::sys::resetForTests();
    auto& stage = rt::Player::instance().stage();
    stage.setFrameRate(fps);
    rt::DeviceProfile::current() = profile;
    stage.fullScreenWidth = profile.screenWidth;
    stage.fullScreenHeight = profile.screenHeight;
    return stage;
}

// A new, empty storage folder of this process (prefix_pid_n), made the app's storage; the store forgets any
// file it had open. Returns the folder, for the rig to remove at its end.
inline std::string freshStorage(const std::string& prefix) {
    namespace fs = std::filesystem;
    static int n = 0;
    std::string dir =
        (fs::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(n++))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    rt::sys::setStorageDir(dir);
    game::MySqlLite::resetForTests();
    return dir;
}

// Ticks until the title scene has started (500 ticks at most), then while the loading cover shows.
inline void untilTitle(game::Main& m, int coverTicks) {
    auto tick = [] { rt::Player::instance().tick(); };
    for (int i = 0; i < 500 && m.sceneController->getStartClass() != game::TitleScene::sceneClass(); ++i) tick();
    for (int i = 0; i < coverTicks && m.sceneController->loading->isShown(); ++i) tick();
}

}  // namespace testboot
