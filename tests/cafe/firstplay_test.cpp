// A first play from the café's first frame: the prologue, the opening chapter under the fading cover, the three
// hints in order as the first mob orders, is served and leaves, then the first key person and his chapter.
// Played through the pointer as a player would (taps on the text, dishes dragged from the kitchen bar). With
// CAFE_SHOTS_DIR set, the moments are written there as PNGs.
#include <cstdlib>
#include <set>

#include "base/BaseWindow.h"
#include "cafe_fixture.h"
#include "lib/Loading.h"
#include "lib/Pro.h"
#include "mc/store/GuestAreaMC.h"
#include "mc/store/KitchenBarMC.h"
#include "mc/store/TitleMC.h"
#include "mc/store/TutorialWindowMC.h"
#include "pop/StoryPop.h"
#include "rt/bitmap.h"
#include "scene/StoreFloorLink.h"
#include "scene/StorePopLinks.h"

using namespace cafetest;
using game::StoreScene;

class FirstPlay : public CafeTest {
  protected:
    std::shared_ptr<StoreScene> s;
    game::GuestAreaMC* floor = nullptr;
    game::KitchenBarMC* kitchen = nullptr;

    void tapText() {
        for (rt::DisplayObjectPtr pop :
             {rt::DisplayObjectPtr(s->popLinks().op.pop), rt::DisplayObjectPtr(s->storyPop())}) {
            auto box = std::dynamic_pointer_cast<game::BasePop>(pop);
            if (!box || box->stat() == 0) continue;
            if (auto w = box->getChild<game::BaseWindow>("mc_textWindow")) {
                const rt::Point p = centre(w->getChildByName("mc_frame"));
                pointer(rt::InputEvent::PointerDown, p.x, p.y);
                ticks(1);
                pointer(rt::InputEvent::PointerUp, p.x, p.y);
            }
        }
        ticks(3);
    }
    // Frames until the condition holds, tapping any text on show.
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (s->popLinks().op.shown() || s->storyPop()->stat() > 0)
                tapText();
            else
                ticks(1);
        }
        return done();
    }
    // Drags the dish the seat's guest ordered from the kitchen bar onto the seat; false when none is cooked.
    bool serve(int seat) {
        auto& sd = *m->saveDataManager;
        const int order = sd.getSeatingGuestOrderCooking(seat);
        int slot = 0;
        for (int i = 1; i <= 6 && !slot; ++i)
            if (sd.getMenuList(i) == order) slot = i;
        if (!slot) return false;
        const rt::Point from = centre(kitchen->slotFrame(slot));
        rt::Point to = centre(floor->seatHitArea(seat));
        to.y += 80;  // the dish rides 80 px above the finger
        pointer(rt::InputEvent::PointerDown, from.x, from.y);
        ticks(2);
        pointer(rt::InputEvent::PointerMove, (from.x + to.x) / 2, (from.y + to.y) / 2);
        ticks(2);
        pointer(rt::InputEvent::PointerMove, to.x, to.y);
        ticks(2);
        pointer(rt::InputEvent::PointerUp, to.x, to.y);
        ticks(3);
        return true;
    }
};

TEST_F(FirstPlay, FromThePrologueThroughTheHintsToTheFirstKeyPersonsChapter) {
    launch();
    s = enterCafe();
    ASSERT_TRUE(s && s->floor());
    floor = dynamic_cast<game::GuestAreaMC*>(s->floor()->floorClip().get());
    kitchen = dynamic_cast<game::KitchenBarMC*>(s->floor()->kitchenClip().get());
    ASSERT_TRUE(floor && kitchen);
    auto& sd = *m->saveDataManager;
    auto& pro = *m->pro;

    ticks(30);
    testboot::shot("first_1_prologue");
    ASSERT_TRUE(until([&] { return s->sceneStat() == StoreScene::STAT_FADE_DELAY; }, 4000));
    ASSERT_TRUE(until([&] { return s->storyPop()->stat() > 0 && s->sceneStat() == StoreScene::STAT_OP_2; }, 200));
    ticks(10);
    testboot::shot("first_2_opening_chapter");
    ASSERT_TRUE(until([&] { return s->sceneStat() == StoreScene::STAT_STORE_OPEN; }, 8000));
    EXPECT_TRUE(sd.isTutorialEnd());

    // Hint 1: the first mob sits at seat 2 and orders.
    ASSERT_TRUE(until([&] { return s->lastTutorialShown() == 1; }, 24 * 30));
    EXPECT_TRUE(std::dynamic_pointer_cast<game::Tutorial1WindowMC>(s->tutorialWindow()));
    EXPECT_TRUE(sd.isGuestSitting(2));
    ticks(12);
    testboot::shot("first_3_hint_cook");
    // Hint 2: the dish is cooked.
    ASSERT_TRUE(until([&] { return s->lastTutorialShown() == 2; }, 24 * 30));
    EXPECT_TRUE(std::dynamic_pointer_cast<game::Tutorial2WindowMC>(s->tutorialWindow()));
    ticks(12);
    testboot::shot("first_4_hint_swipe");
    ASSERT_TRUE(serve(2));
    EXPECT_TRUE(sd.getSeatingGuestEatedCooking(2)) << "served by the drag";
    // Hint 3: the mob has eaten and left; the tutorial ends.
    ASSERT_TRUE(until([&] { return s->lastTutorialShown() == 3; }, 24 * 60));
    EXPECT_EQ(pro.tutorialFlg, 0);
    EXPECT_TRUE(s->tutorialWindow() && s->tutorialSubWindow());
    ticks(12);
    testboot::shot("first_5_hint_story");

    // The first key person comes to seat 1; his dish is cooked and served; his chapter plays.
    ASSERT_TRUE(until([&] { return sd.isSeatingGuestKeyPerson(1) && sd.isGuestSitting(1); }, 24 * 60));
    ASSERT_TRUE(until([&] { return serve(1); }, 24 * 60));
    ASSERT_TRUE(until([&] { return s->storyPop()->stat() > 0; }, 10));
    EXPECT_EQ(s->storyPop()->scenarioTag(), "1982_1");
    EXPECT_FALSE(s->tutorialWindow()) << "the hints go when a chapter starts";
    for (int i = 0; i < 24 * 3; ++i) ticks(1);
    testboot::shot("first_6_key_person_chapter");
    ASSERT_TRUE(until([&] { return s->storyPop()->stat() == 0; }, 8000));
    EXPECT_FALSE(sd.isGuestSpecSeating(1)) << "the key person has left";
    EXPECT_EQ(sd.yearlyProgress(), 1);
}

