/*
 * Plays the ending as a chain of phases: background, photo animation, end roll, closing card and
 * tap prompt. Up to the prompt, each phase ends in toDelay, and after a pause of about one second
 * afterDelay starts the next one according to popAnimOldStat. The tap then divides the paths: a
 * replay sets notifyParentEnd for the owning story popup and closes, while a first showing opens
 * the review request, whose two answers both lead to the title scene. The ad settings switched off
 * in popOpen are switched on again at either exit.
 */
#include "pop/EndingPop.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "lib/SysUtil.h"
#include "lib/Tutility.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "scene/TitleScene.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"

namespace game {

// ---- EndingPop ----

std::shared_ptr<EndingPop> EndingPop::create() { return createPop<EndingPop>(SYMBOL); }

EndingPop::EndingPop() = default;
EndingPop::~EndingPop() = default;

// Notes where the roll, the logo and the photos were placed, because the end roll moves all three
// and popOpen has to put them back for another showing.
void EndingPop::construct() {
    haikeiMC = getChildByName("mc_haikei");
    mc_photoAnim = getChild<rt::MovieClip>("mc_photoAnim");
    mc_endRoll = getChildByName("mc_endRoll");
    mc_logo = getChildByName("mc_logo");
    mc_close = getChildByName("mc_close");
    mc_displayTap = getChildByName("mc_displayTap");
    for (const rt::DisplayObjectPtr& c :
         {rt::DisplayObjectPtr(mc_photoAnim), mc_endRoll, mc_logo, mc_close, mc_displayTap})
        Tutility::toEnabled(c, false);
    // The gap that the logo keeps below the roll, cut to a whole number: a roll at 300 and a logo
    // at 1500.5 give 1200.
    if (mc_endRoll && mc_logo) logoDistance = static_cast<int>(mc_logo->y - mc_endRoll->y);
    if (mc_photoAnim) photoAnimPosY = mc_photoAnim->y;
    if (mc_endRoll) endRollPosY = mc_endRoll->y;
    if (mc_logo) logoPosY = mc_logo->y;
    stop();
}

// Listeners are registered under this popup as their owner, so one call drops both the hold
// listeners of the roll and the tap listener of the prompt.
void EndingPop::removePointer() {
    if (auto m = main.lock(); m && m->myClickManager) m->myClickManager->removeEventListener(shared_from_this());
}

// Rewinds everything a previous showing may have changed, since the story popup keeps one ending
// and opens it again for replays.
void EndingPop::popOpen(int replay) {
    openDisp();
    if (mc_photoAnim) {
        if (mc_photoAnim->frameOfLabel("ANIM_START") > 0)
            mc_photoAnim->gotoAndStop("ANIM_START");
        else
            mc_photoAnim->gotoAndStop(1);
        mc_photoAnim->visible = false;
        mc_photoAnim->y = photoAnimPosY;
    }
    for (auto* c : {&mc_endRoll, &mc_logo, &mc_close, &mc_displayTap})
        if (*c) (*c)->visible = false;
    if (haikeiMC) {
        haikeiMC->visible = true;
        haikeiMC->setAlpha(0);
    }
    if (mc_endRoll) mc_endRoll->y = endRollPosY;
    if (mc_logo) mc_logo->y = logoPosY;
    changeAnimStat(STAT_HAIKEI_FADE);
    // Comes after changeAnimStat, which leaves the phase of an earlier showing behind as the
    // previous one.
    popAnimOldStat = STAT_NONE;
    fadeCnt = 0;
    notifyParentEnd = 0;
    // Off for the whole ending. Each way out has to switch both on again: the replay's tap here,
    // and toTitle after a first showing.
    if (auto m = main.lock(); m && m->adManager) {
        m->adManager->setHouchiOn(false);
        m->adManager->setChudanFukkiOn(false);
    }
    tapFlg = TAP_UP;
    replayFlg = replay;
    removePointer();
}

// The phase that calls this becomes popAnimOldStat, and afterDelay chooses by it. Calling it twice
// in a row would make the pause its own predecessor and stop the chain.
void EndingPop::toDelay() {
    popAnimDelayCnt = 0;
    changeAnimStat(STAT_DELAY);
}

// Starts the phase that follows the one before the pause. Clips are made visible here and not in
// play_loop, so each stays hidden until its turn.
void EndingPop::afterDelay() {
    auto m = main.lock();
    std::weak_ptr<EndingPop> self = std::static_pointer_cast<EndingPop>(shared_from_this());
    switch (popAnimOldStat) {
        case STAT_HAIKEI_FADE:
            changeAnimStat(STAT_PHOTO_ANIM);
            if (mc_photoAnim) {
                mc_photoAnim->visible = true;
                if (mc_photoAnim->frameOfLabel("ANIM_START") > 0)
                    mc_photoAnim->gotoAndPlay("ANIM_START");
                else
                    mc_photoAnim->gotoAndPlay(1);
            }
            break;
        case STAT_PHOTO_ANIM:
            changeAnimStat(STAT_ENDROLL_MOVE);
            // Holding the screen to speed up the roll is offered in a replay only; a first showing
            // runs at the normal step throughout.
            if (replayFlg == 1 && m && m->myClickManager) {
                auto me = shared_from_this();
                m->myClickManager->addEventListenerDownUp(
                    me,
                    [self](rt::Event&) {
                        if (auto s = self.lock()) s->tapFlg = TAP_DOWN;
                    },
                    [self](rt::Event&) {
                        if (auto s = self.lock()) s->tapFlg = TAP_UP;
                    });
                // A finger that slides off may give no release, so leaving counts as one.
                // Otherwise the roll would stay fast.
                m->myClickManager->addEventListenerOut(me, [self](rt::Event&) {
                    if (auto s = self.lock()) s->tapFlg = TAP_UP;
                });
            }
            if (mc_endRoll) mc_endRoll->visible = true;
            if (mc_logo) mc_logo->visible = true;
            break;
        case STAT_ENDROLL_MOVE:
            changeAnimStat(STAT_ENDROLL_HIDE);
            fadeCnt = 0;
            break;
        case STAT_ENDROLL_HIDE:
            changeAnimStat(STAT_CLOSE_DISP);
            fadeCnt = 0;
            if (mc_close) {
                mc_close->visible = true;
                mc_close->setAlpha(0);
            }
            if (m && m->soundMaster) m->soundMaster->playSE("SE_DOOR_CLOSE");
            break;
        case STAT_CLOSE_DISP:
            changeAnimStat(STAT_TAP_DISP);
            fadeCnt = 0;
            // Registered as soon as the prompt starts to fade in. A tap during the fade is still
            // discarded, because play_loop clears the code in every step and only STAT_TAP_DELAY
            // looks at it.
            if (m && m->myClickManager)
                m->myClickManager->addEventListener(shared_from_this(), [self](rt::Event&) {
                    if (auto s = self.lock()) s->buttonFlg = BUTTON_DISPLAY;
                });
            if (mc_displayTap) {
                mc_displayTap->visible = true;
                mc_displayTap->setAlpha(0);
            }
            break;
        default: break;
    }
}

void EndingPop::play_loop() {
    // Taken before the test for a closed popup, so that an old tap cannot carry over into the next
    // showing.
    const int code = buttonFlg;
    buttonFlg = 0;
    if (_stat == 0) return;
    auto m = main.lock();
    const int fps = m ? m->fps : 24;
    switch (popAnimStat) {
        case STAT_HAIKEI_FADE:
            ++fadeCnt;
            // The cast keeps the division fractional. If the fade took 12 frames, the third step
            // would give 0.25, where whole numbers would give 0 until the last frame.
            if (haikeiMC) haikeiMC->setAlpha(double(fadeCnt) / FADE_FRAMES_FAST);
            if (fadeCnt >= FADE_FRAMES_FAST) toDelay();
            break;
        case STAT_DELAY:
            // The pause lasts as many steps as there are frames in a second: at 24, afterDelay
            // runs on the 24th.
            if (++popAnimDelayCnt >= fps) afterDelay();
            break;
        case STAT_PHOTO_ANIM:
            // Both tests are needed: a clip still playing may just be passing its last frame, and
            // a stopped one may be standing elsewhere. A missing clip counts as finished.
            if (!mc_photoAnim ||
                (!mc_photoAnim->isPlaying() && mc_photoAnim->currentFrame() == mc_photoAnim->totalFrames()))
                toDelay();
            break;
        case STAT_ENDROLL_MOVE: {
            if (!mc_endRoll || !mc_logo) {
                toDelay();
                break;
            }
            // Only the roll moves by itself; the photos and the logo are placed from its new
            // position, so it has to move first.
            mc_endRoll->y -= tapFlg == TAP_DOWN ? ROLL_STEP_HELD : ROLL_STEP;
            // The photos stand still until the roll comes closer than ENDROLL_DISTANCE, then are
            // pushed up ahead of it. If that distance were 800, photos at 100 and a roll at 890
            // would put the photos at 90.
            if (mc_photoAnim && mc_endRoll->y - mc_photoAnim->y < ENDROLL_DISTANCE)
                mc_photoAnim->y = mc_endRoll->y - ENDROLL_DISTANCE;
            // Pulls the logo up behind the roll. With a gap of 1200, a roll at 298 moves a logo
            // from 1500 to 1498.
            if (mc_logo->y - mc_endRoll->y > logoDistance) mc_logo->y = mc_endRoll->y + logoDistance;
            // A step can carry the logo past its rest position, above all the larger held one, so
            // it is set back exactly. This also ends the phase.
            if (mc_logo->y < LOGO_REST_Y) {
                mc_logo->y = LOGO_REST_Y;
                removePointer();
                // With the listeners gone no release can arrive any more, so the held state has to
                // be cleared by hand.
                tapFlg = TAP_UP;
                toDelay();
            }
            break;
        }
        case STAT_ENDROLL_HIDE:
            ++fadeCnt;
            for (auto* c : {&mc_logo, &mc_endRoll})
                if (*c) (*c)->setAlpha(1 - double(fadeCnt) / FADE_FRAMES_FAST);
            if (fadeCnt >= FADE_FRAMES_FAST) {
                toDelay();
                // Alpha goes back to 1 once the clips are hidden. popOpen restores their position
                // but not their alpha, so a second showing would otherwise roll invisibly.
                for (auto* c : {&mc_endRoll, &mc_logo}) {
                    if (!*c) continue;
                    (*c)->setAlpha(1);
                    (*c)->visible = false;
                }
                if (mc_photoAnim) mc_photoAnim->visible = false;
            }
            break;
        case STAT_CLOSE_DISP:
            ++fadeCnt;
            if (mc_close) mc_close->setAlpha(double(fadeCnt) / FADE_FRAMES_SLOW);
            if (fadeCnt >= FADE_FRAMES_SLOW) toDelay();
            break;
        case STAT_TAP_DISP:
            ++fadeCnt;
            if (mc_displayTap) mc_displayTap->setAlpha(double(fadeCnt) / FADE_FRAMES_SLOW);
            // No pause here: as soon as the prompt is fully shown, the next step accepts a tap.
            if (fadeCnt >= FADE_FRAMES_SLOW) changeAnimStat(STAT_TAP_DELAY);
            break;
        case STAT_TAP_DELAY:
            if (code != BUTTON_DISPLAY) break;
            if (replayFlg == 1) {
                // The story popup reads this in the same step, once it sees that frameEnd has
                // closed the ending.
                notifyParentEnd = 1;
                removePointer();
                // The replay gives the café back what the ending took: the idle and resume interstitials and
                // the footer banner.
                if (m && m->adManager) {
                    m->adManager->setHouchiOn(true);
                    m->adManager->setChudanFukkiOn(true);
                    m->adManager->showFooter();
                }
                frameEnd();
            } else {
                // The ending stays open and notifyParentEnd stays 0, so the story popup keeps
                // waiting behind the request until the scene changes.
                changeAnimStat(STAT_REVIEW);
                removePointer();
                // The prompt has been answered: it would read on beside the request's own buttons.
                if (mc_displayTap) mc_displayTap->visible = false;
                if (!endingReviewPop) {
                    endingReviewPop = EndingReviewPop::create();
                    addChild(endingReviewPop);
                }
                endingReviewPop->popOpen();
            }
            break;
        case STAT_REVIEW:
            if (endingReviewPop) endingReviewPop->play_loop();
            break;
        default: break;
    }
}

// Removes the review request before the base class takes this popup down.
void EndingPop::remove() {
    if (endingReviewPop) endingReviewPop->remove();
    endingReviewPop.reset();
    mc_photoAnim.reset();
    mc_endRoll.reset();
    mc_logo.reset();
    mc_close.reset();
    mc_displayTap.reset();
    BasePop::remove();
}

// ---- EndingReviewPop ----

std::shared_ptr<EndingReviewPop> EndingReviewPop::create() { return createPop<EndingReviewPop>(SYMBOL); }

// The buttons lie inside the dialog clip, so the dialog has to be taken before they are looked up.
// As elsewhere, a press only stores a code for play_loop.
void EndingReviewPop::construct() {
    registerPopTimeline();
    takeDialogAndBackground();
    std::weak_ptr<EndingReviewPop> self = std::static_pointer_cast<EndingReviewPop>(shared_from_this());
    addCodeButton(childOf(dialogMC, "button_dontReview"), [self] {
        if (auto s = self.lock()) s->buttonFlg = BUTTON_DONT_REVIEW;
    });
    addCodeButton(childOf(dialogMC, "button_review"), [self] {
        if (auto s = self.lock()) s->buttonFlg = BUTTON_REVIEW;
    });
}

void EndingReviewPop::popOpen() {
    openCommon();
    _notifyParentAdActivate = 0;
    if (auto m = main.lock(); m && m->adManager) m->adManager->closeRectan();
}

// The single exit of both answers. leaving_ is raised before main is checked, so further presses
// are ignored even if main is already gone.
void EndingReviewPop::toTitle() {
    leaving_ = true;
    auto m = main.lock();
    if (!m) return;
    if (m->sceneController) m->sceneController->toScene(TitleScene::sceneClass());
    if (m->soundMaster) m->soundMaster->stopFadeBGM(1000);
    if (m->adManager) {
        m->adManager->setHouchiOn(true);
        m->adManager->setChudanFukkiOn(true);
    }
}

void EndingReviewPop::play_loop() {
    // Taken even while leaving, so that presses made during the scene change are used up and not
    // stored.
    const int code = takeButton();
    // Once on the way to the title, a second press must not open the review page or change scenes again.
    if (leaving_) return;
    if (code == BUTTON_REVIEW) {
        // The review page is requested before the scene change starts; declining differs only in
        // leaving this call out.
        SysUtil::openReview();
        toTitle();
    } else if (code == BUTTON_DONT_REVIEW) {
        toTitle();
    }
}

}  // namespace game
