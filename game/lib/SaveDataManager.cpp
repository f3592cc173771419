#include "lib/SaveDataManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Main.h"
#include "Tables.h"
#include "common/MyUtil.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "lib/SysUtil.h"
#include "rt/display.h"
#include "rt/time.h"
#include "system/AdManager.h"
#include "system/MySqlLite.h"

namespace game {

namespace {

constexpr int BGM_MAIN_MAX = SoundMaster::BGM_MAIN_MAX;

// One pass in ascending order: wherever a place is 0 and the next one is not, the next one moves into it.
// A single emptied place is closed up completely and the rest keep their order.
void compact(std::vector<int>& v, int first, int last) {
    for (int i = first; i < last; ++i) {
        if (v[i] == 0 && v[i + 1] != 0) {
            v[i] = v[i + 1];
            v[i + 1] = 0;
        }
    }
}

// The value goes into the first place holding 0, looked for from first to last; a full list takes nothing.
void putInFirstEmpty(std::vector<int>& v, int first, int last, int value) {
    for (int i = first; i <= last; ++i) {
        if (v[i] == 0) {
            v[i] = value;
            return;
        }
    }
}

// The list under key in the store's map, made a list when it is not one.
StoreList& listAt(StoreData& data, const std::string& key) {
    StoreValue& sv = data[key];
    if (!sv.get<StoreList>()) sv = StoreList{};
    return *sv.get<StoreList>();
}

// Writes entries first..last of v into the list in place. An entry that already holds the same number (a
// text "5" read back after a restart equals 5) is left as it is, so a save with nothing changed leaves every
// list identical and writes no row.
void writeEntries(StoreList& list, const std::vector<int>& v, int first, int last) {
    if (list.size() <= static_cast<size_t>(last)) list.resize(static_cast<size_t>(last) + 1);
    for (int i = first; i <= last; ++i) {
        StoreValue n(v[i]);
        if (!StoreValue::looseEquals(list[i], n)) list[i] = std::move(n);
    }
}

void readEntries(const StoreValue& sv, std::vector<int>& v, int first, int last) {
    for (int i = first; i <= last; ++i) v[i] = sv.intAt(static_cast<size_t>(i));
}

// A packed list as read from the store: numbers outside lo..hi become empty places and every gap is closed,
// keeping the order. The game itself never saves either; a damaged store may hold both.
void repack(std::vector<int>& v, int first, int last, int lo, int hi) {
    int to = first;
    for (int i = first; i <= last; ++i)
        if (v[i] >= lo && v[i] <= hi) v[to++] = v[i];
    for (; to <= last; ++to) v[to] = 0;
}

}  // namespace

SaveDataManager::SaveDataManager(const std::shared_ptr<Main>& main) : main_(main) {
    soFlushCnt = 0;
    soFlushMax = main ? main->fps * 60 * 5 : 0;
    // Allocated here as well, so that nothing indexes a missing vector even before createSaveData.
    allocate();
}

void SaveDataManager::allocate() {
    _guestArrivalOrders.assign(ORDER_LAST + 1, 0);
    _menuOrders.assign(ORDER_LAST + 1, 0);
    _menuReleases.assign(MENU_MAX + 1, 0);
    _menuStocks.assign(MENU_LIST_MAX + 1, 0);
    _personVisits.assign(PERSON_VISITS_SIZE, 0);
    _scenarioWatches.assign(SCENARIO_WATCHED_MAX + 1, 0);
    _objectives.assign(OBJECTIVE_MAX + 1, 0);
    _objectiveConfirmations.assign(OBJECTIVE_MAX + 1, 0);
    _seatSeatingInfos.assign(SEAT_MAX + 1, std::vector<int>(SEAT_INFO_TYPE_MAX + 1, 0));
}

MySqlLite* SaveDataManager::store() const {
    auto m = root();
    return m ? m->so.get() : nullptr;
}

Tables* SaveDataManager::tables() const {
    auto m = root();
    return m ? m->dataTable.get() : nullptr;
}

Pro* SaveDataManager::pro() const {
    auto m = root();
    return m ? m->pro.get() : nullptr;
}

// ==================================================================== keys, defaults and save cycle

void SaveDataManager::createSaveData() {
    // 1. Every vector at its length, all 0; the seat records with rows 1 to 10.
    allocate();

    // 2. The seat hand-off flags.
    if (auto* p = pro()) p->initSeatingFlgs();

    // 3. First run: the defaults, flushed before anything is loaded.
    if (auto* so = store(); so && so->data.get("ini").toInt() == 0) {
        auto& d = so->data;
        d["ini"] = 1;
        d["soundBgmStat"] = 1;
        d["soundSeStat"] = 1;
        d["tutorialFlg"] = 0;
        d["reviewFlg"] = 0;
        d["yearLevel"] = 0;
        d["mobLeavingCount"] = 0;
        d["yearlyProgress"] = 0;
        d["nextYearAnimFlg"] = 0;
        d["masterTapNum"] = 0;
        d["customerTapNum"] = 0;
        d["isNoAd"] = 0;
        for (const char* key : {"guestArrivalOrders", "menuOrders", "menuReleases", "menuStocks", "personVisits",
                                "scenarioWatches", "objectives", "objectiveConfirmations", "seatSeatingInfos"})
            d[key] = StoreList{};
        d["newMenuFlg"] = 0;
        StoreList& seats = listAt(d, "seatSeatingInfos");
        seats.resize(SEAT_MAX + 1);
        for (int row = 1; row <= SEAT_MAX; ++row) seats[row] = StoreList{};
        StoreList& releases = listAt(d, "menuReleases");
        releases.resize(2);
        releases[1] = 1;  // menu 1 is on the menu from the start
        so->flush();
    }

    // 4. The saved state into memory.
    loadStatData();

    // 5. The seats of the year.
    checkPeriodSeatMax();
}

void SaveDataManager::loadStatData() {
    auto* so = store();
    if (!so) return;
    const auto& d = so->data;
    auto scalar = [&](const char* key) { return d.get(key).toInt(); };
    _soundBgmStat = scalar("soundBgmStat");
    _soundSeStat = scalar("soundSeStat");
    _tutorialFlg = scalar("tutorialFlg");
    _reviewFlg = scalar("reviewFlg");
    _musicNo = scalar("musicNo");
    _yearLevel = scalar("yearLevel");
    _mobLeavingCount = scalar("mobLeavingCount");
    _yearlyProgress = scalar("yearlyProgress");
    _nextYearAnimFlg = scalar("nextYearAnimFlg");
    // A menu number: a number outside the menus announces nothing.
    _newMenuFlg = d.get("newMenuFlg").intIn(0, MENU_MAX, 0);
    _masterTapNum = scalar("masterTapNum");
    _customerTapNum = scalar("customerTapNum");
    _visitNum = scalar("visitNum");

    readEntries(d.get("menuOrders"), _menuOrders, 0, ORDER_LAST);
    readEntries(d.get("menuReleases"), _menuReleases, 0, MENU_MAX);
    readEntries(d.get("guestArrivalOrders"), _guestArrivalOrders, 0, ORDER_LAST);
    readEntries(d.get("menuStocks"), _menuStocks, 1, MENU_LIST_MAX);
    readEntries(d.get("personVisits"), _personVisits, 1, PERSON_VISITS_SIZE - 1);
    readEntries(d.get("scenarioWatches"), _scenarioWatches, 1, SCENARIO_WATCHED_MAX);
    readEntries(d.get("objectives"), _objectives, 1, OBJECTIVE_MAX);
    readEntries(d.get("objectiveConfirmations"), _objectiveConfirmations, 1, OBJECTIVE_MAX);
    const StoreValue& seats = d.get("seatSeatingInfos");
    for (int row = 1; row <= SEAT_MAX; ++row)
        for (int f = 1; f <= SEAT_INFO_TYPE_MAX; ++f) _seatSeatingInfos[row][f] = seats.intAt(row, f);

    // Numbers that index the vectors are checked once here: menu numbers 1..100 in the queue and the stock,
    // seats 1..10 in the arrival order; a seat whose guest has no visit count (1..10999) is empty, an order
    // outside the menus is no order.
    repack(_menuOrders, 0, ORDER_LAST, 1, MENU_MAX);
    repack(_menuStocks, 1, MENU_LIST_MAX, 1, MENU_MAX);
    repack(_guestArrivalOrders, 0, ORDER_LAST, 1, SEAT_MAX);
    for (int row = 1; row <= SEAT_MAX; ++row) {
        auto& rec = _seatSeatingInfos[row];
        if (rec[SEAT_CHAR_NO] < 0 || rec[SEAT_CHAR_NO] >= PERSON_VISITS_SIZE) std::fill(rec.begin(), rec.end(), 0);
        if (rec[SEAT_ORDER] < 0 || rec[SEAT_ORDER] > MENU_MAX) rec[SEAT_ORDER] = 0;
    }

    // The café music exists as tracks 1 to 6 only.
    int music = std::clamp(_musicNo, 1, BGM_MAIN_MAX);
    if (music != _musicNo) {
        _musicNo = music;
        so->data["musicNo"] = music;
    }

    applyBgmMute();
    applySeMute();
}

void SaveDataManager::savePlayData() {
    auto* so = store();
    if (!so) return;
    auto& d = so->data;
    d["tutorialFlg"] = _tutorialFlg;
    d["reviewFlg"] = _reviewFlg;
    d["musicNo"] = _musicNo;
    d["yearLevel"] = _yearLevel;
    d["mobLeavingCount"] = _mobLeavingCount;
    d["yearlyProgress"] = _yearlyProgress;
    d["newMenuFlg"] = _newMenuFlg;
    d["nextYearAnimFlg"] = _nextYearAnimFlg;
    d["masterTapNum"] = _masterTapNum;
    d["customerTapNum"] = _customerTapNum;
    d["visitNum"] = _visitNum;

    writeEntries(listAt(d, "menuOrders"), _menuOrders, 0, ORDER_LAST);
    writeEntries(listAt(d, "menuReleases"), _menuReleases, 0, MENU_MAX);
    writeEntries(listAt(d, "guestArrivalOrders"), _guestArrivalOrders, 0, ORDER_LAST);
    writeEntries(listAt(d, "menuStocks"), _menuStocks, 1, MENU_LIST_MAX);
    writeEntries(listAt(d, "personVisits"), _personVisits, 1, PERSON_VISITS_SIZE - 1);
    writeEntries(listAt(d, "scenarioWatches"), _scenarioWatches, 1, SCENARIO_WATCHED_MAX);
    writeEntries(listAt(d, "objectives"), _objectives, 1, OBJECTIVE_MAX);
    writeEntries(listAt(d, "objectiveConfirmations"), _objectiveConfirmations, 1, OBJECTIVE_MAX);
    StoreList& seats = listAt(d, "seatSeatingInfos");
    if (seats.size() <= SEAT_MAX) seats.resize(SEAT_MAX + 1);
    for (int row = 1; row <= SEAT_MAX; ++row) {
        if (!seats[row].get<StoreList>()) seats[row] = StoreList{};
        writeEntries(*seats[row].get<StoreList>(), _seatSeatingInfos[row], 1, SEAT_INFO_TYPE_MAX);
    }

    so->flush();
    soFlushCnt = 0;
}

void SaveDataManager::playLoop() {
    ++soFlushCnt;
    if (soFlushCnt >= soFlushMax) soFlushFlg = 1;
    if (soFlushFlg == 0) return;
    savePlayData();
    soFlushFlg = 0;
}

void SaveDataManager::changedTutorialEnd() {
    if (_tutorialFlg > 0) return;
    _tutorialFlg = 1;
    if (auto* so = store()) so->data["tutorialFlg"] = _tutorialFlg;
    wantSave();
}

void SaveDataManager::changedTutorialFlg(int flg) {
    _tutorialFlg = flg;
    if (auto* so = store()) so->data["tutorialFlg"] = _tutorialFlg;
}

void SaveDataManager::changedReviewEnd() {
    if (_reviewFlg > 0) return;
    _reviewFlg = 1;
    if (auto* so = store()) so->data["reviewFlg"] = _reviewFlg;
    wantSave();
}

void SaveDataManager::nextMusicNo() {
    ++_musicNo;
    if (_musicNo > BGM_MAIN_MAX) _musicNo = 1;
    if (auto* p = pro()) p->playBGM("BGM_MAIN" + std::to_string(_musicNo));
}

void SaveDataManager::changeTestAd(int adFlg) {
    auto m = root();
    bool testMode = adFlg <= 0;
    if (auto* so = store()) so->data["isNoAd"] = testMode ? 1 : 0;
    if (m && m->adManager) m->adManager->enableVideoAdSkipMode(testMode);
    if (auto* so = store()) so->flush();
}

// Any value other than 0 and 1 leaves the sound front as it is.
void SaveDataManager::applyBgmMute() {
    auto m = root();
    if (!m || !m->soundMaster) return;
    if (_soundBgmStat == MUTE_ON)
        m->soundMaster->volOffBGM();
    else if (_soundBgmStat == MUTE_OFF)
        m->soundMaster->volOnBGM();
}

void SaveDataManager::applySeMute() {
    auto m = root();
    if (!m || !m->soundMaster) return;
    if (_soundSeStat == MUTE_ON)
        m->soundMaster->volOffSE();
    else if (_soundSeStat == MUTE_OFF)
        m->soundMaster->volOnSE();
}

namespace {
int turnOver(int v) { return v == 1 ? 0 : (v == 0 ? 1 : v); }
void showSwitch(const std::shared_ptr<rt::MovieClip>& mc, int stat) {
    if (mc) mc->gotoAndStop(stat >= 1 ? std::string("ON") : std::string("OFF"));
}
}  // namespace

void SaveDataManager::changeSoundBgmStat(const std::shared_ptr<rt::MovieClip>& mc) {
    _soundBgmStat = turnOver(_soundBgmStat);
    if (auto* so = store()) {
        so->data["soundBgmStat"] = _soundBgmStat;
        so->flush();
    }
    changeSoundBgmMC(mc);
    applyBgmMute();
}

void SaveDataManager::changeSoundSeStat(const std::shared_ptr<rt::MovieClip>& mc) {
    _soundSeStat = turnOver(_soundSeStat);
    if (auto* so = store()) {
        so->data["soundSeStat"] = _soundSeStat;
        so->flush();
    }
    changeSoundSeMC(mc);
    applySeMute();
}

void SaveDataManager::changeSoundBgmMC(const std::shared_ptr<rt::MovieClip>& mc) const {
    showSwitch(mc, _soundBgmStat);
}
void SaveDataManager::changeSoundSeMC(const std::shared_ptr<rt::MovieClip>& mc) const { showSwitch(mc, _soundSeStat); }

// ==================================================================== arrival and seats

int SaveDataManager::seatField(int seat, int field) const {
    if (!validSeat(seat) || field < 1 || field > SEAT_INFO_TYPE_MAX) return 0;
    const auto& rec = _seatSeatingInfos[seat];
    // A seat whose guest number is 0 is empty for every query, whatever its other fields hold.
    if (rec[SEAT_CHAR_NO] <= 0) return 0;
    return rec[field];
}

void SaveDataManager::checkPeriodSeatMax() {
    int year = getPeriod();
    if (year < 1983)
        _seatMax = SEAT_MAX - 8;
    else if (year < 1985)
        _seatMax = SEAT_MAX - 4;
    else
        _seatMax = SEAT_MAX;
}

bool SaveDataManager::isGuestSpecSeating(int seat) const { return getSeatingGuestNo(seat) > 0; }

bool SaveDataManager::isSeatingGuestKeyPerson(int seat) const {
    int g = getSeatingGuestNo(seat);
    return g > 0 && g < MOB_BORDER;
}

int SaveDataManager::isGuestSeatingNum() const {
    int n = 0;
    for (int s = 1; s <= _seatMax; ++s)
        if (isGuestSpecSeating(s)) ++n;
    return n;
}

bool SaveDataManager::isKeyPersonEntered() const {
    for (int s = 1; s <= _seatMax; ++s)
        if (isSeatingGuestKeyPerson(s)) return true;
    return false;
}

void SaveDataManager::setGuestEat(int seat) {
    if (validSeat(seat)) _seatSeatingInfos[seat][SEAT_EAT] = 1;
}

bool SaveDataManager::isGuestSitting(int seat) const {
    return getSeatingGuestNo(seat) > 0 && _seatSeatingInfos[seat][SEAT_SITTING] == Tables::CHAR_ANIM_SITTING;
}

void SaveDataManager::setGuestSitting(int seat) {
    if (!validSeat(seat)) return;
    int& state = _seatSeatingInfos[seat][SEAT_SITTING];
    if (state >= Tables::CHAR_ANIM_SITTING) return;
    state = Tables::CHAR_ANIM_SITTING;
}

void SaveDataManager::setGuestAllSitting() {
    for (int s = 1; s <= _seatMax; ++s) {
        if (!isGuestSpecSeating(s) || isGuestSitting(s)) continue;
        setGuestSitting(s);
        deleateIndexOfGuestArrivalOrders(s);
    }
    // Now nobody is on the way to a seat, so every entry left in the arrival order is stale: a guest that had
    // already sat down when the state was saved (its dish not yet queued), a seat emptied meanwhile, or a seat
    // that is not open. Such an entry would queue its dish a second time in the next frame, after the
    // reconciliation that follows this call has queued it; the order is emptied instead.
    std::fill(_guestArrivalOrders.begin(), _guestArrivalOrders.end(), 0);
}

void SaveDataManager::setGuestAllEatingEnd() {
    for (int s = 1; s <= _seatMax; ++s)
        if (isGuestSpecSeating(s) && getSeatingGuestEatedCooking(s)) resetGuestSeating(s);
}

void SaveDataManager::resetGuestSeating(int seat) {
    if (!validSeat(seat)) return;
    if (getSeatingGuestNo(seat) >= MOB_BORDER) {
        ++_mobLeavingCount;
        // Mobs that leave while a key person sits do not count.
        if (isKeyPersonEntered()) _mobLeavingCount = 0;
    }
    auto& rec = _seatSeatingInfos[seat];
    rec[SEAT_CHAR_NO] = 0;
    rec[SEAT_PERIOD] = 0;
    rec[SEAT_ORDER] = 0;
    rec[SEAT_EAT] = 0;
    rec[SEAT_SITTING] = Tables::CHAR_ANIM_STOP;
}

bool SaveDataManager::isLastChapterMode() const { return getPeriod() == Tables::LAST_YEAR - 1 && _yearlyProgress >= 2; }

std::string SaveDataManager::nextChapterTag() const {
    return std::to_string(getPeriod()) + "_" + std::to_string(_yearlyProgress + 1);
}

int SaveDataManager::seatMob() {
    auto* t = tables();
    int mob = t ? t->getRandMobShift(getPeriod()) : 0;
    if (mob < MOB_BORDER || mob >= PERSON_VISITS_SIZE) return 0;
    return setGuestSeating(mob, mob);
}

int SaveDataManager::seatKeyPerson() {
    auto* t = tables();
    int keyNo = t ? t->getKeyPersonNo(nextChapterTag()) : 0;
    // A chapter without a key-person row brings nobody at this check (a guest number 0 is an empty seat).
    if (keyNo <= 0 || keyNo >= MOB_BORDER) return 0;
    return setGuestSeating(keyNo, getPeriod());
}

int SaveDataManager::getNextComingGuestNo() {
    const int year = getPeriod();
    // 1. A full café takes nobody.
    if (isGuestSeatingNum() >= _seatMax) return 0;
    // 2. 2016 from its second chapter on; 2017 before its chapter has been watched.
    const bool lastMode = isLastChapterMode();
    if (!lastMode && year == Tables::LAST_YEAR && !isLastScenarioNotWatched()) return 0;
    // 3. While a key person sits, mobs come and the count stays at 0.
    if (isKeyPersonEntered() && !lastMode) {
        _mobLeavingCount = 0;
        return seatMob();
    }
    // 4. The key person of the next chapter, when its time has come.
    if (_nextYearAnimFlg == 0) {
        if (lastMode) {
            nextKeyPersonTiming = isGuestSeatingNum();
            if (nextKeyPersonTiming == 0) {
                _mobLeavingCount = 0;
                return seatKeyPerson();
            }
        } else {
            auto* t = tables();
            nextKeyPersonTiming = t ? t->getKeyPersonTiming(year, _yearlyProgress) : 0;
            if (nextKeyPersonTiming <= _mobLeavingCount) {
                if (isGuestSpecSeating(1)) return seatMob();  // the key person waits for seat 1
                _mobLeavingCount = 0;
                return seatKeyPerson();
            }
        }
    }
    // 5. The last chapter of 2016 is for an empty café.
    if (lastMode) return 0;
    // 6. Otherwise a passing guest.
    return seatMob();
}

void SaveDataManager::reconfigSeatDataOrder() {
    randSeatOrders.clear();
    const int first = (getPeriod() == Tables::LAST_YEAR && isLastScenarioNotWatched()) ? 1 : 2;
    for (int s = first; s <= _seatMax; ++s) randSeatOrders.push_back(s);
    const size_t n = randSeatOrders.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = static_cast<size_t>(rt::random::real() * static_cast<double>(n));
        if (j >= n) j = n - 1;
        std::swap(randSeatOrders[i], randSeatOrders[j]);
    }
}

