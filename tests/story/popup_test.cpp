// The story popup's flows: opening sequence, the buttons, replays, the sub-story offer with scripted video
// results, the opening chapter entered directly, a tag the data lacks; the backlog and the list of
// characters with their card reuse; the prologue.
#include "mc/pop/PersonProfileMC.h"
#include "mc/pop/ScenarioTextWindow.h"
#include "mc/talk/ConversationPicture.h"
#include "lib/SaveDataManager.h"
#include "pop/ListOfCharactersPop.h"
#include "pop/LogPop.h"
#include "pop/OpPop.h"
#include "system/MyScroll.h"
#include "pop/AdFailurePop.h"
#include "pop/EndingPop.h"
#include "pop/SubStoryPop.h"
#include "mc/pop/OpTextWindow.h"
#include "story_fixture.h"
#include "system/Ad/VideoAdResult.h"
#include "system/AdManager.h"

namespace storytest {

using game::ConversationPop;

// A facade with chosen readiness; a video's result is given by the test (or at once when `answer` is set).
class ScriptedAds : public game::AdManager {
  public:
    // Answers isReadyRewardedAd, so a test can switch the stock of videos off and on between
    // presses.
    bool ready = true;
    std::string answer;
    // One name for each request that got as far as playing, in order; a press that was dropped or
    // found no stock leaves no entry.
    std::vector<std::string> played;
    VideoAdCallback pending;
    bool isReadyRewardedAd() const override { return ready; }
    // The name is noted before the callback runs, so code called from it already finds the request
    // listed. There is one pending slot, and a second unanswered request replaces the first.
    void playRewardedAd(const std::string& name, VideoAdCallback cb) override {
        played.push_back(name);
        if (!answer.empty())
            cb(answer);
        else
            pending = std::move(cb);
    }
};

class PopupTest : public StoryTest {
  protected:
    // Launches the game, swaps in the given data files and puts the scripted ads in place before
    // the popup is made. With no data given, the shipped tables stay in use.
    void start(const std::map<std::string, std::string>& data = {}) {
        launch();
        if (!data.empty()) useData(data);
        ads = std::make_shared<ScriptedAds>();
        m->adManager = ads;
        pop = makePop();
    }
    // Taps through the text until the window reports its end.
    void readThrough() {
        // A tap every eight frames: a tap in the end wait is spent on the tap lock, so a tap in every frame
        // would hold the row for ever.
        for (int i = 0; i < 20000 && pop->animStat() == ConversationPop::POP_ANIM_WRITE; ++i) {
            if (i % 8 == 0) pop->textWindow()->tap();
            step();
        }
    }
    // Goes from the tag to its number in the chronology and asks the save for the flag under that
    // number, returned as 0 or 1.
    int watched(const std::string& tag) {
        return m->saveDataManager->isScenarioWatches(m->dataTable->getScenarioChronologyShortcutToNo(tag)) ? 1 : 0;
    }
    // Calls the close handler directly with an empty event. The tests wait for the message's
    // opening animation to end before they use it.
    void closeMessage() {
        rt::Event e;
        pop->failurePop()->onClose(e);
    }
    std::shared_ptr<ScriptedAds> ads;
};

// Follows the popup from state to state: 10 frames of fade-in, a hold of 1.5 * fps frames, the
// title, then the text. The picture is still hidden at the start and visible by the time the text
// is written.
TEST_F(PopupTest, OpeningSequenceFramesAndButtonsPressedOutsideTheTextAreDropped) {
    start();
    pop->loadScenario("1982_1");
    pop->changePicture();
    pop->popOpen();
    EXPECT_EQ(pop->animStat(), ConversationPop::POP_ANIM_FADE_IN);
    EXPECT_FALSE(pop->picture()->visible);
    const int fade = stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_DELAY; });
    EXPECT_EQ(fade, 10);
    pop->press(ConversationPop::BUTTON_LOG);  // dropped, not kept
    const int hold = stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_TITLE_FADE_IN; });
    EXPECT_EQ(hold, int(m->fps * 1.5));
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    // The log button was pressed during the hold. If presses were kept for later, the log would be
    // open by now.
    EXPECT_FALSE(pop->logPop()->isOpen());
    EXPECT_TRUE(pop->picture()->visible);
    EXPECT_TRUE(pop->button(ConversationPop::BUTTON_SKIP)->visible);
    // The title line stands 58 below the line with the story's type.
    EXPECT_NEAR(pop->storyTitleMC()->y - pop->storyTypeMC()->y, 58, 1e-6);
    EXPECT_TRUE(pop->textWindow()->visible);
    shot("popup_1982_1_write");
}

