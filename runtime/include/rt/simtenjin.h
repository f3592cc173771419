#pragma once
// The simulated native side of the attribution extension "jp.kestrelbay.Tenjin" on the phone profiles
// (platform "ios" or "android"). It answers the extension's native functions (the "KBYTenjin..." names) with
// their argument kinds checked, sends no events, and records every call; the API key is recorded only by
// its length, never in the clear.
#include <string>
#include <vector>

namespace rt::simtenjin {

inline constexpr const char* EXTENSION_ID = "jp.kestrelbay.Tenjin";

// Every native call of every context, in order: "KBYTenjinUpdateConversionValue(2)",
// "KBYTenjinInitialize(<32 characters>)".
const std::vector<std::string>& calls();
void clearCalls();
// What the live side knows.
struct Known {
    bool initialized = false;
    bool connected = false;
    bool registered = false;
    int conversionValue = 0;
    std::string storeType;
};
Known known();
void resetForTests();

// The runtime's own use: whether the simulation serves this device, and a new native side.
bool servesHere();

}  // namespace rt::simtenjin
