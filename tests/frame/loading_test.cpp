// The loading cover's frame protocol and its artwork.
#include "frame_fixture.h"

using namespace frametest;

namespace {

struct Cover {
    std::shared_ptr<rt::Sprite> holder = std::make_shared<rt::Sprite>();
    std::shared_ptr<game::Loading> cover;
    int called = 0;

    Cover() {
        freshPlayer(30);
        rt::Player::instance().stage().addChild(holder);
        cover = game::Loading::create();
    }
    void show() {
        holder->addChild(cover);
        cover->startFadeOut();
    }
    std::function<void()> counter() {
        return [this] { ++called; };
    }
};

}  // namespace

TEST(LoadingCover, NewCoverIsParkedAndHidden) {
    Cover c;
    EXPECT_TRUE(rt::Library::instance().has("Loading")) << "the cover comes from the library";
    EXPECT_FALSE(c.cover->isShown());
    EXPECT_TRUE(c.cover->isFadingOut()) << "frame 1 counts as below 10";
    EXPECT_EQ(c.cover->currentFrame(), 1);
    EXPECT_FALSE(c.cover->visible);
    EXPECT_EQ(c.cover->x, -3000);
    EXPECT_EQ(c.cover->totalFrames(), 18);
    ASSERT_NE(c.cover->_in, nullptr);
}

TEST(LoadingCover, FullSequenceCallsBackExactlyOnceWhenItDisappears) {
    Cover c;
    c.show();
    EXPECT_TRUE(c.cover->visible);
    EXPECT_EQ(c.cover->x, 320);
    EXPECT_EQ(c.cover->y, 560);
    ticks(7);
    EXPECT_TRUE(c.cover->isFadingOut());
    ticks(1);
    EXPECT_TRUE(c.cover->isFinishedFadeOut());
    for (int i = 0; i < 30; ++i) {  // a long hold
        c.cover->keepFadeOut();
        ticks(1);
        ASSERT_EQ(c.cover->currentFrame(), 11);
    }
    c.cover->startFadeIn(c.counter());
    ticks(1);
    EXPECT_FALSE(c.cover->isFadingIn()) << "frame 12 counts as neither";
    ticks(1);
    EXPECT_TRUE(c.cover->isFadingIn());
    ticks(4);
    EXPECT_FALSE(c.cover->isFadingIn()) << "nor does frame 17";
    EXPECT_EQ(c.called, 0);
    EXPECT_TRUE(c.cover->isShown());
    ticks(1);
    EXPECT_EQ(c.called, 1);
    EXPECT_TRUE(c.cover->isFinishedFadeIn());
    EXPECT_FALSE(c.cover->isShown()) << "detached itself on frame 18";
    ticks(20);
    EXPECT_EQ(c.called, 1);
    EXPECT_EQ(c.cover->currentFrame(), 18);
}

TEST(LoadingCover, FadeInWithoutCallbackEndsDetached) {
    Cover c;
    c.show();
    ticks(8);
    c.cover->keepFadeOut();
    c.cover->startFadeIn();
    ticks(7);
    EXPECT_FALSE(c.cover->isShown());
}

// A new fade-out during a fade-in restarts from frame 2; the pending callback waits for a fade-in that
// reaches frame 18, and is lost when another startFadeIn replaces it.
TEST(LoadingCover, FadeOutDuringFadeIn) {
    Cover c;
    c.show();
    ticks(8);
    c.cover->keepFadeOut();
    int first = 0, second = 0;
    c.cover->startFadeIn([&] { ++first; });
    ticks(3);
    ASSERT_EQ(c.cover->currentFrame(), 14);
    c.cover->startFadeOut();
    EXPECT_EQ(c.cover->currentFrame(), 2);
    ticks(8);
    c.cover->keepFadeOut();
    ticks(5);
    EXPECT_EQ(first, 0);
    c.cover->startFadeIn([&] { ++second; });
    ticks(7);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Kept from a fade-in that was interrupted: called when the cover next reaches frame 18, here by playing
    // on through its frames without a hold.
    int kept = 0;
    c.show();
    ticks(8);
    c.cover->startFadeIn([&] { ++kept; });
    ticks(2);
    c.cover->startFadeOut();
    ticks(15);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(c.cover->currentFrame(), 17);
    ticks(1);
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(c.cover->isShown());
}