int SaveDataManager::setGuestSeating(int guestNo, int period) {
    // Guest number 0 would be an empty seat, and visit counts exist up to 10999.
    if (guestNo <= 0 || guestNo >= PERSON_VISITS_SIZE) return 0;
    reconfigSeatDataOrder();
    // 2. A key person takes seat 1 when it is free.
    if (guestNo < MOB_BORDER && !isGuestSpecSeating(1)) {
        auto* t = tables();
        auto& rec = _seatSeatingInfos[1];
        rec[SEAT_CHAR_NO] = guestNo;
        rec[SEAT_PERIOD] = period;
        rec[SEAT_ORDER] =
            t ? t->getKeyPersonCookNo(std::to_string(period) + "_" + std::to_string(_yearlyProgress + 1)) : 0;
        rec[SEAT_EAT] = 0;
        rec[SEAT_SITTING] = Tables::CHAR_ANIM_WALKING;
        plusVisitNum();
        wantSave();
        return 1;
    }
    // 3. The first free seat of the seat order.
    for (int s : randSeatOrders) {
        if (isGuestSpecSeating(s)) continue;
        auto& rec = _seatSeatingInfos[s];
        rec[SEAT_CHAR_NO] = guestNo;
        rec[SEAT_PERIOD] = period;
        rec[SEAT_ORDER] = getRandomRequestMenuNo();
        rec[SEAT_EAT] = 0;
        rec[SEAT_SITTING] = Tables::CHAR_ANIM_WALKING;
        plusPersonVisits(guestNo);
        plusVisitNum();
        return s;
    }
    return 0;
}