TEST_F(PopupTest, AKeyPersonChapterIsRecordedCountedAndCallsBackOnce) {
    start();
    // The count is taken first because the save may already hold visits; the test looks at the
    // difference.
    const int before = m->saveDataManager->getPersonVisits(2);
    int calls = 0;
    pop->loadScenario("1982_1");
    pop->checkSubStory();
    pop->changePicture();
    pop->popOpen([&] { ++calls; });
    // Opening the popup already records the chapter and counts the visit, before a frame has run,
    // so a player who leaves halfway has it recorded too.
    EXPECT_EQ(watched("1982_1"), 1);
    EXPECT_EQ(m->saveDataManager->getPersonVisits(2), before + 1);
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    readThrough();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_END; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pop->notifyParentStoryEnd, 1);
    EXPECT_EQ(pop->notifyParentStoryCloseEnd, 1);
    // The name of the café music is built from the number saved in the player's settings, so the
    // check does the same.
    EXPECT_TRUE(heard("playFadeBGM BGM_MAIN" + std::to_string(m->saveDataManager->musicNo()) + " 1000"));
    // A few more frames in the end state show that the callback is not run again.
    step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(PopupTest, AReplayRaisesNoNoticesButStillRecords) {
    start();
    pop->loadScenario("1982_3");
    pop->changePicture();
    // The flag is set before popOpen and covers one run: it is back at 0 once the popup has ended,
    // so a later replay has to set it again.
    pop->setReplayFlg(1);
    pop->popOpen();
    EXPECT_EQ(watched("1982_3"), 1);
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    readThrough();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_END; });
    EXPECT_EQ(pop->notifyParentStoryEnd, 0);
    EXPECT_EQ(pop->notifyParentStoryCloseEnd, 0);
    EXPECT_EQ(pop->replayFlg(), 0);
    EXPECT_FALSE(pop->subStoryPop());
}

