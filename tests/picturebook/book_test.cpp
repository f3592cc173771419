// The picture book: tabs, the tap rule, replays, the sub-story prompt with its rewarded video, refreshes.
#include "picturebook_fixture.h"

namespace pbtest {
namespace {

using game::PictureBookPop;
using game::PictureBookSubStoryPop;

// Rows are numbered from 1, which leaves 0 free to mean that no row has this tag.
int storyIndex(PictureBookPop& book, const std::string& tag) {
    for (int i = 1; i <= book.storyCount(); ++i)
        if (book.storyRow(i)->storyChronology == tag) return i;
    return 0;
}

TEST_F(BookTest, BuildsEveryRowOnceWithYearHeaders) {
    makeBook();
    EXPECT_EQ(book->menuCount(), save().menuDispMax());
    EXPECT_GT(book->menuCount(), 0);
    EXPECT_EQ(book->personCount(), tables().getPersonProfileMax());
    EXPECT_EQ(book->storyCount(), tables().getScenarioChronologyMax());
    EXPECT_EQ(book->header(1)->yearText(), "1982年");
    EXPECT_EQ(book->header(book->headerCount())->yearText(), "2017年");
    // Rows: menus 117 apart, persons three to a line.
    EXPECT_EQ(book->menuRow(2)->y - book->menuRow(1)->y, 117);
    // With three persons to a line, cell 4 is the first of the second line, so its position checks
    // both the return to the left column and the step down.
    EXPECT_EQ(book->personCell(4)->x, -170);
    EXPECT_EQ(book->personCell(4)->y, 480);
    EXPECT_EQ(book->selectedTab(), PictureBookPop::TAB_MENU);
    EXPECT_FALSE(book->isOpen());
}

// A tap counts only without a drag of 30 px, below 500 ms, and while the list stands still.
TEST_F(BookTest, TapRule) {
    makeBook();
    struct Case {
        double dx, ms;
        bool counts;
    };
    // Both limits are exclusive: 29 px and 499 ms still count, 30 px and 500 ms do not. The times
    // are passed in, so no frame has to run. A shift of 21.3 px along one axis passes here and is
    // the counterpart of the diagonal case below.
    for (const Case& c : std::vector<Case>{{0, 100, true},
                                           {29, 100, true},
                                           {30, 100, false},
                                           {0, 499, true},
                                           {0, 500, false},
                                           {21.3, 120, true},
                                           {21.3, 21.3 * 0, true}}) {
        book->recordTouchDown({200, 400}, 1000);
        book->recordTouchUp({200 + c.dx, 400}, 1000 + c.ms);
        EXPECT_EQ(book->tapCounts(), c.counts) << c.dx << " px, " << c.ms << " ms";
    }
    // A diagonal drag: the straight distance counts (21.3 across and down is 30.1).
    book->recordTouchDown({200, 400}, 1000);
    book->recordTouchUp({221.3, 421.3}, 1100);
    EXPECT_FALSE(book->tapCounts());
}

TEST_F(BookTest, TapWhileTheListGlidesOpensNothing) {
    // Released menus give the list entries to scroll and make row 3 one that could open its detail
    // page.
    for (int i = 1; i <= 20; ++i) save().menuRelease(tables().getMenuNo(i));
    makeBook();
    openBook();
    // A fling of the menu list: press, drag up fast, release.
    auto box = book->tabContainer(PictureBookPop::TAB_MENU);
    const rt::Rectangle b = box->getBounds(rt::Player::instance().stagePtr().get());
    queue(rt::InputEvent::PointerDown, 320, 800);
    frames();
    // Seven moves of 60 px at most, one per frames() call from 760 up to 400, give the list the
    // speed that keeps it gliding after the release.
    for (int y = 760; y >= 400; y -= 60) {
        queue(rt::InputEvent::PointerMove, 320, y);
        frames();
    }
    queue(rt::InputEvent::PointerUp, 320, 400);
    frames();
    // Without this check the test could pass for the wrong reason: if the list stood still,
    // nothing below would concern the glide.
    ASSERT_TRUE(book->scroller(PictureBookPop::TAB_MENU)->isMoving()) << b.y;
    // The fling itself was a long drag and would be refused as a tap. With a clean tap recorded
    // after it, the moving list is the only reason left for refusing.
    cleanTap();
    book->menuRow(3)->notifyParentDetailOpen = 3;
    frames();
    EXPECT_FALSE(book->menuDetail() && book->menuDetail()->isOpen());
    EXPECT_EQ(book->menuRow(3)->notifyParentDetailOpen, 0);  // dropped, not kept
}

TEST_F(BookTest, OpensOnTheLastTabAndDropsTabPressesWhileSliding) {
    makeBook();
    book->popOpen();
    // The loop stops as soon as the opening animation is reported, so that the press below falls
    // in the middle of the slide.
    for (int i = 0; i < 40 && book->animStat() != PictureBookPop::ANIM_OPEN; ++i) frames();
    ASSERT_EQ(book->animStat(), PictureBookPop::ANIM_OPEN);
    tapObject(book->tabButton(PictureBookPop::TAB_STORY));
    EXPECT_EQ(book->selectedTab(), PictureBookPop::TAB_MENU);  // the dialog still slides
    for (int i = 0; i < 60 && book->animStat() != PictureBookPop::ANIM_NONE; ++i) frames();
    frames(4);
    tapObject(book->tabButton(PictureBookPop::TAB_STORY));
    EXPECT_EQ(book->selectedTab(), PictureBookPop::TAB_STORY);
    EXPECT_TRUE(book->tabContainer(PictureBookPop::TAB_STORY)->visible);
    EXPECT_FALSE(book->tabContainer(PictureBookPop::TAB_MENU)->visible);
    EXPECT_TRUE(book->scrollBarShown(PictureBookPop::TAB_STORY));

    // Closed and opened again: still the story tab, with its rows refreshed.
    book->closeCommon();
    // Closing is animated too: isOpen() stays true until the dialog has gone, so the test has to
    // run frames before it may rely on the closed state.
    for (int i = 0; i < 40 && book->isOpen(); ++i) frames();
    ASSERT_FALSE(book->isOpen());
    watch("1983_2");
    const int row = storyIndex(*book, "1983_2");
    // Watching a chapter does not touch the rows of a closed book; they are refreshed on opening.
    // So the row is still disabled here and enabled after openBook().
    EXPECT_FALSE(book->storyRow(row)->enabled());
    openBook();
    EXPECT_EQ(book->selectedTab(), PictureBookPop::TAB_STORY);
    EXPECT_TRUE(book->storyRow(row)->enabled());
}

TEST_F(BookTest, MainRowReplaysAndSubRowOpensThePrompt) {
    watch("1983_2");
    watch("1982_0");
    // The year decides which sub stories are reached: in 1983 the one of 1982 lies in an earlier
    // year, so its row can open the prompt.
    setYear(1983, 0);
    makeBook();
    openBook();
    tapObject(book->tabButton(PictureBookPop::TAB_STORY));
    ASSERT_EQ(book->selectedTab(), PictureBookPop::TAB_STORY);

    for (auto [tag, want] :
         std::vector<std::pair<std::string, std::string>>{{"1983_2", "1983_2"}, {"1982_0", "1982_0"}}) {
        cleanTap();
        // Sets the flag that a row raises for its look button. The book picks it up in its next
        // frame, so each request needs a frames() call before its result can be checked.
        book->storyRow(storyIndex(*book, tag))->parentNotifyLookFlg = 1;
        frames();
        EXPECT_EQ(book->parentNotifyStoryStart, want);
        // The book leaves the tag standing for its parent to take. The test plays the parent and
        // clears it, so that the next value, or its absence, belongs to the next request.
        book->parentNotifyStoryStart.clear();
    }
    // A sub story of an earlier year is reached: the prompt, with no replay yet.
    cleanTap();
    book->storyRow(storyIndex(*book, "1982_3_sub"))->parentNotifyLookFlg = 1;
    frames();
    EXPECT_EQ(book->parentNotifyStoryStart, "");
    ASSERT_TRUE(book->subStoryPrompt());
    EXPECT_TRUE(book->subStoryPrompt()->isOpen());
    EXPECT_EQ(book->subStoryPrompt()->storyTag(), "1982_3_sub");
    EXPECT_EQ(book->subStoryPrompt()->titleText(), tables().getStageScenarioTitle("1982_3_sub"));
    // The whole list is compared: opening the prompt closes the rectangle ad once, and the two
    // replays before it made no such call.
    EXPECT_EQ(ad->calls, std::vector<std::string>{"closeRectan"});
}

// The end-to-end tap: the look button of a watched chapter, pressed and released on it.
TEST_F(BookTest, PressingALookButtonReplaysTheChapter) {
    watch("1982_1");
    makeBook();
    openBook();
    tapObject(book->tabButton(PictureBookPop::TAB_STORY));
    frames(4);
    auto row = book->storyRow(storyIndex(*book, "1982_1"));
    // No flag is set and no tap is recorded by hand here. The press and the release must
    // themselves pass the tap rule and reach the book through the row.
    tapObject(row->getChildByName("button_look"));
    EXPECT_EQ(book->parentNotifyStoryStart, "1982_1");
}

// Adds the steps up to the rewarded video to the book fixture. Each test then decides through ad
// how the video ends, or whether there is one at all.
class PromptTest : public BookTest {
  protected:
    // The book on the story tab with the prompt of 1982_3_sub open and its view button pressed.
    void viewPressed(bool watched) {
        // The year and the watched state are set before the book is built, so its rows are right
        // from the start.
        setYear(1983, 0);
        if (watched) watch("1982_3_sub");
        makeBook();
        openBook();
        tapObject(book->tabButton(PictureBookPop::TAB_STORY));
        cleanTap();
        book->storyRow(storyIndex(*book, "1982_3_sub"))->parentNotifyLookFlg = 1;
        frames();
        prompt = book->subStoryPrompt();
        // A failed ASSERT in a helper leaves only the helper, not the test that called it, so the
        // tests still check the events or the pending video themselves.
        ASSERT_TRUE(prompt);
        // The prompt slides in first; a press on its button during the animation would not be a
        // fair test of the button.
        for (int i = 0; i < 40 && prompt->isPlaying(); ++i) frames();
        tapObject(prompt->getChildByName("mc_dialog")
                      ? std::dynamic_pointer_cast<rt::DisplayObjectContainer>(prompt->getChildByName("mc_dialog"))
                            ->getChildByName("button_view")
                      : nullptr);
    }
    // An owning reference, which keeps the prompt alive after the book has gone. A test about its
    // lifetime has to reset it.
    std::shared_ptr<PictureBookSubStoryPop> prompt;
};

TEST_F(PromptTest, VideoEventNameTellsAReplayFromAFirstWatch) {
    viewPressed(false);
    EXPECT_EQ(ad->events, std::vector<std::string>{"SubStory"});
    // The fixture is torn down and set up by hand to get a second, fresh game within one test. The
    // list of events starts empty again, which is why one entry is expected below as well.
    TearDown();
    SetUp();
    viewPressed(true);
    EXPECT_EQ(ad->events, std::vector<std::string>{"SubStoryReplay"});
}

TEST_F(PromptTest, VideoResults) {
    struct Case {
        const char* result;
        bool replay;
        int failurePage;  // 0 none
    };
    // Only a finished video earns the story. A cancelled one shows the failure page, while
    // "failed" and "timeout" both show the page for no stock, since the player did nothing wrong
    // in either case.
    for (const Case& c : std::vector<Case>{{"finished", true, 0},
                                           {"canceled", false, game::AdFailurePop::TYPE_FAILURE},
                                           {"failed", false, game::AdFailurePop::TYPE_NO_STOCK},
                                           {"timeout", false, game::AdFailurePop::TYPE_NO_STOCK}}) {
        SCOPED_TRACE(c.result);
        TearDown();
        SetUp();
        viewPressed(false);
        // One request must be waiting before it is answered; otherwise the result below would have
        // nothing to act on.
        ASSERT_EQ(ad->events.size(), 1u);
        ad->answer(c.result);
        frames();
        EXPECT_EQ(book->parentNotifyStoryStart, c.replay ? "1982_3_sub" : "");
        if (c.failurePage) {
            // The prompt takes input again under the failure page.
            EXPECT_TRUE(std::dynamic_pointer_cast<rt::DisplayObjectContainer>(prompt->getChildByName("mc_dialog"))
                            ->mouseChildren);
            ASSERT_TRUE(book->adFailure());
            EXPECT_TRUE(book->adFailure()->isOpen());
            EXPECT_EQ(book->adFailure()->messageType(), c.failurePage);
            EXPECT_TRUE(prompt->isOpen());
        } else {
            EXPECT_FALSE(book->adFailure() && book->adFailure()->isOpen());
            // After success the prompt closes by itself, but over several frames; the replay tag
            // is already set while it is still sliding out.
            for (int i = 0; i < 40 && prompt->isOpen(); ++i) frames();
            EXPECT_FALSE(prompt->isOpen());
        }
    }
}

TEST_F(PromptTest, NoVideoInStockShowsTheNoStockPageAndThePromptReactsAgain) {
    // With no video ready the press must not start one: the list of events stays empty and the
    // page for no stock comes up straight away, without an answer from ad.
    ad->ready = false;
    viewPressed(false);
    EXPECT_TRUE(ad->events.empty());
    ASSERT_TRUE(book->adFailure());
    EXPECT_EQ(book->adFailure()->messageType(), game::AdFailurePop::TYPE_NO_STOCK);
    // The failure page lies over the prompt and closes; then the prompt's view button works again.
    EXPECT_GT(book->getChildIndex(book->adFailure()), book->getChildIndex(prompt));
    // The page has to finish sliding in before it is closed, and the second loop waits until it
    // has gone, because while it is open it covers the button that is pressed next.
    for (int i = 0; i < 40 && book->adFailure()->isPlaying(); ++i) frames();
    book->adFailure()->closeCommon();
    for (int i = 0; i < 60 && book->adFailure()->isOpen(); ++i) frames();
    ASSERT_FALSE(book->adFailure()->isOpen());
    ad->ready = true;
    frames(4);
    tapObject(std::dynamic_pointer_cast<rt::DisplayObjectContainer>(prompt->getChildByName("mc_dialog"))
                  ->getChildByName("button_view"));
    EXPECT_EQ(ad->events, std::vector<std::string>{"SubStory"});
}

TEST_F(PromptTest, AVideoThatEndsAfterTheBookIsGoneChangesNothing) {
    viewPressed(false);
    ASSERT_TRUE(ad->pending);
    // Weak pointers watch the lifetime without prolonging it. Once the book is off the stage and
    // both owning references are reset, they must have expired. That holds only if the callback
    // waiting in ad does not own the book or the prompt; an owning capture would keep both alive
    // until the video ends.
    std::weak_ptr<PictureBookPop> goneBook = book;
    std::weak_ptr<PictureBookSubStoryPop> gonePrompt = prompt;
    book->remove();
    book.reset();
    prompt.reset();
    ASSERT_TRUE(goneBook.expired() && gonePrompt.expired());
    // Counted after the book has been removed, so an equal number at the end shows that the late
    // answer put nothing new on the stage.
    const int onStage = rt::Player::instance().stage().numChildren();
    ad->answer("finished");  // no crash, nothing to replay into
    frames(3);
    const int sub = m->dataTable->getScenarioChronologyShortcutToNo("1982_3_sub");
    EXPECT_FALSE(save().isScenarioWatches(sub)) << "the sub story was not seen";
    EXPECT_EQ(rt::Player::instance().stage().numChildren(), onStage);
}

// The badge is worked out anew in the book's frame step, even while the book is closed, so each
// change needs a frames() call before the tab shows it.
TEST_F(BookTest, BadgeOfTheAchievementsTab) {
    makeBook();
    frames();
    EXPECT_FALSE(book->badgeShown());
    save().objectiveEnable(game::Tables::OBJECTIVE_PIANO);  // reached in the café while the book is closed
    frames();
    EXPECT_TRUE(book->badgeShown());
    openBook();
    tapObject(book->tabButton(PictureBookPop::TAB_OBJECTIVE));
    ASSERT_EQ(book->selectedTab(), PictureBookPop::TAB_OBJECTIVE);
    auto icon = book->objectivePanel()->icon(game::Tables::OBJECTIVE_PIANO);
    // Opening the tab does not count as having seen the achievement; the icon keeps its badge
    // until it is tapped itself.
    EXPECT_TRUE(icon->badgeShown());
    frames(4);
    tapObject(icon);
    EXPECT_FALSE(icon->badgeShown());
    // The icon drops its badge with the tap, and the tab's badge follows in a later frame, once no
    // icon has one left.
    frames();
    EXPECT_FALSE(book->badgeShown());
}

}  // namespace
}  // namespace pbtest
