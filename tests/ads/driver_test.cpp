// The mediation driver: when the SDK starts, what the ids reply stops, the load back-off and its parking
// while suspended, the reward window after a rewarded video's close, one result per video, and a restart on
// a new advertising id.
#include <gtest/gtest.h>

#include "ads_fixture.h"

using namespace adstest;
using game::AppLovinMax;

namespace {
// Lets a test run a driver directly, outside the game's AdManager. All callbacks go into one list,
// so their order is kept as well.
class RecListener : public game::AdDriverListener {
  public:
    std::vector<std::string> got;
    void willPlayInterstitialCallback() override { got.push_back("willIS"); }
    void willPlayRewardedAdCallback() override { got.push_back("willRV"); }
    void finishedInterstitialCallback(const std::string& r) override { got.push_back("IS:" + r); }
    void finishedRewardedAdCallback(const std::string& r) override { got.push_back("RV:" + r); }
    void tapVideoAdCallback() override { got.push_back("tap"); }
};

// Looks at the calls recorded since the last clearCalls(). rfind with position 0 matches at the
// start only, so a prefix may hold just the function name or also its first argument.
bool called(const std::string& prefix) {
    for (auto& c : rt::simmax::calls())
        if (c.rfind(prefix, 0) == 0) return true;
    return false;
}
}  // namespace

TEST(AdDriver, TheSdkStartsWhenBothTheIdsAndTheAdvertisingIdAreThereWhicheverComesLast) {
    AdsGame g;
    // The 50 ms on top cover more than one frame, which lasts about 33 ms at 30 fps.
    const double settle = rt::simmax::config().sdkStartMs + 50;
    {
        // Declared before the driver, so it is destroyed after the driver that points to it.
        RecListener l;
        AppLovinMax d(&l);
        d.onApiReply(IDS_AND);
        EXPECT_FALSE(d.state().hasExtension) << "no advertising id yet";
        d.setIDFA("");  // an empty id counts as present
        // hasExtension turns true within the call that completes the pair; isInitializedSDK
        // follows only after the SDK's start time has run.
        EXPECT_TRUE(d.state().hasExtension);
        g.run(settle);
        EXPECT_TRUE(d.state().isInitializedSDK);
    }
    {
        RecListener l;
        AppLovinMax d(&l);
        // The same pair in the other order: now the ids reply is the one that triggers the start.
        d.setIDFA("id-1");
        EXPECT_FALSE(d.state().hasExtension) << "no ids yet";
        d.onApiReply(IDS_AND);
        g.run(settle);
        EXPECT_TRUE(d.state().isInitializedSDK);
    }
}

TEST(AdDriver, RepliesWithoutIdsStopTheAdsForTheRunAndAnUnreadableOneIsAskedAgain) {
    AdsGame g;
    // Four ways to name no usable id on Android: nothing at all, pairs without an id key, id keys
    // with empty values, and a key of the other platform.
    for (const char* reply : {"", "&chd=0", "max_re_and=&max_in_and=&max_ban_and=&max_rec_and=", "max_re_ios=x"}) {
        SCOPED_TRACE(reply);
        RecListener l;
        AppLovinMax d(&l);
        d.setIDFA("");
        d.onApiReply(reply);
        g.run(300);
        EXPECT_FALSE(d.state().isCompletedApi);
        EXPECT_FALSE(d.state().hasExtension);
        EXPECT_FALSE(d.isReadyInterstitial());
        EXPECT_FALSE(d.isReadyRewardedAd());
    }
    RecListener l;
    AppLovinMax d(&l);
    d.setIDFA("");
    // Text that is not made of pairs does not count as a refusal. The same driver therefore still
    // accepts the next reply, which the four replies above rule out.
    d.onApiReply("not pairs");
    EXPECT_FALSE(d.state().isCompletedApi);
    d.onApiReply(IDS_AND);  // the request's next answer
    EXPECT_TRUE(d.state().isCompletedApi);
}

