/*
 * Builds the message clip hidden and parked at ANIM_START, so that startAnim() and messageHide()
 * can follow each other in either order.
 */
#include "mc/store/LeavingMessageMC.h"

#include "lib/McInBmpDisposer.h"
#include "mc/store/StoreClip.h"
#include "rt/library.h"

namespace game {

void LeavingMessageMC::registerClass() { rt::Library::instance().registerClass<LeavingMessageMC>(SYMBOL); }

std::shared_ptr<LeavingMessageMC> LeavingMessageMC::create() { return createStoreClip<LeavingMessageMC>(SYMBOL); }

void LeavingMessageMC::construct() {
    mouseEnabled = false;
    mouseChildren = false;
    // A shorter timeline is replaced by one of 36 frames, so that the stop script has its frame
    // and ANIM_START exists for the jumps.
    if (totalFrames() < HOLD_FRAME) setTimeline(HOLD_FRAME, {{1, "ANIM_START"}});
    addFrameScript(HOLD_FRAME, [this] { stop(); });
    messageHide();
}

void LeavingMessageMC::startAnim() {
    visible = true;
    gotoAndPlay("ANIM_START");
}

void LeavingMessageMC::messageHide() {
    visible = false;
    gotoAndStop("ANIM_START");
}

void LeavingMessageMC::remove() {
    stop();
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

}  // namespace game
