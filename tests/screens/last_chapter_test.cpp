// The road of the last chapter: the story popup plays "2017_1" in skip mode, the ending follows over it, the
// first ending asks for a review, and its button leads to the title with the idle and resume interstitials
// on again.
#include "pop/ConversationPop.h"
#include "pop/EndingPop.h"
#include "screens_fixture.h"

using namespace screentest;

TEST(LastChapter, TheStoryLeadsIntoTheEndingItsReviewRequestAndTheTitle) {
    Rig rig;
    game::ConversationPop::registerClass();
    auto story = rt::Library::instance().createAs<game::ConversationPop>(game::ConversationPop::SYMBOL);
    ASSERT_TRUE(story);
    rig.main->addChild(story);
    // Nothing else in this test calls play_loop(), so this listener drives the popup one step per
    // frame; the weak_ptr keeps the listener from owning the popup.
    rig.main->addEventListener(rt::Ev::ENTER_FRAME, "test.story", [w = std::weak_ptr(story)](rt::Event&) {
        if (auto p = w.lock()) p->play_loop();
    });
    story->loadScenario("2017_1");
    ASSERT_TRUE(story->lastScenario());
    story->changePicture();
    story->popOpen();
    // One budget for all three waits: the first gives up at 2000 and the later two at 20000 in
    // total, not 20000 each. A wait that runs out just falls through, and the next assertion on
    // animStat() reports it.
    int frames = 0;
    while (story->animStat() != game::ConversationPop::POP_ANIM_WRITE && frames++ < 2000) ticks(1);
    story->press(game::ConversationPop::BUTTON_SKIP);
    while (story->animStat() != game::ConversationPop::POP_ANIM_ED && frames++ < 20000) ticks(1);
    ASSERT_EQ(story->animStat(), game::ConversationPop::POP_ANIM_ED) << "the ending follows the last chapter";
    // The ending is looked up as the story's last child, the one drawn on top; anything added
    // after it would make the cast null.
    auto ending = std::dynamic_pointer_cast<game::EndingPop>(story->getChildAt(story->numChildren() - 1));
    ASSERT_TRUE(ending);
    EXPECT_FALSE(ending->replaying());
    EXPECT_EQ(rig.ad->count("setHouchiOn(false)"), 1);
    while (ending->animStat() != game::EndingPop::STAT_TAP_DELAY && frames++ < 20000) ticks(1);
    Rig::shot("ending_close_sign");
    Rig::tap(320, 600);
    // Also shows that the tap came in STAT_TAP_DELAY, since the wait above does not check how it
    // ended.
    ASSERT_EQ(ending->animStat(), game::EndingPop::STAT_REVIEW);
    ticks(12);
    auto dialog =
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(ending->reviewPop()->getChildByName("mc_dialog"));
    Rig::tapObject(dialog->getChildByName("button_dontReview"));
    EXPECT_TRUE(rt::sys::openedURLs().empty()) << "no review page for a refusal";
    // The counts are exact, so a repeated call fails as well as a missing one.
    EXPECT_EQ(rig.ad->count("setHouchiOn(true)"), 1);
    EXPECT_EQ(rig.ad->count("setChudanFukkiOn(true)"), 1);
    for (int i = 0; i < 300 && (rig.main->sceneController->loading->isShown() ||
                                rig.main->sceneController->getStartClass() != game::TitleScene::sceneClass());
         ++i)
        ticks(1);
    // The wait may also end after 300 ticks, so both of its conditions are checked again.
    EXPECT_EQ(rig.main->sceneController->getStartClass(), game::TitleScene::sceneClass());
    EXPECT_FALSE(rig.main->sceneController->loading->isShown());
}
