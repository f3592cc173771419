// The program: flags, settings, profile, library, backend and the main loop.
#include "rt/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "rt/audio.h"
#include "rt/backend.h"
#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/time.h"

namespace rt {

namespace {

// One line of the help: the flag and its value name in a column of 23, then the text.
std::string helpLine(const std::string& flagAndValue, const std::string& text) {
    std::string l = "  " + flagAndValue;
    // A flag of 23 characters or more still gets one space, so it never runs into its text.
    // "--capture-audio FILE" has 20 characters and gets three.
    l += flagAndValue.size() < 23 ? std::string(23 - flagAndValue.size(), ' ') : std::string(" ");
    return l + text + "\n";
}

std::string helpText(const AppSetup& setup) {
    const std::string& folder = setup.identity.folderName;
    std::string h = "Usage: " + setup.identity.programName + " [flags]\n";
    h += helpLine("--help", "this list");
    h += helpLine("--settings FILE",
                  "the settings file (JSON; default ~/.config/" + folder + "/settings.json when present)");
    for (const auto& f : setup.flags) {
        std::string text = f.help + " (setting " + f.key;
        if (!f.defaultValue.empty()) text += "; default " + f.defaultValue;
        h += helpLine(f.flag + (f.valueName.empty() ? "" : " " + f.valueName), text + ")");
    }
    h += helpLine("--fps N", "stage frame rate (setting stage.fps; default 30)");
    h += helpLine("--profile FILE", "device profile (JSON; setting device.profile; default: Linux desktop)");
    h += helpLine("--storage DIR", "storage folder (setting dirs.storage; default $XDG_DATA_HOME/" + folder + ")");
    h += helpLine("--headless", "no window: offscreen drawing, virtual clock (setting app.headless)");
    h += helpLine("--frames N", "after N frames: deactivate, exiting, exit 0");
    h += helpLine("--screenshot FILE@N", "PNG of frame N (repeatable)");
    h += helpLine("--script FILE", "timed pointer and key input, one event a line");
    h += helpLine("--seed N", "seed of the random source (setting random.seed)");
    h += helpLine("--log-level LEVEL", "debug, info, warning, error or off (setting log.level; default off)");
    h += helpLine("--capture-audio FILE", "write everything the mixer plays to a WAV file (setting audio.capture)");
    return h;
}

// A picture to take once the tick with this number has run; the numbers start at 1.
struct Shot {
    std::string file;
    uint64_t frame;
};

// What the command line asked for. Whatever has a settings key goes into overrides, which runApp
// applies after the settings file, so a flag wins over the file; the other fields are read by
// runApp directly.
struct Options {
    std::string settingsFile;
    std::map<std::string, std::string> overrides;  // flags that land in the settings
    // -1 means no limit; --frames itself accepts nothing below 1.
    int64_t frames = -1;
    std::vector<Shot> shots;
    std::string script;
    bool help = false;
};

// Digits only, without sign or spaces. The limit of 18 digits keeps std::stoull from throwing and
// the result below 2^63, so it also fits an int64_t. On false `out` is left untouched.
bool parseUint(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoull(s);
    return true;
}

// Throws std::invalid_argument with the message to show.
Options parseFlags(int argc, char** argv, const std::vector<SettingFlag>& own) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], val;
        bool hasVal = false;
        // Splits at the first "=", so "--settings=a=b.json" keeps "a=b.json" as the value.
        // Arguments that do not begin with "--" are left whole.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            val = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasVal = true;
        }
        // Gives the text after "=", or else consumes the next argument by moving i on. A branch
        // must therefore call it once: a second call would swallow the argument after the value.
        // The next argument is taken even if it looks like a flag.
        auto value = [&]() -> std::string {
            if (hasVal) return val;
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--settings") {
            o.settingsFile = value();
        } else if (auto f = std::find_if(own.begin(), own.end(), [&](const SettingFlag& sf) { return sf.flag == a; });
                   f != own.end()) {
            // The app's own flags are looked up before the ones below, so an app flag with the
            // same name as, say, --fps replaces it; --help, -h and --settings are matched earlier
            // and cannot be replaced.
            std::string v = value();
            if (f->valid && !f->valid(v))
                throw std::invalid_argument(a + " needs " + f->expected + ", got \"" + v + "\"");
            // A repeated flag overwrites its earlier value, so the last one counts.
            o.overrides[f->key] = v;
        } else if (a == "--fps") {
            std::string v = value();
            uint64_t n;
            if (!parseUint(v, n) || n < 1 || n > 240)
                throw std::invalid_argument("--fps needs a whole number from 1 to 240, got \"" + v + "\"");
            o.overrides["stage.fps"] = v;
        } else if (a == "--profile") {
            o.overrides["device.profile"] = value();
        } else if (a == "--storage") {
            o.overrides["dirs.storage"] = value();
        } else if (a == "--headless") {
            o.overrides["app.headless"] = "true";
        } else if (a == "--frames") {
            std::string v = value();
            uint64_t n;
            if (!parseUint(v, n) || n < 1)
                throw std::invalid_argument("--frames needs a whole number above 0, got \"" + v + "\"");
            o.frames = static_cast<int64_t>(n);
        } else if (a == "--screenshot") {
            std::string v = value();
            auto at = v.rfind('@');
            uint64_t n;
            if (at == std::string::npos || at == 0 || !parseUint(v.substr(at + 1), n) || n < 1)
                throw std::invalid_argument("--screenshot needs FILE@FRAME (frame from 1), got \"" + v + "\"");
            o.shots.push_back({v.substr(0, at), n});
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--seed") {
            std::string v = value();
            uint64_t n;
            if (!parseUint(v, n)) throw std::invalid_argument("--seed needs a whole number, got \"" + v + "\"");
            o.overrides["random.seed"] = v;
        } else if (a == "--log-level") {
            std::string v = value();
            LogLevel l;
            if (!log::parseLevel(v, l))
                throw std::invalid_argument("--log-level needs debug, info, warning, error or off, got \"" + v + "\"");
            o.overrides["log.level"] = v;
        } else if (a == "--capture-audio") {
            std::string v = value();
            if (v.empty()) throw std::invalid_argument("--capture-audio needs a file name");
            o.overrides["audio.capture"] = v;
        } else {
            throw std::invalid_argument("unknown flag " + a + " (see --help)");
        }
    }
    return o;
}

