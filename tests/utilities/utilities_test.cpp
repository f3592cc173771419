// Number texts, the general utilities, device information, links and event names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include "common/MyUtil.h"
#include "common/NumberText.h"
#include "common/Utility.h"
#include "lib/OSInfo.h"
#include "lib/SysUtil.h"
#include "lib/Tutility.h"
#include "rt/display.h"
#include "rt/platform.h"
#include "rt/time.h"
#include "system/AppConfig.h"
#include "system/MyAnalytics.h"
#include "system/MySqlLite.h"

using namespace game;

// Checks the small helpers the game builds on, mostly by tables of inputs and expected results:
// number texts, formatting, random numbers, clip trees, OS versions, event names, links and host
// flags. Several of them keep process-wide state, such as the device profile, the log, the
// attached services and the settings. Tests that change these put back neutral values when they
// finish, so that later tests do not depend on the order of running.
TEST(NumberText, ShortestTextAndParsing) {
    struct Out {
        double v;
        const char* text;
    };
    // Negative zero loses its sign. Small values keep plain decimals at 0.000001 but take an
    // exponent at 1.5e-7; large ones keep all digits at about 1.2e20 and take an exponent at 1e21.
    for (Out c : {Out{0, "0"}, Out{-0.0, "0"}, Out{7, "7"}, Out{-1234, "-1234"}, Out{0.1, "0.1"}, Out{1.5e-7, "1.5e-7"},
                  Out{0.000001, "0.000001"}, Out{1e21, "1e+21"}, Out{123456789012345680000.0, "123456789012345680000"},
                  Out{5e9, "5000000000"}, Out{std::nan(""), "NaN"},
                  Out{-std::numeric_limits<double>::infinity(), "-Infinity"}}) {
        EXPECT_EQ(numtext::toText(c.v), c.text) << c.text;
        // NaN never equals itself, so that row checks the text alone. The others must parse back
        // to the same value, and -0.0 passes because it compares equal to 0.
        if (!std::isnan(c.v)) { EXPECT_EQ(numtext::toNumber(c.text), c.v) << c.text; }
    }
    struct In {
        const char* text;
        double v;  // NaN: not a number
    };
    // The whole text must be a number once outer blanks are dropped: 12px and 1,000 give NaN
    // rather than a leading part. Empty text is 0, a value too large becomes infinity, and the
    // short word inf is refused although C's strtod takes it.
    for (In c :
         {In{"", 0}, In{"  12 ", 12}, In{"+3", 3}, In{".5", 0.5}, In{"5.", 5}, In{"0x1F", 31}, In{"1e400", INFINITY},
          In{"abc", NAN}, In{"1,000", NAN}, In{"12px", NAN}, In{"e5", NAN}, In{"-", NAN}, In{"inf", NAN}}) {
        double got = numtext::toNumber(c.text);
        if (std::isnan(c.v)) {
            EXPECT_TRUE(std::isnan(got)) << c.text;
        } else {
            EXPECT_EQ(got, c.v) << c.text;
        }
    }
    // Conversion drops the fraction toward zero and then wraps modulo 2^32: 2^32 + 5 gives 5, 2^31
    // becomes the lowest int, and -1 read as unsigned is 2^32 - 1. NaN gives 0.
    EXPECT_EQ(numtext::toInt32(4294967296.0 + 5), 5);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(numtext::toInt32(2147483648.0), -2147483647 - 1);
    EXPECT_EQ(numtext::toInt32(-7.9), -7);
    EXPECT_EQ(numtext::toUint32(-1), 4294967295u);
    EXPECT_EQ(numtext::toInt32(std::nan("")), 0);
}

