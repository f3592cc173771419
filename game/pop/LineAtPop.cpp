/*
 * Turns button presses into codes that play_loop acts on in a later frame. Opening clears the
 * parent's ad notice and closes the rectangle ad; the close button raises the notice again, so the
 * parent learns when ads may return.
 */
#include "pop/LineAtPop.h"

#include "Main.h"
#include "lib/SysUtil.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "system/AdManager.h"

namespace game {

std::shared_ptr<LineAtPop> LineAtPop::create() { return createPop<LineAtPop>(SYMBOL); }

void LineAtPop::construct() {
    registerPopTimeline();
    takeDialogAndBackground();
    // The listeners hold the popup weakly: a shared pointer kept by its own buttons would keep it
    // alive for good.
    std::weak_ptr<LineAtPop> self = std::static_pointer_cast<LineAtPop>(shared_from_this());
    addCloseButton(
        childOf(dialogMC, "button_close"),
        [self](rt::Event& e) {
            if (auto s = self.lock()) s->onClose(e);
        },
        0.9);
    button_add = childOf(dialogMC, "button_add");
    addCodeButton(button_add, [self] {
        if (auto s = self.lock()) s->buttonFlg = BUTTON_ADD;
    });
}

void LineAtPop::popOpen() {
    openCommon();
    _notifyParentAdActivate = 0;
    if (auto m = main.lock(); m && m->adManager) m->adManager->closeRectan();
}

void LineAtPop::play_loop() {
    switch (takeButton()) {
        case BUTTON_CLOSE:
            closeCommon();
            _notifyParentAdActivate = 1;
            break;
        case BUTTON_ADD: SysUtil::openLineFriend(); break;
        default: break;
    }
}

void LineAtPop::remove() {
    button_add.reset();
    BasePop::remove();
}

}  // namespace game
