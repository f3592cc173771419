// The rows of the picture book's lists and the two detail popups.
#include "picturebook_fixture.h"

namespace pbtest {
namespace {

using game::ListStoryMC;
using game::PictureBookPop;

TEST_F(BookTest, NumbersBelowTenTakeALeadingZero) {
    for (auto [n, text] :
         std::vector<std::pair<int, std::string>>{{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {12, "12"}})
        EXPECT_EQ(game::pbook::twoDigits(n), text) << n;
    makeBook();
    EXPECT_EQ(book->menuRow(7)->numberText(), "07");
    EXPECT_EQ(book->menuRow(12)->numberText(), "12");
    EXPECT_EQ(book->personCell(7)->numberText(), "07");
    EXPECT_EQ(book->personCell(12)->numberText(), "12");
}

TEST_F(BookTest, MenuRowIsLockedUntilItsDishIsReleased) {
    makeBook();
    const int menuNo = tables().getMenuNo(5);
    ASSERT_FALSE(save().getMenuReleased(menuNo));
    auto row = book->menuRow(5);
    EXPECT_FALSE(row->released());
    EXPECT_EQ(row->nameText(), "???");
    EXPECT_FALSE(row->detailButton()->visible);

    save().menuRelease(menuNo);
    book->listUpdate();
    EXPECT_TRUE(row->released());
    EXPECT_EQ(row->nameText(), tables().getMenuName(menuNo));
    EXPECT_TRUE(row->detailButton()->visible);
}

TEST_F(BookTest, PersonCellOfANeverSeenPersonIsLockedAndTakesNoTap) {
    makeBook();
    auto cell = book->personCell(3);
    const int person = tables().getPersonReferenceNumber(3);
    ASSERT_EQ(save().getPersonVisits(person), 0);
    EXPECT_EQ(cell->nameText(), "???");
    EXPECT_EQ(cell->yearText(), std::to_string(tables().getPersonYear(person)) + "年～");
    EXPECT_FALSE(cell->mouseEnabled);

    save().plusPersonVisits(person);
    book->listUpdate();
    EXPECT_EQ(cell->nameText(), tables().getPersonName(person));
    EXPECT_TRUE(cell->mouseEnabled);
}

// The state of a story row from the play state: watched, a sub story that is reached, or neither.
TEST_F(BookTest, StoryRowStates) {
    struct Case {
        const char* tag;
        int year, progress;
        bool watched;
        bool enabled, mark;
    };
    const std::vector<Case> cases = {
        {"1983_2", 1990, 0, false, false, true},      // a main chapter not watched, whatever the year
        {"1983_2", 1982, 0, true, true, false},       // watched
        {"1982_3_sub", 1982, 2, false, false, true},  // its chapter not yet reached this year
        {"1982_3_sub", 1982, 3, false, true, true},   // three chapters of the year done: reached
        {"1982_3_sub", 1983, 0, false, true, true},   // a year before the current one
        {"1982_3_sub", 1982, 0, true, true, false},   // watched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " in " + std::to_string(c.year) + " after " + std::to_string(c.progress));
        TearDown();
        SetUp();
        setYear(c.year, c.progress);
        if (c.watched) watch(c.tag);
        auto row = game::createStoryRow(std::string(c.tag).find("_sub") != std::string::npos, false);
        row->reloadStory(c.tag);
        EXPECT_EQ(row->enabled(), c.enabled);
        EXPECT_EQ(row->notReachedShown(), c.mark);
        EXPECT_EQ(row->titleText(), c.enabled ? tables().getStageScenarioTitle(c.tag) : "???");
        row->remove();
    }
}

TEST_F(BookTest, StoryRowParsesItsTag) {
    auto row = game::createStoryRow(true, true);
    row->reloadStory("1984_1_sub");
    EXPECT_TRUE(row->isSub);
    EXPECT_EQ(row->storyYear, 1984);
    EXPECT_EQ(row->storyProgress, 1);
    EXPECT_EQ(row->storyChronology, "1984_1_sub");
    row->remove();
}

TEST_F(BookTest, MenuDetailShowsTheRowAndKeepsIt) {
    auto detail = game::MenuDetailPop::create();
    rt::Player::instance().stage().addChild(detail);
    detail->changeMenuDetail(7);
    EXPECT_EQ(detail->numberText(), "07");
    EXPECT_EQ(detail->nameText(), tables().getMenuName(tables().getMenuNo(7)));
    EXPECT_EQ(detail->detailText().find("##"), std::string::npos);
    detail->changeMenuDetail(12);
    EXPECT_EQ(detail->numberText(), "12");
    detail->remove();
}

// Person 1's list spans many years: one header before the first row of each year, in order.
TEST_F(BookTest, PersonDetailListHasAHeaderPerYear) {
    auto detail = game::PeasonDetailPop::create();
    rt::Player::instance().stage().addChild(detail);
    useData({{"KeyPersonProfileData.txt",
              "番号\t初登場年\t名前\tプロフィール\t登場話\t年齢\r\n"
              "1\t1982\t日向 誠一\t店主\t1982_0,1982_1,1983_1,1983_2,1984_1_sub\t30\r\n"
              "2\t1982\t客\t客\t-\t20\r\n"}});
    detail->changePeasonDetail(1);
    EXPECT_EQ(detail->numberText(), "01");
    EXPECT_EQ(detail->nameText(), "日向 誠一 1982年～");
    ASSERT_EQ(detail->headerCount(), 3);
    ASSERT_EQ(detail->storyCount(), 5);
    EXPECT_EQ(detail->header(1)->yearText(), "1982年");
    EXPECT_EQ(detail->header(3)->yearText(), "1984年");
    EXPECT_LT(detail->header(2)->y, detail->storyRow(3)->y);
    EXPECT_GT(detail->header(2)->y, detail->storyRow(2)->y);
    EXPECT_TRUE(detail->storyRow(5)->isSub);
    EXPECT_FALSE(detail->noDataShown());

    // The same person again keeps the list and its place and only restarts the figure.
    auto first = detail->storyRow(1);
    detail->scroller()->OrderDepth(0.5);
    const double y = detail->scroller()->content()->y;
    detail->changePeasonDetail(1);
    EXPECT_EQ(detail->storyRow(1), first);
    EXPECT_EQ(detail->scroller()->content()->y, y);

    // A person without stories: the no-data look, no rows, no spacer in the list.
    detail->changePeasonDetail(2);
    EXPECT_TRUE(detail->noDataShown());
    EXPECT_EQ(detail->storyCount(), 0);
    for (const auto& c : detail->scroller()->content()->children()) EXPECT_EQ(c, detail->scroller()->hitArea());
    detail->remove();
}

TEST_F(BookTest, PersonDetailHoldsAtMostAHundredStories) {
    std::string list;
    for (int i = 0; i < 130; ++i) list += (i ? "," : "") + std::to_string(1982 + i / 4) + "_" + std::to_string(i % 4);
    useData({{"KeyPersonProfileData.txt",
              "番号\t初登場年\t名前\tプロフィール\t登場話\t年齢\r\n1\t1982\t店主\t店主\t" + list + "\t30\r\n"}});
    auto detail = game::PeasonDetailPop::create();
    rt::Player::instance().stage().addChild(detail);
    detail->changePeasonDetail(1);
    EXPECT_EQ(detail->storyCount(), 100);  // the first hundred of the 130 listed
    EXPECT_LE(detail->headerCount(), 100);
    detail->remove();
}

}  // namespace
}  // namespace pbtest
