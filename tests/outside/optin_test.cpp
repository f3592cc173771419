// Tracking consent and push registration: what is pending by iOS version and status, the order of the
// dialogs, the identifier handed on, "pushFlg", the push environment of the descriptor and the registration.
#include <gtest/gtest.h>

#include "outside_fixture.h"
#include "system/KbPushIOS.h"
#include "system/MyOptIn.h"

using game::KbPushIOS;
using game::MyOptIn;
using outside::Game;

namespace {

// Keeps each delivered id in order, so a test can tell no answer (an empty list) from an answer
// with an empty id. The callback holds a bare pointer to this object, so declare Got before the
// MyOptIn that uses it: locals are destroyed in reverse order.
struct Got {
    std::vector<std::string> ids;
    MyOptIn::IdfaCallback cb() {
        return [this](const std::string& id) { ids.push_back(id); };
    }
};

// The production entry sits inside an XML comment, so a plain text search would find it first. The
// tests expect "development", which holds only if commented parts are dropped before the
// environment is looked up.
const char* DEV_DESCRIPTOR =
    "<application xmlns=\"http://ns.runtime.local/application/33.1\"><versionNumber>1.0.0</versionNumber>"
    "<iPhone><Entitlements><![CDATA[<key>aps-environment</key>\n <!--<string>production</string>-->\n"
    "  <string>development</string>]]></Entitlements></iPhone></application>";

}  // namespace

// Consent is pending from iOS 14.5 on and only while the status is notDetermined; 14.4.2 is the
// nearest case below the limit, and "14.5" without a patch number must parse too. In each row the
// id is fetched at once exactly when no consent is pending, since the fetch has to wait for the
// answer.
TEST(Consent, WhatIsPendingByVersionAndStatus) {
    struct Case {
        const char* platform;
        const char* os;
        const char* status;
        bool consent;
        bool push;
        bool fetchedAtOnce;
    } cases[] = {
        {"ios", "iPhone OS 14.5.0", "notDetermined", true, true, false},
        {"ios", "iPhone OS 14.5", "notDetermined", true, true, false},
        {"ios", "iPhone OS 17.4", "notDetermined", true, true, false},
        {"ios", "iPhone OS 14.4.2", "notDetermined", false, true, true},
        {"ios", "iPhone OS 17.4", "denied", false, true, true},
        {"ios", "iPhone OS 17.4", "authorized", false, true, true},
        {"android", "Android 13", "notDetermined", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " " + c.status);
        Game g(outside::profileOf(c.platform, c.os, c.status));
        // Whatever the start-up stored is removed before the object under test is built, so the
        // push step counts as not yet offered.
        g.so().data.erase("pushFlg");
        Got got;
        MyOptIn o(got.cb());
        EXPECT_EQ(o.consentPending(), c.consent);
        EXPECT_EQ(o.pushPending(), c.push);
        EXPECT_EQ(o.shouldShowOptInDialogs(), c.consent || c.push);
        Game::run(200);
        EXPECT_EQ(got.ids.size(), c.fetchedAtOnce ? 1u : 0u);
        // Asking what is pending, and fetching the id, must not open a dialog; that takes
        // showOptInDialogs().
        EXPECT_EQ(rt::tracking::dialogsShown(), 0);
    }
}

TEST(Consent, FirstStartOnANewIphoneAsksThenOffersPushOnceAndForAll) {
    rt::DeviceProfile p = outside::profileOf("ios", "iPhone OS 17.4");
    p.descriptor = DEV_DESCRIPTOR;
    Game g(p);
    auto& srv = outside::server();
    g.so().data.erase("pushFlg");
    Got got;
    auto o = std::make_shared<MyOptIn>(got.cb());
    o->showOptInDialogs();
    EXPECT_TRUE(rt::tracking::dialogOpen());
    EXPECT_TRUE(o->dialogDisplayed);
    // Consent stops being pending as soon as the dialog is up, not when it is answered, so a
    // second call cannot ask twice.
    EXPECT_FALSE(o->consentPending());
    ASSERT_TRUE(Game::pump([&] { return !got.ids.empty(); }));
    EXPECT_EQ(got.ids[0], "6D92078A-8246-4BA4-AE5B-76104861E7DC") << "answered: authorized";
    EXPECT_TRUE(o->hasValidIDFA());
    EXPECT_TRUE(rt::push::permissionAsked()) << "the push permission comes right after";
    // Read through lastValue and not data.get, because the point is the flushed state: if the app
    // ends while the permission dialog is open, the next start must not offer push again.
    EXPECT_EQ(g.so().lastValue("pushFlg").toInt(), 1) << "flushed before the player answers";
    // The registration is a real HTTP request to the local host, so the test pumps, which gives
    // each tick some real time, instead of only advancing the game's clock.
    ASSERT_TRUE(Game::pump([&] { return !srv.requestsTo("/APN/regist.php").empty(); }));
    const auto reg = srv.requestsTo("/APN/regist.php")[0]["params"];
    EXPECT_EQ(reg["registration_id"], rt::push::token());
    EXPECT_EQ(reg["app_id"], "kb-suz");
    EXPECT_EQ(reg["client_id"], "1");
    EXPECT_EQ(reg["apn_div"], "development");
}

