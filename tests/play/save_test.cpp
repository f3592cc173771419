// The play state on a real SQLite file: first-run defaults, loading, the save cycle and a restart in the
// middle of a café day.
#include "play_fixture.h"
#include "system/AdManager.h"

using namespace playtest;

// Reads the database file directly and compares its rows with what the running play state answers,
// so that a value held in memory is not taken for a saved one. Changes reach the file when
// playLoop finds a request or a full interval, while the sound switches write at once. The cases
// go from first-run defaults through loading of odd values to a restart in the middle of a day,
// where a snapshot before and after must match.
class Save : public PlayTest {
  protected:
    // Each call reads the rows afresh, so it shows what is in the file at that moment. The marker
    // for a missing key keeps it apart from an empty value, as the first-run check expects both.
    std::string row(const std::string& key) {
        auto r = rows();
        auto it = r.find(key);
        return it == r.end() ? std::string("<absent>") : it->second.first;
    }
    std::string type(const std::string& key) {
        auto r = rows();
        auto it = r.find(key);
        return it == r.end() ? std::string("<absent>") : it->second.second;
    }
    // The café saves at once on suspension this way.
    void saveNow() {
        // wantSave just raises the request; the write happens in the playLoop that follows, which
        // also clears it.
        sdm().wantSave();
        sdm().playLoop();
    }
};

TEST_F(Save, FirstStartWritesTheDefaultsBeforeLoading) {
    boot();
    for (const char* key : {"ini", "soundBgmStat", "soundSeStat"}) EXPECT_EQ(row(key), "1") << key;
    for (const char* key : {"tutorialFlg", "reviewFlg", "yearLevel", "mobLeavingCount", "yearlyProgress",
                            "nextYearAnimFlg", "masterTapNum", "customerTapNum", "isNoAd", "newMenuFlg"})
        EXPECT_EQ(row(key), "0") << key;
    for (const char* key : {"guestArrivalOrders", "menuOrders", "menuStocks", "personVisits", "scenarioWatches",
                            "objectives", "objectiveConfirmations"}) {
        EXPECT_EQ(type(key), "A") << key;
        EXPECT_EQ(row(key), "") << key;
    }
    EXPECT_EQ(type("menuReleases"), "A");
    // The 1 stands after one line break, in place 1, so menu 1 alone is released and place 0 stays
    // empty.
    EXPECT_EQ(row("menuReleases"), "\n1\n");
    EXPECT_EQ(type("seatSeatingInfos"), "AA");
    EXPECT_EQ(row("seatSeatingInfos"), std::string(11, '\n'));
    EXPECT_EQ(row("musicNo"), "<absent>") << "written into the map only";
    EXPECT_EQ(row("visitNum"), "<absent>");

    EXPECT_EQ(sdm().musicNo(), 1);
    EXPECT_EQ(data().get("musicNo").toInt(), 1);
    EXPECT_EQ(sdm().visitNum(), 0);
    EXPECT_EQ(sdm().getPeriod(), 1982);
    for (int m = 1; m <= 100; ++m) EXPECT_EQ(sdm().getMenuReleased(m), m == 1) << m;
    EXPECT_FALSE(sdm().isTutorialEnd());
}

TEST_F(Save, MusicNumberIsOneToSixAtLoad) {
    for (auto [stored, loaded] : {std::pair{0, 1}, {-3, 1}, {9, 6}, {4, 4}}) {
        fresh();
        // The copy in the capture is needed because C++17 does not let a lambda capture a
        // structured binding by name.
        boot(24, [stored = stored](game::StoreData& d) {
            d["ini"] = 1;
            d["musicNo"] = stored;
        });
        EXPECT_EQ(sdm().musicNo(), loaded) << stored;
        EXPECT_EQ(data().get("musicNo").toInt(), loaded) << stored;
    }
}

TEST_F(Save, ThePianoWrapsAfterTrackSix) {
    boot(24, [](game::StoreData& d) {
        d["ini"] = 1;
        d["musicNo"] = 6;
    });
    sdm().nextMusicNo();
    EXPECT_EQ(sdm().musicNo(), 1);
    EXPECT_EQ(pro().playedBGM(), "BGM_MAIN1");
    EXPECT_FALSE(sdm().isSaveRequested());
}

