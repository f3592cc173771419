// The café scene: the popup loop's order and freeze, the opening of the first play, the tutorial hints and
// the interstitial rule after a chapter.
#include "../support/stage_shot.h"
#include "base/BasePop.h"
#include "base/BaseWindow.h"
#include "cafe_fixture.h"
#include "lib/Loading.h"
#include "lib/Pro.h"
#include "mc/store/GuestAreaMC.h"
#include "mc/store/RadioBubbleMC.h"
#include "mc/store/TutorialWindowMC.h"
#include "pop/StoryPop.h"
#include "scene/StoreFloorLink.h"
#include "scene/StorePopLinks.h"

namespace game {
// Reaches into the scene so that a test can run one step of it, or plant a button code, without
// going through touches and frames.
struct StoreSceneProbe {
    static bool popLoop(StoreScene& s) { return s.popLoop(); }
    static void dispTutorialWindow(StoreScene& s) { s.dispTutorialWindow(); }
    static void hideTutorialWindow(StoreScene& s) { s.hideTutorialWindow(); }
    // Only stores the code; the scene acts on it in its next frame. One code fits at a time, so a
    // test ticks after each press.
    static void setButton(StoreScene& s, int code) { s.buttonFlg = code; }
};
}  // namespace game

using namespace cafetest;
using game::StoreScene;

namespace {

// A popup whose state the test sets; counts its steps.
class TestPop : public game::BasePop {
  public:
    // Counts calls of play_loop whether or not the popup is shown, which lets a test see how far
    // the popup loop got in a frame.
    int steps = 0;
    int opens = 0;
    void play_loop() override { ++steps; }
    void show() {
        ++opens;
        openDisp();
    }
    void hide() { frameEnd(); }
};

}  // namespace

class Scene : public CafeTest {
  protected:
    // The café entered from the title (first play unless the save says otherwise), settled.
    std::shared_ptr<StoreScene> enter() {
        m->sceneController->toScene(StoreScene::sceneClass());
        // The scene change takes several frames, so this waits for the new start scene with a
        // limit of 400. On a timeout the cast below may yield null, so callers check the result
        // before using it.
        for (int i = 0; i < 400 && m->sceneController->getStartClass() != StoreScene::sceneClass(); ++i) ticks(1);
        auto s = std::dynamic_pointer_cast<StoreScene>(m->sceneController->getStartScene());
        EXPECT_TRUE(s);
        return s;
    }
    // Taps through the text of the prologue or the story on show.
    static void tapText(StoreScene& s) {
        // Handles whichever of the two is open; a popup with stat 0 is passed over. The cast also
        // copes with an empty link.
        for (rt::DisplayObjectPtr pop :
             {rt::DisplayObjectPtr(s.popLinks().op.pop), rt::DisplayObjectPtr(s.storyPop())}) {
            auto box = std::dynamic_pointer_cast<game::BasePop>(pop);
            if (!box || box->stat() == 0) continue;
            if (auto w = box->getChild<game::BaseWindow>("mc_textWindow")) w->tap();
        }
    }
    // Taps through the story on show until it has closed.
    static void finishStory(StoreScene& s) {
        // One tap every fourth frame leaves the text frames to run between taps. The limit turns a
        // story that hangs into a failure. The assertion below leaves only this helper, so the
        // calling test goes on after it.
        for (int i = 0; i < 6000 && s.storyPop()->stat() > 0; ++i) {
            if (i % 4 == 0) tapText(s);
            ticks(1);
        }
        ASSERT_EQ(s.storyPop()->stat(), 0);
    }
    // The first play's café, launched, entered and open.
    std::shared_ptr<StoreScene> openFirstPlay() {
        launch();
        auto s = enter();
        if (s) openCafe(*s);
        return s;
    }
    // Also gets through the prologue and the opening chapter, since tapText serves both. Once the
    // state is open it gives the loading cover up to 100 more frames to go, without asserting that
    // it went.
    void openCafe(StoreScene& s) {
        for (int i = 0; i < 6000 && s.sceneStat() != StoreScene::STAT_STORE_OPEN; ++i) {
            if (i % 4 == 0) tapText(s);
            ticks(1);
        }
        ASSERT_EQ(s.sceneStat(), StoreScene::STAT_STORE_OPEN);
        for (int i = 0; i < 100 && m->sceneController->loading->isShown(); ++i) ticks(1);
    }
};

