/*
 * Advances the café's clocks by counting calls, and passes what they produce on to the save data.
 * An arriving guest enters the arrival order; once recorded as sitting, the guest leaves it and
 * the dish joins the cooking queue, from which the cooking clock moves dishes to the menu list.
 * The save data, tables and sound object are fetched through the root object at each use, so
 * without them the steps that need them are skipped.
 */
#include "lib/Pro.h"

#include <algorithm>

#include "Main.h"
#include "Tables.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "system/SeHook.h"

namespace game {

namespace {

// Seats count from 1, so the flag vector holds SEAT_MAX + 1 entries and entry 0 stays unused.
constexpr int SEAT_MAX = 10;
constexpr int LEAVING_SE_MAX = 3;

// Effects are asked for by name through SeHook, which the root object points at the sound front's playSE.
void playSE(const std::string& name) { SeHook::play(name); }

}  // namespace

Pro::Pro(const std::shared_ptr<Main>& main) : main_(main) {
    if (main) {
        const int stageW = Main::stageWidth, stageH = Main::stageHeight;
        // Half of the width beyond the stage, capped at 120: a display 300 wider than the stage
        // gives 120, not 150. Worked out once here, so a later change of display size is not
        // followed.
        _dispCorrectionX = std::min((main->displayWidth - stageW) / 2, (stageW + 240 - stageW) / 2);
        _dispCorrectionY = std::min((main->displayHeight - stageH) / 2, (main->displayHeightMax - stageH) / 2);
    }
}

// The pointer is borrowed from the root object, which this class holds only weakly. Use it within
// the call and don't store it; it is null once the root is gone.
SaveDataManager* Pro::save() const {
    auto m = main_.lock();
    return m ? m->saveDataManager.get() : nullptr;
}

Tables* Pro::tables() const {
    auto m = main_.lock();
    return m ? m->dataTable.get() : nullptr;
}

int Pro::fps() const {
    auto m = main_.lock();
    return m ? m->fps : 0;
}

void Pro::playLoop() {
    if (doorSePlayFlg != 0) {
        ++doorSePlayCnt;
        // The cool-down lasts five seconds' worth of frames, 300 calls at 60 fps, counted from the
        // latest arrival since playDoorSe() restarts the count.
        if (doorSePlayCnt >= fps() * 5) {
            doorSePlayCnt = 0;
            doorSePlayFlg = 0;
        }
    }
    if (auto* s = save()) s->playLoop();
}

// ---------------------------------------------------------------- cooking clock

bool Pro::isCreateMenu() const {
    auto* s = save();
    return s && s->getFirstMenuOrders() > 0 && s->getMenuListNum() < Tables::MENU_LIST_MAX;
}

int Pro::menuCookingCountUp() {
    if (!isCreateMenu()) {
        menuCookCnt = 0;
        return 0;
    }
    ++menuCookCnt;
    if (menuCookCnt >= menuCookCntMax) return cookingMenu();
    return 0;
}

int Pro::cookingMenu() {
    menuCookCnt = 0;
    auto* s = save();
    if (!s) return 0;
    // The number has to be read before the head order is removed two lines down.
    int menuNo = s->getFirstMenuOrders();
    s->setMenuList(menuNo);
    s->deleateFirstMenuOrders();
    return menuNo;
}

void Pro::menuOrdersFirstCook() {
    if (isCreateMenu()) cookingMenu();
}

double Pro::cookingCountPercent() const {
    // No frames per dish yet (the café has not started): an empty gauge rather than a division by 0.
    if (menuCookCntMax <= 0) return 0.0;
    return static_cast<double>(menuCookCnt) / static_cast<double>(menuCookCntMax);
}

// Multiplying first keeps the integer division useful: 10 per cent of 300 adds 30, while 10 per
// cent of 9 adds 0. The dish is not finished here but at the next menuCookingCountUp(), so until
// then the gauge value can exceed 1.
void Pro::tapMenuCreateSpeedUp(int upSpeedPer) { menuCookCnt += menuCookCntMax * upSpeedPer / 100; }

// ---------------------------------------------------------------- arrival clock

int Pro::guestComingCountUp() {
    ++guestComingCnt;
    if (guestComingCnt >= guestComingCntMax) {
        // Cleared before the check, so when no guest can come the full wait runs again.
        guestComingCnt = 0;
        return checkComingGuest();
    }
    return 0;
}

void Pro::guestComingSpeedUp(int upSpeedPer) { guestComingCnt += guestComingCntMax * upSpeedPer / 100; }

int Pro::checkComingGuest() {
    auto* s = save();
    if (!s) return 0;
    int seat = s->getNextComingGuestNo();
    if (seat == 0) return 0;
    s->createGuestArrivalOrders(seat);
    // Set only after a guest was let in. Until the first one the limit is 0, so every call of
    // guestComingCountUp() runs a check.
    guestComingCntMax = fps() * 7;
    return seat;
}

// ---------------------------------------------------------------- sounds

void Pro::playDoorSe(int doorCountFlg) {
    if (doorCountFlg == 0 && doorSePlayFlg == 0) {
        auto* s = save();
        // A pending new menu mutes the sound, but the cool-down below starts all the same.
        if (!(s && s->newMenuFlg() > 0)) playSE("SE_DOOR_OPEN");
        doorSePlayFlg = 1;
        doorSePlayCnt = 0;
    } else {
        // An arrival during the cool-down makes no sound and starts the count again, so a steady
        // stream of guests is heard once.
        doorSePlayCnt = 0;
    }
}

void Pro::playGuestResetSe() {
    auto* s = save();
    auto* t = tables();
    // A change of year that will run silences the departures and holds the turn.
    if (s && s->nextYearAnimFlg() > 0 && t && t->isAdToEra(s->getPeriod() + 1)) return;
    // The turn runs 1, 2, 3, 1 and also moves on when the new menu check below mutes the sound.
    ++leavingSeCnt;
    if (leavingSeCnt > LEAVING_SE_MAX) leavingSeCnt = 1;
    if (s && s->newMenuFlg() > 0) return;
    playSE("SE_LEAVING_STORE_" + std::to_string(leavingSeCnt));
}

SoundMaster* Pro::sound() const {
    auto m = main_.lock();
    return m ? m->soundMaster.get() : nullptr;
}

void Pro::playBGM(const std::string& bgmName) {
    // Recorded even without a sound object, so playedBGM() tells the last music asked for, not
    // what is heard.
    _playedBGM = bgmName;
    if (auto* s = sound()) s->playBGM(bgmName);
}

void Pro::playFadeBGM(const std::string& bgmName) {
    _playedBGM = bgmName;
    if (auto* s = sound()) s->playFadeBGM(bgmName);
}

void Pro::stopBGM() {
    _playedBGM.clear();
    if (auto* s = sound()) s->stopBGM();
}

void Pro::stopFadeBGM(int msec) {
    _playedBGM.clear();
    if (auto* s = sound()) s->stopFadeBGM(msec);
}

// ---------------------------------------------------------------- seat hand-off

void Pro::initSeatingFlgs() {
    _seatSeatingFlgs.assign(SEAT_MAX + 1, 0);
    resetAlltSeatingFlgs();
}

void Pro::resetAlltSeatingFlgs() {
    if (_seatSeatingFlgs.size() != SEAT_MAX + 1) _seatSeatingFlgs.assign(SEAT_MAX + 1, 0);
    for (int i = 1; i <= SEAT_MAX; ++i) _seatSeatingFlgs[i] = 0;
}

void Pro::setSeatingFlgs(int seatNo) {
    if (seatNo < 1 || seatNo > SEAT_MAX) return;
    // Only a vector of the wrong size is set up here, because initSeatingFlgs() would also clear
    // the flags of the other seats.
    if (_seatSeatingFlgs.size() != SEAT_MAX + 1) initSeatingFlgs();
    _seatSeatingFlgs[seatNo] = 1;
    if (auto* s = save()) s->setGuestSitting(seatNo);
}

bool Pro::isSeatingFlgs(int seatNo) const {
    return seatNo >= 1 && seatNo <= SEAT_MAX && static_cast<int>(_seatSeatingFlgs.size()) > seatNo &&
           _seatSeatingFlgs[seatNo] == 1;
}

void Pro::resetSeatingFlgs(int seatNo) {
    if (seatNo >= 1 && seatNo <= SEAT_MAX && static_cast<int>(_seatSeatingFlgs.size()) > seatNo)
        _seatSeatingFlgs[seatNo] = 0;
}

void Pro::checkGuestSitting() {
    auto* s = save();
    if (!s) return;
    // The entry that moves into place i is looked at in the next call.
    for (int i = 0; i <= s->seatMax(); ++i) {
        int seat = s->getGuestArrivalOrders(i);
        if (seat <= 0 || !s->isGuestSitting(seat)) continue;
        s->deleateGuestArrivalOrders(i);
        // The dish is queued only now that the guest sits, so the cooking order follows the
        // seating and not the arrival.
        s->createMenuOrders(s->getSeatingGuestOrderCooking(seat));
    }
}

// ---------------------------------------------------------------- speaker names

std::string Pro::changeCharacterNameColor(const std::string& nameStr) const {
    std::string name = nameStr;
    // Spaces go only from joined names: "Ann Lee & Bob" is split into "AnnLee" and "Bob", while
    // "Ann Lee" alone keeps its space. The colour lookup sees the names in this form.
    if (name.find('&') != std::string::npos) name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = name.find('&', start);
        parts.push_back(name.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    auto* t = tables();
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Looked up with the raw name, before the entities go in; without tables the name is
        // black.
        std::string code = t ? t->getCharacterColorCode(parts[i]) : std::string("000000");
        // A name is text, never markup: its "<" and ">" go in as entities.
        std::string text;
        // "&" needs no entity here, since the text was split at each one.
        for (char ch : parts[i]) text += ch == '<' ? "&lt;" : ch == '>' ? "&gt;" : std::string(1, ch);
        out += "<FONT COLOR=\"" + code + "\">" + text + "</FONT>";
        if (i + 1 < parts.size()) out += " & ";
    }
    return out;
}

}  // namespace game