TEST(Consent, LaterStartsOfferNothingAndADeclinedTrackingGivesTheZeroId) {
    rt::DeviceProfile p = outside::profileOf("ios", "iPhone OS 17.4", "denied");
    p.descriptor = DEV_DESCRIPTOR;
    Game g(p);
    // With the status already denied and this flag set, neither step is left. showOptInDialogs()
    // then does nothing, yet the id still arrives because its fetch does not depend on a dialog.
    g.so().data["pushFlg"] = 1;
    Got got;
    MyOptIn o(got.cb());
    EXPECT_FALSE(o.shouldShowOptInDialogs());
    o.showOptInDialogs();
    EXPECT_FALSE(o.dialogDisplayed);
    ASSERT_TRUE(Game::pump([&] { return !got.ids.empty(); }));
    EXPECT_EQ(got.ids[0], MyOptIn::ZERO_IDFA);
    EXPECT_FALSE(o.hasValidIDFA());
    EXPECT_FALSE(rt::push::permissionAsked());
}

TEST(Consent, AnErrorGivesTheEmptyIdAndThePushOfferStillFollows) {
    Game g(outside::profileOf("ios", "iPhone OS 17.4"), {{"device.advertisingIdFails", "true"}});
    rt::tracking::reset();
    g.so().data.erase("pushFlg");
    Got got;
    MyOptIn o(got.cb());
    o.showOptInDialogs();
    ASSERT_TRUE(Game::pump([&] { return !got.ids.empty(); }));
    EXPECT_EQ(got.ids[0], "");
    // hasIDFA() means that an answer has come, even an empty one; hasValidIDFA() also rejects the
    // empty id and ZERO_IDFA. Code that waits for the id must use the first, or a failed fetch
    // would hold it up forever.
    EXPECT_TRUE(o.hasIDFA());
    EXPECT_FALSE(o.hasValidIDFA());
    EXPECT_EQ(g.so().data.get("pushFlg").toInt(), 1);
}

TEST(Consent, WindowsGetsTheDummyIdAfterOneSecond) {
    Game g("windows");
    Got got;
    MyOptIn o(got.cb());
    // The two runs bracket the delay: nothing at 950 ms, one id by 1050 ms. Comparing the whole
    // list also shows that it is delivered once.
    Game::run(950);
    EXPECT_TRUE(got.ids.empty());
    Game::run(100);
    EXPECT_EQ(got.ids, std::vector<std::string>{"Dummy_IDFA"});
    EXPECT_FALSE(o.shouldShowOptInDialogs());
}

// Production wins over development even when it stands later in the text. Entries inside comments
// do not count, and white space around the value, inside the closing tag or after it, including
// the wide U+3000, is tolerated.
TEST(Push, EnvironmentOfTheDescriptor) {
    struct Case {
        const char* text;
        const char* env;
    } cases[] = {
        {DEV_DESCRIPTOR, "development"},
        {"<x><string>development</string><string>production</string></x>", "production"},
        {"<x><!--<string>production</string>--><!--<string>development</string>--></x>", ""},
        {"<x>\n\t<string>production</string >\u3000</x>", "production"},
        {"<x><string> production </string></x>", "production"},
        {"<string>production</string>", ""},  // only after the first character
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KbPushIOS::pushEnvironmentOf(c.text), c.env) << c.text;
}

