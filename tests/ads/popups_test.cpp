// The rewarded-video popups: the visit-soon offer's result table, presses during animations, the failure
// message over the offer, and a result that arrives after the offer is gone.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "pop/AdFailurePop.h"
#include "pop/VisitSoonRewardPop.h"

using namespace adstest;
using game::AdFailurePop;
using game::VisitSoonRewardPop;

namespace {
// A game with the offer already on its root object. Passing false for start lets a test change the
// simulated ads before it calls started() itself.
struct Offer : AdsGame {
    std::shared_ptr<VisitSoonRewardPop> pop;
    explicit Offer(bool start = true, const char* platform = "android") : AdsGame(platform) {
        if (start) started();
        pop = VisitSoonRewardPop::create();
        main->addChild(pop);
    }
    // Frames as the café runs them: the tick, then the popup's step while the game is not suspended.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ticks(1);
            // Uses pop without a check, so frames() must not be called once a test has reset the
            // pointer; run() still works then.
            if (main->chudanFlg == 0) pop->play_loop();
        }
    }
    void openFully() {
        pop->popOpen();
        // Twelve frames are enough for the opening animation to end; after two, a press is still
        // ignored.
        frames(12);
    }
    void watchPressed() {
        // Calls the handler directly instead of going through pointer input. The event is
        // destroyed at the end of this statement, so the handler must not keep a reference to it.
        pop->onView(*std::make_unique<rt::Event>(rt::Ev::MOUSE_UP));
        frames(1);
    }
    int failureFrame() {
        // 0 stands for no open message, whether the message popup has not been made yet or is
        // closed.
        return pop->failurePop() && pop->failurePop()->stat() > 0 ? pop->failurePop()->messageType() : 0;
    }
};
}  // namespace

TEST(RewardedPopups, TheVisitSoonOfferActsOnEachResult) {
    struct Case {
        const char* what;
        std::function<void()> script;
        bool rewarded;
        int failureFrame;
        const char* platform = "android";
    };
    auto& cfg = rt::simmax::config;
    // A video closed early gets the failure message, while one that fails to show and one that is
    // never confirmed both get the no-stock message.
    const Case cases[] = {
        {"watched", [] {}, true, 0},
        {"closed early", [&] { cfg().viewer = "skip"; }, false, AdFailurePop::TYPE_FAILURE},
        {"failed to show", [&] { cfg().displayFails = true; }, false, AdFailurePop::TYPE_NO_STOCK},
        {"never confirmed on screen (timeout)", [&] { cfg().showSilently = true; }, false, AdFailurePop::TYPE_NO_STOCK},
        {"a desktop without ads gives the reward at once", [] {}, true, 0, "desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offer g(true, c.platform);
        // Runs after the game has started, so the setting affects the video and not the start.
        c.script();
        g.openFully();
        const int mobsBefore = g.main->saveDataManager->mobLeavingCount();
        g.watchPressed();
        // Turns milliseconds into frames of about 33 ms; the extra 2000 ms give some 60 frames for
        // the result to come in.
        g.frames(static_cast<int>((cfg().videoMs + cfg().closeAfterMs + 2000) / 33));
        EXPECT_EQ(g.failureFrame(), c.failureFrame);
        EXPECT_EQ(g.pop->notifyParentVisitSoon, c.rewarded ? 1 : 0);
        if (c.rewarded) {
            // Time for the closing animation, after which stat() is back at 0.
            g.frames(20);
            EXPECT_EQ(g.pop->stat(), 0) << "a watched video closes the offer";
            EXPECT_EQ(g.main->saveDataManager->nextKeyPersonMobCount(), 0) << "the next key person is due";
            EXPECT_EQ(g.main->pro->comingCount(), g.main->pro->comingCountMax());
        } else {
            EXPECT_EQ(g.pop->stat(), 1) << "the offer stays under the message";
            // Without a reward the saved count must be untouched, hence the reading taken before
            // the press.
            EXPECT_EQ(g.main->saveDataManager->mobLeavingCount(), mobsBefore);
        }
    }
}

TEST(RewardedPopups, WithoutStockTheMessageSaysSoAndNoVideoIsAskedFor) {
    Offer g(false);
    // Has to come before started(), which is why the offer was built with start set to false.
    rt::simmax::config().loadFailures = -1;
    g.started();
    g.openFully();
    // Forgets the calls made while starting, so the search for "Show" below sees just what the
    // press caused.
    rt::simmax::clearCalls();
    g.watchPressed();
    EXPECT_EQ(g.failureFrame(), AdFailurePop::TYPE_NO_STOCK);
    for (auto& call : rt::simmax::calls()) EXPECT_EQ(call.find("Show"), std::string::npos) << call;
    // While the message is open the offer's buttons do nothing; after it is closed they work again.
    g.frames(12);
    // This press goes to the offer behind the open message, and stat() must still be 1 afterwards.
    // The next one goes to the message itself.
    g.pop->onClose(*std::make_unique<rt::Event>(rt::Ev::MOUSE_UP));
    g.frames(1);
    EXPECT_EQ(g.pop->stat(), 1);
    g.pop->failurePop()->onClose(*std::make_unique<rt::Event>(rt::Ev::MOUSE_UP));
    g.frames(20);
    EXPECT_EQ(g.pop->failurePop()->stat(), 0);
    g.pop->onClose(*std::make_unique<rt::Event>(rt::Ev::MOUSE_UP));
    g.frames(20);
    EXPECT_EQ(g.pop->stat(), 0);
    EXPECT_EQ(g.pop->notifyParentClose, 1);
}

TEST(RewardedPopups, APressDuringTheOpeningIsLostAndTheMessageCanChange) {
    Offer g;
    // Keeps the video open, so isPlayingVideoAd() can be read after the press without racing its
    // end.
    rt::simmax::config().viewer = "wait";
    g.pop->popOpen();
    g.frames(2);
    g.watchPressed();
    EXPECT_FALSE(g.ad->isPlayingVideoAd()) << "pressed while the offer opens";
    g.frames(12);
    g.watchPressed();
    EXPECT_TRUE(g.ad->isPlayingVideoAd());
    rt::simmax::closeVideo(true);
    // Lets the result arrive and the game resume before the separate message popup is tried.
    g.frames(60);

    auto fail = AdFailurePop::create();
    g.main->addChild(fail);
    fail->popOpenNoStock();
    fail->popOpenFailure();  // already open: only the message changes
    EXPECT_EQ(fail->messageType(), AdFailurePop::TYPE_FAILURE);
    fail->remove();
}

TEST(RewardedPopups, AResultAfterTheOfferIsGoneIsDroppedAndTheGameResumes) {
    Offer g;
    rt::simmax::config().viewer = "wait";
    g.openFully();
    g.watchPressed();
    ASSERT_TRUE(g.ad->isPlayingVideoAd());
    // The offer leaves the display list and then loses the test's own reference while the video is
    // still open, so the result comes back with no offer to act on it.
    g.pop->remove();
    g.pop.reset();
    rt::simmax::closeVideo(true);
    g.run(1500);
    EXPECT_FALSE(g.ad->isPlayingVideoAd());
    EXPECT_EQ(g.main->chudanFlg, 0);
    // The event is still sent, and once: it depends on the video and not on the popup that asked
    // for it.
    EXPECT_EQ(g.analytics->events, std::vector<std::string>{"RV-VisitSoon"});
}
