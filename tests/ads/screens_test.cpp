// What the player sees of the ads, drawn through the headless backend the program uses: on the android
// profile the banner and the rectangle over the game, the video interstitial of a key person's leaving and
// the rewarded visit-soon video, which are drawn while the game is suspended for them; on the windows
// profile the desktop simulation's views. With CAFE_AD_SHOTS=DIR the frames are written there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ads_fixture.h"
#include "ane/MaxExtension.h"
#include "ane/MaxStub.h"
#include "pop/AdFailurePop.h"
#include "pop/VisitSoonRewardPop.h"
#include "rt/backend.h"
#include "rt/bitmap.h"
#include "rt/graphics.h"

using namespace adstest;

namespace {
struct Screens {
    std::unique_ptr<rt::Backend> backend;
    explicit Screens() {
        auto& st = rt::Player::instance().stage();
        backend = rt::Backend::create({true, st.fullScreenWidth, st.fullScreenHeight, ""});
        rt::Player::instance().renderHook = [this] { backend->renderFrame(rt::Player::instance().stage()); };
    }
    ~Screens() { rt::Player::instance().renderHook = nullptr; }
    std::shared_ptr<rt::BitmapData> frame() { return backend->lastFrame(); }
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("CAFE_AD_SHOTS")) backend->screenshot(std::string(dir) + "/" + name + ".png");
    }
};
uint32_t rgb(const std::shared_ptr<rt::BitmapData>& f, int x, int y) { return f->getPixel(x, y) & 0xFFFFFF; }
}  // namespace

TEST(AdScreens, OnAPhoneTheNativeViewsLieOverTheGameAndVideosAreDrawnWhileItIsSuspended) {
    AdsGame g("android");
    Screens s;
    g.started();
    g.ad->showFooter();
    g.ticks(2);
    auto f = s.frame();
    // The banner: 320 x 50 dp at 420 dpi (840 x 131 px), bottom centre of the 1080 x 2340 screen.
    EXPECT_EQ(rgb(f, 540, 2340 - 120), 0xFFF8E1u);
    s.shot("android-banner");

    // The on-demand interstitial of a key person's leaving: the cover, then the video interstitial.
    rt::simmax::config().viewer = "wait";
    g.main->sceneController->showInterNow("KeyPersonLeft");
    for (int i = 0; i < 60 && !g.ad->isPlayingVideoAd(); ++i) g.ticks(1);
    ASSERT_TRUE(g.ad->isPlayingVideoAd());
    const uint64_t drawnBefore = rt::Player::instance().tickCount();
    g.run(1500);
    ASSERT_EQ(rt::Player::instance().stage().frameRate(), 0);
    EXPECT_GT(rt::Player::instance().tickCount(), drawnBefore);
    f = s.frame();
    EXPECT_EQ(rgb(f, 20, 20), 0x101820u) << "the video is drawn over the suspended game";
    s.shot("android-interstitial-KeyPersonLeft");
    rt::simmax::closeVideo(true);
    g.run(1000);
    EXPECT_EQ(g.analytics->events, std::vector<std::string>{"IS-KeyPersonLeft"});

    // The visit-soon offer, then its rewarded video.
    auto pop = game::VisitSoonRewardPop::create();
    g.main->addChild(pop);
    pop->popOpen();
    for (int i = 0; i < 14; ++i) {
        g.ticks(1);
        pop->play_loop();
    }
    s.shot("android-visitsoon-offer");
    pop->onView(*std::make_unique<rt::Event>(rt::Ev::MOUSE_UP));
    g.ticks(1);
    pop->play_loop();
    ASSERT_TRUE(g.ad->isPlayingRewardedAd());
    g.run(2000);
    s.shot("android-visitsoon-rewarded-video");
    EXPECT_EQ(rgb(s.frame(), 20, 20), 0x101820u);
    rt::simmax::closeVideo(true);
    g.run(1500);
    for (int i = 0; i < 30; ++i) {
        g.ticks(1);
        pop->play_loop();
    }
    EXPECT_EQ(pop->notifyParentVisitSoon, 1);
    EXPECT_EQ(pop->stat(), 0);
    pop->remove();
}

TEST(AdScreens, OnWindowsTheDesktopSimulationDrawsItsViewsOnTheStage) {
    AdsGame g("windows");
    Screens s;
    g.ad->setIDFA("Dummy_IDFA");
    g.started();
    g.ad->showFooter();
    g.ticks(2);
    EXPECT_EQ(rgb(s.frame(), 320, 1120 - 90), 0xDDDDDDu) << "the dummy banner at the bottom";
    s.shot("windows-banner");

    auto placeholder = std::make_shared<rt::Sprite>();
    placeholder->graphics().beginFill(0);
    placeholder->graphics().drawRect(0, 0, 600, 500);
    placeholder->graphics().endFill();
    placeholder->x = 20;
    placeholder->y = 250;
    g.ad->showRectan(placeholder);
    g.ticks(2);
    s.shot("windows-banner-and-rectangle");
    g.ad->closeRectan();

    game::MaxStub& stub = *g.driver().getExtension()->stub();
    Results r;
    g.ad->playRewardedAd("VisitSoon", r.cb());
    g.run(500);
    EXPECT_EQ(rgb(s.frame(), 320, 60), 0xDDDDDDu) << "the dummy video over the suspended game";
    s.shot("windows-rewarded-video");
    stub.videoView()->button("watched")->dispatchEvent(*std::make_unique<rt::Event>(rt::Ev::MOUSE_DOWN));
    g.run(1500);
    EXPECT_EQ(r.got, std::vector<std::string>{"finished"});
    g.ad->playInterstitial("KeyPersonLeft", r.cb(), "SceneChange");
    g.run(500);
    s.shot("windows-interstitial-video");
    stub.videoView()->button("closeButton")->dispatchEvent(*std::make_unique<rt::Event>(rt::Ev::MOUSE_DOWN));
    g.run(500);
    ASSERT_TRUE(g.ad->_start_interAdMC("Houchi"));
    g.ticks(2);
    s.shot("windows-static-interstitial-idle");
    g.ad->_stop_interAdMC();

    auto fail = game::AdFailurePop::create();
    g.main->addChild(fail);
    fail->popOpenFailure();
    g.ticks(12);
    EXPECT_EQ(fail->messageType(), game::AdFailurePop::TYPE_FAILURE);
    s.shot("windows-failure-message");
    fail->remove();
}
