#pragma once
// Outcomes of a video ad, as its requester's callback receives them. Every request gets exactly one.
// "timeout" is never produced; every receiver treats it like "failed".
namespace game::VideoAdResult {
inline constexpr const char* FINISHED = "finished";  // interstitial shown and closed; rewarded: reward granted
inline constexpr const char* CANCELED = "canceled";  // rewarded video closed without the reward
inline constexpr const char* FAILED = "failed";      // nothing in stock, failed to show, or refused
inline constexpr const char* TIMEOUT = "timeout";
}  // namespace game::VideoAdResult