TEST(Push, ARegistrarWithoutEnvironmentIsInertAndSixtySecondsPassBetweenSubscriptions) {
    Game g(outside::profileOf("ios"));
    auto inert = KbPushIOS::create("kb-suz", "1", outside::server().url(""));
    inert->_regist();
    EXPECT_EQ(rt::push::subscriptions(), 0);

    // The descriptor is replaced in the current profile and a new registrar is created after that,
    // so the one above stays the case without an environment.
    rt::DeviceProfile::current().descriptor = DEV_DESCRIPTOR;
    auto r = KbPushIOS::create("kb-suz", "1", outside::server().url(""));
    r->_regist();
    // This second call falls inside the sixty seconds and is dropped, which leaves the count at 1.
    // After a run of 60000 ms the next call goes through.
    r->_regist();
    EXPECT_EQ(rt::push::subscriptions(), 1);
    Game::run(60000);
    r->_regist();
    EXPECT_EQ(rt::push::subscriptions(), 2);

    rt::Settings::instance().set("push.styles", "none");
    // More than the waiting time passes first, so the unchanged count can come only from the
    // missing style.
    Game::run(61000);
    r->_regist();
    EXPECT_EQ(rt::push::subscriptions(), 2) << "no supported style, no subscription";
}

TEST(Push, TheTokenTravelsPercentEncodedAndIsNeverLoggedWhole) {
    rt::DeviceProfile p = outside::profileOf("ios");
    p.descriptor = DEV_DESCRIPTOR;
    // The token holds the characters that break a query string: a bare + may be read as a space,
    // and & and = would split it into further parameters. The test checks both the decoded
    // parameter and the raw query.
    Game g(p, {{"push.token", "ab+cd/ef gh&ij=kl0123456789"}});
    // Debug level lets the most detailed lines into the captured log, so the search for the
    // token's tail covers them too. Only the tail is searched for; a line that shows the token's
    // beginning is allowed.
    rt::log::setLevel(rt::LogLevel::Debug);
    auto r = KbPushIOS::create("kb-suz", "1", outside::server().url(""));
    r->_regist();
    ASSERT_TRUE(Game::pump([&] { return !outside::server().requestsTo("/APN/regist.php").empty(); }));
    const auto req = outside::server().requestsTo("/APN/regist.php")[0];
    EXPECT_EQ(req["params"]["registration_id"], "ab+cd/ef gh&ij=kl0123456789");
    EXPECT_EQ(req["params"]["apn_div"], "development");
    EXPECT_NE(req["query"].get<std::string>().find("registration_id=ab%2Bcd%2Fef%20gh%26ij%3Dkl"), std::string::npos)
        << req["query"];
    for (const auto& line : rt::log::captured()) EXPECT_EQ(line.find("0123456789"), std::string::npos) << line;
}

TEST(Consent, TheLifecycleConsumesTheDialogFlagAndASecondLeavingShowsNothing) {
    rt::DeviceProfile p = outside::profileOf("ios", "iPhone OS 17.4");
    p.descriptor = DEV_DESCRIPTOR;
    Game g(p);
    // This is the start-up's own object, not one built by the test, because the flag is cleared by
    // the app's lifecycle handling, which knows only this one.
    auto o = g.main->mainShori->optIn;
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->consentPending());
    o->showOptInDialogs();
    EXPECT_TRUE(o->dialogDisplayed);
    ASSERT_TRUE(Game::pump([&] { return !o->dialogDisplayed && !rt::tracking::dialogOpen(); }))
        << "the dialog's own activate consumes the flag";
    ASSERT_TRUE(Game::pump([&] { return o->hasIDFA() && rt::push::permissionAsked(); }));
    // The push permission follows the tracking dialog, so the flag is awaited once more here; if
    // it stayed set, a later real return to the app would be taken for the end of a dialog.
    ASSERT_TRUE(Game::pump([&] { return !o->dialogDisplayed; }));
    EXPECT_FALSE(o->shouldShowOptInDialogs());
    o->showOptInDialogs();
    EXPECT_EQ(rt::tracking::dialogsShown(), 1);
    EXPECT_FALSE(o->dialogDisplayed) << "both steps done: nothing the second time";
}
