// The interstitial paths of the scene controller: at a scene change (when the check asks for one) and on
// demand behind the cover.
#include "frame_fixture.h"

using namespace frametest;

namespace {

// Gives 0 when the cover has no inner clip. Clip frames count from 1, so 0 cannot be mistaken for
// the loading view (1) or the notice view (2).
int innerFrame(Rig& rig) { return rig.sc->loading->_in ? rig.sc->loading->_in->currentFrame() : 0; }
// Looks the notice clip up anew on each call, and gives 0 when the inner clip or the notice inside
// it is absent, so a comparison with an INTER_TYPE value then fails instead of crashing.
int noticeFrame(Rig& rig) {
    auto cm = rig.sc->loading->_in ? rig.sc->loading->_in->getChild<rt::MovieClip>("cm_inter") : nullptr;
    return cm ? cm->currentFrame() : 0;
}

}  // namespace

// The pairs are previous and next scene; a null previous class stands for the first change of a
// run. The callback logs one line per call even though it declines, hence three lines for three
// pairs.
TEST(ChangeInterstitial, RootCheckDeclinesEveryChange) {
    freshPlayer(30);
    auto m = std::make_shared<game::Main>();
    m->adManager = std::make_shared<FakeAd>();
    for (auto [mae, tugi] :
         {std::pair{game::SceneClassRef(nullptr), m->titleSceneClass}, std::pair{m->titleSceneClass, probeClass("A")},
          std::pair{probeClass("A"), m->titleSceneClass}})
        EXPECT_FALSE(m->interAdCheckCallback(mae, tugi));
    EXPECT_EQ(countLogLines("interAdCheckCallback() @ "), 3);
}

// One state of the ad facade. The setter runs after scene A has started and before the change to
// B, so it decides that change alone.
struct ReadyCase {
    const char* name;
    std::function<void(FakeAd&)> set;
    bool shows;
};

