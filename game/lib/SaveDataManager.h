#pragma once
// The saved play state of the café. The whole state lives here in memory, in integer fields and fixed-length
// vectors; the store's map (`so` of the root object) holds a copy that is refreshed and flushed to SQLite at
// each save: when one was requested (wantSave, or one of the operations that ask for one) or after
// fps x 60 x 5 calls of playLoop, five minutes of café or title frames that ran to their end.
//
// Store keys (scalars are P rows, lists A rows, the seat records an AA row):
//   ini soundBgmStat soundSeStat tutorialFlg reviewFlg musicNo yearLevel mobLeavingCount yearlyProgress
//   nextYearAnimFlg newMenuFlg masterTapNum customerTapNum visitNum isNoAd
//   guestArrivalOrders menuOrders menuReleases (0..100), menuStocks (1..6), personVisits (1..10999),
//   scenarioWatches (1..1000), objectives objectiveConfirmations (1..10), seatSeatingInfos (rows 1..10,
//   fields 1..10)
//
// The cooking queue, the kitchen stock and the arrival order are packed lists: numbers from the first place
// on, 0 for an empty place, a removed entry closed up at once. Every number read from the store or the data
// tables is range-checked before it indexes a vector: a seat outside 1..10, a menu number outside 1..100, a
// guest number outside 1..10999 reads as empty (0 / false) and is never written.
#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
}

namespace game {

class Main;
class MySqlLite;
class Pro;
class Tables;

class SaveDataManager {
  public:
    // Guest numbers: below MOB_BORDER a key person (its person number), from it a mob, from
    // MOB_ALLWAIS_BORDER a mob of the marked kind ("A" entries of the mob table).
    static constexpr int MOB_BORDER = 1000;
    static constexpr int MOB_ALLWAIS_BORDER = 10000;

    explicit SaveDataManager(const std::shared_ptr<Main>& main);

    // ---------------------------------------------------------------- keys, defaults and save cycle
    // Once, at start-up: first-run defaults (flushed), then the saved state into memory.
    void createSaveData();
    // One tick of the save cycle: saves when requested or when the interval has run out.
    void playLoop();
    void wantSave() { soFlushFlg = 1; }

    int soundBgmStat() const { return _soundBgmStat; }
    int soundSeStat() const { return _soundSeStat; }
    int tutorialFlg() const { return _tutorialFlg; }
    bool isTutorialEnd() const { return _tutorialFlg > 0; }
    void changedTutorialEnd();
    // Developer buttons of the title: writes the flag into the map, no save request, no flush.
    void changedTutorialFlg(int flg);
    bool isReviewEnd() const { return _reviewFlg > 0; }
    void changedReviewEnd();
    int musicNo() const { return _musicNo; }
    // The piano: the next café music (after 6 comes 1), played at once; saved by the next save.
    void nextMusicNo();
    // Developer test-ad switch: adFlg > 0 leaves test mode (isNoAd 0), otherwise enters it (isNoAd 1).
    void changeTestAd(int adFlg);
    // The switch clips: turn a switch over, store and flush it, show it on the clip and apply it.
    void changeSoundBgmStat(const std::shared_ptr<rt::MovieClip>& mc);
    void changeSoundSeStat(const std::shared_ptr<rt::MovieClip>& mc);
    void changeSoundBgmMC(const std::shared_ptr<rt::MovieClip>& mc) const;
    void changeSoundSeMC(const std::shared_ptr<rt::MovieClip>& mc) const;

    // ---------------------------------------------------------------- arrival and seats
    // Chooses and seats the next guest; the seat (1..10), or 0 when nobody comes now.
    int getNextComingGuestNo();
    // Writes a guest into a free seat; the seat or 0.
    int setGuestSeating(int guestNo, int period);
    void reconfigSeatDataOrder();
    const std::vector<int>& getRandSeatOrders() const { return randSeatOrders; }
    // Guests still to leave before the next key person, as the café shows it.
    int nextKeyPersonMobCount();
    // The visit-soon reward: the mob count reaches the threshold last computed.
    void immediatelyMobLeavingMax() { _mobLeavingCount = nextKeyPersonTiming; }
    int mobLeavingCount() const { return _mobLeavingCount; }

