/*
 * Runs the review request as a small state machine over one dialog. The button handlers only store
 * a code in buttonFlg; play_loop takes it and calls changeStat, which swaps the visible buttons
 * and the frame of mc_base. The path is fun question, then review question, then thanks, and
 * declining at either question jumps to the thanks.
 */
#include "pop/ReviewPop.h"

#include "Main.h"
#include "lib/SysUtil.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "system/AdManager.h"

namespace game {

std::shared_ptr<ReviewPop> ReviewPop::create() { return createPop<ReviewPop>(SYMBOL); }

void ReviewPop::construct() {
    registerPopTimeline();
    takeDialogAndBackground();
    // The handlers hold a weak pointer, so they neither keep the popup alive nor touch it once it
    // is gone. shared_from_this() needs a shared_ptr owner, so construct() cannot run from a
    // constructor.
    std::weak_ptr<ReviewPop> self = std::static_pointer_cast<ReviewPop>(shared_from_this());
    addCloseButton(
        childOf(dialogMC, "button_close"),
        [self](rt::Event& e) {
            if (auto s = self.lock()) s->onClose(e);
        },
        0.9);
    mc_base = childOf<rt::MovieClip>(dialogMC, "mc_base");
    if (mc_base) mc_base->stop();
    auto button = [&](const char* name, int code) {
        auto b = childOf(dialogMC, name);
        addCodeButton(b, [self, code] {
            if (auto s = self.lock()) s->buttonFlg = code;
        });
        return b;
    };
    button_boring = button("button_boring", BUTTON_BORING);
    button_fun = button("button_fun", BUTTON_FUN);
    button_dontReview = button("button_dontReview", BUTTON_DONT_REVIEW);
    button_review = button("button_review", BUTTON_REVIEW);
    changeStat(STAT_IS_FUN);
}

void ReviewPop::changeStat(int stat) {
    // Everything is hidden first, the close button included, so each stage only names what it
    // shows.
    for (auto* b : {&button_boring, &button_fun, &button_dontReview, &button_review, &closeButton})
        if (*b) (*b)->visible = false;
    reviewStat = stat;
    auto show = [](const rt::DisplayObjectPtr& b) {
        if (b) b->visible = true;
    };
    const char* label = "QUESTIONNAIRE";
    if (stat == STAT_IS_FUN) {
        show(button_boring);
        show(button_fun);
    } else if (stat == STAT_IS_REVIEW) {
        show(button_dontReview);
        show(button_review);
        label = "REVIEW";
    } else {
        show(closeButton);
        label = "THANKYOU";
    }
    // Art without the label keeps its current frame; the buttons have switched by then all the
    // same.
    if (mc_base && mc_base->frameOfLabel(label) > 0) mc_base->gotoAndStop(label);
}

void ReviewPop::popOpen() {
    openCommon();
    _notifyParentAdActivate = 0;
    if (auto m = main.lock(); m && m->adManager) m->adManager->closeRectan();
    // The last run may have ended on the thanks, so a reopened popup has to be put back to the
    // first question.
    changeStat(STAT_IS_FUN);
}

void ReviewPop::play_loop() {
    switch (takeButton()) {
        case BUTTON_CLOSE:
            closeCommon();
            _notifyParentAdActivate = 1;
            break;
        case BUTTON_BORING: changeStat(STAT_CLOSE); break;
        case BUTTON_FUN: changeStat(STAT_IS_REVIEW); break;
        case BUTTON_DONT_REVIEW: changeStat(STAT_CLOSE); break;
        case BUTTON_REVIEW:
            // No result of the review call is looked at: the thanks follow either way.
            SysUtil::openReview();
            changeStat(STAT_CLOSE);
            break;
        default: break;
    }
}

void ReviewPop::remove() {
    button_boring.reset();
    button_fun.reset();
    button_dontReview.reset();
    button_review.reset();
    mc_base.reset();
    BasePop::remove();
}

}  // namespace game
