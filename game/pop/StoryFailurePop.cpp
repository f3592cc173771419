/*
 * Shows one of two message clips in a shared dialog and closes on its button. Both public open
 * calls go through open(), which picks the clip; the close handler stores a code that play_loop
 * turns into the closing.
 */
#include "pop/StoryFailurePop.h"

#include "pop/StoryAds.h"
#include "rt/library.h"

namespace game {

void StoryFailurePop::registerClass() { rt::Library::instance().registerClass<StoryFailurePop>(SYMBOL); }

std::shared_ptr<StoryFailurePop> StoryFailurePop::create() {
    registerClass();
    auto& lib = rt::Library::instance();
    std::shared_ptr<StoryFailurePop> pop;
    if (lib.findSymbol(SYMBOL)) pop = lib.createAs<StoryFailurePop>(SYMBOL);
    if (!pop) {
        pop = std::make_shared<StoryFailurePop>();
        // make_shared alone does not run construct(), so the bare popup is set up by hand.
        pop->construct();
    }
    return pop;
}

void StoryFailurePop::construct() {
    takeDialogAndBackground();
    registerPopTimeline();
    if (auto dialog = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(dialogMC)) {
        std::weak_ptr<StoryFailurePop> self = std::static_pointer_cast<StoryFailurePop>(shared_from_this());
        addCloseButton(dialog->getChildByName("button_close"), [self](rt::Event& e) {
            if (auto p = self.lock()) p->onClose(e);
        });
    }
}

void StoryFailurePop::open(int type) {
    openCommon();
    setNotifyParentAdActivate(0);
    StoryAds::closeRectan();
    type_ = type;
    if (auto dialog = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(dialogMC)) {
        // Both clips are set on each opening, so the message of an earlier type cannot stay
        // visible: TYPE_NO_STOCK shows mc_noStock and hides mc_failure.
        if (auto c = dialog->getChildByName("mc_noStock")) c->visible = type == TYPE_NO_STOCK;
        if (auto c = dialog->getChildByName("mc_failure")) c->visible = type == TYPE_FAILURE;
    }
}

void StoryFailurePop::play_loop() {
    if (takeButton() == BUTTON_CLOSE) closeCommon();
}

}  // namespace game
