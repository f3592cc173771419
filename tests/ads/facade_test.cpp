// The ad facade: what review, no-ad and ad failure mode switch off, the one rectangle shared by the page and
// the static interstitial, skip mode, a request while a video plays, the game's own suspension around a
// video, the analytics names and the video times.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "rt/graphics.h"

using namespace adstest;

namespace {
// A placeholder of the given box on the root object.
std::shared_ptr<rt::Sprite> box(AdsGame& g, double x, double y, double w, double h) {
    // The shape is drawn from the sprite's own origin, so x and y are the top left corner of the
    // box and its centre lies half a size further on.
    auto s = std::make_shared<rt::Sprite>();
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->x = x;
    s->y = y;
    g.main->addChild(s);
    return s;
}
// Where the simulated rectangle sits, as the centre in screen pixels and its width.
struct At {
    int cx, cy;
    double w;
};
// Rounds the centre to whole pixels but leaves the width as it is, the same form that expected()
// returns.
At mrecAt() {
    auto r = rt::simmax::shown().mrecRect;
    return {static_cast<int>(std::lround(r.x + r.width / 2)), static_cast<int>(std::lround(r.y + r.height / 2)),
            r.width};
}
// Takes a centre and width in the game's display units. The centre goes through the game's own
// toScreen, while the width is scaled by screen width over displayWidth. Both need a live
// game::Main, so an AdsGame has to exist first.
At expected(double cx, double cy, double w) {
    int x = 0, y = 0;
    game::AppLovinMax::toScreen(cx, cy, x, y);
    return {x, y, w / game::Main::getInstance()->displayWidth * rt::Player::instance().stage().fullScreenWidth};
}
// One pixel of tolerance absorbs the rounding of the two centres.
void expectAt(At a, At b) {
    EXPECT_NEAR(a.cx, b.cx, 1);
    EXPECT_NEAR(a.cy, b.cy, 1);
    EXPECT_NEAR(a.w, b.w, 1);
}
}  // namespace

TEST(AdFacade, ModesSwitchOffWhatTheyShould) {
    struct Case {
        const char* mode;
        bool interAdStarts, storeReviewAllowed;
        const char* rewarded;
    };
    for (Case c : {Case{"review", false, false, "finished"}, Case{"noad", false, true, "finished"},
                   Case{"failure", true, true, "failed"}}) {
        SCOPED_TRACE(c.mode);
        AdsGame g;
        g.started();
        g.run(500);
        // The footer has to be ready before the mode is set; otherwise the false results below
        // could simply mean that nothing had loaded yet.
        ASSERT_TRUE(g.ad->isReadyFooter());
        if (std::string(c.mode) == "review") {
            // Review mode comes on because the reply names the same version as vNo, so the two
            // strings here must stay equal.
            game::MainShori::vNo = "1.4.2";
            g.ad->onSinsaReply("sinsei_v_no=1.4.2");
        } else if (std::string(c.mode) == "noad") {
            g.main->so->data["noad"] = 1;
        } else {
            g.ad->enableAdFailureMode();
        }
        g.ad->showFooter();
        g.ad->showRectan(box(g, 20, 300, 600, 500));
        // Checked on both sides: the facade's own flags must stay false, and the simulated SDK
        // must show neither a banner nor a rectangle.
        EXPECT_FALSE(g.ad->isShownFooter());
        EXPECT_FALSE(g.ad->isShownRectan());
        EXPECT_FALSE(rt::simmax::shown().banner);
        EXPECT_FALSE(rt::simmax::shown().mrec);
        EXPECT_FALSE(g.ad->isReadyFooter());
        EXPECT_FALSE(g.ad->isReadyRectan());
        EXPECT_FALSE(g.ad->isReadyInterAdRectan());
        // In failure mode the static interstitial still starts although isReadyInterAdRectan() has
        // just been false: a direct start does not depend on that answer.
        EXPECT_EQ(g.ad->_start_interAdMC("SceneChange"), c.interAdStarts);
        // Also called in the two modes where the start was refused, so a stop without a running
        // interstitial must do no harm.
        g.ad->_stop_interAdMC();
        EXPECT_EQ(g.ad->sinsaCheck(), c.storeReviewAllowed);
        Results r;
        g.ad->playRewardedAd("SubStory", r.cb());
        // Virtual milliseconds: the length of the video, then three seconds for its result to
        // arrive.
        g.run(rt::simmax::config().videoMs + 3000);
        EXPECT_EQ(r.got, std::vector<std::string>{c.rewarded}) << "rewarded videos stay in review and no-ad mode";
    }
}