// One popup goes through the whole offer: no video in stock, three videos without a reward, then a
// finished one that starts the sub story. The offer stays usable after each failed attempt, so the
// same object is pressed throughout.
TEST_F(PopupTest, SubStoryOfferWithScriptedVideoResults) {
    start();
    int calls = 0;
    pop->loadScenario("1982_3");
    pop->checkSubStory();
    ASSERT_EQ(pop->isSubStory(), 1);
    pop->changePicture();
    pop->popOpen([&] { ++calls; });
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    readThrough();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_SUB_CHECK; });
    EXPECT_EQ(pop->notifyParentStoryEnd, 1);
    // Set back to 0 so that the check at the end sees the sub story's notice alone.
    pop->notifyParentStoryEnd = 0;
    auto offer = pop->subStoryPop();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->titleField()->text(), m->dataTable->getStageScenarioTitle("1982_3_sub"));
    offer->pressView();  // still opening: dropped
    step();
    EXPECT_TRUE(ads->played.empty());
    // Presses count only after the opening animation, so the test waits for it to finish.
    stepUntil([&] { return !offer->isPlaying(); });
    shot("popup_substory_offer");

    // No video in stock: the no-stock message; the offer stays and does not step under it.
    ads->ready = false;
    // pressView only notes the press; the frames stepped after it act on it and bring up the
    // message.
    offer->pressView();
    step(2);
    ASSERT_TRUE(pop->failurePop());
    EXPECT_EQ(pop->failurePop()->messageType(), game::AdFailurePop::TYPE_NO_STOCK);
    // The message lies over the offer, so a press on the offer must not close it: the close notice
    // is still 0 three frames later.
    offer->pressDontSee();
    step(3);
    EXPECT_EQ(offer->notifyParentClose, 0);
    // The message has to finish opening before it is closed, and to be fully closed before the
    // offer is pressed again.
    stepUntil([&] { return !pop->failurePop()->isPlaying(); });
    closeMessage();
    stepUntil([&] { return pop->failurePop()->stat() == 0; });

    // Cancelled, then failed: the matching message each time.
    ads->ready = true;
    // Only a cancelled video gives the failure message; a failed one and a timeout both count as
    // no stock.
    for (auto [result, type] : {std::pair{game::VideoAdResult::CANCELED, game::AdFailurePop::TYPE_FAILURE},
                                std::pair{game::VideoAdResult::FAILED, game::AdFailurePop::TYPE_NO_STOCK},
                                std::pair{game::VideoAdResult::TIMEOUT, game::AdFailurePop::TYPE_NO_STOCK}}) {
        offer->pressView();
        step(2);
        // A pending callback shows that the press reached the ads.
        ASSERT_TRUE(ads->pending);
        auto cb = std::move(ads->pending);
        // Clearing the slot makes the next round's check prove a new request instead of finding
        // this one.
        ads->pending = nullptr;
        cb(result);
        // The message is set up inside the callback itself, so no frame is needed between the
        // result and this check.
        EXPECT_EQ(pop->failurePop()->messageType(), type) << result;
        EXPECT_TRUE(pop->failurePop()->isOpen());
        stepUntil([&] { return !pop->failurePop()->isPlaying(); });
        closeMessage();
        stepUntil([&] { return pop->failurePop()->stat() == 0; });
    }

    // Finished: the sub story plays through the same popup, recorded, with its own opening.
    offer->pressView();
    step(2);
    // The sub story starts inside this call: without another frame the tag has changed, the
    // chapter is recorded and the popup stands in its hold state, past the fade-in.
    ads->pending(game::VideoAdResult::FINISHED);
    ads->pending = nullptr;
    // Four requests: cancelled, failed, timed out and finished. The early press and the one
    // without stock did not reach playRewardedAd.
    EXPECT_EQ(ads->played, (std::vector<std::string>(4, "SubStory")));
    EXPECT_EQ(pop->parentNotifyPlaySubStory, 1);
    EXPECT_EQ(pop->scenarioTag(), "1982_3_sub");
    EXPECT_EQ(watched("1982_3_sub"), 1);
    EXPECT_EQ(pop->animStat(), ConversationPop::POP_ANIM_DELAY);
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    EXPECT_FALSE(offer->isOpen());
    readThrough();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_END; });
    EXPECT_EQ(pop->notifyParentStoryEnd, 1);  // once more, for the sub story
    // The callback runs once for the chapter and its sub story together, so the owner is called
    // back after the last of them.
    EXPECT_EQ(calls, 1);
}

// Turning the offer down must lead to the same end as a chapter without one: the end state is
// reached, the callback has run once and no video was requested.
TEST_F(PopupTest, DecliningTheOfferFadesBackToTheCafe) {
    start();
    int calls = 0;
    pop->loadScenario("1982_3");
    pop->checkSubStory();
    pop->changePicture();
    pop->popOpen([&] { ++calls; });
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    readThrough();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_SUB_CHECK; });
    stepUntil([&] { return !pop->subStoryPop()->isPlaying(); });
    pop->subStoryPop()->pressDontSee();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_END; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ads->played.empty());
}