// The whole first year through the pointer at a fixed seed: every guest served as soon as the dish is in the
// kitchen bar, every story tapped through (sub-story offers declined), the announcements and the banner tapped
// away, until the café stands in 1983 with its new seats and layout.
TEST_F(FirstPlay, PlaysFrom1982Into1983) {
    rt::random::seed(7);
    launch();
    m->sceneController->toScene(StoreScene::sceneClass());
    for (int i = 0; i < 400 && m->sceneController->getStartClass() != StoreScene::sceneClass(); ++i) ticks(1);
    s = std::dynamic_pointer_cast<StoreScene>(m->sceneController->getStartScene());
    ASSERT_TRUE(s && s->floor());
    floor = dynamic_cast<game::GuestAreaMC*>(s->floor()->floorClip().get());
    kitchen = dynamic_cast<game::KitchenBarMC*>(s->floor()->kitchenClip().get());
    auto& sd = *m->saveDataManager;
    std::set<std::string> chapters;
    for (int frame = 0; frame < 24 * 60 * 20 && sd.getPeriod() == 1982; ++frame) {
        if (s->storyPop()->stat() > 0) {
            chapters.insert(s->storyPop()->scenarioTag());
            for (auto& c : s->storyPop()->children())
                if (auto offer = std::dynamic_pointer_cast<game::BasePop>(c); offer && offer->isOpen()) {
                    rt::Event e{};
                    offer->onClose(e);
                }
            tapText();
            continue;
        }
        if (s->popLinks().op.shown()) {
            tapText();
            continue;
        }
        bool other = false;
        for (const game::PopLink* l : {&s->popLinks().newMenu, &s->popLinks().review})
            if (l->shown()) {
                other = true;
                rt::Event e{};
                l->pop->onClose(e);  // its close button
            }
        if (other || s->popLinks().newYear.animating()) {
            pointer(rt::InputEvent::PointerDown, 320, 560);
            ticks(1);
            pointer(rt::InputEvent::PointerUp, 320, 560);
            ticks(5);
            continue;
        }
        bool served = false;
        for (int seat = 1; seat <= floor->seatMax() && !served; ++seat)
            if (sd.isGuestSpecSeating(seat) && sd.isGuestSitting(seat) && !sd.getSeatingGuestEatedCooking(seat))
                served = serve(seat);
        if (!served) ticks(1);
    }
    if (sd.getPeriod() != 1983) {  // where it stands, to tell why
        std::string st;
        for (int seat = 1; seat <= 2; ++seat)
            st += " seat" + std::to_string(seat) + ":" + std::to_string(sd.getSeatingGuestNo(seat)) + "/" +
                  std::to_string(sd.getSeatingGuestOrderCooking(seat)) + "/" + std::to_string(sd.isGuestSitting(seat)) +
                  "/" + std::to_string(sd.getSeatingGuestEatedCooking(seat));
        for (int i = 1; i <= 6; ++i) st += " k" + std::to_string(sd.getMenuList(i));
        st += " q" + std::to_string(sd.getFirstMenuOrders());
        for (auto& c : chapters) st += " " + c;
        ADD_FAILURE() << "progress " << sd.yearlyProgress() << " flag " << sd.nextYearAnimFlg() << " stat "
                      << s->sceneStat() << " newMenu " << s->popLinks().newMenu.shown() << " banner "
                      << s->popLinks().newYear.animating() << " mobs " << sd.nextKeyPersonMobCount() << st;
        testboot::shot("debug_stuck");
    }
    ASSERT_EQ(sd.getPeriod(), 1983);
    for (int i = 0; i < 24 * 10 && s->popLinks().newYear.animating(); i += 6) {
        pointer(rt::InputEvent::PointerDown, 320, 560);
        ticks(1);
        pointer(rt::InputEvent::PointerUp, 320, 560);
        ticks(5);
    }
    const int last = m->dataTable->getYearlyProgressMax(1982);
    for (int n = 0; n <= last; ++n) EXPECT_TRUE(chapters.count("1982_" + std::to_string(n))) << "1982_" << n;
    EXPECT_EQ(floor->seatMax(), 6);
    EXPECT_TRUE(floor->getChildByName("mc_desk1")->visible);
    auto title = std::dynamic_pointer_cast<game::TitleMC>(s->getChildByName("mc_title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->txt_anniversary->text(), "1年目");
    // The new dish of the year's last chapter is announced; closed, the café of 1983 runs.
    for (int i = 0; i < 24 * 10; ++i) {
        if (s->popLinks().newMenu.shown()) {
            rt::Event e{};
            s->popLinks().newMenu.pop->onClose(e);
        }
        ticks(1);
    }
    EXPECT_FALSE(s->popLinks().newMenu.shown());
    ticks(24 * 20);
    testboot::shot("first_7_cafe_1983");
}