TEST(MyUtil, NumberFormatTrimAndRandom) {
    struct F {
        double v;
        const char* text;
    };
    for (F c : {F{1234567, "1,234,567"}, F{999, "999"}, F{-1234, "-1,234"}, F{1234.5678, "1,234.5,678"},
                F{5e9, "5,000,000,000"}, F{0, "0"}, F{1000, "1,000"}}) {
        EXPECT_EQ(MyUtil::numberFormat(c.v), c.text);
    }
    // Spaces, carriage returns and line feeds go from both ends, but a tab does not count as
    // blank: trimming stops at it and it stays in the result.
    EXPECT_EQ(MyUtil::trim(" \r\n\tab c \r\n"), "\tab c");
    EXPECT_EQ(MyUtil::trim("\r\n  "), "");

    // A fixed seed makes the 400 draws the same on each run, so the check that all four values 3
    // to 6 turn up cannot fail by chance now and then.
    rt::random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        int r = MyUtil::xGetRandom(3, 6);
        ASSERT_GE(r, 3);
        ASSERT_LE(r, 6);
        seen.insert(r);
        ASSERT_EQ(MyUtil::xGetRandom(1, 1), 1);
        // A range whose upper end lies below its lower end, as for an empty list, gives 0 here.
        ASSERT_EQ(MyUtil::xGetRandom(0, -1), 0);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(Utility, Distances) {
    // The differences are 3 and 4, so the straight distance is 5; the second helper takes two
    // numbers on one line, |-3 - 4.5| = 7.5.
    EXPECT_DOUBLE_EQ(Utility::_absXY({1, 2}, {4, 6}), 5);
    EXPECT_DOUBLE_EQ(Utility::_abs2pt(-3, 4.5), 7.5);
}

// The inner clip hangs below a plain Sprite, which has no timeline of its own. The walk must pass
// through such containers, or clips beneath them would go on playing after a stop.
TEST(Tutility, ClipsThroughPlainContainersAreStoppedAndPlayed) {
    auto outer = std::make_shared<rt::MovieClip>();
    auto plain = std::make_shared<rt::Sprite>();
    auto inner = std::make_shared<rt::MovieClip>();
    outer->addChild(plain);
    plain->addChild(inner);
    Tutility::_stopAllClips(outer);
    EXPECT_FALSE(outer->isPlaying());
    EXPECT_FALSE(inner->isPlaying());
    Tutility::_playAllClips(outer);
    EXPECT_TRUE(outer->isPlaying());
    EXPECT_TRUE(inner->isPlaying());

    Tutility::toEnabled(outer, false);
    EXPECT_FALSE(outer->enabled);
    EXPECT_FALSE(outer->mouseEnabled);
    EXPECT_FALSE(outer->mouseChildren);
    Tutility::toEnabled(outer, true);
    EXPECT_TRUE(outer->enabled && outer->mouseEnabled && outer->mouseChildren);
    // A null clip must be accepted without a crash.
    Tutility::toEnabled(nullptr, false);
}

namespace {

class DeviceTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The profile is shared by the whole process, so the default one is put back before OSInfo
        // is reset.
        rt::DeviceProfile::current() = rt::DeviceProfile{};
        OSInfo::resetForTests();
    }
    static void use(const std::string& platform, const std::string& manufacturer, const std::string& os) {
        rt::DeviceProfile p;
        p.platform = platform;
        p.manufacturer = manufacturer;
        p.os = os;
        rt::DeviceProfile::current() = p;
        // The reset follows the new profile, so that the next question to OSInfo is answered for
        // this device and not for the one before.
        OSInfo::resetForTests();
    }
};

}  // namespace