TEST_F(Scene, FirstPlayFadesToTheOpeningChapterThenOpensTheCafe) {
    launch();
    auto s = enter();
    ASSERT_TRUE(s);
    EXPECT_EQ(m->pro->tutorialFlg, 1);
    EXPECT_EQ(s->sceneStat(), StoreScene::STAT_OP_1);
    ASSERT_TRUE(s->popLinks().op.shown()) << "the prologue plays";
    for (int i = 0; i < 6000 && s->sceneStat() == StoreScene::STAT_OP_1; ++i) {
        if (i % 4 == 0) tapText(*s);
        ticks(1);
    }
    // The prologue's end starts the fade; the opening chapter opens when the cover is black.
    ASSERT_EQ(s->sceneStat(), StoreScene::STAT_FADE_IN);
    // The story is checked before each tick, so it may open at the earliest in the very frame that
    // ends the fade-in.
    for (int i = 0; i < 200 && s->sceneStat() == StoreScene::STAT_FADE_IN; ++i) {
        EXPECT_EQ(s->storyPop()->stat(), 0) << "not before the cover is black";
        ticks(1);
    }
    ASSERT_EQ(s->sceneStat(), StoreScene::STAT_FADE_DELAY);
    // The fade keeps the state it started from: after STAT_FADE_IN and STAT_FADE_DELAY this is
    // still STAT_OP_1.
    EXPECT_EQ(s->oldSceneStat(), StoreScene::STAT_OP_1);
    EXPECT_EQ(s->fadeCover()->alpha(), 1);
    EXPECT_EQ(s->storyPop()->stat(), 1);
    EXPECT_EQ(s->storyPop()->scenarioTag(), "1982_0");
    ticks(12);  // int(24 * 0.5)
    EXPECT_EQ(s->sceneStat(), StoreScene::STAT_FADE_OUT);
    ticks(20);
    EXPECT_EQ(s->sceneStat(), StoreScene::STAT_OP_2);
    EXPECT_FALSE(s->fadeCover()->visible);
    // The cover is taken away by its visible flag; its alpha is back at full, not left at zero.
    EXPECT_EQ(s->fadeCover()->alpha(), 1);
    EXPECT_FALSE(m->saveDataManager->isTutorialEnd());
    openCafe(*s);
    EXPECT_TRUE(m->saveDataManager->isTutorialEnd()) << "recorded when the opening chapter has closed";
    EXPECT_EQ(m->pro->tutorialFlg, 1) << "the hints still to come";
}

// Replaces the scene's popups with counting ones, then shows one per round and looks at which were
// stepped in a single frame and whether the café below moved.
TEST_F(Scene, PopupsAreSteppedInOrderAndTheFirstShownFreezesTheCafe) {
    launch();
    auto s = enter();
    ASSERT_TRUE(s);
    openCafe(*s);
    auto& links = s->popLinks();
    std::map<std::string, std::shared_ptr<TestPop>> pop;
    // The opener holds its own reference to the popup, so the link works independently of the map.
    auto bind = [&](game::PopLink& l, const std::string& n) {
        auto p = std::make_shared<TestPop>();
        s->addChild(p);
        pop[n] = p;
        l.pop = p;
        l.open = [p] { p->show(); };
    };
    bind(links.op, "op");
    bind(links.newMenu, "newMenu");
    bind(links.review, "review");
    bind(links.lineAt, "lineAt");
    bind(links.share, "share");
    bind(links.menu, "menu");
    bind(links.pictureBook, "pictureBook");
    bind(links.visitSoon, "visitSoon");
    bool bannerAnim = false;
    int bannerSteps = 0;
    auto banner = std::make_shared<rt::Sprite>();
    // The banner is no BasePop: its link asks isAnim whether it blocks, so a plain sprite and two
    // callbacks are enough.
    links.newYear.clip = banner;
    links.newYear.play_loop = [&] { ++bannerSteps; };
    links.newYear.isAnim = [&] { return bannerAnim; };
    m->saveDataManager->changedReviewEnd();  // no review request in this test

    // The position in this list is the expected rank in the popup loop, and the check below
    // compares indexes. A popup added to the scene's loop needs its place here.
    const std::vector<std::string> order = {"op",    "banner", "newMenu",     "review",    "lineAt",
                                            "share", "menu",   "pictureBook", "visitSoon", "story"};
    auto steps = [&](const std::string& n) {
        if (n == "banner") return bannerSteps;
        // The story is the scene's real popup and has no counter. Its round is judged by the
        // others all being stepped and the café standing still.
        if (n == "story") return -1;
        return pop[n]->steps;
    };
    // Runs one round more than there are names: in the last, nothing is shown, all the counters
    // must move and the café must run.
    for (size_t shownAt = 0; shownAt <= order.size(); ++shownAt) {
        const std::string shown = shownAt < order.size() ? order[shownAt] : "none";
        if (shown == "banner")
            bannerAnim = true;
        else if (shown == "story") {
            s->storyPop()->loadScenario("1982_1");
            s->storyPop()->popOpen();
        } else if (shown != "none")
            pop[shown]->show();
        std::map<std::string, int> before;
        for (auto& n : order) before[n] = steps(n);
        // The save's flush count serves as the café's clock: it rises in a frame where the café
        // runs and stays put in a frozen one.
        const int cafeFrames = m->saveDataManager->flushCount();
        ticks(1);
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == "story") continue;
            const bool stepped = steps(order[i]) > before[order[i]];
            // Hidden popups ahead of the shown one are stepped too. With review shown, at index 3,
            // op, banner, newMenu and review move, while lineAt at index 4 and those after it do
            // not.
            EXPECT_EQ(stepped, i <= shownAt) << order[i] << " with " << shown << " shown";
        }
        const bool frozen = m->saveDataManager->flushCount() == cafeFrames;
        EXPECT_EQ(frozen, shown != "none") << shown;
        // Back to nothing shown.
        bannerAnim = false;
        // A popup left open would stop the next round's loop at its own place, before the one
        // under test.
        for (auto& [n, p] : pop)
            if (p->stat()) p->hide();
        finishStory(*s);
    }
    // The game menu's messenger popup is stepped before the menu and blocks it.
    pop["menu"]->show();
    pop["lineAt"]->show();
    // Both are open now. lineAt comes first in the order, so the menu's count must hold for as
    // long as it stays.
    const int menuSteps = pop["menu"]->steps;
    ticks(3);
    EXPECT_EQ(pop["menu"]->steps, menuSteps);
    pop["lineAt"]->hide();
    ticks(1);
    EXPECT_EQ(pop["menu"]->steps, menuSteps + 1) << "stepped again once the messenger popup has closed";
}

