// Who enters the café and where each guest sits.
#include <algorithm>

#include "play_fixture.h"

using namespace playtest;

namespace {

// One row of the decision table: a saved state, then what a single arrival check must do with it.
// Guest and mobCountAfter are compared after that check, counterBefore ahead of it.
struct ArrivalCase {
    const char* name;
    Saved saved;
    int counterBefore;    // nextKeyPersonMobCount before the check
    std::set<int> seats;  // where the guest may sit; empty: nobody comes
    int guest;            // the guest number on that seat (0: any mob)
    int mobCountAfter;
};

// Builds a saved state from the calendar year and the number of chapters done in it. Menus keep
// the default of Saved, so only menu 1 is released unless a test changes it.
Saved at(int year, int progress, int mobs = 0, int nextYear = 0, std::map<int, Seat> seats = {},
         std::vector<int> watched = {}) {
    Saved s;
    // The store counts years from 1982: 1982 gives level 0, 1985 gives 3 and 2016 gives 34.
    s.yearLevel = year - 1982;
    s.yearlyProgress = progress;
    s.mobLeavingCount = mobs;
    s.nextYearAnimFlg = nextYear;
    s.seats = std::move(seats);
    s.watched = std::move(watched);
    return s;
}

// The values are guest, period, order, eat and sitting. A mob carries its own number as its
// period, here 1001 twice, while the key person below carries the year.
const Seat MOB{1001, 1001, 1, 0, 3};
const Seat KEY{2, 1982, 5, 0, 3};
// Must stay equal to the number of the "2017_1" row in the fixture's ScenarioChronologyData.txt,
// since watched stories are stored by that number.
const int WATCHED_2017 = 6;  // chronology number of "2017_1"

}  // namespace

class Arrival : public PlayTest {};

