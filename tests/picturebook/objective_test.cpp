// The achievements panel and the year changer.
#include "picturebook_fixture.h"
#include "pop/TestTimePop.h"
#include "rt/bitmap.h"

namespace pbtest {
namespace {

using game::ObjectiveMC;
using game::Tables;

// Puts the achievements panel straight on the stage, without making the book. Nothing here steps
// the panel by itself, so the tests call its play_loop() or reloadObjective() whenever it has to
// take in a change.
class ObjectiveTest : public BookTest {
  protected:
    void SetUp() override {
        BookTest::SetUp();
        panel = ObjectiveMC::create();
        rt::Player::instance().stage().addChild(panel);
        cafetest::ticks(4);
    }
    void TearDown() override {
        if (panel) panel->remove();
        panel.reset();
        BookTest::TearDown();
    }
    // Stands in for a tap: the number is left in the icon's notifyParentDetailChange, and the
    // panel takes it up in its next play_loop(). Without that step the selection would not change.
    void select(int no) {
        panel->icon(no)->notifyParentDetailChange = no;
        panel->play_loop();
    }
    std::shared_ptr<ObjectiveMC> panel;
};

TEST_F(ObjectiveTest, NothingSelectedAtFirst) {
    EXPECT_EQ(panel->selected(), 0);
    for (int i = 1; i <= Tables::OBJECTIVE_MAX; ++i) {
        EXPECT_FALSE(panel->icon(i)->dimmed()) << i;
        EXPECT_EQ(panel->icon(i)->bitmapName(), "BMP_NOTOBJECTIVE_" + std::to_string(i));
    }
    EXPECT_FALSE(panel->sentenceShown());
    EXPECT_FALSE(panel->gaugeShown());
}

// An unselected icon is dimmed on the round icon only: drawn with its dimming, it covers no pixel that the
// icon alone leaves clear (a square dimming showed grey corners).
TEST_F(ObjectiveTest, TheDimmingOfAnUnselectedIconStaysOnTheRoundIcon) {
    // Another icon has to be selected for icon 1 to be dimmed; with no selection none of them is.
    select(2);
    auto icon = panel->icon(1);
    ASSERT_TRUE(icon->dimmed());
    auto dim = icon->getChildByName("mc_unselected");
    // The shift centres the picture at (60, 60), so it spans 12 to 108 both ways and leaves a
    // clear margin of 12 pixels in the 120-pixel bitmap, where stray dimming would show.
    const rt::Matrix at = rt::Matrix::translate(60, 110);  // the icon's picture lies 96 across around (0, -50)
    // Each call draws into a new, fully transparent bitmap, so the two drawings differ only by the
    // dimming.
    auto drawn = [&](bool withDim) {
        dim->visible = withDim;
        auto b = std::make_shared<rt::BitmapData>(120, 120, true, 0);
        b->draw(*icon, at);
        return b;
    };
    auto plain = drawn(false), dimmed = drawn(true);
    int outside = 0;
    // The top byte of a pixel is its alpha. A pixel counts when the dimming raises its alpha by
    // more than 16: from 0 to 17 counts, from 0 to 16 passes as edge smoothing. Where the icon is
    // already opaque the alpha can't rise, so dimming there is never counted.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if ((dimmed->getPixel32(x, y) >> 24) > (plain->getPixel32(x, y) >> 24) + 16) ++outside;
    EXPECT_EQ(outside, 0) << "pixels dimmed beside the round icon";
}

TEST_F(ObjectiveTest, GaugesOfAchievementsNotYetReached) {
    struct Case {
        int no;
        std::function<void(game::SaveDataManager&)> state;
        std::string text;
        double fraction;
    };
    // The year gauges run from the starting year 1982: in 1985, with three years left, 3 of 6
    // years are gone, and in 1991, with nine left, 9 of 18, so both stand at half. The count
    // gauges divide what is done by the target, 150/300 being half as well.
    const std::vector<Case> cases = {
        {Tables::OBJECTIVE_EXTENSION, [](auto& s) { s.testTimeTravel(1985); }, "あと3年", 0.5},
        {Tables::OBJECTIVE_FAMILY, [](auto& s) { s.testTimeTravel(1991); }, "あと9年", 0.5},
        {Tables::OBJECTIVE_CUSTOMER_HURRY,
         [](auto& s) {
             for (int i = 0; i < 150; ++i) s.plusCustomerTapNum();
         },
         "150/300", 0.5},
        {Tables::OBJECTIVE_ALBUM, [](auto&) {}, "0/1", 0},
        {Tables::OBJECTIVE_PIANO, [](auto&) {}, "0/1", 0},
        {Tables::OBJECTIVE_VISIT, [](auto&) {}, "0/1800", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        // Rebuilds the whole fixture so that a year or a tap count set by one case doesn't reach
        // the next. Ending on SetUp() leaves a live fixture for the framework's own TearDown().
        TearDown();
        SetUp();
        // The panel exists before the save is changed and isn't reloaded here, so the selection
        // itself has to bring the gauge up to date.
        c.state(save());
        ASSERT_FALSE(save().isObjective(c.no));
        select(c.no);
        EXPECT_EQ(panel->nameText(), "???");
        EXPECT_EQ(panel->sentenceText(), "★解放条件★\r" + tables().getObjectiveConditions(c.no));
        EXPECT_TRUE(panel->gaugeShown());
        EXPECT_EQ(panel->gaugeText(), c.text);
        EXPECT_NEAR(panel->gaugeFraction(), c.fraction, 0.01);
        // The selected icon stays bright even though its achievement isn't reached; dimming
        // follows the selection, not the progress.
        for (int i = 1; i <= Tables::OBJECTIVE_MAX; ++i) EXPECT_EQ(panel->icon(i)->dimmed(), i != c.no) << i;
    }
}

TEST_F(ObjectiveTest, SelectingAnAchievedOneShowsItAndMarksItSeen) {
    save().objectiveEnable(Tables::OBJECTIVE_PIANO);
    // The achievement is enabled behind the panel's back; the reload makes the icon change from
    // its BMP_NOTOBJECTIVE_ picture to the BMP_OBJECTIVE_ one and show its badge.
    panel->reloadObjective();
    auto icon = panel->icon(Tables::OBJECTIVE_PIANO);
    EXPECT_EQ(icon->bitmapName(), "BMP_OBJECTIVE_8");
    EXPECT_TRUE(icon->badgeShown());
    select(Tables::OBJECTIVE_PIANO);
    EXPECT_EQ(panel->nameText(), tables().getObjectiveName(Tables::OBJECTIVE_PIANO));
    EXPECT_EQ(panel->sentenceText(), tables().getObjectiveExplanation(Tables::OBJECTIVE_PIANO));
    EXPECT_FALSE(panel->gaugeShown());
    EXPECT_FALSE(icon->badgeShown());
    EXPECT_TRUE(save().isObjectiveConfirmations(Tables::OBJECTIVE_PIANO));
    // The piano is the only achievement reached so far, so seeing it must leave nothing
    // unconfirmed.
    EXPECT_FALSE(save().isObjectiveUnConfirmedEvenOne());

    // One reached while it is the selected one counts as seen at the next refresh.
    select(Tables::OBJECTIVE_ALBUM);
    // Enabling alone leaves the achievement unconfirmed, even with its icon selected; the reload
    // is what marks it as seen.
    save().objectiveEnable(Tables::OBJECTIVE_ALBUM);
    EXPECT_TRUE(save().isObjectiveUnConfirmedEvenOne());
    panel->reloadObjective();
    EXPECT_FALSE(save().isObjectiveUnConfirmedEvenOne());
}

// ---------------------------------------------------------------- the year changer

class TestTimeTest : public BookTest {
  protected:
    void SetUp() override {
        BookTest::SetUp();
        changer = game::TestTimePop::create();
        rt::Player::instance().stage().addChild(changer);
        cafetest::ticks(4);
    }
    void TearDown() override {
        if (changer) changer->remove();
        changer.reset();
        BookTest::TearDown();
    }
    std::shared_ptr<game::TestTimePop> changer;
};

// Panels count from the right: 1 is the units digit and 4 the thousands. touchBottom() raises a
// digit and touchTop() lowers it, and the year is read after the next play_loop().
TEST_F(TestTimeTest, StepsDigitsWithCarriesAndKeepsTheYearInRange) {
    const int last = tables().getMaxEra();
    struct Case {
        int from;
        bool up;
        int panel;
        int want;
    };
    // Carries run through several digits: 1999 up on panel 1 gives 2000, and 1995 up on panel 2
    // turns the tens from 9 to 0 and ends at 2005. Steps out of range stop at its ends: 2017 up on
    // panel 4 would be 3017 and gives the last year, 1982 down on panel 2 would be 1972 and stays
    // 1982.
    for (const Case& c : std::vector<Case>{{1990, false, 1, 1989},
                                           {1989, true, 1, 1990},
                                           {2017, true, 4, last},
                                           {1982, false, 2, 1982},
                                           {1999, true, 1, 2000},
                                           {2000, false, 1, 1999},
                                           {1995, true, 2, 2005}}) {
        SCOPED_TRACE(std::to_string(c.from) + (c.up ? " up " : " down ") + std::to_string(c.panel));
        changer->popOpenRadio(c.from);
        EXPECT_EQ(changer->currentPeriod(), c.from);
        if (c.up) {
            changer->touchBottom(c.panel);
        } else {
            changer->touchTop(c.panel);
        }
        changer->play_loop();
        // The last year comes from the data, so a wanted year beyond it is cut down to it.
        EXPECT_EQ(changer->currentPeriod(), std::min(c.want, last));
        // The panels show the year, digit by digit, and no carry is left over for the next step.
        int shown = 0;
        // Reads from the thousands down, so 1990 builds up as 1, 19, 199, 1990.
        for (int n = 4; n >= 1; --n) {
            shown = shown * 10 + changer->panel(n)->dispPanelNo();
            EXPECT_EQ(changer->panel(n)->carryUp + changer->panel(n)->carryDown, 0);
        }
        EXPECT_EQ(shown, changer->currentPeriod());
        // One popup serves all the cases, so it is closed at once, before the next one opens it
        // with another year.
        changer->closeCommon();
        changer->frameEnd();
    }
}

TEST_F(TestTimeTest, RadioModeReportsTheYearAndEverySwitchShows) {
    changer->popOpenRadio(1990);
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(changer->switchesShown(n)) << n;  // the last year is past 2000
    // No scene steps the popup here, so the test does it along with the player's ticks until the
    // opening motion ends, for 40 frames at most.
    for (int i = 0; i < 40 && changer->isPlaying(); ++i) {
        changer->play_loop();
        cafetest::ticks(1);
    }
    changer->touchTop(1);
    changer->play_loop();
    auto start = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(changer->getChildByName("mc_dialog"))
                     ->getChildByName("button_start");
    const rt::Rectangle b = start->getBounds(rt::Player::instance().stagePtr().get());
    queue(rt::InputEvent::PointerDown, b.x + b.width / 2, b.y + b.height / 2);
    cafetest::ticks(2);
    queue(rt::InputEvent::PointerUp, b.x + b.width / 2, b.y + b.height / 2);
    cafetest::ticks(2);
    changer->play_loop();
    EXPECT_EQ(changer->notifyParentPeriodChange, 1989);
    EXPECT_EQ(save().getPeriod(), 1982);  // the café's year is left alone
}

// Only the panels whose digit can differ between 1982 and the last year get switches.
TEST_F(TestTimeTest, SwitchesFromTheFirstDigitThatDiffers) {
    // 1982 and 1995 share their first two digits and part at the tens, so panels 4 and 3 get no
    // switches. The popup was made before this data was put in, so it has to take the range when
    // it opens.
    useData({{"ConversionEraName.txt", "西暦\t和暦\r\n1982\t昭和57\r\n1995\t平成7\r\n"}});
    changer->popOpenRadio(1990);
    EXPECT_FALSE(changer->switchesShown(4));
    EXPECT_FALSE(changer->switchesShown(3));
    EXPECT_TRUE(changer->switchesShown(2));
    EXPECT_TRUE(changer->switchesShown(1));
    changer->touchBottom(1);  // 1991 ... up to the last year and no further
    changer->play_loop();
    EXPECT_EQ(changer->currentPeriod(), 1991);
    // Eight more steps from 1991 would reach 1999; the fourth arrives at 1995 and the others must
    // leave it there.
    for (int i = 0; i < 8; ++i) {
        changer->touchBottom(1);
        changer->play_loop();
    }
    EXPECT_EQ(changer->currentPeriod(), 1995);
}

}  // namespace
}  // namespace pbtest