TEST_F(Scene, HudButtonsUnderAPopupAndNeverAPictureBookOverAStory) {
    launch();
    auto s = enter();
    ASSERT_TRUE(s);
    openCafe(*s);
    auto& links = s->popLinks();
    auto menu = std::make_shared<TestPop>(), book = std::make_shared<TestPop>(), soon = std::make_shared<TestPop>();
    for (auto [l, p] : {std::pair<game::PopLink*, std::shared_ptr<TestPop>>{&links.menu, menu},
                        {&links.pictureBook, book},
                        {&links.visitSoon, soon}}) {
        s->addChild(p);
        l->pop = p;
        l->open = [p] { p->show(); };
    }
    // A story on show: the menu button opens the game menu, the picture book and visit-soon buttons do nothing.
    s->storyPop()->loadScenario("1982_1");
    s->storyPop()->popOpen();
    ticks(1);
    // BUTTON_STORY_SKIP is the code of the visit-soon button, hence the check on soon below.
    for (int code : {StoreScene::BUTTON_PICTURE_BOOK, StoreScene::BUTTON_STORY_SKIP}) {
        game::StoreSceneProbe::setButton(*s, code);
        ticks(1);
    }
    EXPECT_EQ(book->opens, 0);
    EXPECT_EQ(soon->opens, 0);
    game::StoreSceneProbe::setButton(*s, StoreScene::BUTTON_MENU);
    ticks(1);
    EXPECT_EQ(menu->opens, 1);
    // Pressed again while open: not opened twice.
    game::StoreSceneProbe::setButton(*s, StoreScene::BUTTON_MENU);
    ticks(1);
    EXPECT_EQ(menu->opens, 1);
    // The menu is stepped before the story and would freeze it, so it has to close before the
    // story can be tapped to its end.
    menu->hide();
    finishStory(*s);
    // Over another popup (not a story) the picture book opens.
    menu->show();
    game::StoreSceneProbe::setButton(*s, StoreScene::BUTTON_PICTURE_BOOK);
    ticks(1);
    EXPECT_EQ(book->opens, 1);
}

