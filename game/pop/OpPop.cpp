/*
 * Steps an OpTextWindow through one scenario: popOpen loads it, play_loop drives the window until
 * it reports its end, and that report is passed on to the owner as notifyParentOp1End.
 */
#include "pop/OpPop.h"

#include "mc/pop/OpTextWindow.h"
#include "rt/library.h"

namespace game {

void OpPop::registerClass() {
    OpTextWindow::registerClass();
    rt::Library::instance().registerClass<OpPop>(SYMBOL);
}

void OpPop::construct() {
    stop();  // opens and closes by its own states: a timeline that played would drop every press
    haikeiMC = getChildByName("mc_haikeiMC");
    window = std::dynamic_pointer_cast<OpTextWindow>(getChildByName("mc_textWindow"));
    if (window) window->closeWindow();
}

void OpPop::popOpen() {
    openDisp();
    if (window) {
        window->loadScenarioData(OP_TAG);
        window->scenarioPreparation(OP_TAG);
    }
    changeAnimStat(POP_ANIM_WRITE);
}

void OpPop::play_loop() {
    if (popAnimStat != POP_ANIM_WRITE) return;
    // Without a text window the prologue counts as read in the first step, so an owner waiting for
    // the flag is not held up.
    if (!window) {
        notifyParentOp1End = 1;
        changeAnimStat(POP_ANIM_END);
        return;
    }
    window->play_loop();
    if (window->notifyParentKaiwaEnd == 1) {
        window->notifyParentKaiwaEnd = 0;
        notifyParentOp1End = 1;
        changeAnimStat(POP_ANIM_END);
    }
}

void OpPop::remove() {
    if (window) window->remove();
    window.reset();
    BasePop::remove();
}

}  // namespace game
