// The floor's inputs as a player gives them: every press and release goes through the player's pointer queue
// into the running café (targeting, the touch manager's deferred handlers, the scene's drag), never through
// the floor's methods.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "ane/MaxAdViewPosition.h"
#include "ane/MaxStub.h"
#include "../support/stage_shot.h"
#include "floor_fixture.h"
#include "lib/OSInfo.h"
#include "lib/Loading.h"
#include "lib/SaveDataManager.h"
#include "pop/StoryPop.h"
#include "rt/bitmap.h"
#include "scene/StoreFloorLink.h"
#include "scene/StoreScene.h"
#include "system/SceneController.h"
#include "system/SeHook.h"

namespace floortest {
namespace {

using game::StoreScene;
using playtest::Saved;

class FloorPointer : public FloorTest {
  protected:
    // The café of the saved state, entered with the tutorial over and its cover gone.
    std::shared_ptr<StoreScene> enter(const Saved& s) {
        load(s);
        sdm().changedTutorialEnd();
        sdm().changedReviewEnd();                                                   // no review request over the café
        game::SeHook::set([this](const std::string& n) { effects.push_back(n); });  // the floor's effects recorded
        m->sceneController->toScene(StoreScene::sceneClass());
        for (int i = 0; i < 400 && m->sceneController->getStartClass() != StoreScene::sceneClass(); ++i)
            cafetest::ticks(1);
        for (int i = 0; i < 100 && m->sceneController->loading->isShown(); ++i) cafetest::ticks(1);
        cafetest::ticks(6);  // the standard buttons' guard after their registration
        auto sc = std::dynamic_pointer_cast<StoreScene>(m->sceneController->getStartScene());
        if (sc) cafe = std::dynamic_pointer_cast<game::GuestAreaMC>(sc->floor()->floorClip());
        return sc;
    }
    static void pointer(rt::InputEvent::Kind k, rt::Point p) {
        rt::InputEvent e{};
        e.kind = k;
        e.x = p.x;
        e.y = p.y;
        rt::Player::instance().queueInput(e);
    }
    static void tap(rt::Point p) {
        pointer(rt::InputEvent::PointerDown, p);
        cafetest::ticks(1);
        pointer(rt::InputEvent::PointerUp, p);
        cafetest::ticks(1);
    }
    // Presses a kitchen slot, drags the dish so that its foot (80 px above the finger) comes over `to`, lets go.
    static void drag(rt::Point from, rt::Point to, const std::function<void()>& whileHeld = {}) {
        pointer(rt::InputEvent::PointerDown, from);
        cafetest::ticks(1);
        const rt::Point finger{to.x, to.y + 80};
        for (int i = 1; i <= 4; ++i) {
            pointer(rt::InputEvent::PointerMove,
                    {from.x + (finger.x - from.x) * i / 4, from.y + (finger.y - from.y) * i / 4});
            cafetest::ticks(1);
        }
        if (whileHeld) whileHeld();
        pointer(rt::InputEvent::PointerUp, finger);
        cafetest::ticks(2);
    }
    static rt::Point centre(const rt::DisplayObjectPtr& o) {
        const auto b = o->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    rt::Point slot(StoreScene& s, int i) {
        auto bar = std::dynamic_pointer_cast<game::KitchenBarMC>(s.floor()->kitchenClip());
        return centre(bar->slotFrame(i));
    }
    rt::Point seatAt(int seat) { return centre(cafe->seatHitArea(seat)); }
    rt::Point masterPoint() { return centre(cafe->getChildByName("mc_masterHitArea")); }
    rt::Point pianoPoint() {
        auto pianos = cafe->getChild<rt::DisplayObjectContainer>("mc_pianos");
        return centre(pianos->getChildByName("button_music"));
    }
    int count(const std::string& se) const { return int(std::count(effects.begin(), effects.end(), se)); }
    // A walker sent from the door, held (its walk stopped) with its figure's middle on `p`.
    std::shared_ptr<game::GuestWalkMC> walkerAt(rt::Point p) {
        auto w = cafe->walker(1);
        w->setGuestInfo(1);
        w->setGuestWalk();
        cafetest::ticks(1);
        const auto b = w->getBounds(nullptr);
        w->x += p.x - (b.x + b.width / 2);
        w->y += p.y - (b.y + b.height / 2);
        return w;
    }
    std::shared_ptr<game::GuestAreaMC> cafe;
};

TEST_F(FloorPointer, MasterPianoAndWalkerTaps) {
    struct Case {
        const char* what;
        int year;
        bool queued;  // an order waits to be cooked and the kitchen has room
        enum Target { MASTER, PIANO, WALKER, MASTER_OVER_WALKER, PIANO_OVER_WALKER } target;
        int masterTaps, musicSteps, hurries;
    };
    const Case cases[] = {
        {"master while cooking can run", 1982, true, Case::MASTER, 1, 0, 0},
        {"master while idle", 1982, false, Case::MASTER, 0, 0, 0},
        {"piano in a year with the piano", 1996, false, Case::PIANO, 0, 1, 0},
        {"piano's place in a year without it", 1982, false, Case::PIANO, 0, 0, 0},
        {"a walking guest", 1982, false, Case::WALKER, 0, 0, 1},
        {"master over a walker", 1982, true, Case::MASTER_OVER_WALKER, 1, 0, 0},
        {"piano over a walker", 1996, false, Case::PIANO_OVER_WALKER, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Saved s = year(c.year);
        if (c.queued) {
            s.seats = {{2, mob(3)}};
            s.queue = {3};
        }
        auto sc = enter(s);
        ASSERT_TRUE(sc && cafe);
        effects.clear();
        const int music = sdm().musicNo();
        const int cookBefore = pro().cookCount();
        const int tapsBefore = sdm().masterTapNum(), hurriesBefore = sdm().customerTapNum();
        auto sparkle = cafe->getChild<rt::DisplayObjectContainer>("mc_counter")->getChildByName("mc_masterTapAnim");
        switch (c.target) {
            case Case::MASTER: tap(masterPoint()); break;
            case Case::PIANO: tap(pianoPoint()); break;
            case Case::WALKER: {
                auto w = walkerAt({200, 700});
                tap({200, 700});
                EXPECT_TRUE(w->isSpeedMode());
                break;
            }
            case Case::MASTER_OVER_WALKER: {
                auto w = walkerAt(masterPoint());
                tap(masterPoint());
                EXPECT_FALSE(w->isSpeedMode());
                break;
            }
            case Case::PIANO_OVER_WALKER: {
                auto w = walkerAt(pianoPoint());
                tap(pianoPoint());
                EXPECT_FALSE(w->isSpeedMode());
                break;
            }
        }
        EXPECT_EQ(sdm().masterTapNum() - tapsBefore, c.masterTaps);
        EXPECT_EQ(count("SE_MASTER_TAP"), c.masterTaps);
        EXPECT_EQ(sparkle->visible, c.masterTaps > 0) << "the sparkle";
        if (c.masterTaps > 0) {
            EXPECT_GT(pro().cookCount(), cookBefore + 2) << "cooking sped up by a tenth beyond the frames";
        }
        EXPECT_EQ(sdm().musicNo() != music, c.musicSteps > 0);
        EXPECT_EQ(sdm().customerTapNum() - hurriesBefore, c.hurries);
        m->sceneController->toScene(game::TitleScene::sceneClass());
        for (int i = 0; i < 400 && m->sceneController->getStartClass() != game::TitleScene::sceneClass(); ++i)
            cafetest::ticks(1);
        cafe.reset();
    }
}

// Each kitchen slot's dish dragged to the guest who ordered it, over every kind of seat (counter, the inner and
// the front seats of both tables): served, the slot emptied; the key person's dish starts the
// chapter.
TEST_F(FloorPointer, EveryKitchenSlotServesEveryKindOfSeat) {
    Saved s = year(1985, {{1, mob(1)}, {3, mob(2)}, {5, mob(3)}, {7, mob(4)}, {9, mob(5)}, {2, mob(6)}});
    s.stock = {1, 2, 3, 4, 5, 6};
    auto sc = enter(s);
    ASSERT_TRUE(sc && cafe);
    const int seatOfDish[] = {0, 1, 3, 5, 7, 9, 2};
    // From the last slot down, so that the slots before keep their dishes.
    for (int i = 6; i >= 1; --i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const int seat = seatOfDish[i];
        ASSERT_EQ(sdm().getMenuList(i), i);
        effects.clear();
        drag(slot(*sc, i), seatAt(seat));
        EXPECT_TRUE(sdm().getSeatingGuestEatedCooking(seat)) << "seat " << seat;
        EXPECT_EQ(sdm().getMenuListNum(), i - 1);
    }

    // The key person at seat 1 (once the mob there has gone) starts the chapter.
    m->sceneController->toScene(game::TitleScene::sceneClass());
    for (int i = 0; i < 400 && m->sceneController->getStartClass() != game::TitleScene::sceneClass(); ++i)
        cafetest::ticks(1);
    Saved k = year(1985, {{1, keyPerson(7, 2, 1985)}});
    k.stock = {7};
    sc = enter(k);
    ASSERT_TRUE(sc && cafe);
    drag(slot(*sc, 1), seatAt(1));
    EXPECT_GT(sc->storyPop()->stat(), 0) << "the chapter opens";
    EXPECT_EQ(sdm().getMenuListNum(), 0);
}

// A dish is served only while its slot still holds it: lifted, then the kitchen matched anew under the finger
// (as a year change does), and let go over the guest who ordered the lifted dish: nothing is served and the
// slot keeps its new dish.
TEST_F(FloorPointer, ALiftedDishWhoseSlotWasMatchedAnewIsNotServed) {
    Saved s = year(1983, {{1, mob(1)}, {2, mob(2)}, {3, mob(4)}});
    s.stock = {1, 2, 4};
    auto sc = enter(s);
    ASSERT_TRUE(sc && cafe);
    drag(slot(*sc, 2), seatAt(2), [&] {
        sdm().deleateMenuList(2);  // the kitchen anew: slot 2 now holds dish 4
        ASSERT_EQ(sdm().getMenuList(2), 4);
    });
    EXPECT_FALSE(sdm().getSeatingGuestEatedCooking(2)) << "nothing served";
    EXPECT_EQ(sdm().getMenuList(2), 4) << "the slot's new dish kept";
    EXPECT_EQ(sdm().getMenuListNum(), 2);
}

// On Windows the footer banner is a dummy view drawn inside the stage over its bottom band: with it shown,
// every kitchen slot can still be lifted and served.
class FloorPointerWindows : public FloorPointer {
  protected:
    void SetUp() override {
        rt::DeviceProfile p;
        p.platform = "windows";
        p.os = "Windows 10";
        p.screenWidth = 640;
        p.screenHeight = 1120;
        rt::DeviceProfile::current() = p;
        game::OSInfo::resetForTests();
        FloorPointer::SetUp();
    }
    void TearDown() override {
        FloorPointer::TearDown();
        rt::DeviceProfile::current() = rt::DeviceProfile{};
        game::OSInfo::resetForTests();
    }
};

TEST_F(FloorPointerWindows, EveryKitchenSlotIsServedWithTheFooterBannerShown) {
    Saved s = year(1985, {{1, mob(1)}, {3, mob(2)}, {5, mob(3)}, {7, mob(4)}, {9, mob(5)}, {2, mob(6)}});
    s.stock = {1, 2, 3, 4, 5, 6};
    auto sc = enter(s);
    ASSERT_TRUE(sc && cafe);
    auto stub = std::make_shared<game::MaxStub>(rt::Player::instance().stage());
    stub->createBanner("BN", game::MaxAdViewPosition::BOTTOM_CENTER);
    stub->showBanner("BN");
    cafetest::ticks(2);
    testboot::shot("windows_cafe_banner");
    const int seatOfDish[] = {0, 1, 3, 5, 7, 9, 2};
    for (int i = 6; i >= 1; --i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        drag(slot(*sc, i), seatAt(seatOfDish[i]));
        EXPECT_TRUE(sdm().getSeatingGuestEatedCooking(seatOfDish[i]));
    }
    EXPECT_EQ(sdm().getMenuListNum(), 0);
    stub->dispose();
}

}  // namespace
}  // namespace floortest