TEST(AdDriver, OnlyTheUnitsTheReplyNamesAreSetUp) {
    AdsGame g;
    // Replaces the usual four ids with the banner's alone, so the other three units have none.
    g.ids("max_ban_and=bn-only");
    g.run(1000);
    EXPECT_TRUE(called("KBYMaxCreateBanner(\"bn-only\""));
    EXPECT_FALSE(called("KBYMaxInitInterstitialAd"));
    EXPECT_FALSE(called("KBYMaxCreateMRec"));
    // Cleared so that the KBYMaxLoad check below sees only what the two readiness questions cause.
    rt::simmax::clearCalls();
    EXPECT_FALSE(g.ad->isReadyInterstitial());
    EXPECT_FALSE(g.ad->isReadyRewardedAd());
    EXPECT_FALSE(called("KBYMaxLoad")) << "a stock test of a unit without id starts no load";
    EXPECT_TRUE(g.driver().isReadyBanner());
}

TEST(AdDriver, AnIdTheWireCannotCarryCountsAsNoIdForItsUnit) {
    struct Case {
        std::string reply;
        // An empty string means that no id may be used, whether the key was absent or its value
        // refused; the refused list tells the two apart. In the last row max_in_and is absent, so
        // its id is empty and nothing is refused.
        const char *rv, *is;
        std::vector<std::string> refused;
    };
    const std::string plusses(40'000, '+');  // form-encoded blanks
    // The rows cover blanks, a comma, bytes outside plain ASCII text, and the length limit, where
    // 65 characters are refused and 64 accepted. A valid id next to a refused one must survive.
    const Case cases[] = {
        {"max_re_and=rv" + plusses + "&max_in_and=is-1", "", "is-1", {"max_re_and"}},
        {"max_re_and=a%2Cb&max_in_and=is_2", "", "is_2", {"max_re_and"}},  // a comma
        {"max_re_and=rv+&max_in_and=is", "", "is", {"max_re_and"}},        // a trailing blank
        {"max_re_and=" + std::string(65, 'a') + "&max_in_and=" + std::string(64, 'b'),
         "",
         "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
         {"max_re_and"}},
        {"max_re_and=%E3%81%82&max_in_and=%00", "", "", {"max_re_and", "max_in_and"}},
        {"max_re_and=Rv-09_az", "Rv-09_az", "", {}},
    };
    for (const Case& c : cases) {
        // Cut short, since the first reply is over 40,000 characters long.
        SCOPED_TRACE(c.reply.substr(0, 60));
        // With false the Android keys are read, as the rows expect.
        const auto r = AppLovinMax::parseIdsReply(c.reply, false);
        EXPECT_EQ(r.rv, c.rv);
        EXPECT_EQ(r.is, c.is);
        EXPECT_EQ(r.refused, c.refused);
        // The first character of each expected id tells whether it is non-empty; one usable id is
        // enough for IDS, and none gives STOP.
        EXPECT_EQ(r.kind, *c.rv || *c.is ? AppLovinMax::IdsReply::IDS : AppLovinMax::IdsReply::STOP);
    }

    // In the running driver: the refused unit stays off with one warning line, the others work.
    AdsGame g;
    rt::log::setLevel(rt::LogLevel::Warning);
    g.ids("max_re_and=rv" + plusses + "&max_in_and=is-and");
    g.run(rt::simmax::config().sdkStartMs + rt::simmax::config().loadMs + 100);
    EXPECT_FALSE(g.ad->isReadyRewardedAd());
    EXPECT_TRUE(g.ad->isReadyInterstitial());
    EXPECT_FALSE(called("KBYMaxInitRewardedAd"));
    int lines = 0;
    for (auto& l : rt::log::captured())
        if (l.find("max_re_and") != std::string::npos) {
            ++lines;
            EXPECT_LT(l.size(), 300u) << "the value is not written";
        }
    // One line for the refused unit, not one per attempt or per readiness question.
    EXPECT_EQ(lines, 1);
    Results r;
    g.ad->playRewardedAd("VisitSoon", r.cb());
    // The answer arrives within the call, without a tick, and the game is not left interrupted.
    EXPECT_EQ(r.got, std::vector<std::string>{"failed"});
    EXPECT_EQ(g.main->chudanFlg, 0);
}

TEST(AdDriver, AVideoTheExtensionNeverShowsOrNeverClosesEndsAsTimeoutAndTheGameResumes) {
    struct Case {
        const char* what;
        bool rewarded;
        // Run after started(), for two reasons: constructing AdsGame resets the simulation's
        // configuration, and the first ads have to load normally before the fault is switched on.
        std::function<void()> script;
        double endsAfterMs;
    };
    // A reference to the function, not to its result, so each cfg() asks for the configuration
    // anew after the resets between cases.
    auto& cfg = rt::simmax::config;
    const Case cases[] = {
        {"no display confirmed (rewarded)", true, [&] { cfg().showSilently = true; }, AppLovinMax::DISPLAY_TIMEOUT_MS},
        {"no display confirmed (interstitial)", false, [&] { cfg().showSilently = true; },
         AppLovinMax::DISPLAY_TIMEOUT_MS},
        {"never closed (rewarded)", true, [&] { cfg().viewer = "wait"; }, AppLovinMax::CLOSE_TIMEOUT_MS},
        {"never closed (interstitial)", false, [&] { cfg().viewer = "wait"; }, AppLovinMax::CLOSE_TIMEOUT_MS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsGame g;
        g.started();
        c.script();
        Results r;
        playVideo(g, c.rewarded, r);
        ASSERT_EQ(g.main->chudanFlg, 1);
        // Brackets the limit: nothing may arrive up to 200 ms before it, and the result must be
        // there 200 ms after it.
        g.run(c.endsAfterMs - 200);
        EXPECT_TRUE(r.got.empty()) << "not before the limit";
        g.run(400);
        EXPECT_EQ(r.got, std::vector<std::string>{"timeout"});
        EXPECT_EQ(g.main->chudanFlg, 0);
        // A timeout has to undo everything the video's start did to the game: the interruption
        // flag, the open pauses and a stopped frame rate.
        EXPECT_EQ(g.main->mainShori->openPauses(), 0u);
        EXPECT_GT(rt::Player::instance().stage().frameRate(), 0);
        EXPECT_TRUE(g.analytics->events.empty());
        // The video's late end is ignored, and the next video plays and ends as usual.
        rt::simmax::closeVideo(true);
        g.run(2000);
        EXPECT_EQ(r.got.size(), 1u);
        cfg().showSilently = false;
        cfg().viewer = "watch";
        // Gives the next video time to load, since the second request has to find one ready.
        g.run(rt::simmax::config().loadMs + 100);
        Results next;
        playVideo(g, c.rewarded, next);
        g.run(cfg().videoMs + cfg().closeAfterMs + 2000);
        EXPECT_EQ(next.got, std::vector<std::string>{"finished"});
    }
}

TEST(AdDriver, FailedLoadsAreRetriedAfter2_4_8_16_16SecondsAndParkedWhileSuspended) {
    AdsGame g;
    rt::simmax::config().loadFailures = -1;
    g.started();
    std::vector<double> delays;
    // started() may already have run past the first failure. Beginning at 0 still catches it,
    // because the first tick of the loop then sees attempt 1 and records its delay.
    int seen = 0;
    // The first four delays add up to 30 seconds, so the fifth is seen long before 120 seconds of
    // virtual time. The limit ends the loop if the retries stop.
    while (delays.size() < 5 && rt::clock::getTimer() < 120000) {
        g.ticks(1);
        auto s = g.state();
        // A changed attempt number marks a new failure, and the delay is read in that same tick,
        // so each one is recorded once.
        if (s.interstitialLoadRetryAttempt != seen) {
            seen = s.interstitialLoadRetryAttempt;
            delays.push_back(s.interstitialRetryDelayMs);
        }
    }
    EXPECT_EQ(delays, (std::vector<double>{2000, 4000, 8000, 16000, 16000}));

    // A load that fails while the app is suspended starts no timer; it starts again at the resume.
    AdsGame h;
    rt::simmax::config().loadFailures = -1;
    h.ids();
    // Long enough for the SDK to start but not for the loads to finish, so they are still under
    // way when the app is suspended.
    h.run(rt::simmax::config().sdkStartMs + 50);
    ASSERT_TRUE(h.state().isLoadingInterstitial);
    h.main->mainShori->deactivate(false);
    ASSERT_EQ(h.main->chudanFlg, 1);
    h.run(rt::simmax::config().loadMs + 100);
    EXPECT_TRUE(h.state().isSuspendedInterstitialLoad);
    EXPECT_TRUE(h.state().isSuspendedRewardLoad);
    // A delay of -1 shows that no retry timer was set, while the suspended flags remember that a
    // load is owed.
    EXPECT_EQ(h.state().interstitialRetryDelayMs, -1);
    EXPECT_FALSE(h.state().isLoadingInterstitial);
    h.main->mainShori->activate(false);
    // No tick runs between activate() and these checks, so the loads must restart within the call
    // itself.
    EXPECT_FALSE(h.state().isSuspendedInterstitialLoad);
    EXPECT_TRUE(h.state().isLoadingInterstitial);
    EXPECT_TRUE(h.state().isLoadingReward);
}

TEST(AdDriver, TheRewardCountsUpTo1000msAfterTheClose) {
    struct Case {
        // The canceled rows closest to the limit lie just beyond one extra frame: at 30 fps 1000 +
        // 33.3 is less than 1034, and at 60 fps 1000 + 16.7 is less than 1017. The rows at 1000 or
        // shortly before it must still finish.
        double rewardAfterHideMs;
        const char* result;
        int fps = 30;
    };
    // The window's last frame counts, also for a reward queued in the same tick as the window's end.
    for (Case c : {Case{500, "finished"}, Case{1500, "canceled"}, Case{-1, "finished"}, Case{967, "finished"},
                   Case{1000, "finished"}, Case{990, "finished", 60}, Case{1000, "finished", 60},
                   Case{1034, "canceled"}, Case{1017, "canceled", 60}}) {
        SCOPED_TRACE(std::to_string(c.rewardAfterHideMs) + " ms at " + std::to_string(c.fps) + " fps");
        AdsGame g("android", c.fps);
        rt::simmax::config().rewardAfterHideMs = c.rewardAfterHideMs;
        g.started();
        Results r;
        g.ad->playRewardedAd("VisitSoon", r.cb());
        EXPECT_TRUE(g.ad->isPlayingVideoAd());
        EXPECT_EQ(rt::simmax::shown().video, "rewarded");
        // The 2500 ms outlast both the reward window and the latest reward, at 1500 ms, so a
        // second result would show up in the list.
        g.run(rt::simmax::config().videoMs + rt::simmax::config().closeAfterMs + 2500);
        EXPECT_EQ(r.got, std::vector<std::string>{c.result});
        EXPECT_FALSE(g.ad->isPlayingVideoAd());
    }
}

TEST(AdDriver, EveryVideoEndsWithExactlyOneResultAndTheGameResumes) {
    struct Case {
        const char* what;
        bool rewarded;
        std::function<void()> script;
        const char* result;
    };
    // Names the function itself; the scripts call it when they run, after the fixture has reset
    // the simulation.
    auto& cfg = rt::simmax::config;
    const Case cases[] = {
        {"failure to display followed by a close", true,
         [&] { cfg().displayFails = cfg().hideAfterDisplayFailure = true; }, "failed"},
        {"interstitial failure followed by a close", false,
         [&] { cfg().displayFails = cfg().hideAfterDisplayFailure = true; }, "failed"},
        {"a show that answers false and sends nothing", true, [&] { cfg().showAnswersFalse = true; }, "failed"},
        {"a show that answers false, interstitial", false, [&] { cfg().showAnswersFalse = true; }, "failed"},
        {"closed halfway", true, [&] { cfg().viewer = "skip"; }, "canceled"},
        {"an interstitial watched", false, [] {}, "finished"},
        {"synchronous delivery", true, [&] { cfg().synchronous = true; }, "finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsGame g;
        g.started();
        c.script();
        Results r;
        playVideo(g, c.rewarded, r);
        // Runs well past the close and the reward window. Comparing the whole list afterwards
        // catches a missing result as well as a second one, such as a close that follows a display
        // failure.
        g.run(cfg().videoMs + cfg().closeAfterMs + 3000);
        EXPECT_EQ(r.got, std::vector<std::string>{c.result});
        EXPECT_EQ(g.main->chudanFlg, 0);
        EXPECT_EQ(g.main->mainShori->openPauses(), 0u);
        EXPECT_EQ(rt::simmax::shown().video, "");
    }
}

TEST(AdDriver, ANewAdvertisingIdRestartsTheSdkWithoutStuckLoadsAndEndsAPlayingVideo) {
    AdsGame g;
    // Made long so that the first loads are still under way when the id changes.
    rt::simmax::config().loadMs = 5000;
    g.ids();
    g.run(rt::simmax::config().sdkStartMs + 100);
    ASSERT_TRUE(g.state().isLoadingInterstitial);
    g.ad->setIDFA("a-new-id");  // the old wrapper's loads will never report
    // Time for exactly one new start and one new load. If the loading flags survived the restart,
    // no new load would begin and neither ad would be ready.
    g.run(rt::simmax::config().sdkStartMs + rt::simmax::config().loadMs + 200);
    EXPECT_TRUE(g.ad->isReadyInterstitial());
    EXPECT_TRUE(g.ad->isReadyRewardedAd());

    Results r;
    // Keeps the video open, so that the id change meets one that is playing.
    rt::simmax::config().viewer = "wait";
    g.ad->playRewardedAd("VisitSoon", r.cb());
    ASSERT_EQ(g.main->chudanFlg, 1);
    g.ad->setIDFA("yet-another-id");
    // No tick has run since setIDFA(), so the restart itself has to end the video and release the
    // game.
    EXPECT_EQ(r.got, std::vector<std::string>{"failed"});
    EXPECT_EQ(g.main->chudanFlg, 0);
}

TEST(AdDriver, TheRectangleCentreIsTurnedIntoScreenPixels) {
    AdsGame g;
    using game::MainShori;
    // Android, 1080 x 2340: the stage's centre is the screen's centre.
    int x = 0, y = 0;
    // The scale is 1080 / 640 = 1.6875, so x is 320 * 1.6875 = 540. The stage's 1120 rows take
    // 1890 pixels, which leaves 225 above, and y is 560 * 1.6875 + 225 = 1170.
    AppLovinMax::toScreen(320, 560, x, y);
    EXPECT_EQ(x, 540);
    EXPECT_EQ(y, 1170);
    AppLovinMax::toScreen(320.9, 100.5, x, y);  // fractions cut toward zero first
    EXPECT_EQ(x, 540);
    // 100.5 becomes 100, then 168.75 becomes 168, and with the 225 above the stage y is 393. Had
    // 320.9 not been cut first, x would be 541.
    EXPECT_EQ(y, static_cast<int>(100 * MainShori::screenScale) + 225);

    AdsGame ios("ios");
    // iOS moves the centre by half the display's extra height before the scale.
    MainShori::originalDisplayWidth = 640;
    // The extra height is 1387 - 1120 = 267, and half of it, cut to a whole number, gives the 133
    // expected below.
    MainShori::originalDisplayHeight = 1387;
    MainShori::screenScale = 1.828125;
    AppLovinMax::toScreen(320, 560, x, y);
    EXPECT_EQ(x, 585);
    // (560 + 133) * 1.828125 is 1266.89, cut to 1266. The shift is added before scaling, unlike
    // the Android offset, which is already in pixels.
    EXPECT_EQ(y, static_cast<int>((560 + 133) * 1.828125));
    MainShori::originalDisplayHeight = 1120;  // a screen of the stage's aspect: only the scale
    AppLovinMax::toScreen(320, 560, x, y);
    EXPECT_EQ(y, static_cast<int>(560 * 1.828125));
}
