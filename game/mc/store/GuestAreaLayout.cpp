// The floor's layout by year, its restoration from the save data and the small refreshes the café scene calls
// with them.
#include <algorithm>

#include "Main.h"
#include "lib/SaveDataManager.h"
#include "mc/common/CookingMC.h"
#include "mc/store/GuestAreaMC.h"
#include "mc/store/GuestSeatMC.h"
#include "mc/store/GuestWalkMC.h"
#include "mc/store/KitchenBarMC.h"
#include "mc/store/LeavingMessageMC.h"
#include "mc/store/MasterMC.h"
#include "mc/store/OrderBalloonMC.h"
#include "mc/store/RadioBubbleMC.h"
#include "mc/store/StoreLayout.h"

namespace game {

void GuestAreaMC::changeStoreLayout() {
    auto m = Main::getInstance();
    if (!m || !m->saveDataManager) return;
    auto& s = *m->saveDataManager;
    seatMax_ = std::clamp(s.seatMax(), 0, SEAT_MAX);
    applyStoreLayout(*this, s.getPeriod(), s.isLastScenarioNotWatched());
}

void GuestAreaMC::guestSeatingRestoration() {
    auto m = Main::getInstance();
    if (!m || !m->saveDataManager) return;
    auto& sv = *m->saveDataManager;
    if (scenarioBalloonMC) scenarioBalloonMC->ballooneHide();
    for (int s = 1; s <= seatMax_; ++s) {
        if (auto b = orderBalloon(s)) b->ballooneHide();
        if (leavingMessages[size_t(s)]) leavingMessages[size_t(s)]->messageHide();
    }
    for (int i = 1; i <= GUEST_WALK_MAX; ++i)
        if (auto w = walker(i)) w->guestHide();
    for (int s = 1; s <= SEAT_MAX; ++s) {
        auto g = seat(s);
        if (!g) continue;
        if (s <= seatMax_ && sv.isGuestSpecSeating(s) && sv.getSeatingGuestNo(s) > 0) {
            seatGuest(s, false);
        } else if (g->animStat() != GuestBaseMC::ANIM_NONE) {
            // The save cleared this seat (a guest who had eaten, at a year change) while the figure still sat
            // there: the figure goes now, and the save is left as it is, so that no later end of that meal can
            // clear a newer guest's seat.
            g->guestHide();
            if (auto c = seatMenu(s)) c->hideBitmap();
        }
    }
}

void GuestAreaMC::reloadMasterCookAnim() {
    auto m = Main::getInstance();
    if (masterMC && m && m->saveDataManager) masterMC->setStandbyAnim(m->saveDataManager->getPeriod());
}

void GuestAreaMC::closeDoor() {
    doorCountFlg_ = 0;
    if (doorOpened) doorOpened->visible = false;
    if (doorClosed) doorClosed->visible = true;
}

void GuestAreaMC::hideAllRadioNews() {
    if (radioAnim) radioAnim->gotoAndStop(radioAnim->totalFrames());
    if (radioLightningAnim) {
        radioLightningAnim->stop();
        radioLightningAnim->visible = false;
    }
    for (auto& b : radioBubbles)
        if (b) b->dispHide();
}

void GuestAreaMC::holdRadioNews(bool on) {
    radioHeld_ = on;
    if (on) hideAllRadioNews();
}

void GuestAreaMC::updateGauge() {
    if (!gaugeMC) return;
    gaugeMC->updateGauge();
    gaugeMC->updateBmp();
}

}  // namespace game