// An empty variable counts as unset, and without HOME the path starts at the current folder.
// Returns "" when the file is absent, which lets runApp go on without one, whereas a file named by
// --settings is always loaded. Needs the identity set, since the folder name is part of the path.
std::string defaultSettingsFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string base = xdg && *xdg ? xdg : std::string(home && *home ? home : ".") + "/.config";
    std::string f = base + "/" + AppIdentity::current().folderName + "/settings.json";
    std::error_code ec;
    return std::filesystem::exists(f, ec) ? f : std::string();
}

// An optional minus and then digits, at most 19 characters in all; a lone "-" is refused.
bool isWhole(const std::string& s) {
    size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    if (i >= s.size() || s.size() > 19) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool isBool(const std::string& s) {
    for (const char* b : {"true", "false", "1", "0", "yes", "no", "on", "off"})
        if (s == b) return true;
    return false;
}

// The end pointer must reach the end of the text, so "30x" is refused, and a NaN fails both
// comparisons. Fractions such as "29.97" pass here, though --fps takes whole numbers only.
bool isFps(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && v >= 1 && v <= 240;
}

// The settings the runtime reads as numbers or switches: a value of the wrong kind stops the start instead of
// silently becoming the default. Returns the message, or "" when all are fine. `fromFlags` are the keys a flag
// set (flags check their own values); the others came from `file`.
std::string checkSettingValues(const Settings& s, const std::map<std::string, std::string>& fromFlags,
                               const std::string& file) {
    struct Check {
        const char* key;
        bool (*ok)(const std::string&);
        const char* expected;
    };
    static const Check checks[] = {
        {"stage.fps", isFps, "a number from 1 to 240"},
        {"app.headless", isBool, "true or false"},
        {"random.seed", isWhole, "a whole number"},
        {"clock.start", isWhole, "a whole number (ms since 1970)"},
        {"http.maxReplyBytes", isWhole, "a whole number of bytes"},
        {"http.transferTimeoutSec", isWhole, "a whole number of seconds"},
    };
    for (const auto& c : checks) {
        // A missing key is fine, as its reader supplies a default. Keys set by a flag are skipped
        // because the message blames the file.
        if (!s.has(c.key) || fromFlags.count(c.key)) continue;
        const std::string v = s.get(c.key);
        if (c.ok(v)) continue;
        return "settings file " + file + ": field \"" + c.key + "\": must be " + c.expected + ", got " + v;
    }
    return {};
}

// Throws when the file cannot be opened. Bytes arrive unchanged, so parseInputScript strips the
// "\r" of Windows line ends itself.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("script " + path + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// Tries the names first, then a decimal code, then a single printable character. The order decides
// what a digit means: "7" is key code 7, not the character's code 55. Letters are upper-cased, so
// "a" and "A" both give 65. On false `code` is left as it was.
bool keyCodeByName(const std::string& name, uint32_t& code) {
    if (name == "back" || name == "escape")
        code = Keyboard::BACK;
    else if (name == "enter")
        code = Keyboard::ENTER;
    else if (name == "space")
        code = Keyboard::SPACE;
    else if (name == "menu")
        code = Keyboard::MENU;
    else if (name == "backspace")
        code = 8;
    else if (uint64_t n; parseUint(name, n) && n <= 0xFFFFFFFFull)
        code = static_cast<uint32_t>(n);
    else if (name.size() == 1 && static_cast<unsigned char>(name[0]) > 32 && static_cast<unsigned char>(name[0]) < 127)
        code = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(name[0])));
    else
        return false;
    return true;
}

