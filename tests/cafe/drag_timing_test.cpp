// The serving drag whatever the pointer events of one tick are: a press and a move, or a move and a release,
// arriving between the same two frames (a quick finger on a phone) serve as a slow drag does; a press and a
// release in one tick on the slot (a tap) serve nothing and leave the next drag working.
#include "cafe_fixture.h"
#include "lib/Loading.h"
#include "mc/store/GuestAreaMC.h"
#include "mc/store/KitchenBarMC.h"
#include "scene/StoreFloorLink.h"
#include "scene/StoreScene.h"

using namespace cafetest;
using game::StoreScene;

namespace {

class DragTiming : public CafeTest {
  protected:
    // The café with the tutorial over, until a seated guest waits for a dish that the kitchen bar holds;
    // returns the seat and the slot (0 when none came in time).
    std::pair<int, int> waitingGuest() {
        auto& sd = *m->saveDataManager;
        for (int t = 0; t < 24 * 120; ++t) {
            for (int seat = 2; seat <= floor->seatMax(); ++seat) {
                const int order = sd.getSeatingGuestOrderCooking(seat);
                if (!sd.isGuestSitting(seat) || order <= 0 || sd.getSeatingGuestEatedCooking(seat)) continue;
                for (int slot = 1; slot <= 6; ++slot)
                    if (sd.getMenuList(slot) == order) return {seat, slot};
            }
            ticks(1);
        }
        return {0, 0};
    }
    void enter() {
        launch();
        m->saveDataManager->changedTutorialEnd();
        s = enterCafe();
        ASSERT_TRUE(s && s->floor());
        floor = dynamic_cast<game::GuestAreaMC*>(s->floor()->floorClip().get());
        kitchen = dynamic_cast<game::KitchenBarMC*>(s->floor()->kitchenClip().get());
        ASSERT_TRUE(floor && kitchen);
    }
    std::shared_ptr<StoreScene> s;
    game::GuestAreaMC* floor = nullptr;
    game::KitchenBarMC* kitchen = nullptr;
};

TEST_F(DragTiming, EventsOfOneTickServeAsASlowDragDoes) {
    using K = rt::InputEvent::Kind;
    // Each group is queued in one tick; groups follow one another a tick apart.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> groups;  // 0 press, 1 halfway move, 2 move onto the seat, 3 release,
                                               // 4 release on the slot
        bool served;
    };
    const std::vector<Case> cases = {
        {"one event a tick", {{0}, {1}, {2}, {3}}, true},
        {"press and move in one tick", {{0, 1}, {2}, {3}}, true},
        {"move and release in one tick", {{0}, {1}, {2, 3}}, true},
        {"press and release on the slot in one tick", {{0, 4}}, false},
        {"a tap, then a drag", {{0, 4}, {}, {0}, {1}, {2}, {3}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter();
        auto [seat, slot] = waitingGuest();
        ASSERT_GT(seat, 0) << "no guest waited for a cooked dish";
        auto& sd = *m->saveDataManager;
        const int dish = sd.getMenuList(slot);
        const rt::Point from = centre(kitchen->slotFrame(slot));
        rt::Point to = centre(floor->seatHitArea(seat));
        to.y += 80;  // the dish rides 80 px above the finger
        const rt::Point half{(from.x + to.x) / 2, (from.y + to.y) / 2};
        for (const auto& group : c.groups) {
            for (int ev : group) {
                switch (ev) {
                    case 0: pointer(K::PointerDown, from); break;
                    case 1: pointer(K::PointerMove, half); break;
                    case 2: pointer(K::PointerMove, to); break;
                    case 3: pointer(K::PointerUp, to); break;
                    default: pointer(K::PointerUp, from); break;
                }
            }
            ticks(1);
        }
        ticks(3);
        EXPECT_EQ(sd.getSeatingGuestEatedCooking(seat), c.served) << "the guest at seat " << seat;
        if (!c.served) { EXPECT_EQ(sd.getMenuList(slot), dish) << "the dish stays in its slot"; }
        TearDown();
        SetUp();
    }
}

}  // namespace
