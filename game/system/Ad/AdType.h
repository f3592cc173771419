#pragma once
// Kinds of ad as texts; the mediation driver records with the two video kinds which one is playing.
namespace game::AdType {
inline constexpr const char* FOOTER = "footer";
inline constexpr const char* RECTANGLE = "mrec";
inline constexpr const char* INTER_AD = "inter_ad";
inline constexpr const char* INTERSTITIAL_VIDEO = "interstitial_video";
inline constexpr const char* REWORDED_VIDEO = "rewarded_video";  // the name as the code has always spelt it
}  // namespace game::AdType
