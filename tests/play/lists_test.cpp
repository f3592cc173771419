// The packed lists (cooking queue, kitchen stock, arrival order), released menus and the reconciliation of
// queue and stock with the seated guests.
#include "play_fixture.h"

using namespace playtest;

namespace {

// A play state with no root object: the list operations need nothing else.
struct Lists {
    game::SaveDataManager s{nullptr};
    void queue(std::initializer_list<int> v) {
        for (int m : v) s.createMenuOrders(m);
    }
    void stock(std::initializer_list<int> v) {
        for (int m : v) s.setMenuList(m);
    }
    // Reads every place and strips only the zeros at the end. A gap inside the list would
    // therefore stay visible as a 0 and fail the comparison, so these helpers also check that the
    // lists are packed.
    std::vector<int> queue() const {
        std::vector<int> q;
        for (int i = 0; i <= 100; ++i) q.push_back(s.getMenuOrders(i));
        while (!q.empty() && q.back() == 0) q.pop_back();
        return q;
    }
    std::vector<int> stock() const {
        std::vector<int> k;
        // Stock slots are numbered from 1 to 6, while the queue and the arrival order start at
        // index 0.
        for (int i = 1; i <= 6; ++i) k.push_back(s.getMenuList(i));
        while (!k.empty() && k.back() == 0) k.pop_back();
        return k;
    }
    std::vector<int> arrival() const {
        std::vector<int> a;
        for (int i = 0; i <= 100; ++i) a.push_back(s.getGuestArrivalOrders(i));
        while (!a.empty() && a.back() == 0) a.pop_back();
        return a;
    }
};

using V = std::vector<int>;

}  // namespace

// Each block starts from an empty list, so the blocks do not depend on one another.
TEST(PackedLists, CookingQueue) {
    {
        Lists l;
        l.queue({4, 7, 4});
        l.s.deleateFirstMenuOrders();
        EXPECT_EQ(l.queue(), (V{7, 4}));
        EXPECT_EQ(l.s.getFirstMenuOrders(), 7);
    }
    {
        Lists l;
        l.queue({4, 7, 4});
        // Takes a menu number and how many of it to remove, searching from the end: of {4, 7, 4}
        // the last 4 goes and the first keeps its turn.
        l.s.deleateMenuOrders(4, 1);
        EXPECT_EQ(l.queue(), (V{4, 7})) << "the latest goes first";
        l.s.deleateMenuOrders(4, 5);
        EXPECT_EQ(l.queue(), (V{7})) << "all there are when fewer";
        l.s.deleateMenuOrders(0, 3);
        EXPECT_EQ(l.queue(), (V{7})) << "0 marks empty places, not a dish";
        EXPECT_EQ(l.s.menuOrdersMax(), 1);
    }
    {
        Lists l;
        l.queue({0, 101, -3, 5});
        EXPECT_EQ(l.queue(), (V{5})) << "only menu numbers 1..100 are queued";
        // One dish is already queued, so 100 of these 200 calls fit and the rest change nothing.
        // The places are 0 to 100, which makes index 101 the first one outside.
        for (int i = 0; i < 200; ++i) l.s.createMenuOrders(2);
        EXPECT_EQ(l.s.menuOrdersMax(), 101) << "a full queue takes no more";
        EXPECT_EQ(l.s.getMenuOrders(101), 0);
        EXPECT_EQ(l.s.getMenuOrders(-1), 0);
    }
}

TEST(PackedLists, KitchenStock) {
    Lists l;
    l.stock({3, 5, 8});
    // Removes by slot, not by menu number: slot 2 holds the 5, and the 8 moves up to fill it.
    l.s.deleateMenuList(2);
    EXPECT_EQ(l.stock(), (V{3, 8}));
    // Two dishes are in stock, so four of these five fit and the third 9 is dropped.
    l.stock({5, 5, 9, 9, 9});
    EXPECT_EQ(l.stock(), (V{3, 8, 5, 5, 9, 9})) << "six slots; a full stock refuses the seventh dish";
    EXPECT_TRUE(l.s.isMenuListMax());
    // Unlike deleateMenuList, this takes a menu number and a count.
    l.s.deleateMenuListSeveral(5, 1);
    EXPECT_EQ(l.stock(), (V{3, 8, 5, 9, 9})) << "the last 5 goes and the stock is packed";
    l.s.deleateMenuListSeveral(9, 2);
    EXPECT_EQ(l.stock(), (V{3, 8, 5}));
    EXPECT_TRUE(l.s.isMenuSelected(8));
    EXPECT_FALSE(l.s.isMenuSelected(9));
    for (int slot : {0, 7, -1}) {
        EXPECT_EQ(l.s.getMenuList(slot), 0);
        // A slot outside 1 to 6 removes nothing, as the unchanged stock below shows.
        l.s.deleateMenuList(slot);
    }
    EXPECT_EQ(l.stock(), (V{3, 8, 5}));
    l.s.setMenuList(0);
    l.s.setMenuList(101);
    EXPECT_EQ(l.s.getMenuListNum(), 3);
}