    int seatMax() const { return _seatMax; }
    void checkPeriodSeatMax();
    bool isGuestSpecSeating(int seat) const;
    bool isSeatingGuestKeyPerson(int seat) const;
    int isGuestSeatingNum() const;
    bool isGuestSeating() const { return isGuestSeatingNum() > 0; }
    bool isKeyPersonEntered() const;
    int getSeatingGuestNo(int seat) const { return seatField(seat, SEAT_CHAR_NO); }
    int getSeatingGuestPeriod(int seat) const { return seatField(seat, SEAT_PERIOD); }
    int getSeatingGuestOrderCooking(int seat) const { return seatField(seat, SEAT_ORDER); }
    bool getSeatingGuestEatedCooking(int seat) const { return seatField(seat, SEAT_EAT) == 1; }
    void setGuestEat(int seat);
    bool isGuestSitting(int seat) const;
    void setGuestSitting(int seat);
    // Every walking guest sits; the arrival order is left with no entry (see the source).
    void setGuestAllSitting();
    void setGuestAllEatingEnd();
    // The guest leaves the seat.
    void resetGuestSeating(int seat);

    void createGuestArrivalOrders(int seatNo);
    int getGuestArrivalOrders(int idx) const;
    void deleateGuestArrivalOrders(int idx);
    void deleateIndexOfGuestArrivalOrders(int seatNo);

    // ---------------------------------------------------------------- orders, kitchen and menus
    void createMenuOrders(int menuNo);
    int getMenuOrders(int orderNo) const;
    int getFirstMenuOrders() const { return _menuOrders[0]; }
    bool isMenuOrders() const { return _menuOrders[0] > 0; }
    bool isNextMenuOrders() const { return _menuOrders[1] > 0; }
    void deleateFirstMenuOrders();
    // Removes num entries of menuNo, the latest first.
    void deleateMenuOrders(int menuNo, int num);
    int menuOrdersMax() const;

    int getMenuList(int listNo) const;
    int getMenuListNum() const;
    bool isMenuListMax() const { return getMenuListNum() >= MENU_LIST_MAX; }
    void setMenuList(int menuNo);
    void deleateMenuList(int listNo);
    void deleateMenuListSeveral(int menuNo, int num);
    bool isMenuSelected(int menuNo) const;

    bool getMenuReleased(int menuNo) const;
    void menuRelease(int menuNo);
    void menuReleaseEnd();
    int newMenuFlg() const { return _newMenuFlg; }
    int menuDispMax() const { return _menuDispMax; }
    void setMenuDispMax(int n) { _menuDispMax = n; }

    // The reconciliation of queue and stock with the seated guests; saves at once.
    void abandonedProcessing();

    // ---------------------------------------------------------------- years, chapters, visits, achievements
    int yearLevel() const { return _yearLevel; }
    int getPeriod() const;
    int yearlyProgress() const { return _yearlyProgress; }
    void nextYearlyProgress();
    bool isYearlyProgressMax();
    int nextYearAnimFlg() const { return _nextYearAnimFlg; }
    void nextPeriodProgress();
    // Despite its name: true once the last chapter "2017_1" HAS been watched, false before. Every caller
    // (the arrival rules, the seat order, the café) reads it in this sense.
    bool isLastScenarioNotWatched();

    bool isScenarioWatches(int no) const;
    void scenarioWatched(const std::string& tag);
    int scenarioWatchedNum();
    int getPersonVisits(int personNo) const;
    void plusPersonVisits(int personNo);
    void plusVisitNum();
    void plusMasterTapNum();
    void plusCustomerTapNum();
    int visitNum() const { return _visitNum; }
    int masterTapNum() const { return _masterTapNum; }
    int customerTapNum() const { return _customerTapNum; }