int SaveDataManager::nextKeyPersonMobCount() {
    if (isKeyPersonEntered() || _nextYearAnimFlg > 0) return 0;
    int result;
    if (isLastChapterMode() || (getPeriod() == Tables::LAST_YEAR && !isLastScenarioNotWatched())) {
        nextKeyPersonTiming = isGuestSeatingNum();
        result = nextKeyPersonTiming;
    } else {
        auto* t = tables();
        nextKeyPersonTiming = t ? t->getKeyPersonTiming(getPeriod(), _yearlyProgress) : 0;
        result = nextKeyPersonTiming - _mobLeavingCount;
    }
    return std::max(result, 0);
}

// ---- the arrival order

void SaveDataManager::createGuestArrivalOrders(int seatNo) {
    if (validSeat(seatNo)) putInFirstEmpty(_guestArrivalOrders, 0, ORDER_LAST, seatNo);
}

int SaveDataManager::getGuestArrivalOrders(int idx) const {
    return idx >= 0 && idx <= ORDER_LAST ? _guestArrivalOrders[idx] : 0;
}

void SaveDataManager::deleateGuestArrivalOrders(int idx) {
    if (idx < 0 || idx > ORDER_LAST) return;
    _guestArrivalOrders[idx] = 0;
    sortGuestArrivalOrders();
}