TEST(PackedLists, ArrivalOrder) {
    Lists l;
    for (int seat : {3, 5}) l.s.createGuestArrivalOrders(seat);
    // The argument is a place in the list, so 0 removes the earliest arrival, seat 3.
    l.s.deleateGuestArrivalOrders(0);
    EXPECT_EQ(l.arrival(), (V{5}));
    l.s.createGuestArrivalOrders(2);
    EXPECT_EQ(l.arrival(), (V{5, 2})) << "a new arrival takes index 1";
    // Here the argument is a seat number, although the name speaks of an index. Seat 9 is not in
    // the list, so nothing goes; seat 5 below is found and removed.
    l.s.deleateIndexOfGuestArrivalOrders(9);
    EXPECT_EQ(l.arrival(), (V{5, 2}));
    l.s.deleateIndexOfGuestArrivalOrders(5);
    EXPECT_EQ(l.arrival(), (V{2}));
    for (int bad : {0, 11, -1}) l.s.createGuestArrivalOrders(bad);
    EXPECT_EQ(l.arrival(), (V{2})) << "only seats 1..10 join the order";
    l.s.deleateGuestArrivalOrders(101);
    EXPECT_EQ(l.s.getGuestArrivalOrders(101), 0);
}

class Release : public PlayTest {};

// The flag holds the number of the menu waiting to be announced, and 0 when there is none. It is
// set by a first release and cleared by menuReleaseEnd.
TEST_F(Release, OnceWithItsEventAndTheAnnouncementFlag) {
    boot();
    EXPECT_TRUE(sdm().getMenuReleased(1));
    EXPECT_FALSE(sdm().getMenuReleased(23));
    sdm().menuRelease(23);
    EXPECT_TRUE(sdm().getMenuReleased(23));
    EXPECT_EQ(sdm().newMenuFlg(), 23);
    EXPECT_TRUE(sdm().isSaveRequested());
    // The event carries the menu number padded to three digits, 23 as 023.
    EXPECT_EQ(analytics->unique, (std::vector<std::string>{"NewMenu-023"}));

    // Releasing a menu again must neither move the flag to that menu nor send a second event.
    sdm().menuRelease(1);  // already on the menu
    sdm().menuRelease(23);
    EXPECT_EQ(sdm().newMenuFlg(), 23);
    EXPECT_EQ(analytics->unique.size(), 1u);

    sdm().menuReleaseEnd();
    EXPECT_EQ(sdm().newMenuFlg(), 0);
    // The store's own value is checked too, since a flag cleared only in memory would return at
    // the next start.
    EXPECT_EQ(data().get("newMenuFlg").toInt(), 0);
}

TEST_F(Release, ANumberOutsideTheMenusIsIgnored) {
    boot();
    // Leaves an announcement pending, so that a bad number has something it could wrongly
    // overwrite.
    sdm().menuRelease(23);
    // Drops the event of menu 23, so whatever is recorded from here on comes from the bad numbers.
    analytics->unique.clear();
    for (int bad : {0, 101, -1}) sdm().menuRelease(bad);
    EXPECT_EQ(sdm().newMenuFlg(), 23) << "the pending announcement stays";
    EXPECT_TRUE(analytics->unique.empty()) << "no NewMenu-000";
    EXPECT_FALSE(sdm().getMenuReleased(0));
    EXPECT_FALSE(sdm().getMenuReleased(101));
}

namespace {
// One row of the table: what the guests ordered, what is cooked and queued, and what must be left
// of both.
struct ReconcileCase {
    const char* name;
    std::vector<int> demands;  // the ordered dish of each seated guest, seats 2, 3, ...
    std::vector<int> stock, queue;
    std::vector<int> stockAfter, queueAfter;
};
}  // namespace

class Reconcile : public PlayTest {};

// For each menu, stock and queue together must equal the number of guests who ordered it. With
// orders {5, 2, 5}, stock {5} and queue {5, 2, 5} there are three 5s for two guests, so the last
// queued 5 goes and {5, 2} stays. With one guest for 5, stock {5, 3, 5, 5} and queue {5}, the
// queued 5 goes first, then two from the stock, and the unwanted 3 goes as well.
TEST_F(Reconcile, StockPlusQueueMatchTheSeatedGuests) {
    const ReconcileCase cases[] = {
        {"two want 5, one 5 cooked: one 5 is queued", {5, 5}, {5}, {}, {5}, {5}},
        {"one wants 5, one cooked and two queued: both queued go", {5}, {5}, {5, 5}, {5}, {}},
        {"two want 5, one cooked and two queued: the later queued 5 goes", {5, 2, 5}, {5}, {5, 2, 5}, {5}, {5, 2}},
        {"nobody seated: everything goes", {}, {2, 3}, {2}, {}, {}},
        {"a surplus larger than the queue also leaves the stock", {5}, {5, 3, 5, 5}, {5}, {5}, {}},
        {"shortages join the end of the queue by menu number", {7, 3, 3}, {}, {1}, {}, {3, 3, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        Saved s;
        s.yearLevel = 3;  // 1985: ten seats
        // Guests are placed from seat 2 upwards, one for each ordered dish, and seat 1 stays
        // empty.
        int seat = 2;
        for (int m : c.demands) s.seats[seat++] = Seat{1001, 1001, m, 0, 3};
        s.stock = c.stock;
        s.queue = c.queue;
        bootWith(s);
        // This call is the reconciliation itself; loading the state is finished before it.
        sdm().abandonedProcessing();
        EXPECT_EQ(stock(), c.stockAfter);
        EXPECT_EQ(queue(), c.queueAfter);
    }
}
