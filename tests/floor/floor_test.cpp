// The café floor: the serve test, the guest clips' timings, the character fallback chain, the dish picture's
// limit and the year-change regression of eating figures.
#include <cmath>

#include "floor_fixture.h"
#include "lib/SaveDataManager.h"
#include "rt/bitmap.h"

using namespace floortest;
using playtest::Saved;

class Floor : public FloorTest {};

// ---- serve test ----

TEST_F(Floor, ServeTestTriesSeatsFromTheLastAndNeedsAllFiveConditions) {
    struct Row {
        const char* what;
        std::map<int, playtest::Seat> seats;
        int menu;
        int atSeat;      // where the dish is dropped (its hit area's centre); 0: far from every seat
        int served;      // the seat served, 0 none
        bool keyPerson;  // the notice rises
    };
    const Row rows[] = {
        {"a seated mob who ordered it", {{5, mob(3)}}, 3, 5, 5, false},
        {"another dish", {{5, mob(3)}}, 4, 5, 0, false},
        {"still walking to the seat", {{5, walking(3)}}, 3, 5, 0, false},
        {"already served", {{5, mob(3, 1)}}, 3, 5, 0, false},
        {"an empty seat", {}, 3, 5, 0, false},
        {"dropped over no seat", {{5, mob(3)}}, 3, 0, 0, false},
        {"the key person at the counter", {{1, keyPerson(2)}}, 2, 1, 1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        load(year(1985, r.seats));
        makeFloor();
        restore();
        ASSERT_EQ(floor->seatMax(), 10);
        rt::Point p = r.atSeat ? seatPoint(r.atSeat) : rt::Point{5, 5};
        EXPECT_EQ(floor->checkSeetHitTest(r.menu, p.x, p.y), r.served > 0);
        EXPECT_EQ(floor->parentNotifyKeyPeason, r.keyPerson ? 1 : 0);
        for (int s = 1; s <= 10; ++s)
            EXPECT_EQ(sdm().getSeatingGuestEatedCooking(s), s == r.served || (r.seats.count(s) && r.seats.at(s).eat))
                << "seat " << s;
        if (r.served && !r.keyPerson) {
            EXPECT_EQ(floor->seat(r.served)->animStat(), game::GuestBaseMC::ANIM_EAT);
            EXPECT_EQ(floor->seatMenu(r.served)->cookNo(), r.menu);  // the table dish shows what is eaten
            EXPECT_FALSE(floor->orderBalloon(r.served)->visible);
            EXPECT_EQ(pro().parentNotifyTutorialWindow, game::Tables::TUTORIAL_CLOSE);
        }
        if (r.keyPerson) {
            // The key person stays seated; the story balloon hides but keeps its seat for the end callback.
            EXPECT_EQ(floor->seat(1)->animStat(), game::GuestBaseMC::ANIM_SEATING);
            EXPECT_FALSE(floor->scenarioBalloon()->visible);
            EXPECT_EQ(floor->scenarioBalloon()->orderSeatNo(), 1);
            floor->leavingKeyPerson();
            EXPECT_EQ(sdm().getSeatingGuestNo(1), 0);
            EXPECT_FALSE(floor->seat(1)->visible);
            EXPECT_EQ(floor->scenarioBalloon()->orderSeatNo(), 0);
        }
        pro().parentNotifyTutorialWindow = 0;
        floor->remove();
        floor.reset();
    }
}

TEST_F(Floor, OverlappingSeatsServeTheHigherSeatFirst) {
    load(year(1985, {{3, mob(3)}, {5, mob(3)}}));
    makeFloor();
    restore();
    // A point inside both hit areas: move seat 3's area over seat 5's.
    auto h3 = floor->seatHitArea(3), h5 = floor->seatHitArea(5);
    h3->y = h5->y;
    rt::Point p = seatPoint(5);
    ASSERT_TRUE(h3->hitTestPoint(p.x, p.y, false));
    EXPECT_TRUE(floor->checkSeetHitTest(3, p.x, p.y));
    EXPECT_TRUE(sdm().getSeatingGuestEatedCooking(5));
    EXPECT_FALSE(sdm().getSeatingGuestEatedCooking(3));
    EXPECT_TRUE(floor->checkSeetHitTest(3, p.x, p.y));  // the second dish goes to seat 3
    EXPECT_TRUE(sdm().getSeatingGuestEatedCooking(3));
}

// ---- clip timings at 24 frames per second ----

TEST_F(Floor, WalkerSegmentsHandOverAndEatingFollowTheFrameCounts) {
    load(year(1985, {{2, walking(1)}}));
    makeFloor();
    floor->changeStoreLayout();
    auto w = floor->walker(1);
    w->setGuestInfo(2);
    w->setGuestWalk();
    // The first segment (point 1 to 3) is the reference: 48 frames, give or take the jitter of 10 px.
    int frames = 0;
    while (w->pathStep() == 2 && frames < 200) {
        w->play_loop();
        ++frames;
    }
    const double jitter = 10.0 / w->referenceDistance() * 48;
    EXPECT_NEAR(frames, 48, jitter + 1);
    // Hurried, the rest of the path goes at double speed and the tap counts once.
    int taps = sdm().customerTapNum();
    w->changeSpeedMode();
    w->changeSpeedMode();
    EXPECT_EQ(sdm().customerTapNum(), taps + 1);
    EXPECT_EQ(w->segmentFrames(w->referenceDistance()), 24);
    while (w->animStat() == game::GuestBaseMC::ANIM_WALK && frames < 1000) {
        w->play_loop();
        ++frames;
    }
    ASSERT_EQ(w->animStat(), game::GuestBaseMC::ANIM_SEATING_DELAY);
    EXPECT_EQ(w->scaleX, 1);  // seats 1 and 2 face the room unmirrored
    // It hands over 12 frames after arriving, and the seat clip shows in that very floor frame.
    for (int i = 1; i < 12; ++i) w->play_loop();
    EXPECT_TRUE(w->visible);
    EXPECT_FALSE(pro().isSeatingFlgs(2));
    floor->play_loop();  // the 12th frame: the walker's step, then the floor's seating step
    EXPECT_FALSE(w->visible);
    EXPECT_FALSE(w->isMove());
    EXPECT_EQ(floor->seat(2)->animStat(), game::GuestBaseMC::ANIM_SEATING);
    EXPECT_TRUE(floor->seat(2)->visible);
    EXPECT_EQ(floor->seat(2)->frameCount(), 1);
    // Eating: the mob leaves on the 119th frame, with the notice and a leaving message.
    floor->seat(2)->startEat();
    int eat = 0;
    while (floor->seat(2)->animStat() == game::GuestBaseMC::ANIM_EAT && eat < 500) {
        floor->seat(2)->play_loop();
        ++eat;
    }
    EXPECT_EQ(eat, 119);
    EXPECT_EQ(floor->seat(2)->parentNotifySeatingEnd, 1);
    EXPECT_EQ(sdm().getSeatingGuestNo(2), 0);
    EXPECT_EQ(pro().parentNotifyTutorialWindow, game::Tables::TUTORIAL_STORY);
}

TEST_F(Floor, CoincidingWalkPointsGiveFiniteWalks) {
    game::GuestWalkMC::registerClass();
    auto w = game::GuestWalkMC::create();
    for (int p = 1; p <= 15; ++p) w->setMovePoint(p, 100, 100);  // every point on one spot
    w->setMovePoint(5, 300, 400);
    w->initDistance();
    EXPECT_EQ(w->referenceDistance(), 0);
    EXPECT_EQ(w->segmentFrames(250), w->referenceFps());  // the reference time, not infinity
    EXPECT_EQ(w->segmentFrames(std::nan("")), 0);
    load(year(1982, {{1, walking(1)}}));
    w->setGuestInfo(1);
    w->setGuestWalk();
    for (int i = 0; i < 400 && w->isMove(); ++i) {
        w->play_loop();
        ASSERT_TRUE(std::isfinite(w->x) && std::isfinite(w->y));
    }
    EXPECT_FALSE(w->isMove());
    EXPECT_TRUE(pro().isSeatingFlgs(1));
}

// ---- character clips ----

TEST(CharacterClips, FallbackChain) {
    const std::set<std::string> lib = {"CHAR_ANIM_5_1990_WALK", "CHAR_ANIM_1003_WALK", "CHAR_ANIM_2_1982_WALK",
                                       "CHAR_ANIM_2_1982_SEAT_BEFORE"};
    auto has = [&](const std::string& n) { return lib.count(n) > 0; };
    struct Row {
        int guest, year;
        const char* kind;
        const char* shown;
    } rows[] = {
        {5, 1995, "_WALK", "CHAR_ANIM_5_1990_WALK"},  // the nearest earlier year
        {5, 1990, "_WALK", "CHAR_ANIM_5_1990_WALK"},
        {5, 1989, "_WALK", "CHAR_ANIM_2_1982_WALK"},  // none from 1989 down to 1982
        {7, 1982, "_SEAT_BEFORE", "CHAR_ANIM_2_1982_SEAT_BEFORE"},
        {1003, 1003, "_WALK", "CHAR_ANIM_1003_WALK"},    // a mob's own clip
        {1004, 1004, "_WALK", "CHAR_ANIM_2_1982_WALK"},  // a mob without one
        {1004, 1004, "_SEAT_INSIDE", ""},                // no fallback either: nothing shown
        {0, 0, "_WALK", "CHAR_ANIM_2_1982_WALK"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(game::GuestBaseMC::characterClipName(r.guest, r.year, r.kind, has), r.shown)
            << r.guest << " " << r.year << r.kind;
}

TEST_F(Floor, EveryPersonAndMobOfTheDataSetShowsItsOwnClip) {
    auto& lib = rt::Library::instance();
    auto has = [&](const std::string& n) { return lib.has(n); };
    auto& t = *main->dataTable;
    for (int row = 1; row <= t.getPersonProfileMax(); ++row) {
        int no = t.getPersonReferenceNumber(row);
        EXPECT_EQ(game::GuestBaseMC::characterClipName(no, t.getPersonYear(no), "_WALK", has),
                  "CHAR_ANIM_" + std::to_string(no) + "_" + std::to_string(t.getPersonYear(no)) + "_WALK");
    }
    for (int mobNo : {1001, 1010, 1021, 10001, 10002})
        EXPECT_EQ(game::GuestBaseMC::characterClipName(mobNo, mobNo, "_SEAT_INSIDE", has),
                  "CHAR_ANIM_" + std::to_string(mobNo) + "_SEAT_INSIDE");
}

// ---- dish picture ----

TEST_F(Floor, DishPictureLimitCutsTheFactorToHundredths) {
    auto& lib = rt::Library::instance();
    auto add = [&](int no, int w, int h) {
        lib.addBitmapGenerator("BMP_COOK_EDGE_" + std::to_string(no),
                               [w, h] { return std::make_shared<rt::BitmapData>(w, h, true, 0xFF336699); });
    };
    add(901, 200, 150);
    add(902, 150, 150);
    add(903, 85, 40);  // 0.6 of it: 51 x 24, below the limit
    struct Row {
        int no;
        double scale, limit, shown;
    } rows[] = {{901, 0.6, 85, 0.42},
                {902, 0.6, 85, 0.6 * 0.94},
                {901, 0.425, 85, 0.425},
                {903, 0.6, 85, 0.6},
                {901, 0.6, 0, 0.6}};
    auto c = game::CookingMC::create();
    for (const Row& r : rows) {
        c->changeCookEdgeBmpCenter(r.no, r.scale, r.limit);
        EXPECT_NEAR(c->shownScale(), r.shown, 1e-9) << r.no << " at " << r.scale;
        auto d = c->bitmap()->bitmapData();
        ASSERT_TRUE(d);
        EXPECT_EQ(c->bitmap()->x, -d->width() / 2.0);  // centred again after the limit
    }
    EXPECT_EQ(game::CookingMC::limitFactor(120, 90, 85), 0.70);
    EXPECT_EQ(game::CookingMC::limitFactor(85, 10, 85), 1.00);  // a side exactly at the limit
    // Bottom anchor, a temporary hide kept across a redraw, and 0 hides.
    c->changeCookEdgeBmpButtom(902, 0.5);
    EXPECT_EQ(c->bitmap()->y, -75);
    c->tempMenuHide();
    c->changeCookEdgeBmpCenter(901, 0.6, 85);
    EXPECT_FALSE(c->visible);
    EXPECT_TRUE(c->isDisp());
    c->changeCookEdgeBmpCenter(0, 0.6);
    EXPECT_FALSE(c->isDisp());
    EXPECT_FALSE(c->bitmap()->bitmapData());
    c->remove();
}

// ---- the year change ----

// A year change clears the guests who had eaten from the save while their figures still eat; the figure that
// finishes must not clear a newer guest seated there since, and no figure is ever seated for guest 0.
TEST_F(Floor, AYearChangeNeverLetsAnOldMealClearANewerGuest) {
    load(year(1983, {{2, mob(1)}}));
    makeFloor();
    restore();
    auto g = floor->seat(2);
    ASSERT_TRUE(floor->checkSeetHitTest(1, seatPoint(2).x, seatPoint(2).y));
    for (int i = 0; i < 30; ++i) floor->play_loop();
    ASSERT_EQ(g->animStat(), game::GuestBaseMC::ANIM_EAT);
    // The year change: the resting state clears the eaten guest, a new guest takes seat 2 at once.
    sdm().setGuestAllSitting();
    sdm().setGuestAllEatingEnd();
    EXPECT_EQ(sdm().getSeatingGuestNo(2), 0);
    floor->guestSeatingRestoration();
    EXPECT_EQ(g->animStat(), game::GuestBaseMC::ANIM_NONE);  // the old meal ends with the restoration
    EXPECT_FALSE(g->visible);
    EXPECT_FALSE(floor->seatMenu(2)->isDisp());
    Saved later = year(1983, {{2, mob(4, 0, 1005)}});
    load(later);
    // Even a figure left eating over the new record clears nothing but its own guest's served seat.
    g->setGuestInfo(2);
    load(year(1983, {{2, mob(4, 0, 1007)}}));
    g->leavingSeat();
    EXPECT_EQ(sdm().getSeatingGuestNo(2), 1007);
    // An empty record seats nobody.
    load(year(1983, {{2, {0, 0, 0, 0, 3}}}));
    floor->guestSeatingRestoration();
    EXPECT_FALSE(floor->seat(2)->visible);
    EXPECT_FALSE(floor->orderBalloon(2)->visible);
}

// ---- kitchen bar and gauge ----

TEST_F(Floor, KitchenSlotsLiftOnlyDishesAndTheGaugeFollowsTheQueueHead) {
    Saved s = year(1983, {{2, mob(3)}});
    s.stock = {4, 6};
    s.queue = {3};
    load(s);
    auto bar = rt::Library::instance().createAs<game::KitchenBarMC>(game::KitchenBarMC::SYMBOL);
    ASSERT_TRUE(bar);
    rt::Player::instance().stage().addChild(bar);
    bar->menuListRestore();
    auto frameCentre = [&](int i) {
        auto b = bar->slotFrame(i)->getBounds(nullptr);
        return rt::Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    EXPECT_EQ(bar->checkTouch(frameCentre(2).x, frameCentre(2).y), 2);
    EXPECT_EQ(bar->checkTouch(frameCentre(3).x, frameCentre(3).y), 0);  // an empty slot lifts nothing
    bar->tempMenuHide(1);
    bar->menuListRestore();
    EXPECT_FALSE(bar->slotCook(1)->visible);  // a redraw keeps the dragged slot hidden
    EXPECT_EQ(bar->checkTouch(frameCentre(1).x, frameCentre(1).y), 1);
    bar->tempAllMenuDisp();
    EXPECT_TRUE(bar->slotCook(1)->visible);
    EXPECT_FALSE(bar->slotCook(3)->visible);

    makeFloor();
    auto gauge = floor->gauge();
    ASSERT_TRUE(gauge);
    pro().changeMenuCookSpeed(360);
    gauge->updateGauge();
    gauge->updateBmp();
    EXPECT_EQ(gauge->icon()->cookNo(), 3);
    for (int i = 0; i < 180; ++i) pro().menuCookingCountUp();
    gauge->play_loop();
    EXPECT_TRUE(gauge->visible);
    EXPECT_NEAR(gauge->maskWidth(), 104 * 0.5, 0.5);
    for (int i = 0; i < 180; ++i) pro().menuCookingCountUp();  // cooked: the queue is empty
    gauge->play_loop();
    EXPECT_FALSE(gauge->visible);
    bar->remove();
}

// ---- balloons ----

TEST_F(Floor, RestoredGuestsShowTheirOrdersInTheirBalloons) {
    load(year(1982, {{1, keyPerson(1)}, {2, mob(4)}}));
    makeFloor();
    restore();
    auto b = floor->orderBalloon(2);
    ASSERT_TRUE(b->visible);
    EXPECT_EQ(b->shownMenuNo(), 4);
    auto cook = std::dynamic_pointer_cast<game::CookingMC>(
        b->getChild<rt::DisplayObjectContainer>("mc_anim")->getChildByName("mc_cook"));
    ASSERT_TRUE(cook);
    EXPECT_EQ(cook->cookNo(), 4);
    EXPECT_TRUE(cook->visible);
    EXPECT_EQ(floor->scenarioBalloon()->shownMenuNo(), 1);
    EXPECT_TRUE(floor->scenarioBalloon()->visible);
    // Still there once the balloon has popped in and holds.
    cafetest::ticks(20);
    EXPECT_TRUE(cook->visible);
    ASSERT_TRUE(cook->bitmap()->bitmapData());
    EXPECT_GT(cook->bitmap()->bitmapData()->width(), 10);
    EXPECT_TRUE(cook->getBounds(nullptr).width > 10);
}

namespace {
struct ClipProbe : game::GuestWalkMC {
    using GuestBaseMC::CLIP_CACHE_MAX;
    using GuestBaseMC::showClip;
    using GuestBaseMC::shownClip;
};
}  // namespace

// A figure shows a new guest's clip at every visit: over a whole game its cache stays bounded, and the clip on
// show is the one last asked for.
TEST_F(Floor, AFiguresClipCacheStaysBoundedOverManyGuests) {
    auto& lib = rt::Library::instance();
    std::vector<std::string> names;
    for (int no = 1001; no < 1200 && names.size() < 24; ++no)
        if (lib.has("CHAR_ANIM_" + std::to_string(no) + "_WALK"))
            names.push_back("CHAR_ANIM_" + std::to_string(no) + "_WALK");
    ASSERT_GE(names.size(), 20u);
    auto probe = std::make_shared<ClipProbe>();
    const int base = probe->numChildren();
    for (auto& n : names) {
        ASSERT_TRUE(probe->showClip(n));
        ASSERT_TRUE(probe->shownClip());
        EXPECT_TRUE(probe->shownClip()->visible);
        EXPECT_EQ(probe->shownClip()->parentRaw(), probe.get());
        EXPECT_LE(probe->numChildren() - base, int(ClipProbe::CLIP_CACHE_MAX));
    }
    // Showing a cached clip again makes none.
    const int now = probe->numChildren();
    ASSERT_TRUE(probe->showClip(names.back()));
    EXPECT_EQ(probe->numChildren(), now);
}

// ---- balloons over a full café ----

namespace {
// Where the face of a figure facing the room lies on the stage: below the top of its drawing (the hair), a
// head's width.
rt::Rectangle faceOf(const rt::DisplayObject& figure) {
    auto b = figure.getBounds(rt::Player::instance().stagePtr().get());
    const double cx = b.x + b.width / 2;
    return {cx - 20, b.y + 12, 40, 36};
}
bool overlaps(const rt::Rectangle& a, const rt::Rectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

// Every seat taken, every balloon up: no balloon lies over the face of a guest across a table (children sit
// lower) or of the master, in every layout of the years.
TEST_F(Floor, BalloonsOverAFullCafeLeaveEveryFaceFree) {
    for (int y : {1985, 1990, 2000, 2010, 2016}) {
        SCOPED_TRACE(y);
        std::map<int, playtest::Seat> seats = {{1, keyPerson(7, 2, 1982)}};
        const int guests[] = {0, 0, 1002, 10001, 1010, 1003, 1013, 10002, 1016, 1006, 1009};
        for (int s = 2; s <= 10; ++s) seats[s] = mob(1 + (s * 5) % 40, 0, guests[s]);
        Saved sv = year(y, seats);
        for (int n = 1; n <= 41; ++n) sv.released.push_back(n);
        load(sv);
        makeFloor();
        restore();
        floor->master()->setStandbyAnim(y);
        cafetest::ticks(14);  // the balloons have popped in and hold
        auto* stage = rt::Player::instance().stagePtr().get();
        std::vector<std::pair<std::string, rt::Rectangle>> faces = {{"the master", faceOf(*floor->master())}};
        for (int o : {3, 4, 7, 8}) faces.push_back({"seat " + std::to_string(o), faceOf(*floor->seat(o))});
        for (int s = 1; s <= 10; ++s) {
            std::shared_ptr<rt::DisplayObject> balloon =
                s == 1 ? std::static_pointer_cast<rt::DisplayObject>(floor->scenarioBalloon()) : floor->orderBalloon(s);
            ASSERT_TRUE(balloon->visible) << "seat " << s;
            auto bb = balloon->getBounds(stage);
            for (auto& [who, face] : faces) {
                if (who == "seat " + std::to_string(s)) continue;
                EXPECT_FALSE(overlaps(bb, face)) << "the balloon of seat " << s << " covers the face of " << who;
            }
        }
        if (const char* d = std::getenv("CAFE_SHOTS_DIR"); d && *d) {
            auto data = std::make_shared<rt::BitmapData>(640, 1120, false, 0xffffffff);
            data->draw(rt::Player::instance().stage());
            data->savePNG(std::string(d) + "/floor_balloons_" + std::to_string(y) + ".png");
        }
        floor->remove();
        floor.reset();
    }
}
