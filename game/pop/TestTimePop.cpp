/*
 * Edits a year digit by digit. Taps on the switches are only recorded; play_loop steps the panel,
 * reads the year back from all panels, applies the carry, clamps the result and redraws every
 * digit from it. _currentPeriod is thus the authoritative value and the panels mirror it. The
 * start button either reports that year to the radio scene or stores it and enters the café scene.
 */
#include "pop/TestTimePop.h"

#include <algorithm>

#include "Main.h"
#include "Tables.h"
#include "lib/BitmapDataMaster.h"
#include "lib/McInBmpDisposer.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "lib/Tutility.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "rt/library.h"
#include "scene/StoreScene.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"

namespace game {

namespace {
// POW10[n - 1] is the weight of panel n, and POW10[n] that of the panel to its left, which is why
// there are five entries for four panels.
constexpr int POW10[] = {1, 10, 100, 1000, 10000};
}

// ---------------------------------------------------------------- panels

void BasePanelMC::construct() {
    mouseEnabled = false;
    mouseChildren = false;
    // Whatever the editor placed inside goes; the clip itself stays attached.
    while (numChildren() > 0) {
        // Taking the last child each round shrinks the count until the loop ends.
        auto c = getChildAt(numChildren() - 1);
        removeChild(c);
        McInBmpDisposer().deleteDisplayObject(c, false);
    }
    bmp = std::make_shared<rt::Bitmap>(nullptr, true);
    addChild(bmp);
}

void BasePanelMC::remove() {
    if (bmp) bmp->setBitmapData(nullptr);  // the cached digit stays for the other panels
    bmp.reset();
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

// Accepts one step beyond either end and wraps it: 10 becomes 0 with carryUp, -1 becomes 9 with
// carryDown. The panel does not touch its neighbour; the popup reads the carry.
void TestTimePanelMC::changePanel(int panelNo) {
    if (panelNo > PANEL_MAX) {
        panelNo = PANEL_MIN;
        carryUp = 1;
    } else if (panelNo < PANEL_MIN) {
        panelNo = PANEL_MAX;
        carryDown = 1;
    }
    // Stored before the bitmap check, so the digits still count correctly when no picture can be
    // shown.
    _dispPanelNo = panelNo;
    auto m = Main::getInstance();
    if (!bmp || !m || !m->bitmapDataMaster) return;
    bmp->setBitmapData(m->bitmapDataMaster->getGameBmp("TEST_PANEL_" + std::to_string(panelNo), 1));
    // Centres the digit on the clip's origin, using the size of the bitmap just set.
    bmp->x = -bmp->width() / 2;
    bmp->y = -bmp->height() / 2;
}

// ---------------------------------------------------------------- the popup

std::shared_ptr<TestTimePop> TestTimePop::create() { return createPop<TestTimePop>(SYMBOL); }

void TestTimePop::construct() {
    registerPopTimeline();
    takeDialogAndBackground();
    std::weak_ptr<TestTimePop> self = std::static_pointer_cast<TestTimePop>(shared_from_this());
    addCloseButton(childOf(dialogMC, "button_close"), [self](rt::Event& e) {
        if (auto s = self.lock()) s->onClose(e);
    });
    button_start = childOf(dialogMC, "button_start");
    addCodeButton(button_start, [self] {
        if (auto s = self.lock()) s->buttonFlg = BUTTON_START;
    });
    auto m = Main::getInstance();
    // Panels and switches are numbered from 1 as in the clip names; index 0 of the arrays stays
    // unused.
    for (int n = 1; n <= PANEL_MAX; ++n) {
        const std::string k = std::to_string(n);
        panels[n] = childOf<TestTimePanelMC>(dialogMC, "mc_panel" + k);
        tops[n] = childOf(dialogMC, "button_switchOverTop" + k);
        bottoms[n] = childOf(dialogMC, "button_switchOverButtom" + k);
        for (int side = 0; side < 2; ++side) {
            auto sw = side == 0 ? tops[n] : bottoms[n];
            if (!sw) continue;
            if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(sw)) c->mouseChildren = false;
            if (!m || !m->myClickManager) continue;
            m->myClickManager->addEventListener(sw, [self, n, side](rt::Event&) {
                auto s = self.lock();
                if (!s) return;
                if (side == 0) {
                    s->touchTopNo = n;
                } else {
                    s->touchBottomNo = n;
                }
            });
            m->myClickManager->setKey(sw, n);
        }
    }
}

// For 2015, panels 1 to 4 get 5, 1, 0 and 2. Clearing the carries afterwards makes the next tap
// start without an old one.
void TestTimePop::dispPeriod(int period) {
    _currentPeriod = period;
    for (int n = 1; n <= PANEL_MAX; ++n) {
        if (!panels[n]) continue;
        panels[n]->changePanel((period / POW10[n - 1]) % 10);
        panels[n]->carryUp = panels[n]->carryDown = 0;
    }
}

// The inverse of dispPeriod(): digits 5, 1, 0, 2 on panels 1 to 4 give 5 + 10 + 0 + 2000 = 2015. A
// missing panel counts as 0.
int TestTimePop::readPeriod() const {
    int year = 0;
    for (int n = 1; n <= PANEL_MAX; ++n)
        if (panels[n]) year += panels[n]->dispPanelNo() * POW10[n - 1];
    return year;
}

void TestTimePop::showSwitches() {
    for (int n = 1; n <= PANEL_MAX; ++n) {
        if (tops[n]) tops[n]->visible = false;
        if (bottoms[n]) bottoms[n]->visible = false;
    }
    auto m = Main::getInstance();
    const int maxEra = m && m->dataTable ? m->dataTable->getMaxEra() : Tables::BASE_YEAR;
    int from = 0;  // the highest panel whose digit differs between the first and the last year
    // If the range ran from 2010 to 2035, panels 4 and 3 would agree and panel 2 would differ (1
    // against 3), so panels 2 and 1 would get switches. With equal years from stays 0 and no
    // switch shows.
    for (int n = PANEL_MAX; n >= 1 && from == 0; --n)
        if ((maxEra / POW10[n - 1]) % 10 != (Tables::BASE_YEAR / POW10[n - 1]) % 10) from = n;
    for (int n = from; n >= 1; --n) {
        if (tops[n]) tops[n]->visible = true;
        if (bottoms[n]) bottoms[n]->visible = true;
    }
}

bool TestTimePop::switchesShown(int n) const {
    return n >= 1 && n <= PANEL_MAX && tops[n] && bottoms[n] && tops[n]->visible && bottoms[n]->visible;
}

void TestTimePop::popOpen() {
    if (!openCommon()) return;
    auto m = Main::getInstance();
    dispPeriod(m && m->saveDataManager ? m->saveDataManager->getPeriod() : Tables::BASE_YEAR);
    showSwitches();
}

void TestTimePop::popOpenRadio(int period) {
    // When openCommon() refuses, neither the mode nor the displayed year changes.
    if (!openCommon()) return;
    radioModeFlg = 1;
    dispPeriod(period);
    showSwitches();
}

void TestTimePop::clampAndSound() {
    auto m = Main::getInstance();
    const int maxEra = m && m->dataTable ? m->dataTable->getMaxEra() : Tables::BASE_YEAR;
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined. Redrawing through dispPeriod() brings the panels in line with the carried and
    // clamped year.
    dispPeriod(std::clamp(_currentPeriod, Tables::BASE_YEAR, std::max(maxEra, int{Tables::BASE_YEAR})));
    if (m && m->soundMaster) m->soundMaster->playSE("SE_BUTTON");
}

void TestTimePop::play_loop() {
    // Button code and taps are taken and cleared before any return, so input arriving while _stat
    // is 0 is dropped, not kept for later.
    const int code = buttonFlg;
    buttonFlg = 0;
    const int top = touchTopNo, bottom = touchBottomNo;
    touchTopNo = touchBottomNo = 0;
    if (_stat == 0) return;
    if (top >= 1 && top <= PANEL_MAX && panels[top]) {
        auto& p = panels[top];
        p->beforePanelChange();
        _currentPeriod = readPeriod();
        if (p->carryDown) {
            p->carryDown = 0;  // read once: a later step starts clean
            // Example: stepping panel 1 of 2020 down shows 9, which reads as 2029; taking off 10
            // gives 2019.
            _currentPeriod -= POW10[top];
        }
        clampAndSound();
    }
    if (bottom >= 1 && bottom <= PANEL_MAX && panels[bottom]) {
        auto& p = panels[bottom];
        p->nextPanelChange();
        _currentPeriod = readPeriod();
        if (p->carryUp) {
            p->carryUp = 0;
            // Example: stepping panel 2 of 1995 up shows 0, which reads as 1905; adding 100 gives
            // 2005. The top panel has no neighbour to carry into, so its wrap is left to the
            // clamp.
            if (bottom < PANEL_MAX) _currentPeriod += POW10[bottom];
        }
        clampAndSound();
    }
    // Switch taps above work even during the timeline animation, but a start or close press made
    // then is discarded.
    if (isPlaying()) return;
    if (code == BUTTON_CLOSE) {
        closeCommon();
    } else if (code == BUTTON_START) {
        if (radioModeFlg) {
            closeCommon();
            notifyParentPeriodChange = _currentPeriod;
        } else {
            auto m = Main::getInstance();
            // The year is handed to the save data before the scene change is requested, so the
            // café is entered with the new year.
            if (m && m->saveDataManager) m->saveDataManager->testTimeTravel(_currentPeriod);
            if (m && m->sceneController) m->sceneController->toScene(StoreScene::sceneClass());
        }
    }
}

void TestTimePop::remove() {
    auto m = Main::getInstance();
    for (int n = 1; n <= PANEL_MAX; ++n) {
        if (panels[n]) panels[n]->remove();
        panels[n].reset();
        for (auto* sw : {&tops[n], &bottoms[n]}) {
            // The click manager was given these switches in construct(), so they are unregistered
            // while the pointers are still held.
            if (*sw && m && m->myClickManager) m->myClickManager->removeEventListener(*sw);
            *sw = nullptr;
        }
    }
    button_start = nullptr;
    BasePop::remove();
}

// Both classes are needed: childOf<TestTimePanelMC>() yields null for a placed panel that was not
// built as that class.
void registerTestTimeClasses() {
    auto& lib = rt::Library::instance();
    lib.registerClass<TestTimePop>(TestTimePop::SYMBOL);
    lib.registerClass<TestTimePanelMC>(TestTimePanelMC::SYMBOL);
}

}  // namespace game
