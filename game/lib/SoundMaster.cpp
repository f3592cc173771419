#include "lib/SoundMaster.h"

namespace game {

namespace {

struct Entry {
    const char* name;
    const char* asset;
    double volume;
};

constexpr double V100 = MySoundManager::VOLME_100;
constexpr double V50 = MySoundManager::VOLME_50;

// Effects play once per request; music starts over each time it ends, up to 30000 plays.
constexpr int SE_LOOPS = 1;
constexpr int BGM_LOOPS = 30000;

// The three leaving names share one asset but are three sounds, each with its own channel.
constexpr Entry EFFECTS[] = {
    {"SE_BUTTON", "SE_BUTTON", V100},
    {"SE_KETTEI", "SE_KETTEI", V100},
    {"SE_LEAVING_STORE_1", "SE_LEAVING_STORE", V100},
    {"SE_LEAVING_STORE_2", "SE_LEAVING_STORE", V100},
    {"SE_LEAVING_STORE_3", "SE_LEAVING_STORE", V100},
    {"SE_ORDER", "SE_ORDER", V100},
    {"SE_PLACE_PLATE", "SE_PLACE_PLATE", V100},
    {"SE_DOOR_OPEN", "SE_DOOR_OPEN", V100},
    {"SE_DOOR_CLOSE", "SE_DOOR_CLOSE", V100},
    {"SE_DEKIAGARI_BELL", "SE_DEKIAGARI_BELL", V100},
    {"SE_MASTER_TAP", "SE_MASTER_TAP", V100},
    {"SE_PAPER_FRIP", "SE_PAPER_FRIP", V100},
    {"SE_NEW_MENU", "SE_NEW_MENU", V100},
    {"SE_PHONE_CALL", "SE_PHONE_CALL", V50},
    {"SE_CAMERA", "SE_CAMERA", V100},
    {"SE_PHONE_HANGUP", "SE_PHONE_HANGUP", V100},
    {"SE_FALL_DOWN", "SE_FALL_DOWN", V100},
};

constexpr Entry MUSIC[] = {
    {"BGM_MAIN1", "BGM_MAIN1", V100},
    {"BGM_MAIN2", "BGM_MAIN2", V100},
    {"BGM_MAIN3", "BGM_MAIN3", V100},
    {"BGM_MAIN4", "BGM_MAIN4", V100},
    {"BGM_MAIN5", "BGM_MAIN5", V100},
    {"BGM_MAIN6", "BGM_MAIN6", V100},
    {"BGM_AFTER_THANKYOU", "BGM_AFTER_THANKYOU", V100},
    {"BGM_NEXT_DOOR", "BGM_NEXT_DOOR", V50},
    {"BGM_ENDING", "BGM_ENDING", V100},
};

}  // namespace

SoundMaster::SoundMaster(const std::shared_ptr<Main>& main) {
    // 1. The manager: store defaults on the first run, the stored volumes, its per-frame handler.
    sm = std::make_shared<MySoundManager>(main);
    // 2. The titles of the café tracks.
    mainMusicNames[1] = "track.01\nレトロな置時計";
    mainMusicNames[2] = "track.02\n冬の陽射し";
    mainMusicNames[3] = "track.03\n暖かい部屋";
    mainMusicNames[4] = "track.04\n無人駅";
    mainMusicNames[5] = "track.05\nWater, Silence, Emotion";
    mainMusicNames[6] = "track.06\n千歳の如く";
    // 3. The effect cache.
    sm->setCacheSEMax(10);
    // 4. Effects, then music.
    for (const auto& e : EFFECTS) sm->addSE(e.name, e.asset, 0, SE_LOOPS, e.volume);
    for (const auto& e : MUSIC) sm->addBGM(e.name, e.asset, 0, BGM_LOOPS, e.volume);
    // 5. The manager's debug log (it writes nothing).
    sm->traceEnable();
}

std::string SoundMaster::getMainMusicName(int musicNo) const {
    if (musicNo < 1 || musicNo > BGM_MAIN_MAX) return "";
    return mainMusicNames[static_cast<size_t>(musicNo)];
}

void SoundMaster::initMasterVolume() { sm->changeMasterVol(); }

void SoundMaster::nextTestBGM() {
    testBGMNo = testBGMNo >= TEST_MAX ? 1 : testBGMNo + 1;
    sm->playBGM("BGM_MAIN_" + std::to_string(testBGMNo));
}

}  // namespace game