// The ads can answer long after the popup is gone. Their callback must neither keep the popup
// alive nor reach into it.
TEST_F(PopupTest, ALateVideoResultAfterTeardownIsDropped) {
    start();
    pop->loadScenario("1982_3");
    pop->checkSubStory();
    pop->changePicture();
    pop->popOpen();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    readThrough();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_SUB_CHECK; });
    stepUntil([&] { return !pop->subStoryPop()->isPlaying(); });
    pop->subStoryPop()->pressView();
    step(2);
    ASSERT_TRUE(ads->pending);
    // A weak pointer watches the popup without owning it. Once it is off the stage and the
    // fixture's pointer is reset, it has to expire while the callback is still pending, which
    // shows that the callback holds no owning reference.
    std::weak_ptr<ConversationPop> gone = pop;
    pop->remove();
    pop.reset();
    ASSERT_TRUE(gone.expired());
    // Counted after the removal, so a popup put back by the late result would raise the number.
    const int onStage = rt::Player::instance().stage().numChildren();
    ads->pending(game::VideoAdResult::FINISHED);  // must not touch the torn-down popup
    cafetest::ticks(3);
    // Nothing of the sub story happens: not recorded, nothing put back on the stage.
    EXPECT_EQ(watched("1982_3_sub"), 0);
    EXPECT_EQ(rt::Player::instance().stage().numChildren(), onStage);
}

TEST_F(PopupTest, TheOpeningChapterEnteredDirectlyShowsItsWindow) {
    // Two short chapters replace the shipped text. The second begins with a delay row, so the
    // window has to appear even when the text starts with a wait.
    start({{"ScenarioData.txt", scenarioFile({{"1982_0", {{"+", "マスター", "いらっしゃいませ"}, {"end", "+", "+"}}},
                                              {"1982_1", {{"delay_5", "マスター", "あ"}, {"end", "+", "+"}}}})}});
    for (const char* tag : {"1982_0", "1982_1"}) {
        // With this flag popOpen goes straight to the text state, without the fade, the hold or
        // the title. It is set again for each chapter.
        pop->setOpFlg(1);
        pop->loadScenario(tag);
        pop->changePicture();
        pop->popOpen();
        EXPECT_EQ(pop->animStat(), ConversationPop::POP_ANIM_WRITE) << tag;
        EXPECT_TRUE(pop->textWindow()->visible) << tag;
        step(20);
        // Besides the window itself, its frame has to be visible once the text has had some frames
        // to start.
        EXPECT_TRUE(pop->textWindow()->frame()->visible) << tag;
        readThrough();
        stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_END; });
    }
}

// An unknown tag must not block the owner: the popup reaches its end state within 40 frames and
// still runs the callback, but counts no visit and finds no sub story.
TEST_F(PopupTest, ATagTheDataLacksPlaysNothingAndRecordsNothing) {
    start();
    const int visits = m->saveDataManager->getPersonVisits(1);
    int calls = 0;
    pop->loadScenario("1990_7");
    pop->checkSubStory();
    pop->changePicture();
    pop->popOpen([&] { ++calls; });
    EXPECT_EQ(m->saveDataManager->getPersonVisits(1), visits);
    EXPECT_EQ(pop->isSubStory(), 0);
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_END; }, 40);
    EXPECT_EQ(calls, 1);
}