TEST_F(DeviceTest, PlatformAndVersionFromTheProfile) {
    struct Case {
        const char *platform, *manufacturer, *os, *name, *ver;
        bool ipad;
    };
    // The version is the number in the OS text for ios and windows, and -1 where that text has
    // none. Android and other systems report -1 even when the text holds a kernel number such as
    // 5.10. An iPad is told by the OS text iPadOS, while its name stays ios.
    for (Case c : {Case{"ios", "Apple iOS", "iPhone OS 17.2", "ios", "17.2", false},
                   Case{"ios", "Apple iOS", "iPadOS 16.4", "ios", "16.4", true},
                   Case{"ios", "Apple iOS", "iPhone", "ios", "-1", false},
                   Case{"android", "Android Google", "Linux 5.10", "android", "-1", false},
                   Case{"windows", "Microsoft", "Windows 10", "windows", "10", false},
                   Case{"desktop", "Linux", "Linux 6.1", "other", "-1", false},
                   Case{"ios", "Apple", "iPhone OS 15.0", "ios", "15.0", false}}) {
        SCOPED_TRACE(std::string(c.manufacturer) + " / " + c.os);
        use(c.platform, c.manufacturer, c.os);
        EXPECT_EQ(OSInfo::osName(), c.name);
        EXPECT_EQ(OSInfo::osVer(), c.ver);
        EXPECT_EQ(OSInfo::isIpad(), c.ipad);
        EXPECT_EQ(OSInfo::isIos(), std::string(c.name) == "ios");
        EXPECT_EQ(OSInfo::isWindows(), std::string(c.name) == "windows");
    }
    use("ios", "Apple iOS", "iPhone OS 14.5.1");
    EXPECT_EQ(OSInfo::compCurrentOSVer("14.5"), 1);
    use("android", "Android", "Linux");
    // The Android profile yields no version to compare, so the call throws instead of returning an
    // order; callers have to check the system first.
    EXPECT_THROW(OSInfo::compCurrentOSVer("14.5"), std::runtime_error);
}

TEST(OSInfo, VersionComparison) {
    struct Case {
        const char *a, *b;
        int r;
    };
    // Parts compare as numbers, so 10 is above 9. A missing part counts as 0, a fourth part is
    // ignored, and a part is read up to its first non-digit: 14b.3 acts as 14.3, abc as 0. The
    // unknown version -1 sorts below 0, and a number too long for any integer type must still come
    // out larger.
    for (Case c : {Case{"14.5", "14.5.0", 0}, Case{"15", "14.5", 1}, Case{"14.4.2", "14.5", -1},
                   Case{"14.5.1.9", "14.5.1", 0}, Case{"abc", "0", 0}, Case{"10", "9", 1}, Case{"14b.3", "14.2", 1},
                   Case{"-1", "0", -1}, Case{"99999999999999999999999", "1", 1}}) {
        EXPECT_EQ(OSInfo::compOSVer(c.a, c.b), c.r) << c.a << " vs " << c.b;
    }
}

namespace {

// Keeps the names in the order sent; the prefix shows which of the two methods was called.
struct RecordingAnalytics : MyAnalytics {
    std::vector<std::string> sent;
    void sendEvent(const std::string& n) override { sent.push_back(n); }
    void sendEventUnique(const std::string& n) override { sent.push_back("unique:" + n); }
};

}  // namespace

TEST(SysUtil, EventNamesAreZeroPaddedAndReachTheAnalyticsService) {
    struct Case {
        const char* name;
        int number;
        unsigned digits;
        const char* full;
    };
    // The number -1 means no number, while 0 is a real one and is padded. The digit count is a
    // minimum width: 1234 with 3 digits keeps all four.
    for (Case c :
         {Case{"X", -1, 3, "X"}, Case{"X", 0, 3, "X-000"}, Case{"X", 5, 1, "X-5"}, Case{"NewMenu", 7, 3, "NewMenu-007"},
          Case{"NewMenu", 1234, 3, "NewMenu-1234"}, Case{"NewYear", 1983, 4, "NewYear-1983"}}) {
        EXPECT_EQ(SysUtil::eventName(c.name, c.number, c.digits), c.full);
    }
    rt::log::setCapture(true);
    rt::log::clearCaptured();
    // The level is raised to Warning so that the message about a number wider than its padding can
    // be captured; the default width used in the next call is 3.
    rt::log::setLevel(rt::LogLevel::Warning);
    SysUtil::eventName("NewMenu", 1234);
    bool warned = false;
    for (const auto& l : rt::log::captured())
        warned |= l.find("zeroPadding() @ ゼロ埋め前の数字のほうが指定された桁数より大きい。number: 1234, digit: 3") !=
                  std::string::npos;
    EXPECT_TRUE(warned);
    rt::log::setLevel(rt::LogLevel::Off);
    rt::log::setCapture(false);

    auto analytics = std::make_shared<RecordingAnalytics>();
    SysUtil::attachServices(analytics, {});
    SysUtil::sendEvent("SYS_StartupFromNotification");
    SysUtil::sendEventUnique("ObjectiveTassei", 2);
    EXPECT_EQ(analytics->sent, (std::vector<std::string>{"SYS_StartupFromNotification", "unique:ObjectiveTassei-002"}));
    // Detaches the recorder again, so that SysUtil no longer sends to an object belonging to this
    // test.
    SysUtil::attachServices({}, {});
    SysUtil::sendEvent("gone");  // no service: nothing happens
}

