#pragma once
// The simulated native side of the ad extension "jp.kestrelbay.Max" on the phone profiles (platform "ios" or
// "android"): it answers the extension's native functions (the "KBYMax..." names) and sends its status
// events with their detail texts ("AdUnitID:...,AdNetworkName:...,..."), and draws its banner, rectangle and
// full-screen videos on the native view layer (rt/extension.h) in device pixels.
//
// Behaviour is scripted by Config, read from the settings "ads.sim.*" each time a context is made (the
// keys are listed in docs/SERVICES.md) and changeable from tests at any time through config().
#include <string>
#include <vector>

#include "rt/geom.h"

namespace rt::simmax {

inline constexpr const char* EXTENSION_ID = "jp.kestrelbay.Max";
inline constexpr const char* NETWORK_NAME = "SimNetwork";

struct Config {
    double sdkStartMs = 200;               // "ads.sim.sdkStartMs": from the start call to "didInitializeSdk"
    double loadMs = 500;                   // "ads.sim.loadMs": load latency of every kind
    int loadFailures = 0;                  // "ads.sim.loadFailures": the next N video loads fail; -1 every load
    bool displayFails = false;             // "ads.sim.displayFails": a shown video sends "didFailToDisplay"
    bool hideAfterDisplayFailure = false;  // "ads.sim.hideAfterFail": then "didHide" too, 100 ms later
    bool showAnswersFalse = false;         // "ads.sim.showAnswersFalse": the show calls answer false, send nothing
    bool showSilently = false;             // "ads.sim.showSilently": a show answers true, then nothing ever comes
    double videoMs = 5000;                 // "ads.sim.videoMs": length of a video
    // "ads.sim.viewer": what the simulated viewer does: "watch" (to the end, then closes), "skip" (closes
    // at half the length), "wait" (nothing: a tap on the close mark, or closeVideo(), ends it).
    std::string viewer = "watch";
    double closeAfterMs = 800;  // "ads.sim.closeAfterMs": the viewer's close after the end
    // "ads.sim.rewardAfterHideMs": "didRewardUser" this long after "didHide"; negative: at the end of the
    // video, before the close.
    double rewardAfterHideMs = 0;
    bool synchronous = false;  // "ads.sim.delivery" "sync": events inside the causing call
};

// The configuration the next context starts with, and the live one's (the same object).
Config& config();
// Reads the settings into config() (done by every new context).
void loadConfigFromSettings();
// Back to the defaults; forgets the call record (tests).
void resetForTests();

// Every native call of every context, in order: "KBYMaxShowBanner(\"unit\")".
const std::vector<std::string>& calls();
void clearCalls();

// What the live native side shows (tests, screenshots).
struct Shown {
    bool initialized = false;
    bool banner = false;
    bool mrec = false;
    Rectangle mrecRect;  // device pixels
    std::string video;   // "" or "interstitial" or "rewarded"
};
Shown shown();
// Ends the video on screen as the viewer would: watched to the end (a rewarded video earns its reward) or
// closed early. Nothing without a video.
void closeVideo(bool watched);

}  // namespace rt::simmax
