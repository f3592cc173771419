// The ad extension's wire: the detail text read into an event's fields, the native functions with their
// arguments as the simulated native side receives them, and the three ways the wrapper picks by platform.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "ane/MaxEvent.h"
#include "ane/MaxExtension.h"
#include "ane/MaxStub.h"

using namespace adstest;
using game::MaxEvent;

TEST(AdWire, DetailTextIsReadIntoTheSixFields) {
    struct Case {
        const char* detail;
        const char* unit;
        const char* network;
        const char* code;
        const char* message;
        const char* creative;
    };
    const Case cases[] = {
        // spaces around commas go; fields not sent stay ""
        {"AdUnitID:abc , AdNetworkName:Net ,ErrorCode:204", "abc", "Net", "204", "", ""},
        // doubled commas at both ends leave empty pieces, which are ignored
        {",,AdUnitID:only,,", "only", "", "", "", ""},
        // a comma cuts a message: the rest is a piece without a key
        {"AdUnitID:u,ErrorMessage:No fill, try later", "u", "", "", "No fill", ""},
        // white space at the very start stays in the first value
        {"  AdUnitID:lead", "  lead", "", "", "", ""},
        {" xAdUnitID:lead", " xlead", "", "", "", ""},
        // a later piece of a key wins
        {"AdUnitID:first,AdUnitID:second,CreativeId:c9", "second", "", "", "", "c9"},
        {"", "", "", "", "", ""},
        // tabs and line breaks count as blanks around a comma; blanks between commas go; blanks at the very
        // end stay with the last value
        {"AdUnitID:t\t\n,\r\vAdNetworkName:N , \f , ErrorCode:1  ", "t", "N", "1  ", "", ""},
        {" , AdUnitID:x", "x", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        MaxEvent e = MaxEvent::fromStatus("didLoad", c.detail);
        EXPECT_EQ(e.type, "didLoad");
        EXPECT_EQ(e.adUnitID, c.unit);
        EXPECT_EQ(e.adNetworkName, c.network);
        EXPECT_EQ(e.errorCode, c.code);
        EXPECT_EQ(e.errorMessage, c.message);
        EXPECT_EQ(e.creativeId, c.creative);
        EXPECT_EQ(e.placement, "");
    }
}

TEST(AdWire, ADetailTextOfAnyLengthIsReadInOnePass) {
    // Runs of blanks a million long around commas, as a unit id of form-encoded blanks from the API host
    // comes back in every event of its unit.
    const std::string blanks(1'000'000, ' ');
    std::string detail = "AdUnitID:rv" + blanks + "," + blanks + "AdNetworkName:Net";
    for (int i = 0; i < 100'000; ++i) detail += " ,\t";
    detail += "ErrorCode:204" + blanks;
    const MaxEvent e = MaxEvent::fromStatus("didLoad", detail);
    EXPECT_EQ(e.adUnitID, "rv");
    EXPECT_EQ(e.adNetworkName, "Net");
    EXPECT_EQ(e.errorCode, "204" + blanks);
}

TEST(AdWire, ThePhoneSdkStartCallsTheNativeFunctionsInOrderWithTheirArguments) {
    AdsGame g("android");
    g.started();
    const std::vector<std::string> want = {
        "KBYMaxInitializeSdk(false)",       "KBYMaxInitInterstitialAd(\"is-and\")",
        "KBYMaxIsReadyInterstitialAd()",    "KBYMaxLoadInterstitialAd()",
        "KBYMaxInitRewardedAd(\"rv-and\")", "KBYMaxIsReadyRewardedAd()",
        "KBYMaxLoadRewardedAd()",           "KBYMaxCreateBanner(\"bn-and\", \"bottom_center\")",
        "KBYMaxHideBanner(\"bn-and\")",     "KBYMaxCreateMRec(\"mr-and\")",
        "KBYMaxHideMRec(\"mr-and\")",
    };
    const auto& calls = rt::simmax::calls();
    ASSERT_GE(calls.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + want.size()), want);
    // Before its first placement the rectangle's load sends the fraction 1 and the centre (0, 0).
    EXPECT_NE(std::find(calls.begin(), calls.end(), "KBYMaxUpdateMRecPosition(\"mr-and\", 1, 0, 0)"), calls.end());
    EXPECT_TRUE(g.state().isInitializedSDK);
    EXPECT_TRUE(g.ad->isReadyInterstitial());
    EXPECT_TRUE(g.ad->isReadyRewardedAd());
}

namespace {
// A native side of the test's own that sends what it is told.
class ScriptNative : public rt::NativeExtension {
  public:
    rt::ExtValue call(const std::string& name, const std::vector<rt::ExtValue>&) override {
        calls.push_back(name);
        return true;
    }
    std::vector<std::string> calls;
};
}  // namespace

TEST(AdWire, StatusEventsArriveBetweenFramesOneEachAndOnlyWithACode) {
    rt::Player::instance().reset();
    rt::DeviceProfile::current() = profile("android");
    game::OSInfo::resetForTests();
    std::shared_ptr<ScriptNative> native;
    rt::registerNativeExtension(game::MaxExtension::EXTENSION_ID, [&native](const std::string&) {
        native = std::make_shared<ScriptNative>();
        return native;
    });
    {
        game::MaxExtension ext(rt::Player::instance().stage());
        ASSERT_TRUE(native);
        std::vector<std::string> seen;
        for (const char* t : MaxEvent::ALL_TYPES)
            ext.addEventListener(
                t, [&seen](rt::Event& e) { seen.push_back(e.type + "/" + static_cast<MaxEvent&>(e).adUnitID); });
        native->sink.send("", "AdUnitID:x");
        native->sink.send("didLoad", "AdUnitID:x");
        native->sink.send("didHide", "AdUnitID:y");
        EXPECT_TRUE(seen.empty()) << "queued until the next tick";
        rt::Player::instance().tick();
        EXPECT_EQ(seen, (std::vector<std::string>{"didLoad/x", "didHide/y"}));
        EXPECT_TRUE(ext.showRewardedAd());
        EXPECT_EQ(native->calls.back(), "KBYMaxShowRewardedAd");
        ext.dispose();
        native->sink.send("didLoad", "AdUnitID:z");
        rt::Player::instance().tick();
        EXPECT_EQ(seen.size(), 2u) << "nothing after dispose";
    }
    rt::registerNativeExtension(game::MaxExtension::EXTENSION_ID, nullptr);
    rt::DeviceProfile::current() = rt::DeviceProfile{};
    game::OSInfo::resetForTests();
    rt::Player::instance().reset();
}

TEST(AdWire, OnADesktopOtherThanWindowsEveryCallIsIgnored) {
    rt::Player::instance().reset();
    rt::DeviceProfile::current() = rt::DeviceProfile{};
    game::OSInfo::resetForTests();
    bool made = false;
    rt::registerNativeExtension(game::MaxExtension::EXTENSION_ID, [&made](const std::string&) {
        made = true;
        return std::make_shared<ScriptNative>();
    });
    game::MaxExtension ext(rt::Player::instance().stage());
    ext.initialize();
    ext.initInterstitialAd("a");
    ext.loadInterstitialAd();
    EXPECT_FALSE(game::MaxExtension::isSupported());
    EXPECT_FALSE(made);
    EXPECT_FALSE(ext.isInitializedSdk());
    EXPECT_FALSE(ext.isReadyInterstitialAd());
    EXPECT_FALSE(ext.isReadyRewardedAd());
    EXPECT_FALSE(ext.showInterstitialAd());
    EXPECT_FALSE(ext.showRewardedAd());
    rt::registerNativeExtension(game::MaxExtension::EXTENSION_ID, nullptr);
}

TEST(AdWire, OnWindowsEveryCallGoesToTheDesktopSimulation) {
    rt::Player::instance().reset();
    rt::DeviceProfile::current() = profile("windows");
    game::OSInfo::resetForTests();
    {
        game::MaxExtension ext(rt::Player::instance().stage());
        ASSERT_TRUE(ext.getIsUseStub());
        std::vector<std::string> seen;
        for (const char* t : MaxEvent::ALL_TYPES)
            ext.addEventListener(t, [&seen](rt::Event& e) { seen.push_back(e.type); });
        ext.initialize(true);
        EXPECT_EQ(seen, std::vector<std::string>{"didInitializeSdk"}) << "inside the call";
        EXPECT_TRUE(ext.isInitializedSdk());
        EXPECT_TRUE(ext.isReadyInterstitialAd()) << "a dummy video is always in stock";
        EXPECT_TRUE(ext.isReadyRewardedAd());
        ext.mute();
        EXPECT_FALSE(ext.isMuted());
        ext.initInterstitialAd("is-w");
        EXPECT_TRUE(ext.showInterstitialAd());
        ext.initRewardedAd("rv-w");
        EXPECT_TRUE(ext.showRewardedAd());
    }
    rt::DeviceProfile::current() = rt::DeviceProfile{};
    game::OSInfo::resetForTests();
    rt::Player::instance().reset();
}