// An empty api.host falls back to the built-in host, and a closing slash in the setting must not
// double the one before the path. The privacy page follows site.host, while the review, friend and
// contact links follow api.host.
TEST(SysUtil, LinksUseTheApiHostSetting) {
    auto& settings = rt::Settings::instance();
    settings.set("api.host", "");
    settings.set("site.host", "");
    EXPECT_EQ(SysUtil::reviewUrl(), std::string(AppConfig::DEFAULT_API_HOST) + "/api_v1/review.php?app_id=192");
    settings.set("api.host", "http://127.0.0.1:8080/");
    settings.set("site.host", "https://site.test");
    EXPECT_EQ(SysUtil::reviewUrl(), "http://127.0.0.1:8080/api_v1/review.php?app_id=192");
    EXPECT_EQ(SysUtil::lineFriendUrl(), "http://127.0.0.1:8080/kb-friend?192-banner");
    EXPECT_EQ(SysUtil::privacyPolicyUrl(), "https://site.test/app_p/privacy.html");
    EXPECT_EQ(SysUtil::contactUrl(),
              "http://127.0.0.1:8080/api_v1/toiawase.php?app_name=%E6%B1%90%E8%A6%8B%E4%BA%AD&kb_user_id=");

    rt::sys::setHeadless(true);
    // Other tests may have opened links in this process, so the check counts from the present size
    // of the list.
    size_t before = rt::sys::openedURLs().size();
    SysUtil::openReview();
    ASSERT_EQ(rt::sys::openedURLs().size(), before + 1);
    EXPECT_EQ(rt::sys::openedURLs().back(), "http://127.0.0.1:8080/api_v1/review.php?app_id=192");
    // The settings are a single shared instance; emptying them brings the defaults back for
    // whatever runs next.
    settings.set("api.host", "");
    settings.set("site.host", "");
}

// The game's own flags: the API and push hosts, each an http or https URL, with the built-in defaults.
TEST(AppConfig, HostFlagsTakeOnlyWebUrls) {
    // A host needs the http or https scheme, something after it and no blank inside; a bare domain
    // name is refused.
    for (const auto& [url, good] : std::vector<std::pair<std::string, bool>>{{"https://api.example.jp", true},
                                                                             {"http://127.0.0.1:8080", true},
                                                                             {"api.example.jp", false},
                                                                             {"https://", false},
                                                                             {"ftp://files.example", false},
                                                                             {"https://a.example/ x", false}})
        EXPECT_EQ(AppConfig::validHost(url), good) << url;
    const auto flags = AppConfig::settingFlags();
    // An assertion that stops the test here keeps the indexing below within the list.
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].flag, "--api-host");
    EXPECT_EQ(flags[0].key, "api.host");
    EXPECT_EQ(flags[0].defaultValue, AppConfig::DEFAULT_API_HOST);
    EXPECT_EQ(flags[1].flag, "--push-host");
    EXPECT_EQ(flags[1].key, "push.host");
    EXPECT_EQ(flags[1].defaultValue, AppConfig::DEFAULT_PUSH_HOST);
    // The first operand makes sure a check function is set before it is called, since calling an
    // empty std::function throws. Each default must also pass its own flag's check.
    for (const auto& f : flags) EXPECT_TRUE(f.valid && !f.valid("api.example.jp") && f.valid(f.defaultValue));
}
