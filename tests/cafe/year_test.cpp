// The café through its years: a key person's chapter that completes a year, the banner, the new year's
// layout and seats; the last year with its final chapter; the café rebuilt from the save after a restart.
// With CAFE_SHOTS_DIR set, the café of several years is written there as PNGs.
#include <cstdlib>

#include "base/BaseWindow.h"
#include "cafe_fixture.h"
#include "lib/Loading.h"
#include "lib/Pro.h"
#include "mc/store/GuestAreaMC.h"
#include "mc/store/GuestSeatMC.h"
#include "mc/store/OrderBalloonMC.h"
#include "mc/store/TitleMC.h"
#include "pop/NewYearDirectionPop.h"
#include "pop/StoryPop.h"
#include "pop/SubStoryPop.h"
#include "rt/bitmap.h"
#include "scene/StoreFloorLink.h"
#include "scene/StorePopLinks.h"

using namespace cafetest;
using game::StoreScene;

class Years : public CafeTest {
  protected:
    // The café entered from the title with the tutorial over, its cover gone.
    std::shared_ptr<StoreScene> enter() {
        auto s = enterCafe();
        EXPECT_TRUE(s);
        return s;
    }
    void leave() {
        m->sceneController->toScene(game::TitleScene::sceneClass());
        for (int i = 0; i < 400 && m->sceneController->getStartClass() != game::TitleScene::sceneClass(); ++i) ticks(1);
    }
    game::GuestAreaMC& floorOf(StoreScene& s) {
        auto f = std::dynamic_pointer_cast<game::GuestAreaMC>(s.floor()->floorClip());
        EXPECT_TRUE(f);
        return *f;
    }
    // Taps through the story on show until it has closed.
    static void finishStory(StoreScene& s) {
        for (int i = 0; i < 8000 && s.storyPop()->stat() > 0; ++i) {
            if (i % 4 == 0) {
                if (auto w = s.storyPop()->getChild<game::BaseWindow>("mc_textWindow")) w->tap();
                // A sub-story offer is declined.
                for (auto& c : s.storyPop()->children())
                    if (auto offer = std::dynamic_pointer_cast<game::BasePop>(c); offer && offer->isOpen()) {
                        rt::Event e{};
                        offer->onClose(e);
                    }
            }
            ticks(1);
        }
        ASSERT_EQ(s.storyPop()->stat(), 0);
    }
    // Taps the banner away and lets it fade.
    static void dismissBanner(StoreScene& s) {
        auto banner = std::dynamic_pointer_cast<game::NewYearDirectionPop>(s.popLinks().newYear.clip);
        ASSERT_TRUE(banner);
        for (int i = 0; i < 400 && banner->isAnim(); ++i) {
            if (i % 10 == 0) tap(320, 560);
            ticks(1);
        }
        ASSERT_FALSE(banner->isAnim());
    }
    static bool shown(game::GuestAreaMC& f, const char* holder, const char* name) {
        auto box = holder ? f.getChild<rt::DisplayObjectContainer>(holder) : nullptr;
        auto c = holder ? (box ? box->getChildByName(name) : nullptr) : f.getChildByName(name);
        return c && c->visible;
    }
    // The key person of the year's next chapter is served (the floor's notice).
    static void serveKeyPerson(StoreScene& s) {
        s.floor()->parentNotifyKeyPeason() = 1;
        ticks(1);
    }
};

