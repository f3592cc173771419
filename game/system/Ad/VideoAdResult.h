#pragma once
// Outcomes of a video ad.
namespace game::VideoAdResult {
inline constexpr const char* FINISHED = "finished";
inline constexpr const char* CANCELED = "canceled";
inline constexpr const char* FAILED = "failed";
inline constexpr const char* TIMEOUT = "timeout";
}  // namespace game::VideoAdResult
