// Settings, device profile, system services (URL, clipboard, folders) and the log sink.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "rt/platform.h"
#include "textplace.h"

// Keeps the process-wide state of the runtime (settings, device profile, system services and log),
// each part in a static object built on first use. Settings and profiles are read through the same
// JSON loader, which reports trouble as a runtime_error naming the file. Both loaders build their
// result aside and store it at the end, so a file that fails leaves the earlier values in force.
// The system services and the log keep their own state, and refused or opened links are reported
// through the log.
extern char** environ;

namespace rt {

namespace {
using json = nlohmann::json;

// No value means the file could not be opened; an empty file gives an empty string. Binary mode
// keeps the bytes as they are, so parser offsets match the text.
std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Settings and profiles nest a level or two; deeper nesting is refused before anything walks it recursively.
constexpr size_t kMaxJsonDepth = 64;

// Walks with its own list instead of recursion, so deep input cannot exhaust the call stack here.
// The root counts as level 1 and scalars do not count: with a limit of 64, 64 nested arrays pass
// and 65 are refused.
bool deeperThan(const json& root, size_t limit) {
    std::vector<std::pair<const json*, size_t>> todo{{&root, 1}};
    while (!todo.empty()) {
        // Copies the entry, since pop_back destroys the original.
        auto [j, depth] = todo.back();
        todo.pop_back();
        if (!j->is_structured()) continue;
        if (depth > limit) return true;
        for (const auto& v : *j) todo.push_back({&v, depth + 1});
    }
    return false;
}

json parseJsonFile(const std::string& path, const char* what) {
    auto text = readWhole(path);
    if (!text) throw std::runtime_error(std::string(what) + " " + path + ": cannot be read");
    try {
        json j = json::parse(*text);
        // This error is no json::exception, so it passes both handlers below unchanged.
        if (deeperThan(j, kMaxJsonDepth))
            throw std::runtime_error(std::string(what) + " " + path + ": nested deeper than " +
                                     std::to_string(kMaxJsonDepth) + " levels");
        return j;
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        // The library puts its own error id in brackets ahead of these words; cutting there leaves
        // the readable part.
        auto p = msg.find("parse error");
        if (p != std::string::npos) msg = msg.substr(p);
        throw std::runtime_error(std::string(what) + " " + path + ": malformed at " + detail::textPlace(*text, e.byte) +
                                 ": " + msg);
    } catch (const json::exception& e) {  // a number too large for a double, and the like
        throw std::runtime_error(std::string(what) + " " + path + ": malformed: " + e.what());
    }
}

// Joins nested names with dots: {"audio":{"volume":0.5}} becomes "audio.volume" = "0.5". An array
// is kept as JSON text under one key, null becomes empty text, and an empty object leaves no
// entry. It recurses per object level, which the depth check in parseJsonFile bounds.
void flatten(const json& j, const std::string& prefix, std::map<std::string, std::string>& out) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        const json& v = it.value();
        if (v.is_object())
            flatten(v, key, out);
        else if (v.is_string())
            out[key] = v.get<std::string>();
        else if (v.is_boolean())
            out[key] = v.get<bool>() ? "true" : "false";
        else if (v.is_null())
            out[key] = "";
        else
            out[key] = v.dump();
    }
}
}  // namespace

// ---- settings ----
Settings& Settings::instance() {
    static Settings s;
    return s;
}

// Merges into what is already set: keys in the file replace older values, the others stay.
void Settings::loadFile(const std::string& path) {
    json j = parseJsonFile(path, "settings file");
    if (!j.is_object()) throw std::runtime_error("settings file " + path + ": the top level must be an object");
    std::map<std::string, std::string> v;
    flatten(j, "", v);
    for (auto& [k, val] : v) values_[k] = val;
}

void Settings::set(const std::string& key, const std::string& value) { values_[key] = value; }
bool Settings::has(const std::string& key) const { return values_.count(key) != 0; }
// The default stands in for a missing key only; a key stored with empty text returns that empty
// text.
std::string Settings::get(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}
// Tries a whole number first, then a real number if characters are left over. "1e3" stops stoll
// after the 1, but stod reads it all and gives 1000; "2.9" gives 2, and "12px" gives the default.
// Empty text and integers beyond int64 make stoll throw, which also ends in the default.
int64_t Settings::getInt(const std::string& key, int64_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    try {
        size_t used = 0;
        int64_t v = std::stoll(it->second, &used);
        if (used != it->second.size()) {
            double d = std::stod(it->second, &used);
            // A number no int64 holds (or NaN) is as unreadable as a word.
            if (used != it->second.size() || !(d >= -0x1p63 && d < 0x1p63)) return def;
            // The range test comes first because converting a double that does not fit is
            // undefined. The upper bound is exclusive, as the largest int64 is one below 2^63.
            return static_cast<int64_t>(d);
        }
        return v;
    } catch (...) { return def; }
}
double Settings::getDouble(const std::string& key, double def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    try {
        size_t used = 0;
        double v = std::stod(it->second, &used);
        // Text must be used up to its end, so "1.5x" gives the default instead of 1.5.
        return used == it->second.size() ? v : def;
    } catch (...) { return def; }
}
// The words match exactly and in lower case; "True" or empty text falls back to the default.
bool Settings::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string& s = it->second;
    if (s == "true" || s == "1" || s == "yes" || s == "on") return true;
    if (s == "false" || s == "0" || s == "no" || s == "off") return false;
    return def;
}
void Settings::clear() { values_.clear(); }

