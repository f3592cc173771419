/*
 * Offers the player a rewarded video and applies the reward. The view button only stores a code;
 * play_loop acts on it in a later step, and the result of the video arrives outside that loop
 * through adCallBackVisit. The dialog is switched off before the video is asked for and on again
 * as soon as a result or a missing ad is known. While the failure popup is up it takes over the
 * frame steps, and the owner learns the outcome from the notifyParent fields.
 */
#include "pop/VisitSoonRewardPop.h"

#include "Main.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "pop/AdFailurePop.h"
#include "rt/library.h"
#include "system/Ad/VideoAdResult.h"
#include "system/AdManager.h"
#include "system/ButtonManager.h"

namespace game {

void VisitSoonRewardPop::registerClass() {
    rt::Library::instance().registerClass<VisitSoonRewardPop>(SYMBOL);
    rt::Library::instance().registerClass<AdFailurePop>(AdFailurePop::SYMBOL);
}

std::shared_ptr<VisitSoonRewardPop> VisitSoonRewardPop::create() {
    registerClass();
    return rt::Library::instance().createAs<VisitSoonRewardPop>(SYMBOL);
}

void VisitSoonRewardPop::construct() {
    main = Main::getInstance();
    takeDialogAndBackground();
    registerPopTimeline();
    auto d = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(dialogMC);
    if (!d) return;
    // The handlers outlive this call, so they hold a weak handle: a strong one would keep the
    // popup alive for as long as the listener exists.
    std::weak_ptr<VisitSoonRewardPop> self = std::static_pointer_cast<VisitSoonRewardPop>(shared_from_this());
    addCloseButton(d->getChildByName("button_dontSee"), [self](rt::Event& e) {
        if (auto s = self.lock()) s->onClose(e);
    });
    watchButton_ = d->getChildByName("button_view");
    if (auto m = main.lock(); watchButton_ && m && m->buttonManager)
        m->buttonManager->addEventListenerDownUp(
            watchButton_,
            [self](rt::Event& e) {
                if (auto s = self.lock()) s->onView(e);
            },
            0.9);
}

// Made on first need and then kept. The fallback guarantees an object, so the returned reference
// can be used without a test.
AdFailurePop& VisitSoonRewardPop::failure() {
    if (!failurePop_) {
        failurePop_ = AdFailurePop::create();
        if (!failurePop_) failurePop_ = std::make_shared<AdFailurePop>();  // a library without the art
        addChild(failurePop_);
    }
    // Over the offer's content each time it opens.
    setChildIndex(failurePop_, numChildren() - 1);
    return *failurePop_;
}

void VisitSoonRewardPop::popOpen() {
    // A refused opening returns before the notice is cleared and the ad is closed.
    if (!openCommon()) return;
    _notifyParentAdActivate = 0;
    if (auto m = main.lock(); m && m->adManager) m->adManager->closeRectan();
}

void VisitSoonRewardPop::play_loop() {
    // Taken ahead of both early returns, so a press is not acted on in a step where the timeline
    // plays or the failure popup is up.
    const int code = takeButton();
    if (isPlaying()) return;
    if (failurePop_ && failurePop_->stat() > 0) {
        failurePop_->play_loop();
        return;
    }
    if (code == BUTTON_CLOSE) {
        closeCommon();
        notifyParentClose = 1;
        _notifyParentAdActivate = 1;
    } else if (code == BUTTON_VIEW) {
        changeDialogEnabled(false);
        auto m = main.lock();
        auto ad = m ? m->adManager : nullptr;
        if (ad && ad->isReadyRewardedAd()) {
            // The result may come when this popup is gone (the scene changed meanwhile): a weak handle.
            std::weak_ptr<VisitSoonRewardPop> self = std::static_pointer_cast<VisitSoonRewardPop>(shared_from_this());
            ad->playRewardedAd(EVENT_TAG, [self](const std::string& result) {
                if (auto s = self.lock()) s->adCallBackVisit(result);
            });
        } else {
            // No callback follows when no ad is ready, so this branch must enable the dialog
            // itself.
            changeDialogEnabled(true);
            failure().popOpenNoStock();
        }
    }
}

void VisitSoonRewardPop::adCallBackVisit(const std::string& result) {
    changeDialogEnabled(true);
    if (result == VideoAdResult::FINISHED) {
        closeCommon();
        if (auto m = main.lock()) {
            if (m->saveDataManager) m->saveDataManager->immediatelyMobLeavingMax();
            if (m->pro) m->pro->guestComingSpeedUp(100);
        }
        // Set outside the test for Main, so the owner is told of a finished video even when Main
        // is gone.
        notifyParentVisitSoon = 1;
    } else if (result == VideoAdResult::CANCELED) {
        failure().popOpenFailure();
    } else if (result == VideoAdResult::FAILED || result == VideoAdResult::TIMEOUT) {
        // "timeout" is never produced; like every receiver this one treats it as "failed".
        failure().popOpenNoStock();
    }
}

void VisitSoonRewardPop::remove() {
    watchButton_.reset();
    if (failurePop_) {
        failurePop_->remove();
        failurePop_.reset();
    }
    BasePop::remove();
}

}  // namespace game