void SaveDataManager::deleateIndexOfGuestArrivalOrders(int seatNo) {
    if (seatNo == 0) return;
    for (int i = 0; i <= ORDER_LAST; ++i) {
        if (_guestArrivalOrders[i] == seatNo) {
            deleateGuestArrivalOrders(i);
            return;
        }
    }
}

void SaveDataManager::sortGuestArrivalOrders() { compact(_guestArrivalOrders, 0, ORDER_LAST); }

// ==================================================================== orders, kitchen and menus

void SaveDataManager::createMenuOrders(int menuNo) {
    if (validMenu(menuNo)) putInFirstEmpty(_menuOrders, 0, ORDER_LAST, menuNo);
}

int SaveDataManager::getMenuOrders(int orderNo) const {
    return orderNo >= 0 && orderNo <= ORDER_LAST ? _menuOrders[orderNo] : 0;
}

void SaveDataManager::deleateFirstMenuOrders() {
    _menuOrders[0] = 0;
    sortMenuOrders();
}

void SaveDataManager::deleateMenuOrders(int menuNo, int num) {
    if (menuNo == 0 || num <= 0) return;  // 0 marks the empty places
    int removed = 0;
    for (int i = ORDER_LAST; i >= 0 && removed < num; --i) {
        if (_menuOrders[i] != menuNo) continue;
        for (int k = i; k < ORDER_LAST; ++k) _menuOrders[k] = _menuOrders[k + 1];
        _menuOrders[ORDER_LAST] = 0;
        ++removed;
    }
}

