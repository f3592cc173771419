#pragma once
// One status event of the ad extension, read: its type is the status code, and six texts from the detail
// text ("" when the extension did not send them).
#include <string>

#include "rt/events.h"

namespace game {

struct MaxEvent : rt::Event {
    inline static constexpr const char* DID_INITIALIZE_SDK = "didInitializeSdk";
    inline static constexpr const char* DID_LOAD = "didLoad";
    inline static constexpr const char* DID_FAIL_TO_LOAD = "didFailToLoad";
    inline static constexpr const char* DID_DISPLAY = "didDisplay";
    inline static constexpr const char* DID_CLICK = "didClick";
    inline static constexpr const char* DID_HIDE = "didHide";
    inline static constexpr const char* DID_FAIL_TO_DISPLAY = "didFailToDisplay";
    inline static constexpr const char* DID_START_REWARDED_VIDEO = "didStartRewardedVideo";
    inline static constexpr const char* DID_REWARD_USER = "didRewardUser";
    inline static constexpr const char* DID_COMPLETE_REWARDED_VIDEO = "didCompleteRewardedVideo";
    inline static constexpr const char* DID_AD_EXPANDED = "didAdExpanded";
    inline static constexpr const char* DID_AD_COLLAPSED = "didAdCollapsed";
    static constexpr const char* const ALL_TYPES[12] = {DID_INITIALIZE_SDK,  DID_LOAD,
                                                        DID_FAIL_TO_LOAD,    DID_DISPLAY,
                                                        DID_CLICK,           DID_HIDE,
                                                        DID_FAIL_TO_DISPLAY, DID_START_REWARDED_VIDEO,
                                                        DID_REWARD_USER,     DID_COMPLETE_REWARDED_VIDEO,
                                                        DID_AD_EXPANDED,     DID_AD_COLLAPSED};

    MaxEvent(std::string type, std::string adUnitID, std::string adNetworkName, std::string placement,
             std::string creativeId, std::string errorCode, std::string errorMessage)
        : rt::Event(std::move(type)),
          adUnitID(std::move(adUnitID)),
          adNetworkName(std::move(adNetworkName)),
          placement(std::move(placement)),
          creativeId(std::move(creativeId)),
          errorCode(std::move(errorCode)),
          errorMessage(std::move(errorMessage)) {}

    // The event of a status code and its detail text: pieces "Key:value" separated by commas. White space
    // around commas goes, one comma at each end goes, empty pieces and pieces without a key are ignored, a
    // later piece of a key wins, and a value cannot hold a comma (what follows one is a piece of its own).
    // Reads the text in one pass with constant stack, whatever its length.
    static MaxEvent fromStatus(const std::string& code, const std::string& detail);
    // The first two steps of that reading: every comma with the blanks around it becomes one comma, then one
    // comma at the very start and one at the very end go.
    static std::string tightenCommas(const std::string& detail);

    const std::string adUnitID, adNetworkName, placement, creativeId, errorCode, errorMessage;
};

}  // namespace game
