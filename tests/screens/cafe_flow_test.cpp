// The screens inside the café: from the title into the café, its menu button opens the game menu, a volume
// is set, the share popup opens over the menu (frozen underneath) and closes, and the menu's title button
// leads back to the title.
#include "base/BaseWindow.h"
#include "mc/pop/BaseSoundSlider.h"
#include "pop/MenuPop.h"
#include "pop/NewMenuPop.h"
#include "pop/ReviewPop.h"
#include "pop/SharePop.h"
#include "pop/StoryPop.h"
#include "scene/StorePopLinks.h"
#include "scene/StoreScene.h"
#include "screens_fixture.h"

using namespace screentest;
using game::StoreScene;

namespace {

// Goes from the title to the opened café and returns null if the start scene is not a
// `StoreScene`. The waits are capped and end silently, so a café that never reached
// `STAT_STORE_OPEN` is still returned; a caller that depends on that state has to check it.
std::shared_ptr<StoreScene> enterCafe(Rig& rig) {
    auto title = rig.title();
    Rig::tapObject(title->getChildByName("button_start"));
    for (int i = 0; i < 400 && rig.main->sceneController->getStartClass() != StoreScene::sceneClass(); ++i) ticks(1);
    auto s = std::dynamic_pointer_cast<StoreScene>(rig.main->sceneController->getStartScene());
    if (!s) return nullptr;
    // The first play: the prologue and the opening chapter are tapped through.
    for (int i = 0; i < 8000 && s->sceneStat() != StoreScene::STAT_STORE_OPEN; ++i) {
        // Every fourth frame the text window of whichever of the two pops is open gets a tap. A
        // pop that is not set casts to null and is skipped, as is one whose `stat` is 0.
        if (i % 4 == 0)
            for (rt::DisplayObjectPtr pop :
                 {rt::DisplayObjectPtr(s->popLinks().op.pop), rt::DisplayObjectPtr(s->storyPop())}) {
                auto box = std::dynamic_pointer_cast<game::BasePop>(pop);
                if (!box || box->stat() == 0) continue;
                if (auto w = box->getChild<game::BaseWindow>("mc_textWindow")) w->tap();
            }
        ticks(1);
    }
    // The store can be open while the loading cover is still shown, so the cover is waited out
    // before the tests press anything.
    for (int i = 0; i < 200 && rig.main->sceneController->loading->isShown(); ++i) ticks(1);
    ticks(4);
    return s;
}

// Finds a button that sits inside the pop's `mc_dialog`, and gives null when there is no such
// container. The new-menu announcement keeps its close button directly on the pop, so the tests
// look that one up without this helper.
rt::DisplayObjectPtr inDialog(const std::shared_ptr<game::BasePop>& pop, const std::string& name) {
    auto d = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(pop->getChildByName("mc_dialog"));
    return d ? d->getChildByName(name) : nullptr;
}

}  // namespace

TEST(CafeScreens, TitleToCafeMenuVolumesShareAndBackToTheTitle) {
    Rig rig;
    auto cafe = enterCafe(rig);
    ASSERT_TRUE(cafe);
    ASSERT_EQ(cafe->sceneStat(), StoreScene::STAT_STORE_OPEN);
    auto menu = std::dynamic_pointer_cast<game::MenuPop>(cafe->popLinks().menu.pop);
    auto share = std::dynamic_pointer_cast<game::SharePop>(cafe->popLinks().share.pop);
    ASSERT_TRUE(menu) << "the café places the game menu";
    ASSERT_TRUE(share);

    Rig::tapObject(cafe->getChildByName("button_menu"));
    // Both conditions have to clear: the menu must have stopped playing and have no animation left
    // before its controls are used.
    for (int i = 0; i < 120 && (menu->isPlaying() || menu->getAnimStat() != game::MenuPop::ANIM_NONE); ++i) ticks(1);
    ASSERT_TRUE(menu->isOpen());
    ticks(3);
    Rig::shot("cafe_menu");

    // The music volume to one third of its track.
    Rig::slideToAThird(menu->bgmSlider());
    // A third of the track is stored in hundredths, 0.33 and not 0.3333. The second check reads
    // the saved data, so the slider must both change the sound and record the value.
    EXPECT_DOUBLE_EQ(rig.sound().bgmVol(), 0.33);
    EXPECT_DOUBLE_EQ(rig.main->so->data.get("bgmVol").toNumber(), 0.33);

    // Share opens over the menu; the menu stays open and frozen until it closes.
    ticks(3);
    Rig::tapObject(inDialog(menu, "button_share"));
    ticks(14);
    ASSERT_TRUE(share->isOpen());
    EXPECT_TRUE(menu->isOpen());
    // Children with a higher index are drawn later, hence on top.
    EXPECT_GT(cafe->getChildIndex(share), cafe->getChildIndex(menu)) << "over the menu";
    Rig::shot("cafe_menu_share");
    Rig::tapObject(inDialog(share, "button_close"));
    ticks(12);
    EXPECT_FALSE(share->isOpen());
    EXPECT_TRUE(menu->isOpen());

    ticks(3);
    Rig::tapObject(inDialog(menu, "button_title"));
    // The start class can change to the title while the loading cover is still up, so the wait
    // lasts until both are settled.
    for (int i = 0; i < 400 && (rig.main->sceneController->getStartClass() != game::TitleScene::sceneClass() ||
                                rig.main->sceneController->loading->isShown());
         ++i)
        ticks(1);
    EXPECT_EQ(rig.main->sceneController->getStartClass(), game::TitleScene::sceneClass());
    EXPECT_DOUBLE_EQ(rig.sound().bgmVol(), 0.33) << "the volume stays";
}