int SaveDataManager::menuOrdersMax() const {
    return static_cast<int>(std::count_if(_menuOrders.begin(), _menuOrders.end(), [](int m) { return m > 0; }));
}

void SaveDataManager::sortMenuOrders() { compact(_menuOrders, 0, ORDER_LAST); }

int SaveDataManager::getMenuList(int listNo) const {
    return listNo >= 1 && listNo <= MENU_LIST_MAX ? _menuStocks[listNo] : 0;
}

int SaveDataManager::getMenuListNum() const {
    int n = 0;
    for (int i = 1; i <= MENU_LIST_MAX; ++i)
        if (_menuStocks[i] > 0) ++n;
    return n;
}

void SaveDataManager::setMenuList(int menuNo) {
    if (validMenu(menuNo) && !isMenuListMax()) putInFirstEmpty(_menuStocks, 1, MENU_LIST_MAX, menuNo);
}

void SaveDataManager::deleateMenuList(int listNo) {
    if (listNo < 1 || listNo > MENU_LIST_MAX) return;
    _menuStocks[listNo] = 0;
    sortMenuStock();
}

void SaveDataManager::deleateMenuListSeveral(int menuNo, int num) {
    if (menuNo != 0) {
        int removed = 0;
        for (int i = MENU_LIST_MAX; i >= 1 && removed < num; --i) {
            if (_menuStocks[i] == menuNo) {
                _menuStocks[i] = 0;
                ++removed;
            }
        }
    }
    packMenuStock();
}