TEST_F(Scene, HintsShowStrictlyInOrder) {
    auto s = openFirstPlay();
    ASSERT_TRUE(s);
    auto& p = *m->pro;
    ASSERT_EQ(p.tutorialFlg, 1);
    // Puts a hint code into the mailbox and runs the handler once, with no frame in between, so
    // each expectation sees the effect of exactly one post.
    auto post = [&](int hint) {
        p.parentNotifyTutorialWindow = hint;
        game::StoreSceneProbe::dispTutorialWindow(*s);
    };
    post(game::Tables::TUTORIAL_SWIPE);  // before hint 1: waits
    EXPECT_FALSE(s->tutorialWindow());
    EXPECT_EQ(p.parentNotifyTutorialWindow, game::Tables::TUTORIAL_SWIPE) << "kept until a later post";
    post(game::Tables::TUTORIAL_COOK);
    ASSERT_TRUE(std::dynamic_pointer_cast<game::Tutorial1WindowMC>(s->tutorialWindow()));
    EXPECT_EQ(p.parentNotifyTutorialWindow, 0);
    post(game::Tables::TUTORIAL_CLOSE);
    EXPECT_FALSE(s->tutorialWindow());
    EXPECT_EQ(s->lastTutorialShown(), 1) << "a close does not move the sequence on";
    // Hint 2 has not been shown yet, so hint 3 is held back just as hint 2 was before hint 1.
    post(game::Tables::TUTORIAL_STORY);
    EXPECT_FALSE(s->tutorialWindow());
    post(game::Tables::TUTORIAL_SWIPE);
    ASSERT_TRUE(std::dynamic_pointer_cast<game::Tutorial2WindowMC>(s->tutorialWindow()));
    // Keeps the window alive after the scene lets go of it, so that its parent can still be
    // checked.
    auto w2 = s->tutorialWindow();
    post(game::Tables::TUTORIAL_STORY);
    EXPECT_FALSE(w2->parent()) << "the previous window is removed";
    EXPECT_TRUE(s->tutorialWindow());
    EXPECT_TRUE(std::dynamic_pointer_cast<game::Tutorial3SubWindowMC>(s->tutorialSubWindow()));
    EXPECT_EQ(p.tutorialFlg, 0) << "hint 3 ends the tutorial";
    // From then on the mailbox is emptied every frame and both windows stay.
    post(game::Tables::TUTORIAL_CLOSE);
    EXPECT_EQ(p.parentNotifyTutorialWindow, 0);
    EXPECT_TRUE(s->tutorialWindow() && s->tutorialSubWindow());
}

// While a hint shows the radio starts no news: the story hint lies over the radio's first bubble, and the
// bubble beside both hint windows piled three overlays up. Once the hints are gone the news comes again.
TEST_F(Scene, TheRadioWaitsWhileAHintShows) {
    auto s = openFirstPlay();
    ASSERT_TRUE(s);
    auto& p = *m->pro;
    auto floor = std::dynamic_pointer_cast<game::GuestAreaMC>(s->floor()->floorClip());
    ASSERT_TRUE(floor);
    // Searches the floor's children anew at each call, and counts a bubble only while it moves.
    auto bubbleShown = [&] {
        for (const auto& c : floor->children())
            if (auto b = std::dynamic_pointer_cast<game::RadioBubbleMC>(c); b && b->isMove()) return true;
        return false;
    };
    // Hints show strictly in order, so all three are posted to reach the third with its two
    // windows.
    for (int hint : {game::Tables::TUTORIAL_COOK, game::Tables::TUTORIAL_SWIPE, game::Tables::TUTORIAL_STORY}) {
        p.parentNotifyTutorialWindow = hint;
        game::StoreSceneProbe::dispTutorialWindow(*s);
    }
    ASSERT_TRUE(s->tutorialWindow() && s->tutorialSubWindow());
    ASSERT_EQ(p.tutorialFlg, 0) << "the tutorial is over; only the windows hold the radio";
    bool shown = false;
    // 24 frames a second for 14 seconds, 336 ticks. The flag is sticky, so a bubble seen in a
    // single frame is enough to fail.
    for (int i = 0; i < 24 * 14; ++i) {
        ticks(1);
        shown = shown || bubbleShown();
    }
    EXPECT_FALSE(shown) << "no news over the hint";
    testboot::shot("cafe_hint3");
    game::StoreSceneProbe::hideTutorialWindow(*s);
    // The counterpart to the silence above: with the same time limit and the windows gone a bubble
    // must come, which proves that the hints held it back and not a lack of news.
    for (int i = 0; i < 24 * 14 && !shown; ++i) {
        ticks(1);
        shown = bubbleShown();
    }
    EXPECT_TRUE(shown) << "the news again once the hints are gone";
}

TEST(StoreSceneRules, InterstitialAfterAChapter) {
    struct Row {
        int yearLevel, sec;
        bool due;
    };
    // Both limits must be met, and both are inclusive: level 3 with 120 seconds is due, 119
    // seconds is too early, and level 2 is not due even after 500.
    const Row rows[] = {{2, 500, false}, {3, 119, false}, {3, 120, true}, {10, 5000, true}, {0, 0, false}};
    for (auto r : rows) EXPECT_EQ(StoreScene::interAdDue(r.yearLevel, r.sec), r.due) << r.yearLevel << " " << r.sec;
}