TEST_F(PopupTest, TheBacklogListsEveryRowAlsoInSkipMode) {
    start();
    pop->loadScenario("1985_2");
    pop->changePicture();
    pop->popOpen();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    // Three taps with eight frames between them put some rows into the log before it is opened.
    for (int i = 0; i < 3; ++i) {
        pop->textWindow()->tap();
        step(8);
    }
    pop->press(ConversationPop::BUTTON_LOG);
    step();
    auto log = pop->logPop();
    EXPECT_TRUE(log->isOpen());
    // The last child is drawn on top, so the log has to hold the highest index in the popup.
    EXPECT_EQ(pop->getChildIndex(log), pop->numChildren() - 1);
    const std::string first = log->shownText();
    // Each entry begins with its speaker's name in these brackets.
    EXPECT_NE(first.find("【源さん】"), std::string::npos) << first;
    shot("popup_backlog");
    // Opening builds the shown text from the log again; were it appended instead, the rows would
    // appear twice.
    log->popOpen();  // again without new rows: unchanged
    EXPECT_EQ(log->shownText(), first);
    rt::Event release;
    log->onClose(release);  // what the close button's release does
    step();
    EXPECT_FALSE(log->isOpen());
    pop->press(ConversationPop::BUTTON_SKIP);
    step();
    EXPECT_TRUE(pop->textWindow()->isSkip());
    stepUntil([&] { return pop->animStat() != ConversationPop::POP_ANIM_WRITE; });
    // Every row of the chapter once, each with a blank line after it.
    const auto rows = m->dataTable->getStageScenario("1985_2");
    int storyRows = 0;
    // The chapter's first two rows are not story text, and the row marked "end" closes it, so the
    // count runs from index 2 up to that row.
    for (size_t r = 2; r < rows.size() && rows[r][0] != "end"; ++r) ++storyRows;
    int entries = 0;
    // Entries are counted by their opening bracket in the markup, which holds the whole log
    // whether or not an entry is in view. Going on at p + 1 lands inside the bracket's UTF-8
    // bytes, where no match can begin.
    for (size_t p = log->markup().find("【"); p != std::string::npos; p = log->markup().find("【", p + 1)) ++entries;
    EXPECT_EQ(entries, storyRows);
    size_t blank = 0;
    // Going on at p + 2 keeps pairs from overlapping, so three line breaks in a row count as one
    // blank line, not two.
    for (size_t p = log->markup().find("\n\n"); p != std::string::npos; p = log->markup().find("\n\n", p + 2)) ++blank;
    EXPECT_EQ(blank, size_t(storyRows));
}

