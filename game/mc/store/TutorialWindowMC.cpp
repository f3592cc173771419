/*
 * Registers the hint windows with the library and prepares each one as it is constructed. Each
 * construct override runs the base version first, which starts the clips and switches the window
 * to not enabled, and then looks up and places its own named children. A child that is not found
 * is skipped.
 */
#include "mc/store/TutorialWindowMC.h"

#include "Main.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "lib/Tutility.h"
#include "rt/library.h"

namespace game {

namespace {
int dispCorrectionY() {
    auto m = Main::getInstance();
    return (m && m->pro) ? m->pro->dispCorrectionY() : 0;
}
}  // namespace

void TutorialWindowBaseMC::registerClasses() {
    auto& lib = rt::Library::instance();
    lib.registerClass<Tutorial1WindowMC>(Tutorial1WindowMC::SYMBOL);
    lib.registerClass<Tutorial2WindowMC>(Tutorial2WindowMC::SYMBOL);
    lib.registerClass<TutorialWindowBaseMC>(TUTORIAL3_WINDOW_SYMBOL);
    lib.registerClass<Tutorial3SubWindowMC>(Tutorial3SubWindowMC::SYMBOL);
}

void TutorialWindowBaseMC::construct() {
    Tutility::_playAllClips(this);
    Tutility::toEnabled(this, false);
}

void TutorialWindowBaseMC::remove() {
    Tutility::_stopAllClips(this);
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

void Tutorial1WindowMC::construct() {
    TutorialWindowBaseMC::construct();
    mc_circleAnim = getChildByName("mc_circleAnim");
    mc_order = getChildByName("mc_order");
    // The gap is measured from the placed positions, so setBalloonY can move both children and
    // keep it: a circle at 40 and a text at 70 give 30, and a balloon at 100 then puts the text at
    // 130.
    if (mc_circleAnim && mc_order) orderOffsetY = mc_order->y - mc_circleAnim->y;
}

void Tutorial1WindowMC::setBalloonY(double posY) {
    if (mc_circleAnim) mc_circleAnim->y = posY;
    if (mc_order) mc_order->y = posY + orderOffsetY;
}

void Tutorial2WindowMC::construct() {
    TutorialWindowBaseMC::construct();
    mc_fingerAnim = getChildByName("mc_fingerAnim");
    mc_trajectory = getChildByName("mc_trajectory");
    const int dy = dispCorrectionY();
    if (mc_fingerAnim) mc_fingerAnim->y -= dy;
    if (mc_trajectory) mc_trajectory->y -= dy;
    // Runs after the base construct has started the clips, so the finger goes on from the loop
    // point; a clip without that label just plays from its start.
    if (auto finger = std::dynamic_pointer_cast<rt::MovieClip>(mc_fingerAnim);
        finger && finger->frameOfLabel("LOOP_POINT") > 0)
        finger->gotoAndPlay("LOOP_POINT");
}

void Tutorial3SubWindowMC::construct() {
    TutorialWindowBaseMC::construct();
    mc_speechBubble = getChildByName("mc_speechBubble");
    if (mc_speechBubble) mc_speechBubble->y += dispCorrectionY();
}

}  // namespace game
