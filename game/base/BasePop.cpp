/*
 * Drives a popup through opening, rest, closing and parking by means of frame scripts on its own
 * timeline. openCommon and closeCommon only start the playback; the scripts set by
 * registerPopTimeline finish the job by calling openEnd and frameEnd when the end frames are
 * reached. _stat rises at the start of the opening and falls in frameEnd, and it keeps openCommon
 * from starting twice. Input to the dialog is off while it moves, and takeButton discards codes
 * left during that time.
 */
#include "base/BasePop.h"

#include <algorithm>

#include "Main.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Tutility.h"
#include "system/ButtonManager.h"
#include "system/MyClickManager.h"

namespace game {

namespace {
constexpr int STANDARD_OPEN_FRAME = 2;
constexpr int STANDARD_CLOSE_FRAME = 12;
}  // namespace

BasePop::BasePop() : main(Main::getInstance()) {
    x = PARK_X;
    visible = false;
}

BasePop::~BasePop() = default;

bool BasePop::openCommon() {
    if (_stat > 0) return false;
    gotoAndPlay("POP_OPEN");
    openDisp();
    // The dialog stays deaf to input until openEnd turns it on again at the end of the opening.
    if (dialogMC) Tutility::toEnabled(dialogMC, false);
    return true;
}

void BasePop::openDisp() {
    _stat = 1;
    visible = true;
    x = 0;
    y = 0;
}

void BasePop::closeCommon() {
    if (isPlaying()) return;
    if (dialogMC) Tutility::toEnabled(dialogMC, false);
    gotoAndPlay("POP_CLOSE");
}

void BasePop::openEnd() {
    stop();
    if (dialogMC) Tutility::toEnabled(dialogMC, true);
}

void BasePop::dogaCloseCommon() {
    if (closeButton) Tutility::toEnabled(closeButton, false);
    gotoAndPlay("POP_CLOSE");
}

void BasePop::frameEnd() {
    stop();
    visible = false;
    x = PARK_X;
    setAlpha(1);
    _stat = 0;
    // The callback runs last, when the popup is already parked and _stat is 0, so an openCommon
    // made from inside it is accepted.
    if (callBackFunction) callBackFunction();
}

void BasePop::changeDialogEnabled(bool enabled) {
    if (dialogMC) Tutility::toEnabled(dialogMC, enabled);
}

void BasePop::addCloseButton(const rt::DisplayObjectPtr& button, std::function<void(rt::Event&)> callBack,
                             double sizePer) {
    if (!button) return;
    closeButton = button;
    if (auto m = main.lock(); m && m->buttonManager)
        m->buttonManager->addEventListenerDownUp(button, std::move(callBack), sizePer);
}

// The flag is cleared before the playing test, which is what discards a press made during an
// animation. In that case lastButton_ keeps the code of the earlier call.
int BasePop::takeButton() {
    int code = buttonFlg;
    buttonFlg = 0;
    if (isPlaying()) return 0;
    lastButton_ = code;
    return code;
}

void BasePop::takeDialogAndBackground() {
    dialogMC = getChildByName("mc_dialog");
    haikeiMC = getChildByName("mc_haikei");
}

void BasePop::registerPopTimeline() {
    if (frameOfLabel("POP_OPEN") == 0 || frameOfLabel("POP_CLOSE") == 0 || totalFrames() < FRAME_CLOSE_END) {
        setTimeline(FRAME_CLOSE_END, {{STANDARD_OPEN_FRAME, "POP_OPEN"}, {STANDARD_CLOSE_FRAME, "POP_CLOSE"}});
        standardTimeline_ = true;
    }
    // The scripts are stored in the popup itself, so a shared pointer captured here would keep it
    // alive for ever. shared_from_this also needs an existing shared owner, so this can't run from
    // the constructor.
    std::weak_ptr<BasePop> self = std::static_pointer_cast<BasePop>(shared_from_this());
    auto script = [self](int frame) {
        return [self, frame] {
            auto p = self.lock();
            if (!p) return;
            p->animateStandardFrame(frame);
            if (frame == FRAME_REST) p->stop();
            if (frame == FRAME_OPEN_END) p->openEnd();
            if (frame == FRAME_CLOSE_END) p->frameEnd();
        };
    };
    for (int f = 1; f <= FRAME_CLOSE_END; ++f) {
        bool fixed = f == FRAME_REST || f == FRAME_OPEN_END || f == FRAME_CLOSE_END;
        // A clip with its own timeline gets scripts on the three fixed frames only; the standard
        // one needs a script on each frame to draw its fade.
        if (fixed || standardTimeline_) addFrameScript(f, script(f));
    }
}

// The drawn look of the standard timeline: over frames 2..11 the dialog grows from 0.85 to full size and
// fades in with the background; over 12..18 both fade out.
void BasePop::animateStandardFrame(int frame) {
    if (!standardTimeline_ || frame == FRAME_REST) return;
    double a = 1;
    double s = 1;
    // Frame 2 gives a = 1/10 and s = 0.865, and frame 11 gives a = 1 and s = 1. In the closing,
    // frame 12 gives a = 1 - 1/7, about 0.86, and frame 18 gives 0, while s stays 1.
    if (frame >= STANDARD_OPEN_FRAME && frame <= FRAME_OPEN_END) {
        a = double(frame - STANDARD_OPEN_FRAME + 1) / (FRAME_OPEN_END - STANDARD_OPEN_FRAME + 1);
        s = 0.85 + 0.15 * a;
    } else if (frame >= STANDARD_CLOSE_FRAME) {
        a = 1 - double(frame - STANDARD_CLOSE_FRAME + 1) / (FRAME_CLOSE_END - STANDARD_CLOSE_FRAME + 1);
    }
    if (dialogMC) {
        dialogMC->setAlpha(a);
        dialogMC->scaleX = s;
        dialogMC->scaleY = s;
    }
    if (haikeiMC) haikeiMC->setAlpha(a);
}

void BasePop::remove() {
    auto m = main.lock();
    // Holding a shared pointer keeps the popup alive to the end of this method, even if leaving
    // its parent drops the last other owner.
    auto self = shared_from_this();
    if (m && m->mcInBmpDisposer) {
        for (auto* part : {&closeButton, &dialogMC, &haikeiMC})
            if (*part) m->mcInBmpDisposer->deleteDisplayObject(*part);
    }
    closeButton.reset();
    dialogMC.reset();
    haikeiMC.reset();
    if (m && m->myClickManager) m->myClickManager->removeEventListenerAll(self, true);
    // Without a disposer the popup is at least taken out of its parent's display list.
    if (m && m->mcInBmpDisposer)
        m->mcInBmpDisposer->deleteDisplayObject(self);
    else if (auto p = parent())
        p->removeChild(self);
    main.reset();
}

}  // namespace game
