// Pictures of the book as a player sees it (written only when CAFE_SHOTS_DIR names a folder): each tab with
// some of the play done, both detail popups and the sub-story prompt.
#include "picturebook_fixture.h"

namespace pbtest {
namespace {

using game::PictureBookPop;

// Walks through the four tabs in one run, taking a picture at each stop. The play state is built
// completely before makeBook, so the rows need no listUpdate afterwards.
TEST_F(BookTest, PicturesOfEveryTabAndDetail) {
    // The current year lies after every story watched below, the latest being "1984_1_sub".
    setYear(1985, 1);
    for (int i = 1; i <= 9; ++i) save().menuRelease(tables().getMenuNo(i));
    for (const char* tag : {"1982_0", "1982_1", "1982_2", "1982_3", "1983_1", "1983_2", "1984_1", "1984_1_sub"})
        watch(tag);
    for (int row = 1; row <= 8; ++row) save().plusPersonVisits(tables().getPersonReferenceNumber(row));
    save().objectiveEnable(game::Tables::OBJECTIVE_NEW_OPEN);
    save().objectiveEnable(game::Tables::OBJECTIVE_PIANO);
    for (int i = 0; i < 120; ++i) save().plusCustomerTapNum();
    makeBook();
    openBook();
    bookShot("pb_1_menu");
    EXPECT_EQ(book->selectedTab(), PictureBookPop::TAB_MENU);

    // Rows 1 to 9 were released above. The detail button is visible only on a released row, so the
    // tap needs that.
    tapObject(book->menuRow(2)->detailButton());
    ASSERT_TRUE(book->menuDetail() && book->menuDetail()->isOpen());
    frames(12);
    bookShot("pb_5_menu_detail");
    book->menuDetail()->closeCommon();
    frames(12);

    tapObject(book->tabButton(PictureBookPop::TAB_PERSON));
    frames(2);
    bookShot("pb_2_person");
    // This cell takes the tap because its person was given a visit above; a person never seen has
    // a cell with the mouse disabled.
    tapObject(book->personCell(2));
    ASSERT_TRUE(book->personDetail() && book->personDetail()->isOpen());
    frames(12);
    bookShot("pb_6_person_detail");
    book->personDetail()->closeCommon();
    frames(12);

    tapObject(book->tabButton(PictureBookPop::TAB_STORY));
    frames(2);
    bookShot("pb_3_story");

    tapObject(book->tabButton(PictureBookPop::TAB_OBJECTIVE));
    frames(4);
    // This objective is not one of the two passed to objectiveEnable above, while the piano tapped
    // next is, so the two pictures differ in more than the icon.
    tapObject(book->objectivePanel()->icon(game::Tables::OBJECTIVE_CUSTOMER_HURRY));
    frames(2);
    bookShot("pb_4_objective");
    tapObject(book->objectivePanel()->icon(game::Tables::OBJECTIVE_PIANO));
    frames(2);
    bookShot("pb_4b_objective_achieved");
    EXPECT_EQ(book->selectedTab(), PictureBookPop::TAB_OBJECTIVE);
}

}  // namespace
}  // namespace pbtest