TEST(AdFacade, TheReviewAnswerComparesTheVersionExactly) {
    AdsGame g("ios");
    // The replies in the table are written against this version, so the test stops here if the
    // fixture's value changes.
    ASSERT_EQ(game::MainShori::vNo, "1.4.2");
    struct Case {
        const char* reply;
        bool review;
    };
    // With vNo at 1.4.2, a reply for 1.4.1 leaves review mode off, and so does the right version
    // followed by a newline, as nothing is trimmed. A reply without the key, such as "ok", counts
    // as review.
    for (Case c : {Case{"sinsei_v_no=1.4.2", true}, Case{"sinsei_v_no=1.4.2\n", false},
                   Case{"sinsei_v_no=1.4.1", false}, Case{"", true}, Case{"ok", true}}) {
        SCOPED_TRACE(c.reply);
        // A new manager for each reply keeps the mode set by one case from leaking into the next.
        game::AdManager ad;
        ad.onSinsaReply(c.reply);
        EXPECT_EQ(ad.isSinsaMode(), c.review);
        EXPECT_EQ(ad.sinsaCheck(), !c.review);
    }
}

TEST(AdFacade, TheStaticInterstitialHoldsTheOneRectangle) {
    AdsGame g;
    g.started();
    g.run(500);
    auto pageA = box(g, 40, 200, 560, 466);
    auto pageB = box(g, 100, 600, 300, 250);
    g.ad->showRectan(pageA);
    // Centre of page A: 40 + 560 / 2 = 320 and 200 + 466 / 2 = 433.
    expectAt(mrecAt(), expected(320, 433, 560));

    ASSERT_TRUE(g.ad->_start_interAdMC("SceneChange"));
    auto dummy = g.ad->getInterAdMC()->getAdDummy();
    // The interstitial's place is read from its placeholder at run time, so the test follows a
    // changed layout. The global origin is the top left corner, and half the size is added to
    // reach the centre.
    const rt::Point o = dummy->localToGlobal({0, 0});
    const At placeholder = expected(o.x + dummy->width() / 2, o.y + dummy->height() / 2, dummy->width());
    expectAt(mrecAt(), placeholder);

    g.ad->showRectan(pageB);  // a popup asks while the interstitial is shown: only its place is kept
    expectAt(mrecAt(), placeholder);
    // The flag tells what the page has asked for, not what is on screen: it is true here while the
    // rectangle still sits in the interstitial. isShownFooter() below differs from the simulated
    // banner in the same way.
    EXPECT_TRUE(g.ad->isShownRectan());
    g.ad->showFooter();
    EXPECT_TRUE(g.ad->isShownFooter());
    EXPECT_FALSE(rt::simmax::shown().banner) << "no banner over the interstitial";
    g.ad->unHideAllAds();
    EXPECT_FALSE(rt::simmax::shown().banner) << "while the interstitial rectangle is wanted only it comes back";
    // Closing drops the page's request, but the rectangle stays visible because the interstitial
    // still holds it.
    g.ad->closeRectan();
    expectAt(mrecAt(), placeholder);
    EXPECT_TRUE(rt::simmax::shown().mrec);

    // Asked for again so that the stop has a page place to return to: 100 + 300 / 2 = 250 and 600
    // + 250 / 2 = 725, with width 300.
    g.ad->showRectan(pageB);
    g.ad->_stop_interAdMC();
    expectAt(mrecAt(), expected(250, 725, 300));
    EXPECT_TRUE(rt::simmax::shown().banner) << "the banner shows when the interstitial closes";

    g.ad->closeRectan();
    EXPECT_FALSE(rt::simmax::shown().mrec);
    g.ad->showRectan();  // without a target: the last place
    expectAt(mrecAt(), expected(250, 725, 300));
}

TEST(AdFacade, SkipModeAndARequestWhileAVideoPlays) {
    AdsGame g;
    g.started();
    const int before = g.ad->getLastRewardVideoSec();
    g.ad->enableVideoAdSkipMode();
    Results skip;
    // Stays -1 if the callback does not run. The flag is read inside the callback, since a
    // suspension that had already ended would be invisible afterwards.
    int chudanInside = -1;
    g.ad->playRewardedAd("VisitSoon", [&](const std::string& r) {
        skip.got.push_back(r);
        chudanInside = g.main->chudanFlg;
    });
    // No tick has run since the request, so the callback must have come from within playRewardedAd
    // itself.
    EXPECT_EQ(skip.got, std::vector<std::string>{"finished"});
    EXPECT_EQ(chudanInside, 0) << "no suspension in skip mode";
    EXPECT_TRUE(g.analytics->events.empty());
    EXPECT_GE(g.ad->getLastRewardVideoSec(), before);
    g.ad->enableVideoAdSkipMode(false);

    // With this viewer the video stays open until closeVideo(), which leaves room for a second
    // request.
    rt::simmax::config().viewer = "wait";
    Results first, second;
    g.ad->playRewardedAd("VisitSoon", first.cb());
    g.ad->playInterstitial("KeyPersonLeft", second.cb(), "SceneChange");
    EXPECT_EQ(second.got, std::vector<std::string>{"failed"});
    EXPECT_TRUE(first.got.empty());
    EXPECT_TRUE(g.ad->isPlayingVideoAd());
    rt::simmax::closeVideo(true);
    g.run(1500);
    EXPECT_EQ(first.got, std::vector<std::string>{"finished"});
    // The refused request has had its one answer, and the end of the first video must not call it
    // again.
    EXPECT_EQ(second.got.size(), 1u);
}