bool SaveDataManager::isMenuSelected(int menuNo) const {
    if (menuNo == 0) return false;
    for (int i = 1; i <= MENU_LIST_MAX; ++i)
        if (_menuStocks[i] == menuNo) return true;
    return false;
}

void SaveDataManager::sortMenuStock() { compact(_menuStocks, 1, MENU_LIST_MAX); }

void SaveDataManager::packMenuStock() {
    for (int i = 1; i < MENU_LIST_MAX; ++i) {
        if (_menuStocks[i] != 0) continue;
        for (int j = i + 1; j <= MENU_LIST_MAX; ++j) {
            if (_menuStocks[j] != 0) {
                _menuStocks[i] = _menuStocks[j];
                _menuStocks[j] = 0;
                break;
            }
        }
    }
}

bool SaveDataManager::getMenuReleased(int menuNo) const { return validMenu(menuNo) && _menuReleases[menuNo] > 0; }

void SaveDataManager::menuRelease(int menuNo) {
    // Only a menu number can be released: a call with 0 (the menu table not yet read) or a number beyond the
    // menus would otherwise replace a pending announcement and report a dish that does not exist.
    if (!validMenu(menuNo)) return;
    if (getMenuReleased(menuNo)) return;
    _menuReleases[menuNo] = 1;
    _newMenuFlg = menuNo;
    wantSave();
    SysUtil::sendEventUnique("NewMenu", menuNo);
}

void SaveDataManager::menuReleaseEnd() {
    _newMenuFlg = 0;
    if (auto* so = store()) so->data["newMenuFlg"] = 0;
}

int SaveDataManager::getRandomRequestMenuNo() {
    auto* t = tables();
    if (!t) return 0;
    std::vector<int> released;
    for (int pos = 1; pos <= MENU_MAX; ++pos) {
        int n = t->getMenuNo(pos);
        if (n > 0 && getMenuReleased(n)) released.push_back(n);
    }
    if (released.empty()) return 0;  // the guest orders nothing
    int i = MyUtil::xGetRandom(0, static_cast<int>(released.size()) - 1);
    i = std::clamp(i, 0, static_cast<int>(released.size()) - 1);
    return released[static_cast<size_t>(i)];
}

