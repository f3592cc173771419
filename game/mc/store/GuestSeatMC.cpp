/*
 * Holds a seated guest on a still waiting pose, then times its meal. The count runs only after
 * startEat has set ANIM_EAT, and its end clears the seat through leavingSeat.
 */
#include "mc/store/GuestSeatMC.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "rt/library.h"

namespace game {

void GuestBeforeSeatMC::registerClass() { rt::Library::instance().registerClass<GuestBeforeSeatMC>(SYMBOL); }
void GuestInsideSeatMC::registerClass() { rt::Library::instance().registerClass<GuestInsideSeatMC>(SYMBOL); }

void GuestSeatMC::startGuestSeating() {
    animStat_ = ANIM_SEATING;
    frameCnt = 1;
    showGuestClip(kind());
    clipShowFrame1();
}

void GuestSeatMC::play_loop() {
    if (animStat_ != ANIM_EAT) return;
    auto m = Main::getInstance();
    const int fps = m ? m->fps : 24;
    ++frameCnt;
    // At 24 fps the limit is 120, reached on the 119th eating call since frameCnt starts at 1.
    if (int(fps * 5) <= frameCnt) {
        parentNotifySeatingEnd = 1;
        leavingSeat();
        afterLeaving();
    }
}

void GuestBeforeSeatMC::afterLeaving() {
    if (auto m = Main::getInstance(); m && m->pro) m->pro->parentNotifyTutorialWindow = Tables::TUTORIAL_STORY;
}

}  // namespace game
