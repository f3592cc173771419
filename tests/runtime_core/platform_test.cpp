// Settings, device profile, system services, the log sink, and the input-script and flag errors of the
// program.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "helpers.h"
#include "rt/app.h"

using namespace rt;
using rtt::RuntimeTest;

namespace {
// These tests drive process-wide services (settings, device profile, system calls, log) directly,
// and the start-up path through runApp, whose return code and captured standard error they check.
// Loader and parser failures arrive as std::runtime_error. errorOf turns one into its text and
// returns an empty string when nothing was thrown, so a search for an expected fragment then fails
// the test, while other exception types pass through. Since the services outlive a single test,
// several tests restore or clear what they changed.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::runtime_error& e) { return e.what(); }
    return "";
}
}  // namespace

class Platform : public RuntimeTest {};

// Values are set as text and parsed by the typed getters on each read, so a later set() replaces
// the file's number whatever its JSON type was. A nested "api" object and a key already written as
// "stage.fps" are both looked up by dotted name.
TEST_F(Platform, SettingsFileFlattensToDottedKeysAndFlagsGoOverIt) {
    auto& s = Settings::instance();
    s.loadFile(rtt::writeTemp(
        "s.json", R"({"api": {"host": "https://a.example"}, "stage.fps": 24, "audio": {"on": true}, "ratio": 0.5})"));
    EXPECT_EQ(s.get("api.host"), "https://a.example");
    EXPECT_EQ(s.getInt("stage.fps"), 24);
    EXPECT_TRUE(s.getBool("audio.on"));
    EXPECT_DOUBLE_EQ(s.getDouble("ratio"), 0.5);
    s.set("stage.fps", "30");  // a flag
    EXPECT_EQ(s.getInt("stage.fps"), 30);
    s.set("stage.fps", "thirty");
    EXPECT_EQ(s.getInt("stage.fps", 7), 7);                       // unreadable: the default
    // An int64 ends near 9.22e18, so -1e19 is just past the lower end and 3.1e79 far past the
    // upper one. "nan" and "inf" are valid spellings of doubles but have no integer value, so a
    // successful parse as a double is not enough to convert.
    for (const char* past : {"3.1e79", "-1e19", "nan", "inf"}) {  // no int64 holds them: the default
        s.set("stage.fps", past);
        EXPECT_EQ(s.getInt("stage.fps", 7), 7) << past;
    }
    // Exponent notation is accepted for an integer setting when the value is whole: 2.5e3 is 2500.
    s.set("stage.fps", "2.5e3");
    EXPECT_EQ(s.getInt("stage.fps", 7), 2500);
    EXPECT_EQ(s.get("missing", "def"), "def");
    EXPECT_FALSE(s.has("missing"));
}

TEST_F(Platform, AMalformedSettingsFileIsOneMessageNamingFileAndPlace) {
    // The stray second comma sits after "host", on the third line of the text, and that is the
    // line the message must give.
    std::string path = rtt::writeTemp("broken.json", "{\n  \"api\": {\n    \"host\": \"x\",,\n  }\n}\n");
    std::string err = errorOf([&] { Settings::instance().loadFile(path); });
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
    EXPECT_NE(errorOf([] { Settings::instance().loadFile("/nonexistent/settings.json"); }).find("cannot be read"),
              std::string::npos);
    // A list is valid JSON but has no keys to flatten, so this must fail on its shape and not on
    // its syntax.
    EXPECT_NE(errorOf([&] { Settings::instance().loadFile(rtt::writeTemp("list.json", "[1, 2]")); }).find("top level"),
              std::string::npos);
    // Nesting that no settings file has is refused before it is walked, and so is a number no double holds.
    std::string deep;
    // The text opens 100000 objects, holds a 1 and closes them all again. It is well formed, so
    // depth is the only reason left to refuse it.
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "1" + std::string(100000, '}');
    EXPECT_NE(errorOf([&] { Settings::instance().loadFile(rtt::writeTemp("deep.json", deep)); }).find("nested deeper"),
              std::string::npos);
    EXPECT_NE(errorOf([&] {
                  // The largest double is about 1.8e308. 1e400 must be reported as an error and
                  // not turn into infinity.
                  Settings::instance().loadFile(rtt::writeTemp("huge.json", "{\"fps\": 1e400}"));
              }).find("malformed"),
              std::string::npos);
}

// The whole start is run here, so the checks cover what runApp makes of a loaded file: it returns
// 2 and prints the file and the quoted dotted key. Zero for stage.fps shows that range counts as
// well as type, and 1.5 for http.maxReplyBytes that a byte count must be whole.
TEST_F(Platform, ASettingOfTheWrongKindStopsTheStartNamingFileAndField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"stage": {"fps": "fast"}})", "stage.fps"},  {R"({"stage": {"fps": [30]}})", "stage.fps"},
        {R"({"stage": {"fps": 0}})", "stage.fps"},       {R"({"app": {"headless": "maybe"}})", "app.headless"},
        {R"({"random": {"seed": "x"}})", "random.seed"}, {R"({"http": {"maxReplyBytes": 1.5}})", "http.maxReplyBytes"},
    };
    for (auto& c : cases) {
        std::string file = rtt::writeTemp("kinds.json", c.json);
        std::vector<std::string> args{"cafe", "--frames", "1", "--settings", file};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must be complete before this loop and must
        // outlive the call.
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStderr();
        int rc = runApp(static_cast<int>(argv.size()), argv.data(), nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 2) << c.json;
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("\"") + c.field + "\""), std::string::npos) << err;
        // Settings is one shared instance. Without this, "stage.fps" from an earlier case would
        // still be there when a later case expects an error about "app.headless".
        Settings::instance().clear();
    }
}