TEST_F(Save, FiveMinutesOfFramesOrARequestSaveAndRestartTheInterval) {
    boot(24);
    ASSERT_EQ(sdm().flushMax(), 24 * 60 * 5);
    sdm().plusMasterTapNum();
    // 24 * 60 * 5 is 7200 frames. After 7199 the row is still old, and the next call writes it and
    // sets the counter to 0.
    for (int i = 0; i < 7199; ++i) sdm().playLoop();
    EXPECT_EQ(row("masterTapNum"), "0");
    sdm().playLoop();
    EXPECT_EQ(row("masterTapNum"), "1");
    EXPECT_EQ(sdm().flushCount(), 0);

    for (int i = 0; i < 100; ++i) sdm().playLoop();
    sdm().plusMasterTapNum();
    saveNow();
    EXPECT_EQ(row("masterTapNum"), "2");
    EXPECT_FALSE(sdm().isSaveRequested());
    sdm().plusMasterTapNum();
    // The 100 frames before the requested save must not count: had the interval run on, the write
    // would come about 100 frames before the end of this loop.
    for (int i = 0; i < 7199; ++i) sdm().playLoop();
    EXPECT_EQ(row("masterTapNum"), "2") << "a requested save restarts the interval";
    sdm().playLoop();
    EXPECT_EQ(row("masterTapNum"), "3");
}

TEST_F(Save, TutorialAndReviewAreRecordedOnce) {
    boot();
    sdm().changedTutorialEnd();
    EXPECT_TRUE(sdm().isTutorialEnd());
    EXPECT_EQ(data().get("tutorialFlg").toInt(), 1);
    EXPECT_TRUE(sdm().isSaveRequested());
    // Saving clears the request first; otherwise the check after the second call would see the old
    // one.
    saveNow();
    sdm().changedTutorialEnd();
    EXPECT_FALSE(sdm().isSaveRequested());

    sdm().changedReviewEnd();
    EXPECT_TRUE(sdm().isReviewEnd());
    EXPECT_TRUE(sdm().isSaveRequested());
    saveNow();
    sdm().changedReviewEnd();
    EXPECT_FALSE(sdm().isSaveRequested());
    EXPECT_EQ(row("reviewFlg"), "1");
}

TEST_F(Save, SwitchesTurnOverAndFlushAtOnce) {
    boot(24, [](game::StoreData& d) {
        d["ini"] = 1;
        d["soundBgmStat"] = 1;
        d["soundSeStat"] = 5;
    });
    sdm().changeSoundBgmStat(nullptr);
    EXPECT_EQ(sdm().soundBgmStat(), 0);
    EXPECT_EQ(row("soundBgmStat"), "0");
    sdm().changeSoundBgmStat(nullptr);
    EXPECT_EQ(row("soundBgmStat"), "1");
    sdm().changeSoundSeStat(nullptr);
    EXPECT_EQ(sdm().soundSeStat(), 5) << "a value other than 0 or 1 stays";
}

TEST_F(Save, DeveloperTestAdSwitch) {
    struct Ad : game::AdManager {
        std::vector<bool> skip;
        void enableVideoAdSkipMode(bool on) override { skip.push_back(on); }
    };
    boot();
    auto ad = std::make_shared<Ad>();
    main->adManager = ad;
    // The argument is the state being left: 0 stores 1 and turns skipping on, 1 stores 0 and turns
    // it off.
    sdm().changeTestAd(0);
    EXPECT_EQ(row("isNoAd"), "1");
    sdm().changeTestAd(1);
    EXPECT_EQ(row("isNoAd"), "0");
    EXPECT_EQ(ad->skip, (std::vector<bool>{true, false}));
}