TEST(ChangeInterstitial, ReadyTest) {
    // The review and no-ad rows also make a video ready. Without that they would pass merely
    // because nothing was ready, and would not show that the flag itself blocks the interstitial.
    const ReadyCase cases[] = {
        {"video ready", [](FakeAd& a) { a.readyVideo = true; }, true},
        {"rectangle ready", [](FakeAd& a) { a.readyRect = true; }, true},
        {"nothing ready", [](FakeAd&) {}, false},
        {"review mode", [](FakeAd& a) { a.readyVideo = a.sinsa = true; }, false},
        {"no-ad mode", [](FakeAd& a) { a.readyVideo = a.noAd = true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(30);
        rig.startScene(probeClass("A"));
        // Set in all rows, so the difference between them comes from the facade's state and not
        // from the root check.
        rig.interWanted = true;
        c.set(*rig.ad);
        rig.sc->toScene(probeClass("B"));
        // Read without a tick in between: toScene itself decides whether an interstitial will show
        // and picks the view of the cover.
        EXPECT_EQ(rig.sc->showInterFlg, c.shows);
        EXPECT_EQ(innerFrame(rig), c.shows ? 2 : 1) << "notice view before an interstitial, loading view otherwise";
        if (c.shows) { EXPECT_EQ(noticeFrame(rig), game::Loading::INTER_TYPE_REWARD); }
    }
}

// One way for the video to end, combined with whether a static rectangle could replace it.
struct VideoEndCase {
    const char* result;
    bool rectReady;
    std::vector<std::string> after;  // the facade's calls from the end of the video
};

// 30 fps: settled at +24, the wait starts at +25 and counts to 12 (30 / 2.5) at +37; the video starts at +38
// and holds the cover until it ends; the scene starts on the next tick after everything has ended.
TEST(ChangeInterstitial, VideoAtSceneChangeAndItsOutcomes) {
    // A failed or timed-out video falls back to the static interstitial if a rectangle is ready. A
    // canceled one does not, even with a rectangle ready: it ends like a finished one, with the
    // condition reset. A failure without a rectangle ends the interstitial but does not reset the
    // condition.
    const VideoEndCase cases[] = {
        {"finished", false, {"callInterAdEndCallback", "resetInterAdCondition"}},
        {"canceled", true, {"callInterAdEndCallback", "resetInterAdCondition"}},
        {"failed", true, {"_start_interAdMC(SceneChange)"}},
        {"timeout", true, {"_start_interAdMC(SceneChange)"}},
        {"failed", false, {"callInterAdEndCallback"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.result) + (c.rectReady ? " with rectangle" : ""));
        Rig rig(30);
        rig.startScene(probeClass("A"));
        rig.interWanted = true;
        rig.ad->readyVideo = true;
        rig.ad->readyRect = c.rectReady;
        const uint64_t t0 = tickNo();
        rig.sc->toScene(probeClass("B"));
        // Stops one tick short of the start at +38, so the two counts around the next tick pin the
        // start exactly.
        ticks(37);
        EXPECT_EQ(rig.ad->count("playInterstitial"), 0);
        ticks(1);
        EXPECT_EQ(rig.ad->count("playInterstitial(SceneChange,SceneChange)"), 1);
        ticks(50);
        EXPECT_TRUE(callsOf("B._start").empty()) << "held while the video plays";
        EXPECT_EQ(rig.sc->loading->currentFrame(), 11);

        // Emptied so that the comparison below sees just what the end of the video triggers, and
        // so that the later count of zero means no second video.
        rig.ad->log.clear();
        rig.ad->endVideo(c.result);
        EXPECT_EQ(rig.ad->log, c.after);
        // The test never switches this flag on itself, so the branch runs just for outcomes that
        // put a static interstitial on screen. Clearing the flag stands for the player closing it.
        if (rig.ad->dispInter) {
            ticks(10);
            EXPECT_TRUE(callsOf("B._start").empty()) << "held while the static interstitial is shown";
            rig.ad->dispInter = false;
        }
        // Taken after the video or its static replacement has ended, so the same one-tick
        // expectation fits both paths.
        const uint64_t ended = tickNo();
        ticks(1);
        EXPECT_EQ(callsOf("B._start"), std::vector<std::string>{at("B._start", ended + 1)});
        EXPECT_EQ(rig.ad->count("playInterstitial"), 0) << "one interstitial per change";
        (void)t0;
    }
}

// 30 fps: the cover is held at +8, where the wait counts 1; the interstitial starts when the count reaches
// 25 (30 / 1.2), at +32. The scene keeps running underneath.
TEST(OnDemandInterstitial, StaticInterstitialBehindTheCover) {
    Rig rig(30);
    rig.startScene(probeClass("A"));
    rig.ad->readyRect = true;
    const uint64_t t0 = tickNo();
    rig.sc->showInterNow("KeyPersonLeft");
    EXPECT_TRUE(rig.sc->loading->isShown());
    EXPECT_EQ(rig.ad->count("hideAllAds"), 1);
    EXPECT_EQ(noticeFrame(rig), game::Loading::INTER_TYPE_ANY);
    // The count is 1 at +8 and grows by one per tick, so it is 24 at +31 and 25 at +32.
    ticks(31);
    EXPECT_EQ(rig.ad->count("_start_interAdMC"), 0);
    ticks(1);
    // The static path logs SceneChange although the request was named KeyPersonLeft; the event
    // name shows up only in the video call of the next test.
    EXPECT_EQ(rig.ad->count("_start_interAdMC(SceneChange)"), 1);
    ticks(40);
    EXPECT_EQ(rig.sc->loading->currentFrame(), 11) << "held while it is shown";
    rig.ad->dispInter = false;
    const uint64_t closed = tickNo();
    // One tick for the controller to notice the closing and start the fade-in, then seven from
    // frame 11 to frame 18, where the cover detaches.
    EXPECT_EQ(rig.runUntilCoverGone(), closed + 1 + 7);
    EXPECT_EQ(rig.ad->count("unHideAllAds"), 1);
    EXPECT_TRUE(calls().empty()) << "the scene is neither removed nor restarted";
    EXPECT_EQ(rig.sc->getStartClass(), probeClass("A"));
    (void)t0;
}

TEST(OnDemandInterstitial, VideoCarriesTheEventName) {
    Rig rig(30);
    rig.startScene(probeClass("A"));
    rig.ad->readyVideo = true;
    rig.sc->showInterNow("KeyPersonLeft");
    ticks(32);
    EXPECT_EQ(rig.ad->count("playInterstitial(KeyPersonLeft,SceneChange)"), 1);
    rig.ad->endVideo("finished");
    rig.runUntilCoverGone();
    EXPECT_EQ(rig.ad->count("resetInterAdCondition"), 1);
    EXPECT_EQ(rig.ad->count("unHideAllAds"), 1);
}

TEST(OnDemandInterstitial, NothingReadyOrReadinessLostOrSceneChangeTakesOver) {
    {
        SCOPED_TRACE("not ready: nothing at all");
        Rig rig(30);
        rig.startScene(probeClass("A"));
        rig.sc->showInterNow("KeyPersonLeft");
        EXPECT_FALSE(rig.sc->loading->isShown());
        // Not even hideAllAds may be called here, since no cover follows whose end would bring the
        // ads back.
        EXPECT_TRUE(rig.ad->log.empty());
    }
    {
        SCOPED_TRACE("ready, then not ready during the wait: the cover fades in without an interstitial");
        Rig rig(30);
        rig.startScene(probeClass("A"));
        rig.ad->readyRect = true;
        const uint64_t t0 = tickNo();
        rig.sc->showInterNow("KeyPersonLeft");
        ticks(10);
        rig.ad->readyRect = false;
        // Readiness is looked at again when the wait ends, not during it. Losing it at +10
        // therefore does not shorten the hold: the fade-in still starts at +32 and ends at +39.
        EXPECT_EQ(rig.runUntilCoverGone(), t0 + 32 + 7);
        EXPECT_EQ(rig.ad->count("_start_interAdMC"), 0);
        EXPECT_EQ(rig.ad->count("unHideAllAds"), 1);
    }
    {
        SCOPED_TRACE("a scene change during the wait takes the cover over");
        Rig rig(30);
        rig.startScene(probeClass("A"));
        rig.ad->readyRect = true;
        rig.sc->showInterNow("KeyPersonLeft");
        // The cover is still fading out here, at frame 5, and is not held before +8.
        ticks(3);
        rig.sc->toScene(probeClass("B"));
        rig.runUntilStarted(probeClass("B"));
        EXPECT_EQ(callsOf("B._start").size(), 1u);
        rig.runUntilCoverGone();
        // Longer than the 32 ticks an on-demand request needs, with the rectangle still ready, so
        // a wait that survived the scene change would show itself.
        ticks(40);
        EXPECT_EQ(rig.ad->count("_start_interAdMC"), 0);
        EXPECT_FALSE(rig.sc->loading->isShown());
    }
}
