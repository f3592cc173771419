// The desktop ad simulation of the Windows profile: the dummy views, the events each video button sends in
// order, the banner's positions and refresh, the rectangle's size and the shared ad layer.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "ane/MaxAdViewPosition.h"
#include "ane/MaxExtension.h"
#include "ane/MaxStub.h"

using namespace adstest;
using game::MaxStub;

namespace {
// Starts the game on the windows profile and records the stub's events as "type/unit id". The
// listeners capture this, so an instance has to stay where it was built for as long as they can
// fire.
struct Win : AdsGame {
    std::vector<std::string> events;
    Win() : AdsGame("windows") {
        ad->setIDFA("Dummy_IDFA");
        started();
        // Listeners go on only after started(), so whatever is dispatched during the start is
        // missing from events.
        for (const char* t : game::MaxEvent::ALL_TYPES)
            driver().getExtension()->addEventListener(
                t, [this](rt::Event& e) { events.push_back(e.type + "/" + static_cast<game::MaxEvent&>(e).adUnitID); });
    }
    MaxStub& stub() { return *driver().getExtension()->stub(); }
    // A press on a video button through the player's input, as the pointer would do it.
    void press(const std::string& which) {
        // The button's bounds are read in stage coordinates and their centre is mapped to device
        // coordinates, which queued input uses. Bounds of x 100 and width 40, for instance, give
        // stage x 120 before the mapping.
        auto b = stub().videoView()->button(which);
        const rt::Rectangle r = b->getBounds(&rt::Player::instance().stage());
        const rt::Point d = rt::Player::instance().stage().stageToDevice().apply(r.x + r.width / 2, r.y + r.height / 2);
        rt::InputEvent e{};
        e.kind = rt::InputEvent::PointerDown;
        e.x = d.x;
        e.y = d.y;
        rt::Player::instance().queueInput(e);
        // The same event is queued again as the release at the same point, and the one tick below
        // handles both.
        e.kind = rt::InputEvent::PointerUp;
        rt::Player::instance().queueInput(e);
        ticks(1);
    }
};
}  // namespace

// Each case is one way a video can end. Only "watched" adds didRewardUser and yields "finished"
// for a rewarded video; the other two endings without an error yield "canceled". A failure sends
// didFailToDisplay with no didHide, and closing an interstitial counts as "finished".
TEST(DesktopAds, EachVideoButtonSendsItsEventsAndGivesItsResult) {
    struct Case {
        bool rewarded;
        const char* button;
        std::vector<std::string> events;
        const char* result;
    };
    const Case cases[] = {
        {true, "watched", {"didCompleteRewardedVideo/rv-and", "didHide/rv-and", "didRewardUser/rv-and"}, "finished"},
        {true, "stopped", {"didCompleteRewardedVideo/rv-and", "didHide/rv-and"}, "canceled"},
        {true, "close", {"didCompleteRewardedVideo/rv-and", "didHide/rv-and"}, "canceled"},
        {true, "failed", {"didFailToDisplay/rv-and"}, "failed"},
        {false, "closeButton", {"didHide/is-and"}, "finished"},
        {false, "failed", {"didFailToDisplay/is-and"}, "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "interstitial ") + c.button);
        // A new game for each case, so no event, result or flag carries over from the one before.
        Win g;
        Results r;
        if (c.rewarded)
            g.ad->playRewardedAd("SubStory", r.cb());
        else
            g.ad->playInterstitial("KeyPersonLeft", r.cb(), "SceneChange");
        // No tick runs between the play call and this check, so the start event has to be
        // dispatched inside the call itself.
        EXPECT_EQ(g.events.back(), c.rewarded ? "didStartRewardedVideo/rv-and" : "didDisplay/is-and");
        EXPECT_EQ(g.main->chudanFlg, 1);
        ASSERT_TRUE(g.stub().videoView()->parent());
        EXPECT_EQ(g.stub().videoView()->button("closeButton")->visible, !c.rewarded);
        EXPECT_EQ(g.stub().videoView()->button("watched")->visible, c.rewarded);
        // Drops the start event, so that the comparison below covers only what the press sends.
        g.events.clear();
        g.press(c.button);
        EXPECT_EQ(g.events, c.events);
        EXPECT_FALSE(g.stub().videoView()->parent());
        // A second press on the same button (its view is off the layer now) does nothing.
        g.stub().videoView()->button(c.button)->dispatchEvent(*std::make_unique<rt::Event>(rt::Ev::MOUSE_DOWN));
        // The events are complete one tick after the press, but the callback's result and the
        // reset of chudanFlg are checked only after this longer run.
        g.run(1500);
        EXPECT_EQ(g.events, c.events);
        EXPECT_EQ(r.got, std::vector<std::string>{c.result});
        EXPECT_EQ(g.main->chudanFlg, 0);
    }
}

TEST(DesktopAds, BannerAndRectangleViews) {
    Win g;
    auto& stub = g.stub();
    auto banner = stub.bannerView();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->y, 1120 - 100) << "bottom centre on the 1120 stage";
    EXPECT_FALSE(banner->parent()) << "created hidden";
    // The hide calls pass the id "x", yet the events carry bn-and and mr-and: the stub reports the
    // units it was set up with, not the argument.
    g.events.clear();
    stub.hideBanner("x");
    stub.hideMRec("x");
    EXPECT_EQ(g.events, (std::vector<std::string>{"didAdCollapsed/bn-and", "didAdCollapsed/mr-and"}))
        << "the collapse events come also when nothing was shown";

    g.ad->showFooter();
    EXPECT_EQ(banner->parent().get(), stub.adLayer().get());
    EXPECT_TRUE(banner->refreshing());
    // Showing leaves the index at 1, and each tap moves it on by one and wraps after 2, so two
    // taps give 2 and then 0.
    EXPECT_EQ(banner->positionIndex(), 1);
    banner->banner()->dispatchEvent(*std::make_unique<rt::Event>(rt::Ev::MOUSE_UP));
    EXPECT_EQ(banner->positionIndex(), 2);
    EXPECT_FALSE(banner->refreshing()) << "a tap stops the refresh until the next show";
    banner->banner()->dispatchEvent(*std::make_unique<rt::Event>(rt::Ev::MOUSE_UP));
    EXPECT_EQ(banner->positionIndex(), 0);
    g.ad->showFooter();
    EXPECT_TRUE(banner->refreshing());

    // The fraction sets the width and the last two arguments the centre. Here 0.5 gives a width of
    // 320, the 300 to 250 shape a height of about 266.7, so the top left corner lies at 160, about
    // 426.7.
    stub.updateMRecPosition("x", 0.5, 320, 560);
    auto mrec = stub.mrecView();
    EXPECT_NEAR(mrec->width(), 320, 1e-9);
    EXPECT_NEAR(mrec->height(), 320.0 * 250 / 300, 1e-9);
    EXPECT_NEAR(mrec->x + mrec->width() / 2, 320, 1e-9);
    EXPECT_NEAR(mrec->y + mrec->height() / 2, 560, 1e-9);

    EXPECT_THROW(stub.createBanner("x", game::MaxAdViewPosition::TOP_LEFT), std::invalid_argument);
    // Built on the same stage while the first stub still lives; comparing the pointers shows that
    // no second layer was made.
    MaxStub second(rt::Player::instance().stage());
    EXPECT_EQ(second.adLayer().get(), stub.adLayer().get()) << "a second stub reuses the layer";
}
