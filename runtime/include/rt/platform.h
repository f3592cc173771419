#pragma once
// Settings, device profile, app-level services: open URL, clipboard, exit, logging sink.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// Settings: a JSON settings file with command-line flags over it. Keys are dotted strings.
class Settings {
  public:
    static Settings& instance();
    // Throws std::runtime_error naming the file and place on malformed input.
    void loadFile(const std::string& path);
    void set(const std::string& key, const std::string& value);
    bool has(const std::string& key) const;
    std::string get(const std::string& key, const std::string& def = "") const;
    int64_t getInt(const std::string& key, int64_t def = 0) const;
    double getDouble(const std::string& key, double def = 0) const;
    bool getBool(const std::string& key, bool def = false) const;
    void clear();

  private:
    std::map<std::string, std::string> values_;
};

// Who the program is, handed in by the program before the start-up (runApp): the runtime's messages, folders,
// window title, HTTP user agent and default application descriptor use it. The defaults name no program.
struct AppIdentity {
    std::string programName = "app";         // the usage line, the prefix of start-up messages, the window title
    std::string folderName = "app";          // settings folder under $XDG_CONFIG_HOME, storage under $XDG_DATA_HOME
    std::string userAgent = "app/1";         // the user agent of HTTP requests
    std::string descriptorId = "local.app";  // <id> of the default application descriptor
    static AppIdentity& current();
};

struct DeviceProfile {
    std::string platform = "desktop";  // ios, android, windows, desktop
    std::string os = "Linux";          // OS description text
    std::string osVersion;
    std::string manufacturer = "Linux";
    int screenWidth = 640, screenHeight = 1120;  // pixels
    int dpi = 160;
    bool tablet = false;
    std::string descriptor;  // the application descriptor text (XML)
    // Privacy (rt/privacy.h): the tracking status at start, the player's answer to the tracking question,
    // the advertising identifier.
    std::string trackingStatus = "notDetermined";
    std::string trackingAnswer = "authorized";
    std::string advertisingId;
    static DeviceProfile& current();
    // A descriptor naming the current AppIdentity, version 1.0.0, in the runtime's namespace (version 33.1).
    static std::string defaultDescriptor();
    // Loads a profile JSON file (fields as above); throws std::runtime_error on malformed input.
    static void load(const std::string& path);
};

namespace sys {
// Opens a URL in the system browser (xdg-open in a window; recorded only headless).
void openURL(const std::string& url);
const std::vector<std::string>& openedURLs();
void setHeadless(bool on);
bool headless();
// Clipboard text (SDL in a window, in memory headless).
std::string clipboard();
void setClipboard(const std::string& text);
// Keep the screen awake / ambient audio: no-ops on a desktop, recorded.
void setKeepAwake(bool on);
void setAmbientAudio(bool on);
bool keepAwake();
bool ambientAudio();
// Install folder (assets/, textfile/) and storage folder (default $XDG_DATA_HOME or ~/.local/share, then the
// identity's folder name).
std::string installDir();
std::string storageDir();
void setInstallDir(const std::string& d);
void setStorageDir(const std::string& d);
// Folder of what the build generates (bitmaps, sounds, the master database); a setting, default the build's.
std::string generatedDir();
void setGeneratedDir(const std::string& d);
// A request to collect garbage (scene deletion); reference counting frees as it goes, so nothing to do.
void collectGarbage();
void resetForTests();  // forgets recorded URLs, the in-memory clipboard and the recorded modes
}  // namespace sys

// Log sink: "source: method() @ text" to standard error at or above the level; off by default.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };
namespace log {
void setLevel(LogLevel l);
LogLevel level();
bool enabled(LogLevel l);
void write(LogLevel l, const std::string& source, const std::string& line);
// Captured lines for tests (kept when capture is on).
void setCapture(bool on);
const std::vector<std::string>& captured();
void clearCaptured();
// "debug", "info", "warning", "error", "off"; false for anything else.
bool parseLevel(const std::string& s, LogLevel& out);
}  // namespace log

}  // namespace rt