// Reads lines of the form "frame event arguments" and throws at the first bad one, naming the
// line. Frames may repeat but not go back: runApp walks the list with one forward index and would
// deliver an out-of-order event late.
std::vector<ScriptEvent> parseInputScript(const std::string& text, const std::string& name) {
    std::vector<ScriptEvent> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    uint64_t lastFrame = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Throws in every case, so the code after a failed check can rely on the parsed values.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(name + ": line " + std::to_string(lineNo) + ": " + why);
        };
        // A "#" starts a comment anywhere on the line, even inside the words of a text event.
        auto hash = line.find('#');
        std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        std::istringstream ls(body);
        std::string frameText, verb;
        if (!(ls >> frameText)) continue;  // blank or comment
        uint64_t frame;
        if (!parseUint(frameText, frame) || frame < 1) fail("\"" + frameText + "\" is not a frame number (from 1)");
        if (frame < lastFrame)
            fail("frame " + std::to_string(frame) + " comes before frame " + std::to_string(lastFrame));
        lastFrame = frame;
        if (!(ls >> verb)) fail("an event is missing after the frame number");
        ScriptEvent se;
        se.frame = frame;
        auto coords = [&] {
            double x, y;
            if (!(ls >> x >> y)) fail("\"" + verb + "\" needs x and y");
            se.event.x = x;
            se.event.y = y;
            // Marks the position as stage units; runApp converts it to device units when the event
            // is due, not here, where no stage is at hand.
            se.stageUnits = true;
        };
        if (verb == "down") {
            se.event.kind = InputEvent::PointerDown;
            coords();
        } else if (verb == "up") {
            se.event.kind = InputEvent::PointerUp;
            coords();
        } else if (verb == "move") {
            se.event.kind = InputEvent::PointerMove;
            coords();
        } else if (verb == "leave") {
            se.event.kind = InputEvent::PointerLeave;
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            std::string k;
            uint32_t code;
            if (!(ls >> k)) fail("\"" + verb + "\" needs a key name or code");
            if (!keyCodeByName(k, code)) fail("unknown key \"" + k + "\"");
            se.event.keyCode = code;
            se.event.kind = verb == "keyup" ? InputEvent::KeyUp : InputEvent::KeyDown;
            out.push_back(se);
            // "5 key enter" becomes KeyDown and KeyUp, both for frame 5, so they are queued before
            // the same tick.
            if (verb == "key") {  // a press: down and up
                se.event.kind = InputEvent::KeyUp;
                out.push_back(se);
            }
            std::string extra;
            if (ls >> extra) fail("unexpected \"" + extra + "\"");
            // The key events are already in the list; going on to the shared push below would add
            // the last one again.
            continue;
        } else if (verb == "text") {
            std::string rest;
            // Takes the rest of the line so that inner and trailing spaces survive; only the
            // blanks before the first character go. "3 text  hi there" types "hi there".
            std::getline(ls, rest);
            auto b = rest.find_first_not_of(" \t");
            if (b == std::string::npos) fail("\"text\" needs the text to type");
            se.event.kind = InputEvent::Text;
            se.event.text = rest.substr(b);
            out.push_back(se);
            continue;
        } else if (verb == "activate") {
            se.event.kind = InputEvent::Activate;
        } else if (verb == "deactivate") {
            se.event.kind = InputEvent::Deactivate;
        } else if (verb == "close") {
            se.event.kind = InputEvent::Close;
        } else {
            fail("unknown event \"" + verb +
                 "\" (down, up, move, leave, key, keydown, keyup, text, activate, deactivate, close)");
        }
        // Leftover words are an error for the events without a branch of their own for it, so "4
        // leave 10" stops the script instead of dropping the 10.
        std::string extra;
        if (ls >> extra) fail("unexpected \"" + extra + "\"");
        out.push_back(se);
    }
    return out;
}