// The required number of mobs comes from KeyPersonTimingData.txt. In 1982 it is 1 for the first
// chapter, so with none gone the counter shows 1 - 0 = 1 and a mob comes; with one gone it shows 0
// and the key person of 1982_1 is due. In 1983 it is 3.
TEST_F(Arrival, DecisionsByYearChapterCountAndSeats) {
    const ArrivalCase cases[] = {
        {"1982 first start: a mob, seat 2 (the only seat of the order)", at(1982, 0), 1, {2}, 1001, 0},
        {"1982, one mob has left: the key person of 1982_1 at seat 1", at(1982, 0, 1), 0, {1}, 2, 0},
        {"a key person sits: a mob comes and the count returns to 0",
         at(1983, 0, 2, 0, {{1, KEY}}),
         0,
         {2, 3, 4, 5, 6},
         0,
         0},
        {"the key person is due but seat 1 is taken: a mob, the count stays",
         at(1983, 0, 3, 0, {{1, MOB}}),
         0,
         {2, 3, 4, 5, 6},
         0,
         3},
        {"a change of year is pending: only mobs, the count stays", at(1983, 2, 5, 1), 0, {2, 3, 4, 5, 6}, 0, 5},
        {"a full café: nobody", at(1982, 0, 0, 0, {{1, KEY}, {2, MOB}}), 0, {}, 0, 0},
        {"a chapter without a key-person row: nobody", at(1983, 1, 3), 0, {}, 0, 0},
        {"a year without mobs: nobody", at(1984, 0), 1, {}, 0, 0},
        {"2016 chapter 1: mobs as usual", at(2016, 0), 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1003, 0},
        {"2016 chapter 2: mobs as usual", at(2016, 1), 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1003, 0},
        {"2016 chapter 3 with guests seated: nobody, the counter shows the seated",
         at(2016, 2, 0, 0, {{4, MOB}, {5, MOB}}),
         2,
         {},
         0,
         0},
        {"2016 chapter 3 in an empty café: its key person", at(2016, 2), 0, {1}, 7, 0},
        {"2016 chapter 3 while its key person sits: nobody",
         at(2016, 2, 0, 0, {{1, Seat{7, 2016, 1, 0, 3}}}),
         0,
         {},
         0,
         0},
        {"2017 before 2017_1: nobody", at(2017, 0), 0, {}, 0, 0},
        {"2017 after 2017_1: mobs at any seat",
         at(2017, 1, 0, 1, {}, {WATCHED_2017}),
         0,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         1004,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a store, so neither seats nor counts pass from one row to the
        // next.
        fresh();
        bootWith(c.saved);
        // Read before the arrival check, because that check can change the seats and the count
        // from which this number follows.
        EXPECT_EQ(sdm().nextKeyPersonMobCount(), c.counterBefore);
        const int visitsBefore = sdm().visitNum();
        // The call returns the seat that was given out, not the guest's number, and 0 when nobody
        // comes. The guest is then looked up by seat.
        int seat = sdm().getNextComingGuestNo();
        if (c.seats.empty()) {
            EXPECT_EQ(seat, 0);
            EXPECT_EQ(sdm().visitNum(), visitsBefore);
        } else {
            // A set is needed because mobs take seats in shuffled order. The generator is seeded
            // once in SetUp and fresh() does not seed it again, so the seat in one row can depend
            // on the draws of earlier rows.
            EXPECT_TRUE(c.seats.count(seat)) << "seat " << seat;
            int g = sdm().getSeatingGuestNo(seat);
            if (c.guest)
                EXPECT_EQ(g, c.guest);
            else
                EXPECT_GE(g, game::SaveDataManager::MOB_BORDER);
            EXPECT_EQ(sdm().isGuestSitting(seat), false) << "a new guest walks to the seat";
            // An arrival counts as a visit at once, while the guest is still walking. The branch
            // above checks that a refused arrival leaves the number alone.
            EXPECT_EQ(sdm().visitNum(), visitsBefore + 1);
        }
        EXPECT_EQ(sdm().mobLeavingCount(), c.mobCountAfter);
    }
}

// Follows one café through its first two arrivals, so the steps depend on each other: the mob must
// come, block the mob order and leave before the key person can be due.
TEST_F(Arrival, FirstDaysOf1982MobThenKeyPersonWithTheirRecords) {
    boot();
    EXPECT_EQ(sdm().seatMax(), 2);
    // The mob takes seat 2, orders from the released menus (only menu 1) and is counted as a visit.
    ASSERT_EQ(sdm().getNextComingGuestNo(), 2);
    EXPECT_EQ(sdm().getSeatingGuestPeriod(2), 1001) << "a mob's period is its own number";
    EXPECT_EQ(sdm().getSeatingGuestOrderCooking(2), 1);
    EXPECT_EQ(sdm().getPersonVisits(1001), 1);
    EXPECT_FALSE(sdm().isSaveRequested()) << "a mob asks for no save";
    // Seat 1 is kept for key persons, so the mob order has no room: nobody.
    EXPECT_EQ(sdm().getNextComingGuestNo(), 0);

    // Emptying the seat is also what counts the mob as gone. The count goes from 0 to 1, which
    // meets the 1 mob asked for before 1982_1, so the next check brings the key person.
    sdm().resetGuestSeating(2);
    EXPECT_EQ(sdm().mobLeavingCount(), 1);
    EXPECT_EQ(sdm().nextKeyPersonMobCount(), 0);
    ASSERT_EQ(sdm().getNextComingGuestNo(), 1);
    EXPECT_EQ(sdm().getSeatingGuestNo(1), 2);
    EXPECT_EQ(sdm().getSeatingGuestPeriod(1), 1982);
    // The dish comes from the chapter's row in KeyPersonOrderData.txt and not from the released
    // menus.
    EXPECT_EQ(sdm().getSeatingGuestOrderCooking(1), 5) << "the dish of 1982_1";
    EXPECT_EQ(sdm().getPersonVisits(2), 0) << "key persons are counted when their chapter plays";
    EXPECT_EQ(sdm().visitNum(), 2);
    EXPECT_TRUE(sdm().isSaveRequested());
    EXPECT_TRUE(sdm().isKeyPersonEntered());
    // Seating the key person uses up the count, so the wait for the following chapter begins again
    // from 0.
    EXPECT_EQ(sdm().mobLeavingCount(), 0);
}

// Mobs count towards the next key person only while none is seated, so the order in which the
// three seats are emptied matters here.
TEST_F(Arrival, MobsLeavingWhileAKeyPersonSitsDoNotCount) {
    bootWith(at(1983, 0, 0, 0, {{1, KEY}, {3, MOB}, {4, MOB}}));
    sdm().resetGuestSeating(3);
    EXPECT_EQ(sdm().mobLeavingCount(), 0);
    sdm().resetGuestSeating(1);  // the key person leaves
    sdm().resetGuestSeating(4);
    // Only the mob of seat 4 is counted. The one from seat 3 left while seat 1 was still held by
    // the key person.
    EXPECT_EQ(sdm().mobLeavingCount(), 1);
    EXPECT_FALSE(sdm().isGuestSpecSeating(1));
    // Leaving clears the order along with the guest number.
    EXPECT_EQ(sdm().getSeatingGuestOrderCooking(1), 0);
}

TEST_F(Arrival, VisitSoonBringsTheKeyPersonAtTheNextCheck) {
    bootWith(at(1983, 0));
    ASSERT_EQ(sdm().nextKeyPersonMobCount(), 3);
    // Raises the count to the number the chapter asks for, here from 0 to 3. It seats nobody
    // itself; the next check does that.
    sdm().immediatelyMobLeavingMax();
    EXPECT_EQ(sdm().mobLeavingCount(), 3);
    EXPECT_EQ(sdm().getNextComingGuestNo(), 1);
    EXPECT_EQ(sdm().getSeatingGuestNo(1), 6);
}

TEST_F(Arrival, SeatOrderIsAShuffleOfTheOpenSeatsWithoutSeat1UntilTheLastYear) {
    bootWith(at(1985, 0));
    std::set<std::vector<int>> orders;
    // Each draw goes into the set before it is sorted. Sorting works on a local copy, so the
    // sorted vector shows which seats are in the order and the set shows whether their sequence
    // changes.
    for (int i = 0; i < 20; ++i) {
        sdm().reconfigSeatDataOrder();
        auto o = sdm().getRandSeatOrders();
        orders.insert(o);
        std::sort(o.begin(), o.end());
        EXPECT_EQ(o, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
    // Nine seats can stand in 362,880 sequences, so twenty equal draws would mean that no shuffle
    // took place.
    EXPECT_GT(orders.size(), 1u) << "the order is drawn afresh";

    fresh();
    // With 2017_1 watched, seat 1 is no longer kept for key persons and joins the order.
    bootWith(at(2017, 1, 0, 1, {}, {WATCHED_2017}));
    sdm().reconfigSeatDataOrder();
    auto o = sdm().getRandSeatOrders();
    std::sort(o.begin(), o.end());
    EXPECT_EQ(o, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(Arrival, SeatsOpenWithTheYears) {
    // The first element names std::pair because the type of the list cannot be deduced from bare
    // inner braces; the others convert to it. 1984 and 2017 check that the number holds between
    // and after the steps.
    for (auto [year, seats] : {std::pair{1982, 2}, {1983, 6}, {1984, 6}, {1985, 10}, {2017, 10}}) {
        fresh();
        bootWith(at(year, 0));
        EXPECT_EQ(sdm().seatMax(), seats) << year;
    }
}

TEST_F(Arrival, ASeatWithGuestNumber0IsEmptyForEveryQuery) {
    // The record keeps a period, an order, an eaten mark and a sitting value, but its guest number
    // is 0. That number alone decides whether the seat is taken, so the leftovers must not show in
    // any answer.
    bootWith(at(1985, 0, 0, 0, {{3, Seat{0, 1982, 5, 1, 3}}}));
    EXPECT_FALSE(sdm().isGuestSpecSeating(3));
    EXPECT_FALSE(sdm().isGuestSitting(3));
    EXPECT_FALSE(sdm().getSeatingGuestEatedCooking(3));
    EXPECT_EQ(sdm().getSeatingGuestOrderCooking(3), 0);
    EXPECT_EQ(sdm().isGuestSeatingNum(), 0);
}

TEST_F(Arrival, WithNoMenuReleasedAMobOrdersNothing) {
    Saved s = at(1982, 0);
    // Replaces the default of Saved, which has menu 1 released.
    s.released = {};
    bootWith(s);
    ASSERT_EQ(sdm().getNextComingGuestNo(), 2);
    // The mob still comes and takes seat 2; an order of 0 means no dish.
    EXPECT_EQ(sdm().getSeatingGuestOrderCooking(2), 0);
}

TEST_F(Arrival, MobsOrderReleasedMenusOnly) {
    Saved s = at(1983, 0);
    s.released = {3, 23};
    bootWith(s);
    std::set<int> ordered;
    for (int i = 0; i < 30; ++i) {
        // Seats a mob directly, without the arrival decision, and returns the seat. A result of 0
        // would mean no room, and seat 1 is not open to mobs, so both fail the check below.
        int seat = sdm().setGuestSeating(1001, 1001);
        ASSERT_GT(seat, 1);
        ordered.insert(sdm().getSeatingGuestOrderCooking(seat));
        // Mobs have only seats 2 to 6 in 1983, so without emptying the seat the sixth round would
        // find no room.
        sdm().resetGuestSeating(seat);
    }
    // Thirty orders over two released menus make it very unlikely that either is missed, and the
    // fixed seed makes every run draw alike.
    EXPECT_EQ(ordered, (std::set<int>{3, 23}));
}