TEST_F(Years, TheLastChapterOfAYearLeadsThroughTheBannerIntoTheNextYear) {
    launch();
    auto& sd = *m->saveDataManager;
    sd.changedTutorialEnd();
    const int last = m->dataTable->getYearlyProgressMax(1982);
    for (int i = 1; i < last; ++i) sd.nextYearlyProgress();
    ASSERT_EQ(sd.nextYearAnimFlg(), 0);
    auto s = enter();
    ASSERT_TRUE(s && s->floor());
    ASSERT_EQ(s->sceneStat(), StoreScene::STAT_STORE_OPEN);
    auto& f = floorOf(*s);
    EXPECT_EQ(f.seatMax(), 2);
    EXPECT_FALSE(shown(f, nullptr, "mc_desk1"));

    serveKeyPerson(*s);
    EXPECT_EQ(s->storyPop()->stat(), 1);
    EXPECT_EQ(s->storyPop()->scenarioTag(), "1982_" + std::to_string(last));
    EXPECT_EQ(sd.nextYearAnimFlg(), 1) << "the year's last chapter flags the change";
    EXPECT_EQ(sd.getPeriod(), 1982) << "the year changes only once the story has closed";
    finishStory(*s);
    ticks(1);
    EXPECT_EQ(sd.getPeriod(), 1983);
    EXPECT_EQ(sd.yearlyProgress(), 0);
    EXPECT_TRUE(s->popLinks().newYear.animating()) << "the banner blocks the café";
    EXPECT_EQ(f.seatMax(), 6);
    EXPECT_TRUE(shown(f, nullptr, "mc_desk1"));
    EXPECT_FALSE(shown(f, nullptr, "mc_desk2"));
    const int cafeFrames = sd.flushCount();
    ticks(5);
    EXPECT_EQ(sd.flushCount(), cafeFrames) << "frozen under the banner";
    dismissBanner(*s);
    auto title = std::dynamic_pointer_cast<game::TitleMC>(s->getChildByName("mc_title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->txt_anniversary->text(), "1年目");
    EXPECT_EQ(title->txt_christianEra->text().rfind("1983年/", 0), 0u);
}

TEST_F(Years, After2016sLastChapterTheFinalChapterOpensWhenTheBannerHasFaded) {
    launch();
    auto& sd = *m->saveDataManager;
    sd.changedTutorialEnd();
    sd.changedReviewEnd();
    sd.testTimeTravel(2016);
    const int last = m->dataTable->getYearlyProgressMax(2016);
    for (int i = 1; i < last; ++i) sd.nextYearlyProgress();
    auto s = enter();
    ASSERT_TRUE(s && s->floor());
    serveKeyPerson(*s);
    ASSERT_EQ(s->storyPop()->scenarioTag(), "2016_" + std::to_string(last));
    finishStory(*s);
    ticks(1);
    ASSERT_EQ(sd.getPeriod(), 2017);
    auto people = s->getChildByName("mc_numberPeople");
    auto soon = s->getChildByName("button_storySkip");
    EXPECT_EQ(s->storyPop()->stat(), 0) << "not before the banner has faded";
    dismissBanner(*s);
    ticks(1);
    EXPECT_EQ(s->storyPop()->stat(), 1);
    EXPECT_EQ(s->storyPop()->scenarioTag(), "2017_1");
    EXPECT_FALSE(people->visible);
    EXPECT_FALSE(soon->visible);
    EXPECT_TRUE(sd.isLastScenarioNotWatched()) << "recorded as watched when it opens";
}

TEST_F(Years, ARestartRebuildsTheSameGuestsDishesAndBalloons) {
    launch();
    m->saveDataManager->changedTutorialEnd();
    m->saveDataManager->testTimeTravel(1985);  // ten seats
    auto s = enter();
    ASSERT_TRUE(s && s->floor());
    // Play until two guests sit with their orders.
    auto seated = [&] {
        int n = 0;
        for (int seat = 1; seat <= 10; ++seat)
            if (m->saveDataManager->isGuestSpecSeating(seat) && m->saveDataManager->isGuestSitting(seat)) ++n;
        return n;
    };
    for (int i = 0; i < 24 * 60 && seated() < 2; ++i) ticks(1);
    ASSERT_GE(seated(), 2);
    std::map<int, std::pair<int, int>> before;  // seat -> (guest, order)
    for (int seat = 1; seat <= 10; ++seat)
        if (m->saveDataManager->isGuestSpecSeating(seat))
            before[seat] = {m->saveDataManager->getSeatingGuestNo(seat),
                            m->saveDataManager->getSeatingGuestOrderCooking(seat)};
    s->_chudan();  // saved at once, as when the app goes to the background

    launch();  // a new run on the same store
    auto s2 = enter();
    ASSERT_TRUE(s2 && s2->floor());
    auto& f = floorOf(*s2);
    for (auto& [seat, go] : before) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(m->saveDataManager->getSeatingGuestNo(seat), go.first);
        ASSERT_TRUE(f.seat(seat));
        EXPECT_TRUE(f.seat(seat)->visible) << "the figure sits again";
        if (seat == 1 && m->saveDataManager->isSeatingGuestKeyPerson(1)) {
            EXPECT_EQ(f.scenarioBalloon()->orderSeatNo(), 1);
        } else {
            ASSERT_TRUE(f.orderBalloon(seat));
            EXPECT_TRUE(f.orderBalloon(seat)->visible);
            EXPECT_EQ(f.orderBalloon(seat)->shownMenuNo(), go.second);
        }
    }
}

// Entered in a year of each decade, the café fills with guests by itself and no popup comes up unasked, so
// what the picture shows (written when CAFE_SHOTS_DIR is set) is the café at play.
TEST_F(Years, PicturesOfTheYears) {
    launch();
    m->saveDataManager->changedTutorialEnd();
    for (int year : {1982, 1985, 1990, 2000, 2010, 2017}) {
        SCOPED_TRACE(year);
        m->saveDataManager->testTimeTravel(year);
        if (year == 2017) m->saveDataManager->scenarioWatched("2017_1");
        auto s = enter();
        ASSERT_TRUE(s && s->floor());
        auto f = std::dynamic_pointer_cast<game::GuestAreaMC>(s->floor()->floorClip());
        ASSERT_TRUE(f);
        for (int i = 0; i < 24 * 20; ++i) ticks(1);
        EXPECT_EQ(s->storyPop()->stat(), 0);
        int seated = 0;
        for (int seat = 1; seat <= f->seatMax(); ++seat) seated += m->saveDataManager->isGuestSitting(seat) ? 1 : 0;
        EXPECT_GT(seated, 0) << "nobody came in within 20 s";
        testboot::shot("cafe_" + std::to_string(year));
        leave();
    }
}

// The sub-story offer after a year's last chapter comes while the banner of the coming year is already made
// visible: a real tap on the offer's "don't see" button reaches the offer, and the year moves on.
TEST_F(Years, TheSubStoryOfferAtAYearsEndTakesTapsAboveTheWaitingBanner) {
    launch();
    auto& sd = *m->saveDataManager;
    sd.changedTutorialEnd();
    const int last = m->dataTable->getYearlyProgressMax(1982);
    for (int i = 1; i < last; ++i) sd.nextYearlyProgress();
    auto s = enter();
    ASSERT_TRUE(s && s->floor());
    serveKeyPerson(*s);
    ASSERT_EQ(s->storyPop()->scenarioTag(), "1982_3") << "the chapter with a sub story";
    std::shared_ptr<game::BasePop> offer;
    for (int i = 0; i < 8000 && !offer; ++i) {
        if (i % 4 == 0)
            if (auto w = s->storyPop()->getChild<game::BaseWindow>("mc_textWindow")) w->tap();
        ticks(1);
        if (auto o = s->storyPop()->subStoryPop(); o && o->isOpen() && o->stat() > 0) offer = o;
    }
    ASSERT_TRUE(offer) << "the sub-story offer opened";
    ticks(30);
    auto button = offer->getChildByName("mc_dialog");
    auto dont = button ? std::dynamic_pointer_cast<rt::DisplayObjectContainer>(button)->getChildByName("button_dontSee")
                       : nullptr;
    ASSERT_TRUE(dont);
    const auto b = dont->getBounds(rt::Player::instance().stagePtr().get());
    for (int i = 0; i < 20 && s->storyPop()->stat() > 0; ++i) {
        tap(b.x + b.width / 2, b.y + b.height / 2);
        ticks(10);
    }
    for (int i = 0; i < 400 && s->storyPop()->stat() > 0; ++i) ticks(1);
    EXPECT_EQ(s->storyPop()->stat(), 0) << "the offer took the tap and the story closed";
    EXPECT_EQ(sd.getPeriod(), 1983);
}
