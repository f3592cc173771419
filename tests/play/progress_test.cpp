// Years, chapters, watched stories, visits and the ten achievements.
#include "play_fixture.h"

using namespace playtest;

// Moves the play state through chapters and years and checks what is left behind: progress, the
// year-change flag, seats, achievements, analytics events and the save request. bootAt starts a
// case at a chosen year, stored as a level counted from 1982, so 1990 becomes 8. Raising the year
// change and carrying it out are separate steps: nextYearlyProgress sets the flag at the last
// chapter, and nextPeriodProgress later moves the year and clears the flag.
class Progress : public PlayTest {
  protected:
    void bootAt(int year, int progress, int nextYear = 0) {
        Saved s;
        s.yearLevel = year - 1982;
        s.yearlyProgress = progress;
        s.nextYearAnimFlg = nextYear;
        bootWith(s);
    }
};

TEST_F(Progress, ChaptersStopAtTheYearsLastAndRaiseTheYearChange) {
    bootAt(1982, 1);
    sdm().nextYearlyProgress();
    EXPECT_EQ(sdm().yearlyProgress(), 2);
    EXPECT_EQ(sdm().nextYearAnimFlg(), 0);
    EXPECT_FALSE(sdm().isSaveRequested());
    EXPECT_FALSE(sdm().isYearlyProgressMax());

    sdm().nextYearlyProgress();  // "1982_3", the last; the sub story does not count
    EXPECT_EQ(sdm().yearlyProgress(), 3);
    EXPECT_EQ(sdm().nextYearAnimFlg(), 1);
    EXPECT_TRUE(sdm().isSaveRequested());
    EXPECT_TRUE(sdm().isYearlyProgressMax());

    sdm().nextYearlyProgress();
    EXPECT_EQ(sdm().yearlyProgress(), 3);
    EXPECT_EQ(sdm().nextKeyPersonMobCount(), 0) << "no key person while the year change is pending";
}

TEST_F(Progress, FirstChangeOfYearOpensSixSeatsAchievesTheOpeningAndReportsOnce) {
    bootAt(1982, 3, 1);
    ASSERT_EQ(sdm().seatMax(), 2);
    sdm().nextPeriodProgress();
    EXPECT_EQ(sdm().getPeriod(), 1983);
    EXPECT_EQ(sdm().yearlyProgress(), 0);
    EXPECT_EQ(sdm().nextYearAnimFlg(), 0);
    EXPECT_EQ(sdm().seatMax(), 6);
    EXPECT_TRUE(sdm().isObjective(game::Tables::OBJECTIVE_NEW_OPEN));
    EXPECT_FALSE(sdm().isObjective(game::Tables::OBJECTIVE_EXTENSION));
    EXPECT_TRUE(sdm().isSaveRequested());
    EXPECT_EQ(analytics->count("NewYear-1983"), 1);
    EXPECT_EQ(analytics->count("ObjectiveTassei-001"), 1);
    // Both calls try to hand out an achievement already held. The count stays at two events: the
    // new year and achievement 1.
    sdm().objectiveAllAchievementCheck();
    sdm().objectiveEnable(game::Tables::OBJECTIVE_NEW_OPEN);
    EXPECT_EQ(analytics->unique.size(), 2u) << "an achievement held reports nothing more";
}

TEST_F(Progress, TheLastYearIsTerminal) {
    bootAt(2017, 0);
    EXPECT_FALSE(sdm().isLastScenarioNotWatched()) << "true only once 2017_1 has been watched";
    sdm().scenarioWatched("2017_1");
    EXPECT_TRUE(sdm().isLastScenarioNotWatched());
    sdm().nextYearlyProgress();
    EXPECT_EQ(sdm().yearlyProgress(), 1);
    EXPECT_EQ(sdm().nextYearAnimFlg(), 1);
    // The era table has no 2018: the café never runs the change, and even a forced one keeps the year.
    EXPECT_FALSE(main->dataTable->isAdToEra(2018));
    sdm().nextPeriodProgress();
    EXPECT_EQ(sdm().getPeriod(), 2017);
    // An ordinary change resets progress to 0; here it stays at 1, so the refused change touches
    // neither year nor chapter.
    EXPECT_EQ(sdm().yearlyProgress(), 1);
    EXPECT_EQ(analytics->count("NewYear-2018"), 0);
    EXPECT_TRUE(sdm().isObjective(game::Tables::OBJECTIVE_SILVER));
}

TEST_F(Progress, AnUnreadTimingTableNeverTurnsTheYearBack) {
    // The file has to go before bootAt, because the tables are read during the boot.
    files.erase("KeyPersonTimingData.txt");
    bootAt(1990, 2, 1);
    sdm().nextPeriodProgress();
    EXPECT_EQ(sdm().getPeriod(), 1990);
}