// ---- device profile ----
DeviceProfile& DeviceProfile::current() {
    // The descriptor is made from the identity as it stands at the first call; a later change of
    // identity shows only after load.
    static DeviceProfile p = [] {
        DeviceProfile d;
        d.descriptor = defaultDescriptor();
        return d;
    }();
    return p;
}

AppIdentity& AppIdentity::current() {
    static AppIdentity id;
    return id;
}

std::string DeviceProfile::defaultDescriptor() {
    const auto& id = AppIdentity::current();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<application xmlns=\"http://ns.runtime.local/application/33.1\">\n"
           "  <id>" +
           id.descriptorId +
           "</id>\n"
           "  <versionNumber>1.0.0</versionNumber>\n"
           "  <filename>" +
           id.programName +
           "</filename>\n"
           "</application>\n";
}

// Starts from a fresh profile, so fields the file omits return to their defaults and do not carry
// over from an earlier load.
void DeviceProfile::load(const std::string& path) {
    json j = parseJsonFile(path, "device profile");
    auto fail = [&](const std::string& field, const std::string& why) {
        throw std::runtime_error("device profile " + path + ": field \"" + field + "\": " + why);
    };
    if (!j.is_object()) throw std::runtime_error("device profile " + path + ": the top level must be an object");
    DeviceProfile d;
    d.descriptor = defaultDescriptor();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        auto str = [&](std::string& out) {
            if (!v.is_string()) fail(k, "must be text");
            out = v.get<std::string>();
        };
        auto num = [&](int& out) {
            if (!v.is_number()) fail(k, "must be a number");
            double x = v.get<double>();
            // Checked before the cast to int, which drops any fraction: 320.7 becomes 320. Zero
            // passes here; the screen size is tested again at the end.
            if (x < 0 || x > 100000) fail(k, "out of range");
            out = static_cast<int>(x);
        };
        if (k == "platform") {
            str(d.platform);
            if (d.platform != "ios" && d.platform != "android" && d.platform != "windows" && d.platform != "desktop")
                fail(k, "must be ios, android, windows or desktop");
        } else if (k == "os") {
            str(d.os);
        } else if (k == "osVersion") {
            str(d.osVersion);
        } else if (k == "manufacturer") {
            str(d.manufacturer);
        } else if (k == "screenWidth") {
            num(d.screenWidth);
        } else if (k == "screenHeight") {
            num(d.screenHeight);
        } else if (k == "dpi") {
            num(d.dpi);
        } else if (k == "tablet") {
            if (!v.is_boolean()) fail(k, "must be true or false");
            d.tablet = v.get<bool>();
        } else if (k == "descriptor") {
            str(d.descriptor);
        } else if (k == "trackingStatus" || k == "trackingAnswer") {
            // Both fields take the same four words, so the text is checked in t before the key
            // picks its destination.
            std::string t;
            str(t);
            if (t != "notDetermined" && t != "restricted" && t != "denied" && t != "authorized")
                fail(k, "must be notDetermined, restricted, denied or authorized");
            (k == "trackingStatus" ? d.trackingStatus : d.trackingAnswer) = t;
        } else if (k == "advertisingId") {
            str(d.advertisingId);
        } else if (k == "descriptorFile") {
            std::string f;
            str(f);
            // A relative name is taken from the profile's own folder: "app.xml" in
            // "/data/phone.json" becomes "/data/app.xml". JSON objects iterate in key order, so
            // this field is handled after "descriptor" and wins if both are given.
            if (!f.empty() && f[0] != '/') {
                auto slash = path.find_last_of('/');
                if (slash != std::string::npos) f = path.substr(0, slash + 1) + f;
            }
            auto text = readWhole(f);
            if (!text) fail(k, "cannot read " + f);
            d.descriptor = *text;
        } else {
            // Unknown names are errors, so a misspelt field does not silently leave a default in
            // place.
            fail(k, "unknown field");
        }
    }
    if (d.screenWidth <= 0 || d.screenHeight <= 0) fail("screenWidth", "the screen must have a size");
    current() = d;
}

