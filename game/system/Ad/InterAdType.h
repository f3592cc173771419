#pragma once
// Kinds of static interstitial.
namespace game::InterAdType {
inline constexpr const char* HOUCHI = "Houchi";             // idle
inline constexpr const char* CHUDAN = "Chudan";             // resume
inline constexpr const char* SCENE_CHANGE = "SceneChange";  // scene change and on-demand
inline constexpr const char* ANY = "Any";                   // the default
}  // namespace game::InterAdType
