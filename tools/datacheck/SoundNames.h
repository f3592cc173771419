#pragma once
// The effects and music the game registers, with the library asset each one plays. Story commands may only
// name these. (One place for the checker; the sound registry of the game holds the same table.)
#include <array>
#include <string_view>

namespace datacheck {

struct SoundName {
    std::string_view name;
    std::string_view asset;
    bool music;
};

inline constexpr std::array<SoundName, 26> kSoundNames{{
    {"SE_BUTTON", "SE_BUTTON", false},
    {"SE_KETTEI", "SE_KETTEI", false},
    {"SE_LEAVING_STORE_1", "SE_LEAVING_STORE", false},
    {"SE_LEAVING_STORE_2", "SE_LEAVING_STORE", false},
    {"SE_LEAVING_STORE_3", "SE_LEAVING_STORE", false},
    {"SE_ORDER", "SE_ORDER", false},
    {"SE_PLACE_PLATE", "SE_PLACE_PLATE", false},
    {"SE_DOOR_OPEN", "SE_DOOR_OPEN", false},
    {"SE_DOOR_CLOSE", "SE_DOOR_CLOSE", false},
    {"SE_DEKIAGARI_BELL", "SE_DEKIAGARI_BELL", false},
    {"SE_MASTER_TAP", "SE_MASTER_TAP", false},
    {"SE_PAPER_FRIP", "SE_PAPER_FRIP", false},
    {"SE_NEW_MENU", "SE_NEW_MENU", false},
    {"SE_PHONE_CALL", "SE_PHONE_CALL", false},
    {"SE_CAMERA", "SE_CAMERA", false},
    {"SE_PHONE_HANGUP", "SE_PHONE_HANGUP", false},
    {"SE_FALL_DOWN", "SE_FALL_DOWN", false},
    {"BGM_MAIN1", "BGM_MAIN1", true},
    {"BGM_MAIN2", "BGM_MAIN2", true},
    {"BGM_MAIN3", "BGM_MAIN3", true},
    {"BGM_MAIN4", "BGM_MAIN4", true},
    {"BGM_MAIN5", "BGM_MAIN5", true},
    {"BGM_MAIN6", "BGM_MAIN6", true},
    {"BGM_AFTER_THANKYOU", "BGM_AFTER_THANKYOU", true},
    {"BGM_NEXT_DOOR", "BGM_NEXT_DOOR", true},
    {"BGM_ENDING", "BGM_ENDING", true},
}};

}  // namespace datacheck