TEST_F(Platform, DeviceProfileLoadsAndNamesBadFields) {
    EXPECT_EQ(DeviceProfile::current().platform, "desktop");
    DeviceProfile::load(rtt::writeTemp("phone.json", R"({"platform": "android", "os": "Android 13", "osVersion": "13",
        "manufacturer": "Maker", "screenWidth": 1080, "screenHeight": 2340, "dpi": 420, "tablet": false})"));
    EXPECT_EQ(DeviceProfile::current().platform, "android");
    EXPECT_EQ(DeviceProfile::current().screenHeight, 2340);
    // The profile file gives no descriptorFile, yet a descriptor with a version number must still
    // be present.
    EXPECT_NE(DeviceProfile::current().descriptor.find("<versionNumber>"), std::string::npos);
    // The field text includes its quotes, because the message is searched for the word field
    // followed by the quoted name. The misspelt "screenWidht" is intended: an unknown key is an
    // error, not ignored. A 1 for "tablet" is refused too, since a number is not a boolean.
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"platform": "beos"})", "\"platform\""},
        {R"({"dpi": "high"})", "\"dpi\""},
        {R"({"tablet": 1})", "\"tablet\""},
        {R"({"screenWidht": 5})", "\"screenWidht\""},
        {R"({"descriptorFile": "no-such-file.xml"})", "\"descriptorFile\""},
    };
    for (auto& c : cases) {
        std::string p = rtt::writeTemp("bad_profile.json", c.json);
        std::string err = errorOf([&] { DeviceProfile::load(p); });
        EXPECT_NE(err.find(p), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("field ") + c.field), std::string::npos) << err;
    }
    // Five failed loads have run by now. The android profile survives only if load() leaves the
    // current profile alone until the new one has passed its checks.
    EXPECT_EQ(DeviceProfile::current().platform, "android") << "a bad profile leaves the current one";
    // The profile is shared by the process, so the desktop values are put back for later tests.
    // The descriptor is filled in separately from the default-constructed profile.
    DeviceProfile::current() = DeviceProfile{};
    DeviceProfile::current().descriptor = DeviceProfile::defaultDescriptor();
}

TEST_F(Platform, OpenUrlIsRecordedHeadlessAndOnlyWebLinksAreOpened) {
    sys::openURL("https://api.example-cafe.jp/api_v1/review.php");
    sys::openURL("file:///etc/passwd");
    sys::openURL("javascript:alert(1)");
    // The scheme is right here, but the line break inside the address is enough to have it
    // refused.
    sys::openURL("https://x.example/\nrm");
    // This has to be an ASSERT, because the next line indexes the list and must not run if it is
    // empty.
    ASSERT_EQ(sys::openedURLs().size(), 1u);
    EXPECT_EQ(sys::openedURLs()[0], "https://api.example-cafe.jp/api_v1/review.php");
    EXPECT_TRUE(logged("refused"));
}

