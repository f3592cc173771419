/*
 * Switches the counter figure between a cooking and a standby clip, depending on whether Pro
 * reports that a menu can be created. setAnim() stores the year and the state, and play_loop()
 * compares that state with Pro's answer, so the clip restarts only when the answer changes. A
 * setter has to run first to supply the year.
 */
#include "mc/store/MasterMC.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "rt/library.h"

namespace game {

void MasterMC::registerClass() { rt::Library::instance().registerClass<MasterMC>(SYMBOL); }

void MasterMC::setAnim(int year, const char* kind, int cooking) {
    year_ = year;
    hideAllClips();
    auto m = Main::getInstance();
    int charNo = 0, clipYear = 0;
    if (m && m->dataTable) {
        // Character 3 with clip year 1982 and "_COOK" gives the clip name CHAR_ANIM_3_1982_COOK.
        charNo = m->dataTable->getMasterShiftCharNo(year);
        clipYear = m->dataTable->getMasterShiftYear(year);
    }
    // No fallback: a year without a master row shows nobody behind the counter.
    if (charNo > 0 && showClip("CHAR_ANIM_" + std::to_string(charNo) + "_" + std::to_string(clipYear) + kind))
        clipPlayLabel("ANIM_START");
    // Adds a visit only while the count is 0, so switching between cooking and standby does not
    // keep adding.
    if (charNo > 0 && m && m->saveDataManager && m->saveDataManager->getPersonVisits(charNo) == 0)
        m->saveDataManager->plusPersonVisits(charNo);
    cookFlg = cooking;
    visible = true;
}

void MasterMC::setCookAnim(int year) { setAnim(year, "_COOK", 1); }
void MasterMC::setStandbyAnim(int year) { setAnim(year, "_STANDBY", 0); }

void MasterMC::play_loop() {
    auto m = Main::getInstance();
    if (!m || !m->pro) return;
    bool canCook = m->pro->isCreateMenu();
    if (cookFlg == 0 && canCook) {
        setCookAnim(year_);
    } else if (cookFlg == 1 && !canCook) {
        setStandbyAnim(year_);
        // Set only on the change from cooking to standby, not on every idle frame.
        m->pro->parentNotifyTutorialWindow = Tables::TUTORIAL_SWIPE;
    }
}

}  // namespace game