// A long backlog: only the entries under the mask and its margin have a field, at the place each would take
// in one field holding the whole log; the newest show at the bottom, the top can be scrolled to, and the
// entries are drawn. A reset leaves only what was added after it.
TEST_F(PopupTest, ALongBacklogLaysOutOnlyTheEntriesInView) {
    start();
    pop->loadScenario("1985_2");
    pop->changePicture();
    pop->popOpen();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    auto log = pop->logPop();
    // The opened chapter has already logged rows of its own; without the reset the entry numbers
    // below would not match.
    log->logReset();
    // The texts differ in length, so the entries' places cannot be had by multiplying one fixed
    // height.
    const std::string bodies[] = {"いらっしゃいませ。", "今日は朝から雨だ。##お客さんは、まだゼロ……。",
                                  "商店街は、もうずいぶんにぎやかなのに。ブレンドコーヒーをひとつ、お願いします。"};
    const int n = 3000;
    // Each text starts with its entry's number and the speakers alternate: entry 0 is 千夏 with 0 in
    // front, which the check at the top of the log relies on.
    for (int i = 0; i < n; ++i) log->addLog(i % 2 ? "マスター" : "千夏", std::to_string(i) + bodies[i % 3]);
    auto& stage = rt::Player::instance().stage();
    auto stagePixels = [&] {
        rt::BitmapData bmp(640, 1120, false, 0xFFFFFFFF);
        bmp.draw(stage);
        return bmp.pixels();
    };
    log->popOpen();
    ASSERT_EQ(log->entryCount(), size_t(n));
    // This is a reference to the log's own list, so it shows the new entries after the scrolling
    // further down.
    const auto& shown = log->shownEntries();
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), 60u);
    EXPECT_EQ(shown.back().entry, size_t(n - 1));  // the end is shown
    EXPECT_TRUE(log->scrollKnob()->visible && log->scrollBar()->visible);
    // The scroll position counts from the end: 0 is the bottom, where the log opens, and 1 is the
    // top.
    EXPECT_NEAR(log->scroller()->getNowPercent(), 0, 1e-9);
    // The laid out entries are one unbroken run in log order, and each stands lower than the one
    // before.
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].entry, shown[i - 1].entry + 1);
        EXPECT_GT(shown[i].field->y, shown[i - 1].field->y);
    }
    // The places match one field holding the first entries of the log.
    auto whole = std::make_shared<rt::TextField>();
    // The comparison field takes the log's text format and width, so its lines wrap at the same
    // places.
    whole->setDefaultTextFormat(log->logField()->defaultTextFormat());
    whole->multiline = whole->wordWrap = true;
    whole->setBoxSize(log->logField()->boxWidth(), 100);
    whole->setAutoSize(rt::AutoSize::Left);
    const std::string& all = log->markup();
    size_t cut = 0;
    // After seven rounds the cut lies just behind the blank line of the seventh entry, where the
    // eighth begins.
    for (int i = 0; i < 7; ++i) cut = all.find("\n\n", cut) + 2;
    whole->setHtmlText(all.substr(0, cut) + "【");  // seven entries and the first line of the eighth
    // Taken while the log still shows its end, for the comparison with the empty log.
    const auto full = stagePixels();
    shot("popup_backlog_long");
    log->scroller()->OrderDepth(1);
    // OrderDepth only asks for the new position; the log's next play_loop lays out the entries
    // there.
    log->play_loop();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().entry, 0u);
    // rfind with position 0 can match only at the start, so this tests how the text begins.
    EXPECT_EQ(log->shownText().rfind("【千夏】\r0いらっしゃいませ。", 0), 0u) << log->shownText();
    EXPECT_LT(shown.size(), 60u);
    ASSERT_GT(shown.size(), 7u);
    const double top = shown[0].field->y;
    auto oneLine = std::make_shared<rt::TextField>();
    oneLine->setDefaultTextFormat(log->logField()->defaultTextFormat());
    oneLine->setHtmlText("【");
    // The whole field is seven entries and one line high. Taking one line away leaves the height
    // of seven entries, which is the distance from entry 0 to entry 7.
    EXPECT_NEAR(shown[7].field->y - top, whole->textHeight() - oneLine->textHeight(), 1e-6);
    // Drawn: the text under the mask differs from an empty log's.
    log->logReset();
    log->popOpen();
    EXPECT_TRUE(log->shownEntries().empty());
    const auto empty = stagePixels();
    size_t differ = 0;
    // A comparison adds 0 or 1, so the sum is the number of pixels that differ between the filled
    // log and the empty one.
    for (size_t i = 0; i < full.size(); ++i) differ += full[i] != empty[i];
    EXPECT_GT(differ, 2000u);
    log->addLog("マスター", "ひとつ");
    log->popOpen();
    ASSERT_EQ(log->shownEntries().size(), 1u);
    // The shown text has \r where the markup has \n, with two at the end for the blank line after
    // the entry.
    EXPECT_EQ(log->shownText(), "【マスター】\rひとつ\r\r");
    EXPECT_FALSE(log->scrollKnob()->visible);
}

