/*
 * Offers a sub story and reports the player's choice through two flags instead of acting on it.
 * popOpen() fills the two text fields from the tag's table entries, the buttons store a code, and
 * play_loop turns that code into notifyParentClose or notifyParentSubView for the story popup to
 * pick up.
 */
#include "pop/SubStoryPop.h"

#include "Main.h"
#include "Tables.h"
#include "pop/StoryAds.h"
#include "rt/library.h"
#include "system/ButtonManager.h"

namespace game {

void SubStoryPop::registerClass() { rt::Library::instance().registerClass<SubStoryPop>(SYMBOL); }

void SubStoryPop::construct() {
    takeDialogAndBackground();
    registerPopTimeline();
    auto dialog = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(dialogMC);
    // Without a dialog the text fields stay null, which popOpen() and remove() allow for.
    if (!dialog) return;
    std::weak_ptr<SubStoryPop> self = std::static_pointer_cast<SubStoryPop>(shared_from_this());
    addCloseButton(dialog->getChildByName("button_dontSee"), [self](rt::Event& e) {
        if (auto p = self.lock()) p->onClose(e);
    });
    if (auto view = dialog->getChildByName("button_view"))
        if (auto m = main.lock(); m && m->buttonManager)
            m->buttonManager->addEventListenerDownUp(
                view,
                [self](rt::Event&) {
                    if (auto p = self.lock()) p->buttonFlg = BUTTON_VIEW;
                },
                0.9);
    typeTxt = std::dynamic_pointer_cast<rt::TextField>(dialog->getChildByName("txt_storyType"));
    titleTxt = std::dynamic_pointer_cast<rt::TextField>(dialog->getChildByName("txt_storyTitle"));
    // The list copies the pointers, not the fields, so the settings reach the real text fields.
    for (auto& f : {typeTxt, titleTxt}) {
        if (!f) continue;
        f->embedFonts = true;
        f->multiline = true;
        f->wordWrap = false;  // a fixed box with centred text: the text stands around the box's centre
        f->mouseEnabled = false;
    }
}

void SubStoryPop::popOpen(const std::string& tag) {
    openCommon();
    StoryAds::closeRectan();
    auto m = main.lock();
    Tables* t = m ? m->dataTable.get() : nullptr;
    // Without the data table the fields are emptied, so texts of an earlier tag do not remain.
    if (typeTxt) typeTxt->setText(t ? t->getStageScenarioType(tag) : "");
    if (titleTxt) titleTxt->setText(t ? t->getStageScenarioTitle(tag) : "");
}

void SubStoryPop::play_loop() {
    const int button = takeButton();
    if (button == BUTTON_CLOSE) {
        closeCommon();
        notifyParentClose = 1;
    } else if (button == BUTTON_VIEW) {
        // Viewing does not close the popup: the dialog is only switched off, and what happens next
        // is left to the story popup.
        changeDialogEnabled(false);
        notifyParentSubView = 1;
    }
}

void SubStoryPop::remove() {
    if (typeTxt) typeTxt->setText("");
    if (titleTxt) titleTxt->setText("");
    BasePop::remove();
}

}  // namespace game