void SaveDataManager::abandonedProcessing() {
    // 1. Close the gaps of the kitchen stock.
    packMenuStock();

    // 2. Demand, stock and queue per menu number.
    std::array<int, MENU_MAX + 1> demand{}, stock{}, queued{};
    for (int s = 1; s <= _seatMax; ++s) {
        int m = getSeatingGuestOrderCooking(s);
        if (isGuestSpecSeating(s) && validMenu(m)) ++demand[m];
    }
    for (int i = 1; i <= MENU_LIST_MAX; ++i)
        if (validMenu(_menuStocks[i])) ++stock[_menuStocks[i]];
    for (int i = 0; i <= ORDER_LAST; ++i)
        if (validMenu(_menuOrders[i])) ++queued[_menuOrders[i]];

    // 3. Surplus goes from the end of the queue first, then from the stock; a shortage is queued.
    for (int m = 1; m <= MENU_MAX; ++m) {
        int supply = stock[m] + queued[m];
        if (demand[m] < supply) {
            int s = supply - demand[m];
            deleateMenuOrders(m, std::min(s, queued[m]));
            if (queued[m] < s) deleateMenuListSeveral(m, s - queued[m]);
        } else if (demand[m] > supply) {
            for (int k = demand[m] - supply; k > 0; --k) createMenuOrders(m);
        }
    }

    // 4. The matched orders saved.
    savePlayData();
}

// ==================================================================== years, chapters, visits, achievements

int SaveDataManager::getPeriod() const { return Tables::BASE_YEAR + _yearLevel; }

void SaveDataManager::nextYearlyProgress() {
    auto* t = tables();
    int max = t ? t->getYearlyProgressMax(getPeriod()) : 0;
    ++_yearlyProgress;
    if (_yearlyProgress > max) _yearlyProgress = max;
    if (max <= _yearlyProgress) {
        _nextYearAnimFlg = 1;
        wantSave();
    }
}

bool SaveDataManager::isYearlyProgressMax() {
    auto* t = tables();
    return (t ? t->getYearlyProgressMax(getPeriod()) : 0) <= _yearlyProgress;
}

void SaveDataManager::nextPeriodProgress() {
    auto* t = tables();
    const int before = _yearLevel;
    const int periodMax = t ? t->getPeriodMax() : 0;
    ++_yearLevel;
    if (_yearLevel > periodMax) {
        // The last year stays. The year never goes back: an unread timing table (no rows) keeps it too.
        _yearLevel = std::max(periodMax, before);
    } else {
        _yearlyProgress = 0;
        SysUtil::sendEventUnique("NewYear", getPeriod(), 4);
    }
    _nextYearAnimFlg = 0;
    objectiveAllAchievementCheck();
    wantSave();
    checkPeriodSeatMax();
}

bool SaveDataManager::isLastScenarioNotWatched() {
    // The name says the opposite of the answer: true once "2017_1" has been watched. Kept so, as every caller
    // reads it in this sense.
    auto* t = tables();
    if (!t) return false;
    return isScenarioWatches(t->getScenarioChronologyShortcutToNo(std::to_string(Tables::LAST_YEAR) + "_1"));
}

bool SaveDataManager::isScenarioWatches(int no) const {
    return no >= 1 && no <= SCENARIO_WATCHED_MAX && _scenarioWatches[no] > 0;
}

void SaveDataManager::scenarioWatched(const std::string& tag) {
    auto* t = tables();
    if (!t) return;
    int no = t->getScenarioChronologyShortcutToNo(tag);
    if (no < 1 || no > SCENARIO_WATCHED_MAX) return;  // a tag without a row is counted nowhere
    if (isScenarioWatches(no)) return;
    _scenarioWatches[no] = 1;
    if (isObjective(Tables::OBJECTIVE_STORY_CLEAR)) return;
    if (scenarioWatchedNum() < t->getScenarioChronologyMax()) return;
    objectiveEnable(Tables::OBJECTIVE_STORY_CLEAR);
}

int SaveDataManager::scenarioWatchedNum() {
    auto* t = tables();
    if (!t) return 0;
    int n = 0;
    const int rows = t->getScenarioChronologyMax();
    for (int i = 1; i <= rows; ++i)
        if (isScenarioWatches(t->getScenarioChronologyNo(i))) ++n;
    return n;
}

int SaveDataManager::getPersonVisits(int personNo) const {
    return personNo >= 1 && personNo < PERSON_VISITS_SIZE ? _personVisits[personNo] : 0;
}

void SaveDataManager::plusPersonVisits(int personNo) {
    if (personNo < 1 || personNo >= PERSON_VISITS_SIZE) return;
    ++_personVisits[personNo];
}

void SaveDataManager::plusVisitNum() {
    ++_visitNum;
    if (_visitNum >= Tables::OBJECTIVE_VISIT_MAX && !isObjective(Tables::OBJECTIVE_VISIT))
        objectiveEnable(Tables::OBJECTIVE_VISIT);
}

