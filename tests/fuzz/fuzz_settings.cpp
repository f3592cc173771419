// The settings file and the device profile as the start-up reads them: malformed files are refused with a
// message, and a refused file changes nothing.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz_support.h"
#include "rt/platform.h"

// Loads the input as a device profile when its first byte is odd and as settings when it is even.
// Both loaders write to state shared by the whole process, so each branch resets it before
// returning and the next input does not inherit it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = fuzz::pick(data, size);
    const std::string path = fuzz::scratchFile(in.pick % 2 ? "profile.json" : "settings.json");
    fuzz::writeFile(path, in.rest);
    if (in.pick % 2) {
        // A copy, since current() refers to the shared profile and a reference would compare it
        // with itself.
        const rt::DeviceProfile before = rt::DeviceProfile::current();
        try {
            rt::DeviceProfile::load(path);
        } catch (const std::runtime_error&) {
            const rt::DeviceProfile& now = rt::DeviceProfile::current();
            if (now.platform != before.platform || now.screenWidth != before.screenWidth) __builtin_trap();
        }
        // Checked after a refused load too, not just an accepted one.
        if (rt::DeviceProfile::current().screenWidth <= 0 || rt::DeviceProfile::current().screenHeight <= 0)
            __builtin_trap();
        rt::DeviceProfile::current() = rt::DeviceProfile{};
    } else {
        rt::Settings& s = rt::Settings::instance();
        s.clear();
        try {
            s.loadFile(path);
        } catch (const std::runtime_error&) {}
        // Read even after a refusal; the keys include a dotted one, its prefix and the empty key.
        for (const char* key : {"api.host", "fps", "a", "a.b", ""}) {
            (void)s.get(key);
            (void)s.getInt(key, 7);
            (void)s.getDouble(key, 7);
            (void)s.getBool(key, true);
        }
        s.clear();
    }
    return 0;
}