// ---- system services ----
namespace sys {
namespace {
struct SysState {
    bool headless = false;
    std::vector<std::string> opened;
    std::string clipboard;
    bool keepAwake = false, ambient = false;
    std::string installDir, storageDir, generatedDir;
};
SysState& ss() {
    static SysState s;
    return s;
}

bool safeUrl(const std::string& url) {
    // Only web links go to the browser; other schemes could start arbitrary handlers.
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("https://") || starts("http://"))) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

void openURL(const std::string& url) {
    if (!safeUrl(url)) {
        log::write(LogLevel::Warning, "sys", "openURL() @ refused (not an http or https link): " + url);
        return;
    }
    // Recorded ahead of the headless test, so openedURLs() lists the link even when no browser is
    // started.
    ss().opened.push_back(url);
    log::write(LogLevel::Info, "sys", "openURL() @ " + url);
    if (ss().headless) return;
    // The thread waits for the child process, so the caller does not block and no zombie remains.
    // It holds its own copy of the URL because the caller's string may be gone by then.
    std::thread([url] {
        pid_t pid;
        // The URL is passed as one argument without a shell, so characters such as & keep their
        // plain meaning.
        const char* argv[] = {"xdg-open", url.c_str(), nullptr};
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
            int st;
            waitpid(pid, &st, 0);
        }
    }).detach();
}
const std::vector<std::string>& openedURLs() { return ss().opened; }
void setHeadless(bool on) { ss().headless = on; }
bool headless() { return ss().headless; }

// Asks the system only when not headless and SDL video is running; otherwise it returns the text
// last given to setClipboard.
std::string clipboard() {
    if (!ss().headless && SDL_WasInit(SDL_INIT_VIDEO)) {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        // SDL hands over ownership of the text, so it is released after the copy.
        SDL_free(t);
        return s;
    }
    return ss().clipboard;
}
void setClipboard(const std::string& text) {
    // Kept even when the system clipboard is used too, so the text is still there once video is
    // off.
    ss().clipboard = text;
    if (!ss().headless && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

void setKeepAwake(bool on) { ss().keepAwake = on; }
void setAmbientAudio(bool on) { ss().ambient = on; }
bool keepAwake() { return ss().keepAwake; }
bool ambientAudio() { return ss().ambient; }

// A folder set by setInstallDir comes first, then the built-in default, then the working
// directory. Setting an empty string brings the fallback back.
std::string installDir() {
    if (!ss().installDir.empty()) return ss().installDir;
#ifdef RT_DEFAULT_INSTALL_DIR
    return RT_DEFAULT_INSTALL_DIR;
#else
    return ".";
#endif
}
// An explicit folder wins, then XDG_DATA_HOME, then .local/share under HOME, or under the working
// directory without HOME. A variable that is set but empty counts as unset. The path is only
// composed; no folder is created.
std::string storageDir() {
    if (!ss().storageDir.empty()) return ss().storageDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string& folder = AppIdentity::current().folderName;
    if (xdg && *xdg) return std::string(xdg) + "/" + folder;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/" + folder;
}
void setInstallDir(const std::string& d) { ss().installDir = d; }
void setStorageDir(const std::string& d) { ss().storageDir = d; }
std::string generatedDir() {
    if (!ss().generatedDir.empty()) return ss().generatedDir;
#ifdef RT_DEFAULT_GENERATED_DIR
    return RT_DEFAULT_GENERATED_DIR;
#else
    // Built on each call, so it follows a later setInstallDir.
    return installDir() + "/generated";
#endif
}
void setGeneratedDir(const std::string& d) { ss().generatedDir = d; }

void collectGarbage() {}

// The headless flag and the three folders keep their values.
void resetForTests() {
    auto& s = ss();
    s.opened.clear();
    s.clipboard.clear();
    s.keepAwake = s.ambient = false;
}
}  // namespace sys

// ---- log ----
namespace log {
namespace {
struct LogState {
    LogLevel level = LogLevel::Off;
    bool capture = false;
    std::vector<std::string> lines;
};
LogState& ls() {
    static LogState s;
    return s;
}
}  // namespace
void setLevel(LogLevel l) { ls().level = l; }
LogLevel level() { return ls().level; }
// Lets a caller skip building a line nobody will receive. With capture on, every level but Off
// counts as enabled, whatever the threshold.
bool enabled(LogLevel l) { return l != LogLevel::Off && (ls().capture || l >= ls().level); }
void write(LogLevel l, const std::string& source, const std::string& line) {
    if (l == LogLevel::Off) return;
    std::string text = source + ": " + line;
    static std::mutex mu;  // lines may come from start-up's helper threads too
    std::lock_guard<std::mutex> lock(mu);
    // Capture ignores the threshold: at level Warning an Info line is stored but not printed.
    if (ls().capture) ls().lines.push_back(text);
    if (ls().level != LogLevel::Off && l >= ls().level) std::fprintf(stderr, "%s\n", text.c_str());
}
void setCapture(bool on) { ls().capture = on; }
// Refers to the live list, so later lines and clearCaptured() change what the caller sees.
const std::vector<std::string>& captured() { return ls().lines; }
void clearCaptured() { ls().lines.clear(); }
// An unknown name returns false and leaves out as it was; names match in lower case only.
bool parseLevel(const std::string& s, LogLevel& out) {
    if (s == "debug")
        out = LogLevel::Debug;
    else if (s == "info")
        out = LogLevel::Info;
    else if (s == "warning")
        out = LogLevel::Warning;
    else if (s == "error")
        out = LogLevel::Error;
    else if (s == "off")
        out = LogLevel::Off;
    else
        return false;
    return true;
}
}  // namespace log

}  // namespace rt
