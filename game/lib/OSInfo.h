#pragma once
// Which platform the game runs on, the OS version, and comparison of dotted version numbers. Worked out
// from the runtime's device profile at first use and kept for the run: the manufacturer text naming "iOS" or
// "Android", else the OS description naming "Windows", else the profile's platform field.
#include <string>

namespace game {

class OSInfo {
  public:
    // "ios", "android", "windows" or "other".
    static const std::string& osName();
    // The OS version text; "-1" when it cannot be read (always on Android and other systems).
    static const std::string& osVer();
    static bool isIos();
    static bool isIpad();  // only ever true on iOS
    static bool isAndroid();
    static bool isWindows();
    // 1, -1 or 0 as the device's OS version is higher than, lower than or equal to targetVer.
    // Throws std::runtime_error on Android, where versions are not compared.
    static int compCurrentOSVer(const std::string& targetVer);
    // 1, -1 or 0 as ver1 is higher than, lower than or equal to ver2 (three numeric parts, missing parts 0).
    static int compOSVer(const std::string& ver1, const std::string& ver2);
    // Works everything out again from the current device profile (tests that switch profiles).
    static void resetForTests();
};

}  // namespace game