TEST_F(PopupTest, TheListOfCharactersReusesItsCards) {
    start();
    // Opens a chapter as a replay and brings up its list. The replay flag is set on every call
    // because the popup clears it when it ends.
    auto open = [&](const std::string& tag) {
        pop->loadScenario(tag);
        pop->changePicture();
        pop->setReplayFlg(1);
        pop->popOpen();
        stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
        pop->press(ConversationPop::BUTTON_PERSON_LIST);
        step();
        return pop->listOfCharactersPop();
    };
    // Closes the list and reads the chapter to its end, so the same popup can be opened for
    // another one.
    auto finish = [&] {
        rt::Event release;
        pop->listOfCharactersPop()->onClose(release);
        step();
        EXPECT_FALSE(pop->listOfCharactersPop()->isOpen());
        readThrough();
        stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_END; });
    };
    auto list = open("1985_3");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isOpen());
    const auto persons = m->dataTable->getScenarioAppearanceCharactor("1985_3");
    // The persons come as one comma list, so their number is the commas plus one: "1,2,3" has two
    // commas and three persons.
    const int count = int(std::count(persons.begin(), persons.end(), ',')) + 1;
    EXPECT_EQ(list->dispProfileMax(), count);
    auto firstCard = list->profile(1);
    const int p1 = firstCard->dispPersonNo();
    // The age on the card is the person's age in the chapter's year, not the one stored in the
    // data.
    const std::string age1985 =
        game::PersonProfileMC::ageText(m->dataTable->getPersonAge(p1), m->dataTable->getPersonYear(p1), 1985);
    EXPECT_NE(firstCard->nameField()->text().find("(満" + age1985 + "歳)"), std::string::npos);
    shot("popup_list_of_characters");
    finish();
    // The first card can be compared across two chapters only if both list the same persons in the
    // same order; with other data this part is left out.
    if (m->dataTable->getScenarioAppearanceCharactor("1987_3") == persons) {
        open("1987_3");
        EXPECT_EQ(list->profile(1), firstCard);  // the same cards serve again, redrawn for the year
        const std::string age1987 =
            game::PersonProfileMC::ageText(m->dataTable->getPersonAge(p1), m->dataTable->getPersonYear(p1), 1987);
        EXPECT_NE(firstCard->nameField()->text().find("(満" + age1987 + "歳)"), std::string::npos);
        finish();
    }
    // A stored age of 1000 gives question marks instead of a sum.
    EXPECT_EQ(game::PersonProfileMC::ageText(1000, 1990, 2000), "???");
    // The stored age holds for the stored year: 25 in 1982 plus three years gives 28 in 1985.
    EXPECT_EQ(game::PersonProfileMC::ageText(25, 1982, 1985), "28");
}

TEST_F(PopupTest, TheListHoldsTenCardsAtMost) {
    // The chronology is replaced by its heading row and one chapter that lists twelve persons, two
    // more than there are cards.
    start({{"ScenarioChronologyData.txt", playtest::lines({{"通し番号", "年", "タグ", "登場人物"},
                                                           {"1", "1982", "1982_1", "1,2,3,4,5,6,7,8,9,10,11,12"}})}});
    pop->loadScenario("1982_1");
    pop->changePicture();
    pop->popOpen();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    pop->press(ConversationPop::BUTTON_PERSON_LIST);
    step();
    auto list = pop->listOfCharactersPop();
    EXPECT_EQ(list->dispProfileMax(), 10);     // the first ten of the twelve listed
    EXPECT_TRUE(list->scrollKnob()->visible);  // ten cards do not fit the band
}

// The prologue is a popup of its own beside the fixture's, so the test puts it on the stage, steps
// it by hand and removes it at the end.
TEST_F(PopupTest, ThePrologueTypesOp1AndRecordsNothing) {
    start();
    game::OpPop::registerClass();
    auto op = rt::Library::instance().createAs<game::OpPop>(game::OpPop::SYMBOL);
    ASSERT_TRUE(op);
    rt::Player::instance().stage().addChild(op);
    const int visits = m->saveDataManager->getPersonVisits(1);
    op->popOpen();
    EXPECT_EQ(op->stat(), 1);
    // The comma runs both parts in every round: one step of the prologue, then one tick of the
    // player.
    for (int i = 0; i < 40; ++i) op->play_loop(), cafetest::ticks(1);
    shot("prologue");
    for (int i = 0; i < 20000 && op->notifyParentOp1End == 0; ++i) {
        if (i % 8 == 0) op->textWindow()->tap();
        op->play_loop();
        cafetest::ticks(1);
    }
    // The prologue reports its end through this field, and the visits stay as they were because it
    // belongs to no chapter.
    EXPECT_EQ(op->notifyParentOp1End, 1);
    EXPECT_EQ(op->animStat(), game::OpPop::POP_ANIM_END);
    EXPECT_EQ(m->saveDataManager->getPersonVisits(1), visits);
    op->remove();
}

}  // namespace storytest