TEST(CafeScreens, AReleasedDishAndANewYearAreAnnouncedOverTheCafe) {
    Rig rig;
    auto cafe = enterCafe(rig);
    ASSERT_TRUE(cafe);
    auto newMenu = std::dynamic_pointer_cast<game::NewMenuPop>(cafe->popLinks().newMenu.pop);
    ASSERT_TRUE(newMenu);
    // Whatever the opening left to announce first.
    for (int i = 0; i < 600 && newMenu->isOpen(); ++i) {
        // The close button is pressed only at `ANIM_END`, because an earlier press is dropped. Any
        // announcement left from the opening must be gone before dish 9 is released, or the name
        // checked below could belong to another dish.
        if (newMenu->animStat() == game::NewMenuPop::ANIM_END) Rig::tapObject(newMenu->getChildByName("button_close"));
        ticks(1);
    }
    rig.main->saveDataManager->menuRelease(9);
    // One counter serves both waits: up to 100 frames for the café to open the pop by itself, then
    // up to 600 in total for the sequence to end.
    int frames = 0;
    while (!newMenu->isOpen() && frames++ < 100) ticks(1);
    ASSERT_TRUE(newMenu->isOpen()) << "the café opens the announcement of a released dish";
    EXPECT_EQ(newMenu->nameText(), "ピザトースト");
    while (newMenu->animStat() != game::NewMenuPop::ANIM_END && frames++ < 600) ticks(1);
    ticks(2);
    Rig::shot("cafe_new_menu");
    ticks(4);
    Rig::tapObject(newMenu->getChildByName("button_close"));
    for (int i = 0; i < 40 && newMenu->isOpen(); ++i) ticks(1);
    EXPECT_FALSE(newMenu->isOpen());

    auto& banner = cafe->popLinks().newYear;
    ASSERT_TRUE(banner.bound());
    rig.main->saveDataManager->testTimeTravel(1990);
    // The banner is driven through the café's link here and not opened by the café, so only its
    // running inside the scene is tested.
    banner.openMoveSet();
    banner.animStart();
    // Meant to use up all 200 passes: without a tap the banner keeps animating, which the check
    // after the loop confirms.
    for (int i = 0; i < 200 && banner.animating(); ++i) {
        ticks(1);
        if (i == 60) Rig::shot("cafe_new_year");
    }
    EXPECT_TRUE(banner.animating()) << "it waits for a tap";
    Rig::tap(320, 560);
    for (int i = 0; i < 60 && banner.animating(); ++i) ticks(1);
    EXPECT_FALSE(banner.animating());
}

TEST(CafeScreens, FromTheReviewYearOnTheCafeAsksForAReviewOnceAndItCanBeLeftOnlyByAnswering) {
    Rig rig;
    auto cafe = enterCafe(rig);
    ASSERT_TRUE(cafe);
    auto review = std::dynamic_pointer_cast<game::ReviewPop>(cafe->popLinks().review.pop);
    ASSERT_TRUE(review);
    // Thirty frames in the opening year give the café the chance to ask too early.
    ticks(30);
    EXPECT_FALSE(review->isOpen()) << "not before 1988";
    rig.main->saveDataManager->testTimeTravel(1988);
    for (int i = 0; i < 200 && !review->isOpen(); ++i) ticks(1);
    ASSERT_TRUE(review->isOpen());
    // The flag is already set while the pop is still open and before any answer, so the request
    // counts as made from its opening on.
    EXPECT_TRUE(rig.main->saveDataManager->isReviewEnd()) << "recorded at once";
    ticks(14);
    Rig::shot("cafe_review");
    Rig::tapObject(inDialog(review, "button_fun"));
    ticks(3);
    Rig::tapObject(inDialog(review, "button_review"));
    ticks(3);
    EXPECT_EQ(rt::sys::openedURLs().size(), 1u);
    Rig::tapObject(inDialog(review, "button_close"));
    for (int i = 0; i < 30 && review->isOpen(); ++i) ticks(1);
    EXPECT_FALSE(review->isOpen());
    // The year is still 1988, so only the recorded request keeps the pop from opening again during
    // these 60 frames.
    ticks(60);
    EXPECT_FALSE(review->isOpen()) << "once";
}
