// The developer radio scene: dancing masters by year, the news gauge and log, and the year changer in it.
#include "mc/store/RadioBubbleMC.h"
#include "picturebook_fixture.h"
#include "pop/TestTimePop.h"
#include "scene/RadioScene.h"

namespace pbtest {
namespace {

class RadioTest : public BookTest {
  protected:
    // Scene change to the radio scene, until it runs.
    std::shared_ptr<game::RadioScene> enterRadio() {
        // The change of scene takes a number of ticks. A RadioScene among the children whose
        // year() is still 0 isn't ready yet, so the wait goes on; after 400 ticks the result is
        // null, which callers must check.
        m->sceneController->toScene(game::RadioScene::sceneClass());
        for (int i = 0; i < 400; ++i) {
            cafetest::ticks(1);
            for (const auto& c : m->children())
                if (auto r = std::dynamic_pointer_cast<game::RadioScene>(c); r && r->year() != 0) return r;
        }
        return nullptr;
    }
};

TEST_F(RadioTest, DancersGaugeAndLog) {
    // Three news items of 1985.
    useData({{"RadioNewsData.txt", "年\tニュース\r\n1985\t甲,乙,丙\r\n"}});
    auto radio = enterRadio();
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->year(), 1982);
    EXPECT_EQ(radio->dancerCount(), 0);
    radio->yearReload(2017);
    // One master dances for each year since 1982: 35 in 2017, 3 in 1985 and none in the first
    // year.
    EXPECT_EQ(radio->dancerCount(), 35);
    radio->yearReload(1985);
    EXPECT_EQ(radio->dancerCount(), 3);
    EXPECT_EQ(radio->gaugeText(), "0/3");

    // Items come to the first bubble; one already in the log is not counted again.
    radio->setBubbleChooser([] { return 1; });
    std::set<std::string> items;
    // The set drops repeats, so the loop ends once three different items have been seen, or after
    // 1440 ticks.
    for (int i = 0; i < 24 * 60 && items.size() < 3; ++i) {
        cafetest::ticks(1);
        if (radio->bubble(1)->isMove()) items.insert(radio->bubble(1)->newsStr());
    }
    EXPECT_EQ(items, (std::set<std::string>{"甲", "乙", "丙"}));
    cafetest::ticks(24 * 20);  // more bubbles, no new items
    EXPECT_EQ(radio->gaugeText(), "3/3");
    EXPECT_DOUBLE_EQ(radio->gaugeFraction(), 1.0);
    for (const auto& item : items) {
        const std::string log = radio->logText();
        // An entry in the log is the item followed by two carriage returns. The second search
        // starts one character past the first hit, so it finds only a further copy. If the item is
        // missing, npos + 1 wraps round to 0 and only the first check fails.
        const size_t at = log.find(item + "\r\r");
        EXPECT_NE(at, std::string::npos) << item;
        EXPECT_EQ(log.find(item + "\r\r", at + 1), std::string::npos) << item << " logged twice";
    }
}

// Each bubble, held with its news, lies clear of the scene's buttons.
TEST_F(RadioTest, TheBubblesLieClearOfTheButtons) {
    auto radio = enterRadio();
    ASSERT_TRUE(radio);
    auto* stage = rt::Player::instance().stagePtr().get();
    for (int k : {1, 2}) {
        SCOPED_TRACE("bubble " + std::to_string(k));
        radio->setBubbleChooser([k] { return k; });
        auto b = radio->bubble(k);
        for (int i = 0; i < 24 * 20 && !b->newsShown(); ++i) cafetest::ticks(1);
        ASSERT_TRUE(b->newsShown());
        if (k == 2) bookShot("radio_scene");
        const rt::Rectangle bb = b->getBounds(stage);
        for (const char* name : {"button_testTime", "button_menu"}) {
            const rt::Rectangle ob = radio->getChildByName(name)->getBounds(stage);
            // Two boxes are apart when one ends before the other begins in either direction;
            // touching edges still count as apart.
            const bool apart = bb.x + bb.width <= ob.x || ob.x + ob.width <= bb.x || bb.y + bb.height <= ob.y ||
                               ob.y + ob.height <= bb.y;
            EXPECT_TRUE(apart) << name;
        }
        // Clears this bubble's news before the chooser moves on to the next one.
        radio->hideAllRadioNews();
    }
}

// The scene starts in 1982 and the only news is of 1983, so the total is 0 and the gauge must give
// a plain 0 for 0/0.
TEST_F(RadioTest, AYearWithoutNewsShowsAnEmptyGaugeAndNoBubble) {
    useData({{"RadioNewsData.txt", "年\tニュース\r\n1983\tA,B\r\n"}});
    auto radio = enterRadio();
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->newsTotal(), 0);
    cafetest::ticks(24 * 8);
    EXPECT_EQ(radio->gaugeText(), "0/0");
    EXPECT_EQ(radio->gaugeFraction(), 0);
    EXPECT_FALSE(radio->bubble(1)->isMove() || radio->bubble(2)->isMove());
}

TEST_F(RadioTest, YearChangerReloadsTheScene) {
    auto radio = enterRadio();
    ASSERT_TRUE(radio);
    auto changer = radio->yearChanger();
    ASSERT_TRUE(changer);
    changer->popOpenRadio(1982);
    changer->touchBottom(2);  // 1992
    // Here the running scene steps the changer, so a tick is enough to apply the touch.
    cafetest::ticks(1);
    // Reports the year by hand in place of a tap on the start button; the scene picks it up in the
    // next tick and reloads.
    changer->notifyParentPeriodChange = changer->currentPeriod();
    cafetest::ticks(1);
    EXPECT_EQ(radio->year(), 1992);
    EXPECT_EQ(radio->dancerCount(), 10);
    // Lets the opening motion finish before the changer is closed.
    for (int i = 0; i < 40 && changer->isPlaying(); ++i) cafetest::ticks(1);
    changer->closeCommon();
    cafetest::ticks(24 * 7);
    bookShot("radio_1992");
}

}  // namespace
}  // namespace pbtest
