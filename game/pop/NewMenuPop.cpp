/*
 * Runs the announcement as a chain of states: popOpen fills in the dish and hides the parts, and
 * play_loop then carries the animation forward, one step per call. The path is fade-in, delay,
 * card drop, logo fade-in, delay and joint rise to ANIM_END, where a close press leads through
 * ANIM_CLOSE back to ANIM_END. The helpers that carry the moves are made in construct and dropped
 * in remove, so opening and stepping belong between those two calls.
 */
#include "pop/NewMenuPop.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "Tables.h"
#include "common/FitText.h"
#include "lib/AnimHelper/AnimHelperManager.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "lib/Tutility.h"
#include "mc/common/CookingMC.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "system/AdManager.h"

namespace game {

namespace {
// Puts the clip of a logo part on the middle of its own timeline.
void toMiddleFrame(const rt::DisplayObjectPtr& clip) {
    // Timeline frames count from 1, so the maximum keeps a one-frame clip valid: 30 frames give
    // frame 15, while 1 frame gives 1 / 2 = 0, raised to 1.
    if (auto mc = std::dynamic_pointer_cast<rt::MovieClip>(clip)) mc->gotoAndStop(std::max(1, mc->totalFrames() / 2));
}
}  // namespace

std::shared_ptr<NewMenuPop> NewMenuPop::create() {
    CookingMC::registerClass();
    return createPop<NewMenuPop>(SYMBOL);
}

// Defaulted here and not in the header, where AnimHelperManager is only forward-declared: the
// unique_ptr members need its full type to destroy it.
NewMenuPop::NewMenuPop() = default;
NewMenuPop::~NewMenuPop() = default;

std::string NewMenuPop::twoDigits(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

void NewMenuPop::construct() {
    takeDialogAndBackground();
    mc_logo = getChildByName("mc_logo");
    mc_adFrame = getChildByName("mc_adFrame");
    mc_adDummy = getChildByName("mc_adDummy");
    mc_cook = childOf<CookingMC>(dialogMC, "mc_cook");
    mc_glory = childOf(dialogMC, "mc_glory");
    txt_no = childOf(dialogMC, "txt_no");
    txt_name = childOf(dialogMC, "txt_name");
    for (auto* t : {&txt_no, &txt_name})
        if (*t) (*t)->mouseEnabled = false;

    toMiddleFrame(childOf(mc_logo, "mc_anim2"));
    toMiddleFrame(childOf(mc_logo, "mc_anim4"));
    Tutility::_stopAllClips(mc_logo);
    Tutility::toEnabled(mc_logo, false);
    Tutility::toEnabled(mc_adFrame, false);

    // The listener holds the popup weakly: the button is part of the popup, so a shared pointer
    // here could keep both alive through each other.
    std::weak_ptr<NewMenuPop> self = std::static_pointer_cast<NewMenuPop>(shared_from_this());
    addCloseButton(
        getChildByName("button_close"),
        [self](rt::Event& e) {
            if (auto s = self.lock()) s->onClose(e);
        },
        0.9);
    dialogHelper = std::make_unique<AnimHelperManager>();
    logoHelper = std::make_unique<AnimHelperManager>();
    // The resting places are read before anything moves, cut to whole numbers. With the card at
    // 500 and the logo at 200 the difference is 300, which later puts the logo 300 above the card
    // wherever the card stands.
    if (dialogMC) dialogDefaultY = static_cast<int>(dialogMC->y);
    if (dialogMC && mc_logo) dialogLogoDifferenceY = static_cast<int>(dialogMC->y - mc_logo->y);
    stop();
}

void NewMenuPop::hideParts() {
    for (auto* c : {&dialogMC, &closeButton, &mc_logo, &mc_adFrame})
        if (*c) (*c)->visible = false;
    Tutility::_stopAllClips(mc_logo);
}

void NewMenuPop::popOpen() {
    // An announcement already open is left as it is, so a second call cannot restart the animation
    // or swap the dish.
    if (_stat > 0) return;
    auto m = main.lock();
    openDisp();
    _notifyParentAdActivate = 0;
    if (m && m->adManager) m->adManager->closeFooter();
    const int menuNo = m && m->saveDataManager ? m->saveDataManager->newMenuFlg() : 0;
    if (mc_cook) mc_cook->changeCookBmpCenter(menuNo, DISH_SCALE, SIZE_LIMIT);
    if (m && m->dataTable) {
        setFieldText(txt_no, twoDigits(m->dataTable->getkanriNoToMenuNo(menuNo)));
        if (auto t = std::dynamic_pointer_cast<rt::TextField>(txt_name))
            fittext::setFitted(*t, m->dataTable->getMenuName(menuNo), NAME_MIN_SIZE);
    }
    if (haikeiMC) haikeiMC->setAlpha(0);
    hideParts();
    if (dialogMC) dialogMC->y = dialogDefaultY + DIALOG_ENTRANCE_PLUS_Y;
    fadeCnt = 0;
    changeAnimStat(ANIM_FADE_IN);
}

void NewMenuPop::play_loop() {
    // The press is taken and cleared in every step, whatever the state, so one made during an
    // animation is gone by the time ANIM_END looks for it.
    const int code = buttonFlg;
    buttonFlg = 0;
    if (_stat == 0) return;
    auto m = main.lock();
    const int fps = m ? m->fps : 24;
    // Two degrees per step, so a full turn takes 180 steps; the remainder keeps the angle from
    // growing without end.
    if (mc_glory) mc_glory->rotation = std::fmod(mc_glory->rotation + 2, 360);

    switch (popAnimStat) {
        case ANIM_FADE_IN:
            ++fadeCnt;
            if (haikeiMC) haikeiMC->setAlpha(double(fadeCnt) / FADE_FRAMES);
            if (fadeCnt >= FADE_FRAMES) {
                changeAnimStat(ANIM_DELAY);
                popAnimDelayCnt = 0;
            }
            break;
        case ANIM_DELAY:
            ++popAnimDelayCnt;
            // popAnimOldStat tells which state led into the shared delay. At 24 fps the wait after
            // the background fade is 12 steps, and the one after the logo fade is 36.
            if (popAnimOldStat == ANIM_FADE_IN && popAnimDelayCnt >= int(fps * 0.5)) {
                if (dialogMC) {
                    dialogMC->visible = true;
                    dialogMC->setAlpha(0);
                    // The card starts 115 below its resting place and falls to 230 below it;
                    // ANIM_UP_OVERALL later brings it up by those 230 together with the logo.
                    dialogMC->y = dialogDefaultY + DIALOG_ENTRANCE_PLUS_Y / 2;
                    dialogHelper->setMoveGravity(dialogMC, dialogMC->x, dialogDefaultY + DIALOG_ENTRANCE_PLUS_Y);
                    dialogHelper->setAlphaEasing(dialogMC, 1);
                }
                changeAnimStat(ANIM_DIALOG_MOVE);
            } else if (popAnimOldStat == ANIM_LOGO_FADE_IN && popAnimDelayCnt >= int(fps * 1.5)) {
                if (dialogMC) dialogHelper->setMoveEasing(dialogMC, dialogMC->x, dialogDefaultY, 0.8);
                if (mc_logo)
                    logoHelper->setMoveEasing(mc_logo, mc_logo->x, dialogDefaultY - dialogLogoDifferenceY, 0.8);
                changeAnimStat(ANIM_UP_OVERALL);
            }
            break;
        case ANIM_DIALOG_MOVE:
            dialogHelper->play_loop();
            if (!dialogHelper->isMove()) {
                changeAnimStat(ANIM_LOGO_FADE_IN);
                fadeCnt = 0;
                if (mc_logo) {
                    mc_logo->visible = true;
                    mc_logo->setAlpha(0);
                    // Placed from where the card stands now, not from its resting place: a card at
                    // 730 with a difference of 300 gives 430, and the later rise by 230 brings the
                    // two to 500 and 200.
                    mc_logo->y = (dialogMC ? dialogMC->y : 0) - dialogLogoDifferenceY;
                    Tutility::_playAllClips(mc_logo);
                }
                if (m && m->soundMaster) m->soundMaster->playSE("SE_NEW_MENU");
            }
            break;
        case ANIM_LOGO_FADE_IN:
            ++fadeCnt;
            if (mc_logo) mc_logo->setAlpha(double(fadeCnt) / FADE_FRAMES);
            if (fadeCnt >= FADE_FRAMES) {
                changeAnimStat(ANIM_DELAY);
                popAnimDelayCnt = 0;
            }
            break;
        case ANIM_UP_OVERALL:
            dialogHelper->play_loop();
            logoHelper->play_loop();
            if (!dialogHelper->isMove() && !logoHelper->isMove()) {
                changeAnimStat(ANIM_END);
                // The frame is drawn around the page rectangle: without a rectangle to show it would frame
                // an empty space.
                if (mc_adFrame) mc_adFrame->visible = m && m->adManager && m->adManager->isReadyRectan();
                if (closeButton) closeButton->visible = true;
                if (m && m->adManager) m->adManager->showRectan(mc_adDummy);
            }
            break;
        case ANIM_END:
            if (code != BUTTON_CLOSE) break;
            if (m && m->adManager) m->adManager->closeRectan();
            hideParts();
            changeAnimStat(ANIM_CLOSE);
            popAnimDelayCnt = 0;
            fadeCnt = 0;
            break;
        case ANIM_CLOSE:
            ++fadeCnt;
            if (haikeiMC) haikeiMC->setAlpha(1 - double(fadeCnt) / FADE_FRAMES);
            if (fadeCnt >= FADE_FRAMES) {
                changeAnimStat(ANIM_END);
                popAnimDelayCnt = 0;
                if (haikeiMC) haikeiMC->setAlpha(1);
                frameEnd();
            }
            break;
        default: break;
    }
}

void NewMenuPop::frameEnd() {
    BasePop::frameEnd();
    // Pairs with closeFooter in popOpen; ANIM_CLOSE calls this only once the background has faded
    // out.
    if (auto m = main.lock(); m && m->adManager) m->adManager->showFooter();
}

std::string NewMenuPop::numberText() const { return fieldText(txt_no); }
std::string NewMenuPop::nameText() const { return fieldText(txt_name); }

void NewMenuPop::remove() {
    if (mc_cook) mc_cook->remove();
    setFieldText(txt_no, "");
    setFieldText(txt_name, "");
    // The helpers are shut down while the clips they move are still held here; the base class goes
    // last.
    if (dialogHelper) dialogHelper->remove();
    if (logoHelper) logoHelper->remove();
    dialogHelper.reset();
    logoHelper.reset();
    mc_logo.reset();
    mc_adFrame.reset();
    mc_adDummy.reset();
    mc_cook.reset();
    mc_glory.reset();
    txt_no.reset();
    txt_name.reset();
    BasePop::remove();
}

}  // namespace game