// For a game without flags or an identity of its own: the other fields of the setup keep their
// defaults.
int runApp(int argc, char** argv, std::function<void()> startGame) {
    AppSetup setup;
    setup.startGame = std::move(startGame);
    return runApp(argc, argv, setup);
}

// Runs the program from flags to exit code. Bad flags, settings or scripts return 2 before the
// storage folder, audio or window is touched; a failure from there on returns 1; otherwise the
// player's own exit code is returned. The order of the steps matters, since many of them write
// global state that later ones read.
int runApp(int argc, char** argv, const AppSetup& setup) {
    // Comes first because defaultSettingsFile builds its path from the identity.
    AppIdentity::current() = setup.identity;
    DeviceProfile::current().descriptor = DeviceProfile::defaultDescriptor();
    const std::string prog = setup.identity.programName;
    const auto& startGame = setup.startGame;
    Options opt;
    try {
        opt = parseFlags(argc, argv, setup.flags);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s: %s\n", prog.c_str(), e.what());
        return 2;
    }
    // Answered before any settings are read, so the help still works when the settings file is
    // broken.
    if (opt.help) {
        std::fputs(helpText(setup).c_str(), stdout);
        return 0;
    }

    auto& settings = Settings::instance();
    std::vector<ScriptEvent> script;
    const std::string settingsFile = opt.settingsFile.empty() ? defaultSettingsFile() : opt.settingsFile;
    try {
        // The file is loaded first and the flags are set over it. The script is parsed here too,
        // so that a typing error in it shows before a window opens.
        if (!settingsFile.empty()) settings.loadFile(settingsFile);
        for (auto& [k, v] : opt.overrides) settings.set(k, v);
        if (!opt.script.empty()) script = parseInputScript(readText(opt.script), "script " + opt.script);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", prog.c_str(), e.what());
        return 2;
    }
    if (auto bad = checkSettingValues(settings, opt.overrides, settingsFile); !bad.empty()) {
        std::fprintf(stderr, "%s: %s\n", prog.c_str(), bad.c_str());
        return 2;
    }
    for (const auto& f : setup.flags) {
        // The default is stored before the check, so it has to pass the same validator as a value
        // from the file or a flag. An empty default leaves the key unset, and the check is then
        // skipped.
        if (!settings.has(f.key) && !f.defaultValue.empty()) settings.set(f.key, f.defaultValue);
        if (settings.has(f.key) && f.valid && !f.valid(settings.get(f.key))) {
            std::fprintf(stderr, "%s: setting %s must be %s, got \"%s\"\n", prog.c_str(), f.key.c_str(),
                         f.expected.c_str(), settings.get(f.key).c_str());
            return 2;
        }
    }

    // Stays Off unless the setting is present and can be parsed.
    LogLevel level = LogLevel::Off;
    if (settings.has("log.level") && !log::parseLevel(settings.get("log.level"), level)) {
        std::fprintf(stderr, "%s: setting log.level must be debug, info, warning, error or off\n", prog.c_str());
        return 2;
    }
    log::setLevel(level);

    // Decided before the clock, random source, audio and backend are set up, since each of them
    // depends on it.
    const bool headless = settings.getBool("app.headless", false);
    sys::setHeadless(headless);
    clock::setVirtual(headless);
    // Only a headless run takes its starting time from the settings; with a window the key has no
    // effect.
    if (headless && settings.has("clock.start")) clock::setWallStart(settings.getInt("clock.start", 0));
    if (settings.has("random.seed"))
        random::seed(static_cast<uint64_t>(settings.getInt("random.seed", 1)));
    else
        random::seed(headless ? 1 : std::random_device{}());  // headless runs repeat exactly

    // The folders are set before anything below asks for them: the storage folder is created next,
    // and the manifests and library are found through the others.
    if (settings.has("dirs.install")) sys::setInstallDir(settings.get("dirs.install"));
    if (settings.has("dirs.storage")) sys::setStorageDir(settings.get("dirs.storage"));
    if (settings.has("dirs.generated")) sys::setGeneratedDir(settings.get("dirs.generated"));
    {
        std::error_code ec;
        // A folder that already exists is no error here; missing parents are created as well.
        std::filesystem::create_directories(sys::storageDir(), ec);
        if (ec) {
            std::fprintf(stderr, "%s: cannot create the storage folder %s: %s\n", prog.c_str(),
                         sys::storageDir().c_str(), ec.message().c_str());
            return 1;
        }
    }

    // Declared outside the try block because the render hook and the main loop use it until the
    // end of the function.
    std::unique_ptr<Backend> backend;
    auto& player = Player::instance();
    Stage& stage = player.stage();
    try {
        // The profile must be loaded before the screen size is read from it for the backend
        // further down.
        if (settings.has("device.profile")) DeviceProfile::load(settings.get("device.profile"));
        double fps = settings.getDouble("stage.fps", 30);
        // Written as a negated range so that NaN, for which every comparison is false, is refused
        // too.
        if (!(fps >= 1 && fps <= 240)) throw std::runtime_error("setting stage.fps must be from 1 to 240");
        stage.setFrameRate(fps);
        stage.stageWidth = 640;
        stage.stageHeight = 1120;
        stage.scaleMode = StageScaleMode::ShowAll;

        audio::init(headless);
        std::string gen = sys::generatedDir();
        std::error_code ec;
        // With an error code, exists() gives false instead of throwing, so a build without
        // generated sounds or bitmaps simply skips the manifest.
        if (std::filesystem::exists(gen + "/sounds/manifest.json", ec))
            audio::loadManifest(gen + "/sounds/manifest.json");
        if (std::filesystem::exists(gen + "/bitmaps/manifest.json", ec))
            loadBitmapManifest(gen + "/bitmaps/manifest.json");
        // The library is read while the window opens: neither needs the other.
        auto library = std::async(std::launch::async, [gen] {
            std::error_code ec;
            std::string libDir = sys::installDir() + "/assets/library";
            if (std::filesystem::is_directory(libDir, ec)) Library::instance().loadFolder(libDir);
            // The library files the build writes (the art's clips and pictures, tools/artgen).
            if (std::filesystem::is_directory(gen + "/library", ec)) Library::instance().loadFolder(gen + "/library");
            return Library::instance().check();
        });

        Backend::Options bo;
        bo.headless = headless;
        bo.width = DeviceProfile::current().screenWidth;
        bo.height = DeviceProfile::current().screenHeight;
        bo.title = prog;
        backend = Backend::create(bo);
        // Waits for the loading thread and rethrows here what it threw, so that the catch below
        // handles it. What check() finds is only logged and does not stop the start. If creating
        // the backend throws instead, the future's destructor still waits for the thread before
        // the catch runs.
        for (auto& p : library.get()) log::write(LogLevel::Warning, "Library", "check() @ " + p);
        // The stage's surface is the device's screen; a window shows it scaled to fit the desktop.
        stage.fullScreenWidth = bo.width;
        stage.fullScreenHeight = bo.height;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", prog.c_str(), e.what());
        audio::shutdown();
        return 1;
    }

    // Holds references to the local backend and the stage, so it must be cleared before the
    // backend goes, as the end of this function does.
    player.renderHook = [&] { backend->renderFrame(stage); };
    bool shotFailed = false;

    clock::sampleReal();  // a window's clock starts with the game, not with the loading before it
    try {
        // Without a game the "RuntimeFixture" clip is shown at 320, 560, the middle of the 640 by
        // 1120 stage. With neither, the error is logged and the loop still runs.
        if (startGame) {
            startGame();
        } else if (auto demo = Library::instance().create("RuntimeFixture")) {
            demo->x = 320;
            demo->y = 560;
            stage.addChild(demo);
        } else {
            log::write(LogLevel::Error, "app", "runApp() @ no game and no \"RuntimeFixture\" clip to show");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: start-up failed: %s\n", prog.c_str(), e.what());
        backend.reset();
        audio::shutdown();
        return 1;
    }

    size_t next = 0;
    auto frameStart = std::chrono::steady_clock::now();
    while (!player.exitRequested()) {
        if (!headless) {
            backend->pollEvents(player);
            // Polling can itself ask for the exit, for example when the window is closed; leaving
            // here avoids one more tick.
            if (player.exitRequested()) break;
        }
        // The number of the tick about to run, so events scripted for frame N are queued just
        // before tick N. `next` only moves forward, and `<=` lets several events of one frame go
        // in together.
        const uint64_t tickNo = player.tickCount() + 1;
        for (; next < script.size() && script[next].frame <= tickNo; ++next) {
            InputEvent e = script[next].event;
            if (script[next].stageUnits) {
                // Converted at delivery, so the mapping is the one in force at this frame. The
                // copy is changed, not the script's entry.
                Point d = stage.stageToDevice().apply(e.x, e.y);
                e.x = d.x;
                e.y = d.y;
            }
            player.queueInput(e);
        }
        try {
            player.tick();
        } catch (const std::exception& e) {
            // Nothing above the tick can mend the state: say what happened and stop with an error.
            std::fprintf(stderr, "%s: frame %llu: %s\n", prog.c_str(),
                         static_cast<unsigned long long>(player.tickCount()), e.what());
            log::write(LogLevel::Error, "app", std::string("runApp() @ uncaught: ") + e.what());
            player.renderHook = nullptr;
            backend.reset();
            audio::shutdown();
            return 1;
        }
        // Runs after the tick, when the count equals the number of the frame just finished. A
        // picture that cannot be written does not end the run; it is remembered for the exit code.
        for (auto& s : opt.shots)
            if (s.frame == player.tickCount() && !backend->screenshot(s.file)) {
                std::fprintf(stderr, "%s: cannot write the screenshot %s\n", prog.c_str(), s.file.c_str());
                shotFailed = true;
            }
        // Only asks the player to close; the loop condition then ends the run. Screenshots of the
        // last frame have been taken by this point.
        if (opt.frames > 0 && player.tickCount() >= static_cast<uint64_t>(opt.frames)) player.closeApp(0);
        if (!headless) {
            // Pace the ticks at the stage rate (ticks go on while suspended, for timers and completions).
            auto period = std::chrono::duration<double, std::milli>(1000.0 / stage.tickRate());
            auto due = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            auto now = std::chrono::steady_clock::now();
            if (due > now) std::this_thread::sleep_until(due);
            // On time, the next period counts from the due moment, not from the wake-up, so
            // oversleeping does not add up. When late, it starts afresh from now, so missed ticks
            // are not made up in a burst: at 30 a second a tick ending at 50 ms, due at 33.3, puts
            // the next at 83.3.
            frameStart = due > now ? due : now;
        }
    }
    int code = player.exitCode();
    // The hook goes before the backend it refers to.
    player.renderHook = nullptr;
    backend.reset();
    audio::shutdown();
    // A lost screenshot turns success into 1 but never hides an error code the player already has.
    if (shotFailed && code == 0) code = 1;
    return code;
}

}  // namespace rt