namespace storytest {

TEST_F(PopupTest, AReplayOfTheLastChapterPlaysTheEndingAndFadesBackToTheCafe) {
    start();
    // Emptied before loadScenario, because loading the last chapter already stops the music.
    sounds.clear();
    pop->loadScenario("2017_1");
    EXPECT_TRUE(heard("stopFadeBGM 2000"));  // at once, before the popup opens
    EXPECT_TRUE(pop->lastScenario());
    pop->changePicture();
    pop->setReplayFlg(1);
    pop->popOpen();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    EXPECT_TRUE(heard("playFadeBGM BGM_ENDING 500"));
    readThrough();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_ED; });
    auto ending = pop->endingPop();
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->isOpen());
    // The ending is told that this is a replay, and after a tap it hands back to the popup, which
    // fades to the café.
    EXPECT_TRUE(ending->replaying());
    // The ending runs far longer than the other waits, hence the high limit. The tap must wait for
    // this state.
    stepUntil([&] { return ending->animStat() == game::EndingPop::STAT_TAP_DELAY; }, 20000);
    // Emptied again so that the café music found below was started after the tap.
    sounds.clear();
    // Press and release go in on separate frames and make one tap at 320, 560, the middle of a 640
    // by 1120 stage.
    for (auto kind : {rt::InputEvent::PointerDown, rt::InputEvent::PointerUp}) {
        rt::InputEvent e;
        e.kind = kind;
        e.x = 320;
        e.y = 560;
        rt::Player::instance().queueInput(e);
        step();
    }
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_END; }, 100);
    EXPECT_FALSE(pop->lastScenario());
    EXPECT_TRUE(heard("playFadeBGM BGM_MAIN" + std::to_string(m->saveDataManager->musicNo()) + " 1000"));
    // The run ends through the ending, yet a replay still raises no close notice.
    EXPECT_EQ(pop->notifyParentStoryCloseEnd, 0);
}

}  // namespace storytest

namespace storytest {

// The other tests call the handlers directly; here the input goes through the player's queue, so
// the places and sizes of the touch areas count as well.
TEST_F(PopupTest, RealTouchesReachTheWindowAndTheButtons) {
    start();
    pop->loadScenario("1985_2");
    pop->changePicture();
    pop->popOpen();
    stepUntil([&] { return pop->animStat() == ConversationPop::POP_ANIM_WRITE; });
    step(60);
    // Queues the press and the release with a frame after each, then runs three more for the
    // touched part to react.
    auto touch = [&](double x, double y) {
        for (auto kind : {rt::InputEvent::PointerDown, rt::InputEvent::PointerUp}) {
            rt::InputEvent e;
            e.kind = kind;
            e.x = x;
            e.y = y;
            rt::Player::instance().queueInput(e);
            step();
        }
        step(3);
    };
    const int row = pop->textWindow()->scenarioIdx();
    touch(320, 880);  // on the text
    // One touch on the text must move on by exactly one row.
    EXPECT_EQ(pop->textWindow()->scenarioIdx(), row + 1);
    touch(500 + 58, 664);  // the person button
    ASSERT_TRUE(pop->listOfCharactersPop());
    EXPECT_TRUE(pop->listOfCharactersPop()->isOpen());
    touch(320, 560 + 380);  // its close button
    EXPECT_FALSE(pop->listOfCharactersPop()->isOpen());
    touch(370 + 58, 664);  // skip
    // Skipping can run through the rest of the chapter within the frames of this touch, so having
    // left the text counts as success too.
    EXPECT_TRUE(pop->textWindow()->isSkip() || pop->animStat() != ConversationPop::POP_ANIM_WRITE);
}

}  // namespace storytest