TEST_F(Platform, ClipboardAndDesktopNoOps) {
    sys::setClipboard("ABC-123");
    EXPECT_EQ(sys::clipboard(), "ABC-123");
    sys::setKeepAwake(true);
    sys::setAmbientAudio(true);
    EXPECT_TRUE(sys::keepAwake());
    EXPECT_TRUE(sys::ambientAudio());
}

TEST_F(Platform, StorageFolderDefaultsToXdgDataHomeAndSettingsOverride) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned. After
    // that, old only tells whether the variable existed.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    // An empty folder removes the override, so the path is worked out from XDG_DATA_HOME and the
    // program's folder name again.
    sys::setStorageDir("");
    AppIdentity::current().folderName = "someapp";
    EXPECT_EQ(sys::storageDir(), "/tmp/xdg-test/someapp") << "the folder the program names";
    sys::setStorageDir("/tmp/elsewhere");
    EXPECT_EQ(sys::storageDir(), "/tmp/elsewhere");
    sys::setStorageDir("");
    // A variable that was unset is removed again and not set to empty, since the two are different
    // states of the environment.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(sys::installDir().empty());
    EXPECT_FALSE(sys::generatedDir().empty());
}

TEST_F(Platform, LogLinesGoToStderrAtOrAboveTheLevel) {
    // Capture is switched off so that lines reach standard error, where the test can read them.
    log::setCapture(false);
    log::setLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    log::write(LogLevel::Info, "SceneController", "toScene() @ quiet");
    log::write(LogLevel::Error, "SceneController", "toScene() @ loud");
    std::string err = testing::internal::GetCapturedStderr();
    // The whole output is compared, which proves that the Info line is absent and that a line is
    // just source, colon, message and newline.
    EXPECT_EQ(err, "SceneController: toScene() @ loud\n");
    log::setLevel(LogLevel::Off);  // the default: nothing at all
    testing::internal::CaptureStderr();
    log::write(LogLevel::Error, "X", "y() @ z");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    LogLevel l;
    EXPECT_TRUE(log::parseLevel("debug", l));
    EXPECT_EQ(l, LogLevel::Debug);
    EXPECT_FALSE(log::parseLevel("verbose", l));
}

TEST_F(Platform, InputScriptsParseAndBadLinesNameTheirNumber) {
    // Six events come from five event lines, because "key" yields a KeyDown and a KeyUp. The
    // comment and the blank line yield none, though they still count in line numbers.
    auto ev = parseInputScript("# taps\n12 down 320 560\n14 up 320 560\n\n20 key back\n21 text お茶\n30 close\n", "s");
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[0].frame, 12u);
    EXPECT_EQ(ev[0].event.kind, InputEvent::PointerDown);
    EXPECT_DOUBLE_EQ(ev[0].event.y, 560);
    EXPECT_TRUE(ev[0].stageUnits);
    EXPECT_EQ(ev[2].event.kind, InputEvent::KeyDown);
    EXPECT_EQ(ev[2].event.keyCode, Keyboard::BACK);
    EXPECT_EQ(ev[3].event.kind, InputEvent::KeyUp);
    EXPECT_EQ(ev[4].event.text, "お茶");
    EXPECT_EQ(ev[5].event.kind, InputEvent::Close);
    // Each expected text starts with "s", the name passed to the parser, then the number of the
    // faulty line. Frames start at 1, so frame 0 is refused, and they may not go backwards, as 9
    // followed by 3 does.
    struct Case {
        const char* text;
        const char* where;
    } bad[] = {
        {"1 down 3 4\nx down 1 2\n", "s: line 2:"},
        {"5 tap 1 2\n", "s: line 1: unknown event"},
        {"5 down 1\n", "s: line 1: \"down\" needs x and y"},
        {"5 key\n", "s: line 1:"},
        {"5 key hyper\n", "s: line 1: unknown key"},
        {"9 up 1 2\n3 down 1 2\n", "s: line 2: frame 3 comes before frame 9"},
        {"0 down 1 2\n", "s: line 1:"},
        {"5 down 1 2 3\n", "s: line 1: unexpected"},
    };
    for (auto& c : bad) {
        std::string err = errorOf([&] { parseInputScript(c.text, "s"); });
        EXPECT_NE(err.find(c.where), std::string::npos) << c.text << " -> " << err;
    }
}