TEST_F(Progress, CounterThresholds) {
    struct Row {
        const char* name;
        void (game::SaveDataManager::*plus)();
        int (game::SaveDataManager::*count)() const;
        int threshold, objective;
        const char* event;
    };
    // Each row pairs a counter's step method with its reader through member pointers, so one loop
    // serves all three. The counters start at 0 and are independent, which lets the rows share one
    // boot.
    const Row rows[] = {
        {"hurry taps", &game::SaveDataManager::plusCustomerTapNum, &game::SaveDataManager::customerTapNum, 300, 7,
         "ObjectiveTassei-007"},
        {"master taps", &game::SaveDataManager::plusMasterTapNum, &game::SaveDataManager::masterTapNum, 10000, 9,
         "ObjectiveTassei-009"},
        {"seatings", &game::SaveDataManager::plusVisitNum, &game::SaveDataManager::visitNum, 1800, 10,
         "ObjectiveTassei-010"},
    };
    boot();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The loop stops one call short, 299 for the hurry taps, so the next call is the one that
        // reaches the threshold. The brackets round sdm().*r.plus are needed because a call binds
        // tighter than .*.
        for (int i = 1; i < r.threshold; ++i) (sdm().*r.plus)();
        EXPECT_FALSE(sdm().isObjective(r.objective));
        (sdm().*r.plus)();
        EXPECT_EQ((sdm().*r.count)(), r.threshold);
        EXPECT_TRUE(sdm().isObjective(r.objective));
        (sdm().*r.plus)();
        EXPECT_EQ(analytics->count(r.event), 1);
    }
    EXPECT_FALSE(sdm().isSaveRequested()) << "counters and achievements wait for the next save";
}

TEST_F(Progress, TheFullCheckCatchesUpOnLoadedCounters) {
    boot(24, [](game::StoreData& d) {
        // With ini at 1 the store counts as already set up, so these numbers are loaded instead of
        // first-run defaults.
        d["ini"] = 1;
        d["yearLevel"] = 31;  // 2013
        d["customerTapNum"] = 300;
        d["masterTapNum"] = 9999;
        d["visitNum"] = 1800;
    });
    sdm().objectiveAllAchievementCheck();
    for (int no : {1, 2, 3, 4, 7, 10}) EXPECT_TRUE(sdm().isObjective(no)) << no;
    // 9 is missed by one tap, 9999 against 10000, while 7 and 10 sit exactly on their thresholds;
    // 5 needs every story watched.
    for (int no : {5, 6, 8, 9}) EXPECT_FALSE(sdm().isObjective(no)) << no;
}

TEST_F(Progress, WatchingEveryStoryAchievesTheStoryClear) {
    boot();
    for (const char* tag : {"1982_0", "1982_1", "1982_2", "1982_3", "1982_3_sub"}) sdm().scenarioWatched(tag);
    // Neither a repeated tag nor an unknown one raises the count, which stays at 5 of the 6
    // stories.
    sdm().scenarioWatched("1982_1");
    sdm().scenarioWatched("no_such_tag");
    EXPECT_EQ(sdm().scenarioWatchedNum(), 5);
    EXPECT_FALSE(sdm().isObjective(game::Tables::OBJECTIVE_STORY_CLEAR));
    EXPECT_FALSE(sdm().isScenarioWatches(0)) << "a tag without a row is counted nowhere";
    sdm().scenarioWatched("2017_1");
    EXPECT_TRUE(sdm().isObjective(game::Tables::OBJECTIVE_STORY_CLEAR));
    EXPECT_EQ(analytics->count("ObjectiveTassei-005"), 1);
}

TEST_F(Progress, ConfirmationsFollowAchievements) {
    boot();
    EXPECT_FALSE(sdm().isObjectiveUnConfirmedEvenOne());
    // Confirming comes too early here and has to be ignored; if it were remembered, the badge for
    // 8 would never show once achieved.
    sdm().objectiveConfirmationsEnable(8);
    sdm().objectiveEnable(8);
    EXPECT_TRUE(sdm().isObjectiveUnConfirmedEvenOne()) << "a badge cannot be cleared in advance";
    EXPECT_FALSE(sdm().isObjectiveConfirmations(8));
    sdm().objectiveConfirmationsEnable(8);
    EXPECT_TRUE(sdm().isObjectiveConfirmations(8));
    EXPECT_FALSE(sdm().isObjectiveUnConfirmedEvenOne());
    for (int bad : {0, 11}) {
        sdm().objectiveEnable(bad);
        EXPECT_FALSE(sdm().isObjective(bad));
    }
}

TEST_F(Progress, VisitsOutsideTheGuestRangeAreIgnored) {
    boot();
    for (int no : {0, -1, 11000, 20000}) {
        sdm().plusPersonVisits(no);
        EXPECT_EQ(sdm().getPersonVisits(no), 0);
    }
    sdm().plusPersonVisits(10999);
    EXPECT_EQ(sdm().getPersonVisits(10999), 1);
    EXPECT_EQ(sdm().setGuestSeating(11000, 11000), 0) << "no seat for a guest without a visit count";
    EXPECT_EQ(sdm().setGuestSeating(0, 1982), 0) << "guest number 0 is an empty seat";
}

TEST_F(Progress, DeveloperTimeTravelClearsTheKeyPersonAndFinishesTheDish) {
    Saved s;
    s.seats[1] = Seat{2, 1982, 5, 0, 3};
    s.queue = {5};
    bootWith(s);
    pro().changeMenuCookSpeed(360);
    pro().menuCookingCountUp();
    // The dish had one of its 360 frames done; the jump moves it to the stock at once and empties
    // seat 1, where the key person of 1982 sat.
    sdm().testTimeTravel(1985);
    EXPECT_EQ(sdm().getPeriod(), 1985);
    EXPECT_EQ(sdm().seatMax(), 10);
    EXPECT_FALSE(sdm().isGuestSpecSeating(1));
    EXPECT_EQ(stock(), (std::vector<int>{5}));
    EXPECT_TRUE(sdm().isSaveRequested());
}
