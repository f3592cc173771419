// Whole chapters of the shipped story played through the story popup, with screenshots at key moments.
#include "pop/OpPop.h"
#include "mc/pop/ScenarioTextWindow.h"
#include "mc/talk/ConversationPicture.h"
#include "story_fixture.h"

namespace storytest {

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
    while (pop->animStat() == game::ConversationPop::POP_ANIM_WRITE && taps < 400) {
        pop->textWindow()->tap();
        step(3);
        ++taps;
        if (taps == 4) shot("chapter_1985_2_row4");
    }
    stepUntil([&] { return pop->stat() == 0; });
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(pop->notifyParentStoryEnd, 1);
    EXPECT_EQ(pop->notifyParentStoryCloseEnd, 1);
}

}  // namespace storytest