TEST(AdFacade, AVideoSuspendsTheGameItselfAndSendsItsAnalyticsName) {
    struct Case {
        bool rewarded;
        const char* viewer;
        const char* result;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, "watch", "finished", {"IS-KeyPersonLeft"}},
        {true, "watch", "finished", {"RV-VisitSoon"}},
        {true, "skip", "canceled", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "interstitial ") + c.viewer);
        AdsGame g;
        g.started();
        g.run(130000);  // past two minutes: the video times show whether they moved
        rt::simmax::config().viewer = c.viewer;
        std::vector<std::string> hooks;
        Results r;
        if (c.rewarded)
            g.ad->playRewardedAd("VisitSoon", r.cb());
        else
            g.ad->playInterstitial("KeyPersonLeft", r.cb(), "SceneChange");
        // Read before any tick: the suspension has to be in place when the play call returns.
        EXPECT_EQ(g.main->chudanFlg, 1);
        EXPECT_EQ(rt::Player::instance().stage().frameRate(), 0);
        g.main->mainShori->activate(false);  // the system's resume is ignored during the game's own pause
        EXPECT_EQ(g.main->chudanFlg, 1);
        g.run(rt::simmax::config().videoMs + rt::simmax::config().closeAfterMs + 2000);
        EXPECT_EQ(r.got, std::vector<std::string>{c.result});
        EXPECT_EQ(g.main->chudanFlg, 0);
        EXPECT_GT(rt::Player::instance().stage().frameRate(), 0);
        EXPECT_EQ(g.analytics->events, c.events);
        // The two kinds keep separate times: the one that played starts again, the other stays
        // above 120 seconds. This holds for the canceled video too, which sends no event but still
        // renews its time.
        EXPECT_LT(c.rewarded ? g.ad->getLastRewardVideoSec() : g.ad->getLastInterVideoSec(), 10);
        EXPECT_GT(c.rewarded ? g.ad->getLastInterVideoSec() : g.ad->getLastRewardVideoSec(), 120);
    }
}

TEST(AdFacade, AFailedVideoLeavesTheTimesAndWithoutAdsARewardedRequestIsFinishedAtOnce) {
    // A desktop without ads: nothing to show, so what a rewarded video unlocks is simply given, as in
    // video-ad skip mode (no suspension, no analytics event, no new time); an interstitial fails.
    AdsGame g("desktop");
    EXPECT_EQ(g.ad->driver()->state().hasExtension, false);
    EXPECT_TRUE(g.ad->isReadyRewardedAd());
    EXPECT_FALSE(g.ad->isReadyInterstitial());
    g.run(3000);
    const int rewardSec = g.ad->getLastRewardVideoSec();
    Results r;
    g.ad->playRewardedAd("SubStory", r.cb());
    EXPECT_EQ(g.main->chudanFlg, 0);
    g.ad->playInterstitial("KeyPersonLeft", r.cb());
    // Both requests share one result list, so it also proves the order, and that both answers came
    // without a tick.
    EXPECT_EQ(r.got, (std::vector<std::string>{"finished", "failed"}));
    EXPECT_EQ(g.main->mainShori->openPauses(), 0u);
    EXPECT_TRUE(g.analytics->events.empty());
    EXPECT_EQ(g.ad->getLastRewardVideoSec(), rewardSec);
    EXPECT_FALSE(g.ad->isReadyFooter());
    EXPECT_FALSE(g.ad->isReadyInterAdRectan());
    EXPECT_TRUE(g.ad->sinsaCheck());

    AdsGame a;
    a.started();
    a.run(5000);
    // Set after the game has started and run for five seconds, so it is the display that fails.
    rt::simmax::config().displayFails = true;
    const int before = a.ad->getLastRewardVideoSec();
    Results f;
    a.ad->playRewardedAd("SubStory", f.cb());
    a.run(2000);
    EXPECT_EQ(f.got, std::vector<std::string>{"failed"});
    // The count must go on through the failure. Two seconds pass, and asking for one leaves room
    // for rounding to whole seconds.
    EXPECT_GE(a.ad->getLastRewardVideoSec(), before + 1);
}
