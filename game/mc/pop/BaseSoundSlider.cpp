/*
 * Turns pointer events into a volume. The event handlers only record the kind and position;
 * play_loop takes the record, turns it into a value with perAt and hands it to the virtual
 * changeVol. The base version moves the knob, and the two subclasses also pass the value to the
 * sound engine and read back what it kept. checkAlreadyInstalled must run first, since the knob
 * and the track are null until then.
 */
#include "mc/pop/BaseSoundSlider.h"

#include <cmath>

#include "Main.h"
#include "lib/McInBmpDisposer.h"
#include "lib/SoundMaster.h"
#include "lib/Tutility.h"

namespace game {

namespace {
SoundMaster* sound() {
    auto m = Main::getInstance();
    return m && m->soundMaster ? m->soundMaster.get() : nullptr;
}
}  // namespace

void BaseSoundSlider::checkAlreadyInstalled() {
    mc_handler = getChildByName("mc_handler");
    mc_dummyWidth = getChildByName("mc_dummyWidth");
    Tutility::toEnabled(mc_handler, false);
    Tutility::toEnabled(mc_dummyWidth, false);
}

// With the track at x 10 and 200 wide, a pointer at local x 141 gives 131 / 200 = 0.655, cut to
// 0.65. Without a track, or with one of no width, the current volume comes back and nothing
// changes.
double BaseSoundSlider::perAt(double stageX) const {
    if (!mc_dummyWidth) return vol;
    const double w = mc_dummyWidth->width();
    if (w <= 0) return vol;
    const double localX = globalToLocal({stageX, 0}).x - mc_dummyWidth->x;
    return std::trunc(localX / w * 100) / 100;
}

void BaseSoundSlider::onDown(rt::Event& e) {
    touchFlg = TOUCH_DOWN;
    touchStagePoint = {e.stageX, e.stageY};
    touchPoint.x = e.stageX;
}

void BaseSoundSlider::onUp(rt::Event&) { touchFlg = TOUCH_UP; }
void BaseSoundSlider::onOut(rt::Event&) { touchFlg = TOUCH_OUT; }

void BaseSoundSlider::onMove(rt::Event& e) {
    touchFlg = TOUCH_MOVE;
    touchPoint.x = e.stageX;
}

void BaseSoundSlider::play_loop() {
    const int flg = touchFlg;
    // Cleared before the event is handled, so a recorded event acts once and a step without a new
    // event does nothing.
    touchFlg = 0;
    switch (flg) {
        case TOUCH_DOWN:
            if (hitTestPoint(touchStagePoint.x, touchStagePoint.y, false)) {
                touchDownFlg = 1;
                changeVol(perAt(touchPoint.x));
            }
            break;
        case TOUCH_UP:
            // A release with no drag under way plays no sound.
            if (touchDownFlg == 1) {
                touchDownFlg = 0;
                if (!touchSeStr.empty())
                    if (auto* s = sound()) s->playSE(touchSeStr);
            }
            break;
        case TOUCH_OUT: touchDownFlg = 0; break;
        case TOUCH_MOVE:
            if (touchDownFlg == 1) changeVol(perAt(touchPoint.x));
            break;
        default: break;
    }
}

void BaseSoundSlider::placeKnob() {
    if (mc_handler && mc_dummyWidth) mc_handler->x = mc_dummyWidth->x + mc_dummyWidth->width() * vol;
}

void BaseSoundSlider::changeVol(double per) {
    vol = per;
    placeKnob();
}

void BaseSoundSlider::remove() {
    mc_handler.reset();
    mc_dummyWidth.reset();
    if (auto m = Main::getInstance(); m && m->mcInBmpDisposer)
        m->mcInBmpDisposer->deleteDisplayObject(shared_from_this());
    else if (auto p = parent())
        p->removeChild(this);
}

void SoundBgmSlider::refreshVol() {
    if (auto* s = sound()) vol = s->bgmVol();
    placeKnob();
}

void SoundBgmSlider::changeVol(double per) {
    BaseSoundSlider::changeVol(per);
    if (auto* s = sound()) s->setBgmVol(per);
    // Reading the value back corrects the knob: a drag past the right end may give 1.2, which the
    // engine clamps to 1, and the knob returns to the end of the track.
    refreshVol();
}

void SoundSeSlider::refreshVol() {
    if (auto* s = sound()) vol = s->seVol();
    placeKnob();
}

void SoundSeSlider::changeVol(double per) {
    BaseSoundSlider::changeVol(per);
    if (auto* s = sound()) s->setSeVol(per);
    refreshVol();
}

}  // namespace game