void SaveDataManager::plusMasterTapNum() {
    ++_masterTapNum;
    if (_masterTapNum >= Tables::OBJECTIVE_MASTER_HURRY_MAX && !isObjective(Tables::OBJECTIVE_MASTER_HURRY))
        objectiveEnable(Tables::OBJECTIVE_MASTER_HURRY);
}

void SaveDataManager::plusCustomerTapNum() {
    ++_customerTapNum;
    if (_customerTapNum >= Tables::OBJECTIVE_CUSTOMER_HURRY_MAX && !isObjective(Tables::OBJECTIVE_CUSTOMER_HURRY))
        objectiveEnable(Tables::OBJECTIVE_CUSTOMER_HURRY);
}

bool SaveDataManager::isObjective(int no) const { return no >= 1 && no <= OBJECTIVE_MAX && _objectives[no] > 0; }

void SaveDataManager::objectiveEnable(int no) {
    if (no < 1 || no > OBJECTIVE_MAX || isObjective(no)) return;
    _objectives[no] = 1;
    SysUtil::sendEventUnique("ObjectiveTassei", no);
}

void SaveDataManager::objectiveAllAchievementCheck() {
    const int year = getPeriod();
    const std::pair<int, int> byYear[] = {{Tables::OBJECTIVE_NEW_OPEN, Tables::OBJECTIVE_NEW_OPEN_PERIOD},
                                          {Tables::OBJECTIVE_EXTENSION, Tables::OBJECTIVE_EXTENSION_PERIOD},
                                          {Tables::OBJECTIVE_FAMILY, Tables::OBJECTIVE_FAMILY_PERIOD},
                                          {Tables::OBJECTIVE_SILVER, Tables::OBJECTIVE_SILVER_PERIOD}};
    for (auto [no, from] : byYear)
        if (!isObjective(no) && year >= from) objectiveEnable(no);
    if (!isObjective(Tables::OBJECTIVE_STORY_CLEAR)) {
        // An unread chronology (no rows) completes nothing.
        auto* t = tables();
        int rows = t ? t->getScenarioChronologyMax() : 0;
        if (rows > 0 && scenarioWatchedNum() >= rows) objectiveEnable(Tables::OBJECTIVE_STORY_CLEAR);
    }
    if (!isObjective(Tables::OBJECTIVE_MASTER_HURRY) && _masterTapNum >= Tables::OBJECTIVE_MASTER_HURRY_MAX)
        objectiveEnable(Tables::OBJECTIVE_MASTER_HURRY);
    if (!isObjective(Tables::OBJECTIVE_CUSTOMER_HURRY) && _customerTapNum >= Tables::OBJECTIVE_CUSTOMER_HURRY_MAX)
        objectiveEnable(Tables::OBJECTIVE_CUSTOMER_HURRY);
    if (!isObjective(Tables::OBJECTIVE_VISIT) && _visitNum >= Tables::OBJECTIVE_VISIT_MAX)
        objectiveEnable(Tables::OBJECTIVE_VISIT);
}

bool SaveDataManager::isObjectiveConfirmations(int no) const {
    return isObjective(no) && _objectiveConfirmations[no] > 0;
}

void SaveDataManager::objectiveConfirmationsEnable(int no) {
    if (!isObjective(no) || _objectiveConfirmations[no] > 0) return;
    _objectiveConfirmations[no] = 1;
}

bool SaveDataManager::isObjectiveUnConfirmedEvenOne() const {
    for (int no = 1; no <= OBJECTIVE_MAX; ++no)
        if (isObjective(no) && _objectiveConfirmations[no] <= 0) return true;
    return false;
}

void SaveDataManager::testTimeTravel(int period) {
    _yearLevel = period - Tables::BASE_YEAR;
    _mobLeavingCount = 0;
    _yearlyProgress = 0;
    _nextYearAnimFlg = 0;
    if (isKeyPersonEntered()) resetGuestSeating(1);
    checkPeriodSeatMax();
    wantSave();
    if (auto* p = pro(); p && p->isCreateMenu()) {
        p->tapMenuCreateSpeedUp(100);
        p->menuCookingCountUp();
    }
}

void SaveDataManager::testReleaseAllElement() {
    std::fill(_personVisits.begin() + 1, _personVisits.end(), 1);
    std::fill(_scenarioWatches.begin() + 1, _scenarioWatches.end(), 1);
    for (int no = 1; no <= OBJECTIVE_MAX; ++no) {
        _objectives[no] = 1;
        _objectiveConfirmations[no] = 0;
    }
    std::fill(_menuReleases.begin(), _menuReleases.end(), 1);
    if (isKeyPersonEntered()) resetGuestSeating(1);
    _yearLevel = Tables::LAST_YEAR - Tables::BASE_YEAR;
    _yearlyProgress = 1;
    _nextYearAnimFlg = 1;
    savePlayData();
    checkPeriodSeatMax();
}

}  // namespace game
