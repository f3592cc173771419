/*
 * Runs a popup that tells the player an ad could not be shown, with one dialog frame for each
 * message. Opening it closes the rectangle ad and clears the parent's notify flag; play_loop()
 * polls the button, closes the popup and raises that flag.
 */
#include "pop/AdFailurePop.h"

#include "Main.h"
#include "rt/library.h"
#include "system/AdManager.h"

namespace game {

std::shared_ptr<AdFailurePop> AdFailurePop::create() {
    auto& lib = rt::Library::instance();
    lib.registerClass<AdFailurePop>(SYMBOL);
    return lib.createAs<AdFailurePop>(SYMBOL);
}

void AdFailurePop::construct() {
    main = Main::getInstance();
    takeDialogAndBackground();
    registerPopTimeline();
    if (auto d = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(dialogMC)) {
        // The handler is stored below the popup itself, so a shared pointer here would form a
        // cycle and keep the popup alive.
        std::weak_ptr<AdFailurePop> self = std::static_pointer_cast<AdFailurePop>(shared_from_this());
        addCloseButton(d->getChildByName("button_close"), [self](rt::Event& e) {
            if (auto s = self.lock()) s->onClose(e);
        });
    }
}

// The type doubles as the dialog's frame number, which messageType() reads back.
void AdFailurePop::popOpenType(int type) {
    openCommon();
    _notifyParentAdActivate = 0;
    if (auto m = main.lock(); m && m->adManager) m->adManager->closeRectan();
    // The message changes also when the popup is open already.
    if (auto d = std::dynamic_pointer_cast<rt::MovieClip>(dialogMC)) d->gotoAndStop(type);
}

void AdFailurePop::popOpenNoStock() { popOpenType(TYPE_NO_STOCK); }
void AdFailurePop::popOpenFailure() { popOpenType(TYPE_FAILURE); }

int AdFailurePop::messageType() const {
    auto d = std::dynamic_pointer_cast<rt::MovieClip>(dialogMC);
    return d ? d->currentFrame() : 0;
}

void AdFailurePop::play_loop() {
    const int code = takeButton();
    if (code == BUTTON_CLOSE) {
        closeCommon();
        // Stays 1 until the next opening resets it.
        _notifyParentAdActivate = 1;
    }
}

}  // namespace game