namespace {
// Everything the play state answers, as one list of numbers.
std::vector<int> snapshot(game::SaveDataManager& s) {
    std::vector<int> v = {s.tutorialFlg(),     s.isReviewEnd(),    s.musicNo(),    s.yearLevel(),
                          s.mobLeavingCount(), s.yearlyProgress(), s.newMenuFlg(), s.nextYearAnimFlg(),
                          s.masterTapNum(),    s.customerTapNum(), s.visitNum(),   s.seatMax()};
    for (int seat = 1; seat <= 10; ++seat)
        for (int f : {s.getSeatingGuestNo(seat), s.getSeatingGuestPeriod(seat), s.getSeatingGuestOrderCooking(seat),
                      int(s.getSeatingGuestEatedCooking(seat)), int(s.isGuestSitting(seat))})
            v.push_back(f);
    // Place 0 and empty places are read as well, so a moved entry or a new gap changes the list.
    for (int i = 0; i <= 100; ++i) v.push_back(s.getMenuOrders(i));
    for (int i = 0; i <= 100; ++i) v.push_back(s.getGuestArrivalOrders(i));
    for (int i = 1; i <= 6; ++i) v.push_back(s.getMenuList(i));
    for (int m = 1; m <= 100; ++m) v.push_back(s.getMenuReleased(m));
    for (int p : {2, 8, 1001, 1002, 10007}) v.push_back(s.getPersonVisits(p));
    for (int n = 1; n <= 6; ++n) v.push_back(s.isScenarioWatches(n));
    // Two flags share one number: 0 is not achieved, 2 achieved, 3 achieved and confirmed. In the
    // restart case, 8 gives 2 and 6 gives 3.
    for (int n = 1; n <= 10; ++n) v.push_back(s.isObjective(n) * 2 + s.isObjectiveConfirmations(n));
    return v;
}
}  // namespace

TEST_F(Save, ARestartInTheMiddleOfACafeDayKeepsEveryGuestAndQueuesEachDishOnce) {
    Saved s;
    s.yearLevel = 3;  // 1985: ten seats, one mob before the key person of "1985_1"
    s.released = {1, 3, 5};
    bootWith(s);
    pro().changeMenuCookSpeed(360);
    auto arrive = [&] {
        pro().guestComingSpeedUp(100);
        return pro().guestComingCountUp();
    };
    auto sit = [&](int seat) {
        pro().setSeatingFlgs(seat);
        // The flag is dropped again before the hand-off, which still queues the dish, so it goes
        // by the sitting state kept in sdm().
        pro().resetSeatingFlgs(seat);
        pro().checkGuestSitting();
    };
    auto cookHead = [&] {
        pro().tapMenuCreateSpeedUp(100);
        return pro().menuCookingCountUp();
    };
    auto serve = [&](int seat) {
        // The first matching slot is taken and the search ends, so one dish goes even if several
        // are alike. The lambda returns nothing because FAIL() needs a void function; it leaves
        // the lambda, not the whole test.
        for (int slot = 1; slot <= 6; ++slot)
            if (sdm().getMenuList(slot) == sdm().getSeatingGuestOrderCooking(seat)) {
                sdm().deleateMenuList(slot);
                sdm().setGuestEat(seat);
                return;
            }
        FAIL() << "no dish for seat " << seat;
    };

    // A mob comes, eats and leaves: the key person of 1985_1 is due.
    int first = arrive();
    ASSERT_GT(first, 1);
    sit(first);
    ASSERT_GT(cookHead(), 0);
    serve(first);
    sdm().resetGuestSeating(first);
    // Seat 1 marks the key person: the one mob that had to come first has come.
    ASSERT_EQ(arrive(), 1);
    sit(1);
    ASSERT_EQ(queue(), (std::vector<int>{3}));

    // Five mobs: one with its dish cooked, one with its dish queued, one served and still eating, one sitting
    // whose dish the next frame would queue, one still walking.
    int cooked = arrive(), queued = arrive(), served = arrive(), justSat = arrive(), walking = arrive();
    for (int seat : {cooked, queued, served, justSat, walking}) ASSERT_GT(seat, 1);
    sit(cooked);
    // Dishes ahead of this one are cooked first, as the queue works from the front. If both guests
    // ordered 3, the loop ends at once and the key person's 3 serves the same purpose.
    while (queue().front() != sdm().getSeatingGuestOrderCooking(cooked)) {  // the key person's dish waits
        ASSERT_GT(cookHead(), 0);
    }
    ASSERT_GT(cookHead(), 0);
    sit(served);
    while (!queue().empty()) ASSERT_GT(cookHead(), 0);
    serve(served);
    sit(queued);
    pro().setSeatingFlgs(justSat);  // sat down, but the café frame that queues its dish never came
    ASSERT_EQ(arrival(), (std::vector<int>{justSat, walking}));

    // Other progress.
    sdm().scenarioWatched("1982_1");
    sdm().objectiveEnable(8);
    sdm().objectiveEnable(6);
    sdm().objectiveConfirmationsEnable(6);
    sdm().plusCustomerTapNum();
    sdm().nextMusicNo();
    sdm().menuRelease(23);
    sdm().changedTutorialEnd();
    sdm().plusPersonVisits(10007);

    // Suspended: saved at once. Then the app is started again.
    saveNow();
    const auto before = snapshot(sdm());
    EXPECT_EQ(type("seatSeatingInfos"), "AA");
    restart();
    EXPECT_EQ(snapshot(sdm()), before);

    // Saving the same state again writes no row.
    const int changes = sqlChanges();
    saveNow();
    EXPECT_EQ(sqlChanges(), changes);

    // The café starts: everyone sits, the served guest leaves, queue and stock are reconciled; then frames.
    sdm().setGuestAllSitting();
    sdm().setGuestAllEatingEnd();
    sdm().abandonedProcessing();
    // Two guests were still in the arrival list. Two calls may be needed to clear them, since an
    // entry that moves into place 0 waits, and a third would show a dish queued twice.
    for (int frame = 0; frame < 3; ++frame) pro().checkGuestSitting();

    EXPECT_FALSE(sdm().isGuestSpecSeating(served));
    EXPECT_TRUE(arrival().empty());
    // Dishes are counted by number because guests may order the same one. Comparing both maps
    // catches a missing dish, a double one and one nobody ordered.
    std::map<int, int> want, have;
    int seated = 0;
    for (int seat = 1; seat <= 10; ++seat) {
        if (!sdm().isGuestSpecSeating(seat)) continue;
        ++seated;
        EXPECT_TRUE(sdm().isGuestSitting(seat)) << seat;
        ++want[sdm().getSeatingGuestOrderCooking(seat)];
    }
    EXPECT_EQ(seated, 5);
    for (int m : queue()) ++have[m];
    for (int m : stock()) ++have[m];
    EXPECT_EQ(have, want) << "each waiting guest's dish once, in the kitchen or the queue";
}