    bool isObjective(int no) const;
    void objectiveEnable(int no);
    void objectiveAllAchievementCheck();
    bool isObjectiveConfirmations(int no) const;
    void objectiveConfirmationsEnable(int no);
    bool isObjectiveUnConfirmedEvenOne() const;

    // Developer operations (no control of the shipped game reaches them).
    void testTimeTravel(int period);
    void testReleaseAllElement();

    // The save cycle's counters (for the café's suspension and for tests).
    int flushCount() const { return soFlushCnt; }
    int flushMax() const { return soFlushMax; }
    bool isSaveRequested() const { return soFlushFlg != 0; }

  private:
    static constexpr int MUTE_ON = 0;
    static constexpr int MUTE_OFF = 1;
    // Sizes and field indexes (the values of the game constants).
    static constexpr int SEAT_MAX = 10;
    static constexpr int SEAT_INFO_TYPE_MAX = 10;
    static constexpr int SEAT_CHAR_NO = 1;
    static constexpr int SEAT_PERIOD = 2;
    static constexpr int SEAT_ORDER = 3;
    static constexpr int SEAT_EAT = 4;
    static constexpr int SEAT_SITTING = 5;
    static constexpr int MENU_MAX = 100;
    static constexpr int MENU_LIST_MAX = 6;
    static constexpr int PERSON_VISITS_SIZE = MOB_ALLWAIS_BORDER + MOB_BORDER;  // 11000
    static constexpr int SCENARIO_WATCHED_MAX = 1000;
    static constexpr int OBJECTIVE_MAX = 10;
    static constexpr int ORDER_LAST = 100;  // last index of the queue and the arrival order

    void allocate();
    void loadStatData();
    void savePlayData();
    void applyBgmMute();
    void applySeMute();

    std::shared_ptr<Main> root() const { return main_.lock(); }
    MySqlLite* store() const;
    Tables* tables() const;
    Pro* pro() const;

    static bool validSeat(int seat) { return seat >= 1 && seat <= SEAT_MAX; }
    static bool validMenu(int menuNo) { return menuNo >= 1 && menuNo <= MENU_MAX; }
    int seatField(int seat, int field) const;
    bool isLastChapterMode() const;
    std::string nextChapterTag() const;
    int seatMob();
    int seatKeyPerson();
    int getRandomRequestMenuNo();
    void sortGuestArrivalOrders();
    void sortMenuOrders();
    void sortMenuStock();
    void packMenuStock();

    std::weak_ptr<Main> main_;

    // The save cycle.
    int soFlushCnt = 0;
    int soFlushMax = 0;
    int soFlushFlg = 0;

    // Not saved.
    int _seatMax = 2;
    int nextKeyPersonTiming = 10;
    std::vector<int> randSeatOrders;
    int _menuDispMax = 0;

    // Saved.
    int _soundBgmStat = 0;
    int _soundSeStat = 0;
    int _tutorialFlg = 0;
    int _reviewFlg = 0;
    int _musicNo = 1;
    int _yearLevel = 0;
    int _mobLeavingCount = 0;
    int _yearlyProgress = 0;
    int _nextYearAnimFlg = 0;
    int _newMenuFlg = 0;
    int _masterTapNum = 0;
    int _customerTapNum = 0;
    int _visitNum = 0;
    std::vector<int> _guestArrivalOrders;
    std::vector<int> _menuOrders;
    std::vector<int> _menuReleases;
    std::vector<int> _menuStocks;
    std::vector<int> _personVisits;
    std::vector<int> _scenarioWatches;
    std::vector<int> _objectives;
    std::vector<int> _objectiveConfirmations;
    std::vector<std::vector<int>> _seatSeatingInfos;
};

}  // namespace game
