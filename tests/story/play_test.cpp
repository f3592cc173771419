// Whole chapters of the shipped story played through the story popup, with screenshots at key moments.
#include <set>
#include <string>

#include "pop/OpPop.h"
#include "mc/pop/ScenarioTextWindow.h"
#include "mc/talk/ConversationPicture.h"
#include "mc/talk/TalkPictureBase.h"
#include "story_fixture.h"

namespace storytest {

// The popup wants its calls in this order: load the tag, look for a sub story, build the picture,
// then open. From there the frames drive it, and the test taps through the text until the popup
// reports itself closed.
TEST_F(StoryTest, AChapterPlaysWholeFromFadeInToFadeOut) {
    launch();
    pop = makePop();
    int ended = 0;
    pop->loadScenario("1985_2");
    pop->checkSubStory();
    pop->changePicture();
    pop->popOpen([&] { ++ended; });
    stepUntil([&] { return pop->animStat() == game::ConversationPop::POP_ANIM_WRITE; });
    step(60);
    shot("chapter_1985_2_text");
    int taps = 0;
    // Each round is one tap and three frames, and the limit of 400 taps keeps a row that does not
    // advance from holding the test.
    while (pop->animStat() == game::ConversationPop::POP_ANIM_WRITE && taps < 400) {
        pop->textWindow()->tap();
        step(3);
        ++taps;
        if (taps == 4) shot("chapter_1985_2_row4");
    }
    stepUntil([&] { return pop->stat() == 0; });
    // The callback, the story end notice and the close notice are separate signals to the owner,
    // and each must come exactly once.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(pop->notifyParentStoryEnd, 1);
    EXPECT_EQ(pop->notifyParentStoryCloseEnd, 1);
}

}  // namespace storytest

namespace storytest {

// Here the fade is started by a row of the shipped text, not by a direct call, so the test also
// covers the way from the row's cue to the picture.
TEST_F(StoryTest, TheBlackFadeOf1987_3PlaysInTheStoryAndSkipRunsToTheEnd) {
    launch();
    pop = makePop();
    pop->loadScenario("1987_3");
    pop->changePicture();
    pop->popOpen();
    stepUntil([&] { return pop->animStat() == game::ConversationPop::POP_ANIM_WRITE; });
    shot("chapter_1987_3_open");
    // Read on until the screen fade runs, then until the spotlight is on.
    int frames = 0;
    // The loop ends for three reasons: the fade began, the frame limit was reached or the text ran
    // out. The assertion after it accepts just the first.
    while (pop->picture()->picture()->animStat() == 0 && frames < 20000 &&
           pop->animStat() == game::ConversationPop::POP_ANIM_WRITE) {
        // The counter is raised after the comparison, so taps fall on frames 0, 8, 16 and so on,
        // leaving the window frames to work between them.
        if (frames++ % 8 == 0) pop->textWindow()->tap();
        step();
    }
    ASSERT_NE(pop->picture()->picture()->animStat(), 0) << "the chapter's fade never came";
    step(30);
    shot("chapter_1987_3_fade");
    stepUntil([&] { return pop->picture()->picture()->animStat() == 0; });
    EXPECT_TRUE(pop->picture()->picture()->spotlight()->visible);
    step(20);
    shot("chapter_1987_3_spotlight");
    // Skip: one row a frame to the end, the picture completing its cues at once.
    pop->press(game::ConversationPop::BUTTON_SKIP);
    // stepUntil returns the number of frames it used, so a result below its limit shows that
    // skipping left the text in time.
    const int left = stepUntil([&] { return pop->animStat() != game::ConversationPop::POP_ANIM_WRITE; }, 400);
    EXPECT_LT(left, 400);
    stepUntil([&] { return pop->stat() == 0; });
    EXPECT_EQ(pop->notifyParentStoryEnd, 1);
}

TEST_F(StoryTest, ASubStoryPictureAtNight) {
    launch();
    pop = makePop();
    pop->loadScenario("2003_2_sub");
    pop->changePicture();
    pop->popOpen();
    stepUntil([&] { return pop->animStat() == game::ConversationPop::POP_ANIM_WRITE; });
    // The sub story's music has to be running by the time the text starts.
    EXPECT_TRUE(heard("playFadeBGM BGM_AFTER_THANKYOU 500"));
    step(40);
    shot("substory_2003_2_sub");
}

}  // namespace storytest

namespace storytest {

// Pictures of chapters across the years (one screenshot each): each chapter shows its own year's picture, and
// each closes when skipped, so the next one is really looked at.
TEST_F(StoryTest, PicturesAcrossTheYears) {
    launch();
    pop = makePop();
    // Holds one string of sampled pixels for each chapter, so a picture that was not replaced
    // shows up as a duplicate.
    std::set<std::string> seen;
    for (const char* tag : {"1989_1", "1999_3", "2006_2", "2014_1", "2017_1"}) {
        SCOPED_TRACE(tag);
        pop->loadScenario(tag);
        pop->changePicture();
        pop->popOpen();
        stepUntil([&] { return pop->animStat() == game::ConversationPop::POP_ANIM_WRITE; });
        step(30);
        auto frame = pop->picture();
        ASSERT_TRUE(frame && frame->visible && frame->picture());
        EXPECT_EQ(frame->scenarioTag(), tag);
        // The first four characters of the tag are the year: 1989_1 gives 1989.
        EXPECT_EQ(frame->currentYear(), std::stoi(std::string(tag).substr(0, 4)));
        const rt::Rectangle b = frame->picture()->getBounds(frame.get());
        EXPECT_GT(b.width, 100);
        EXPECT_GT(b.height, 100);
        rt::BitmapData bmp(640, 1120, false, 0xFFFFFFFF);
        bmp.draw(rt::Player::instance().stage());
        std::string pixels;
        // Every seventh pixel both ways gives 160 rows of 92 samples, enough to tell pictures
        // apart without reading the whole bitmap.
        for (int y = 0; y < 1120; y += 7)
            for (int x = 0; x < 640; x += 7) pixels += std::to_string(bmp.getPixel32(x, y)) + ",";
        EXPECT_TRUE(seen.insert(pixels).second) << "the same picture as an earlier chapter";
        shot(std::string("picture_") + tag);
        pop->press(game::ConversationPop::BUTTON_SKIP);
        // Skipping ends either closed or in the ending, so both states stop the wait; waiting for
        // the closed state alone would not suit 2017_1.
        stepUntil([&] { return pop->stat() == 0 || pop->animStat() == game::ConversationPop::POP_ANIM_ED; });
        if (pop->animStat() == game::ConversationPop::POP_ANIM_ED) {
            EXPECT_STREQ(tag, "2017_1") << "only the last chapter leads to the ending";
            // The ending is still open here, so the check for a closed popup is passed over.
            break;
        }
        EXPECT_EQ(pop->stat(), 0);
    }
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace storytest