TEST_F(Save, NumbersOutOfRangeFromADamagedStoreIndexNothing) {
    boot(24, [](game::StoreData& d) {
        d["ini"] = 1;
        d["yearLevel"] = 3;
        d["newMenuFlg"] = 500;
        d["guestArrivalOrders"] = game::StoreList{"42", "-1", "3"};
        d["menuStocks"] = game::StoreList{game::StoreValue{}, "150", "2"};
        d["menuOrders"] = game::StoreList{"999", "0", "5"};
        d["menuReleases"] = "junk";
        game::StoreList seats(11);
        // Guest 20000 lies above 10999, the highest number with a visit count, so the whole seat
        // is dropped along with dish 150. The guest of seat 4 below is valid and waits for dish 5.
        seats[3] = game::StoreList{"", "20000", "20000", "150", "0", "3"};
        seats[4] = game::StoreList{"", "1001", "1001", "5", "0", "1"};
        d["seatSeatingInfos"] = seats;
        // personVisits, scenarioWatches, objectives and objectiveConfirmations are missing.
    });
    EXPECT_EQ(sdm().newMenuFlg(), 0);
    EXPECT_FALSE(sdm().getMenuReleased(1));
    EXPECT_FALSE(sdm().isGuestSpecSeating(3)) << "guest 20000 has no visit count: the seat is empty";
    EXPECT_EQ(stock(), (std::vector<int>{2}));
    EXPECT_EQ(queue(), (std::vector<int>{5})) << "the gap is closed, so the dish at the back can be cooked";
    // 3 is a valid seat number and stays, even though that seat was emptied; checkGuestSitting has
    // to cope with it.
    EXPECT_EQ(arrival(), (std::vector<int>{3}));
    pro().checkGuestSitting();
    pro().changeMenuCookSpeed(360);
    pro().menuOrdersFirstCook();
    EXPECT_EQ(stock(), (std::vector<int>{2, 5}));
    sdm().setGuestAllSitting();
    sdm().setGuestAllEatingEnd();
    sdm().abandonedProcessing();
    EXPECT_TRUE(arrival().empty());
    // Dish 2 belongs to no seated guest and is removed; dish 5 is kept for seat 4.
    EXPECT_EQ(stock(), (std::vector<int>{5}));
    EXPECT_TRUE(queue().empty());
    EXPECT_GT(sdm().getNextComingGuestNo(), 0);

    restart();
    EXPECT_EQ(type("personVisits"), "A") << "the missing lists are written by the save";
    EXPECT_EQ(stock(), (std::vector<int>{5}));
}