TEST_F(Platform, BadFlagsStopTheProgramBeforeAnythingStarts) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--fps", "0"}, "--fps"},
        {{"--frames"}, "needs a value"},
        {{"--screenshot", "shot.png"}, "FILE@FRAME"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--bogus"}, "unknown flag"},
        {{"--script", "/nonexistent/script.txt"}, "cannot be read"},
        {{"--settings", "/nonexistent/s.json"}, "cannot be read"},
    };
    for (auto& c : cases) {
        // The program name takes the first place, as in a real argument list, so the flags under
        // test start at index 1.
        std::vector<char*> argv{const_cast<char*>("cafe")};
        for (auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        testing::internal::CaptureStderr();
        int rc = runApp(static_cast<int>(argv.size()), argv.data(), nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 2) << c.args[0];
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // The flags and the path are valid here. Only the content of the script is wrong, so its parse
    // error must also end in return code 2.
    std::string bad = rtt::writeTemp("bad_script.txt", "1 down 1 2\n2 wobble\n");
    std::vector<std::string> args{"cafe", "--headless", "--script", bad};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApp(static_cast<int>(argv.size()), argv.data(), nullptr), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2"), std::string::npos);
}

// The program names itself and brings flags of its own; the runtime knows neither.
TEST_F(Platform, TheProgramsIdentityAndOwnFlags) {
    AppSetup setup;
    setup.identity.programName = "prog";
    setup.identity.descriptorId = "local.prog";
    // In order: flag, setting it writes, value placeholder, help text, default, check, and the
    // wording of what the check accepts. That wording ends up in the error message.
    setup.flags = {{"--colour", "look.colour", "NAME", "the colour", "blue",
                    [](const std::string& v) { return v == "red" || v == "blue"; }, "red or blue"}};
    // Settings are cleared before the run and not after it, so a caller can still look at what the
    // run left behind.
    auto run = [&](std::vector<std::string> args, std::string* out = nullptr) {
        args.insert(args.begin(), "prog");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        Settings::instance().clear();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int rc = runApp(static_cast<int>(argv.size()), argv.data(), setup);
        std::string o = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        if (out) *out = o;
        return std::make_pair(rc, err);
    };
    // A bad log level in the file stops the start right after the flags' defaults and checks.
    const std::string stopAfter = rtt::writeTemp("stop.json", R"({"log": {"level": "loud"}})");
    const std::string green = rtt::writeTemp("green.json", R"({"look": {"colour": "green"}})");
    // The flag's check applies to both sources. "green" is refused on the command line and in the
    // file, and the message names the flag or the setting accordingly.
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* message;  // in standard error
        const char* colour;   // the setting afterwards ("" unchecked)
    } cases[] = {
        {{"--colour", "green"}, 2, "prog: --colour needs red or blue, got \"green\"", ""},
        {{"--settings", green}, 2, "prog: setting look.colour must be red or blue, got \"green\"", ""},
        {{"--settings", stopAfter}, 2, "prog: setting log.level", "blue"},
        {{"--colour=red", "--settings", stopAfter}, 2, "prog: setting log.level", "red"},
        {{"--api-host", "https://a.example"}, 2, "prog: unknown flag --api-host", ""},
    };
    for (const auto& c : cases) {
        auto [rc, err] = run(c.args);
        EXPECT_EQ(rc, c.rc) << c.args[0];
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        if (*c.colour) { EXPECT_EQ(Settings::instance().get("look.colour"), c.colour) << c.args[0]; }
    }
    std::string help;
    EXPECT_EQ(run({"--help"}, &help).first, 0);
    // rfind with position 0 can match only at the start, so this tests that the help begins with
    // the usage line.
    EXPECT_EQ(help.rfind("Usage: prog [flags]", 0), 0u) << help;
    EXPECT_NE(help.find("--colour NAME          the colour (setting look.colour; default blue)"), std::string::npos)
        << help;
    EXPECT_NE(DeviceProfile::current().descriptor.find("<id>local.prog</id>"), std::string::npos);
    Settings::instance().clear();
}