TEST(LoadingCover, ViewsAndNotices) {
    Cover c;
    auto inner = c.cover->_in;
    ASSERT_NE(inner, nullptr);
    c.cover->changeToPreInter();
    EXPECT_EQ(inner->currentFrame(), 2);
    auto cm = inner->getChild<rt::MovieClip>("cm_inter");
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->currentFrame(), game::Loading::INTER_TYPE_REWARD);
    c.cover->changeToShowInterNow();
    EXPECT_EQ(cm->currentFrame(), game::Loading::INTER_TYPE_ANY);
    c.cover->changeToLoading();
    EXPECT_EQ(inner->currentFrame(), 1);
    // The view stays as set while the cover is not shown.
    ticks(5);
    EXPECT_EQ(inner->currentFrame(), 1);
}

// At frames 10 and 11 the artwork hides the whole visible area of any screen shape: the display is centred
// on the design stage, up to 1270 high, and on a wide screen far wider than 640 (1991 at 1920 x 1080).
TEST(LoadingCover, ArtworkHidesEveryVisibleAreaAtFramesTenAndEleven) {
    Cover c;
    const rt::Rectangle visible{320 - 3000 / 2.0, 560 - 1400 / 2.0, 3000, 1400};
    // Twice: the second sequence starts from the state the first fade-in left behind.
    for (int round = 1; round <= 2; ++round) {
        c.show();
        for (int frame : {10, 11}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", frame " + std::to_string(frame));
            while (c.cover->currentFrame() < frame) ticks(1);
            auto bg = c.cover->getChildByName("bg");
            ASSERT_NE(bg, nullptr) << "the opaque backdrop of the cover";
            EXPECT_TRUE(bg->visible);
            EXPECT_DOUBLE_EQ(bg->alpha(), 1.0);
            EXPECT_DOUBLE_EQ(c.cover->alpha(), 1.0);
            const auto b = bg->getBounds(nullptr);
            EXPECT_LE(b.left(), visible.left());
            EXPECT_LE(b.top(), visible.top());
            EXPECT_GE(b.right(), visible.right());
            EXPECT_GE(b.bottom(), visible.bottom());
            if (frame == 10) c.cover->keepFadeOut();
        }
        c.cover->startFadeIn();
        ticks(7);
        ASSERT_FALSE(c.cover->isShown());
    }
}

// The loading indicator: exactly one of its three dots shows, the first from frame 1, the second from 7,
// the third from 13, in a loop.
TEST(LoadingIndicator, OneDotAtATime) {
    freshPlayer(30);
    auto& lib = rt::Library::instance();
    ASSERT_TRUE(lib.has("LoadingIndicator"));
    auto ind = lib.createAs<rt::MovieClip>("LoadingIndicator");
    ASSERT_NE(ind, nullptr);
    rt::Player::instance().stage().addChild(ind);
    auto shown = [&] {
        std::string s;
        for (int i = 1; i <= 3; ++i) {
            auto d = ind->getChildByName("mc_loding" + std::to_string(i));
            if (d && d->visible) s += std::to_string(i);
        }
        return s;
    };
    const int total = ind->totalFrames();
    ASSERT_GE(total, 13);
    for (int loop = 0; loop < 2; ++loop) {
        for (int f = 1; f <= total; ++f) {
            ASSERT_EQ(ind->currentFrame(), f);
            EXPECT_EQ(shown(), f < 7 ? "1" : f < 13 ? "2" : "3") << "frame " << f;
            ticks(1);
        }
    }
}
