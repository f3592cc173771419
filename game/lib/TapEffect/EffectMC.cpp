/*
 * Plays a reusable tap animation: startAnim shows it, the timeline runs to its last frame, and the
 * owner's per-frame playLoop call then hides it through stopAnim, ready for another start.
 */
#include "lib/TapEffect/EffectMC.h"

#include "rt/library.h"

namespace game {

EffectMC::EffectMC() {
    mouseEnabled = false;
    mouseChildren = false;
}

void EffectMC::construct() {
    // A clip with no library symbol has no frames of its own, so it gets the plain timeline.
    if (!symbol()) bareTimeline();
}

void EffectMC::bareTimeline() {
    setTimeline(LAST_FRAME);
    addFrameScript(LAST_FRAME, [this] { stop(); });
}

std::shared_ptr<EffectMC> EffectMC::create() {
    auto& lib = rt::Library::instance();
    lib.registerClass<EffectMC>(SYMBOL);
    if (auto e = lib.createAs<EffectMC>(SYMBOL)) return e;
    // The library's symbol is bound to another class: a bare effect.
    auto e = std::make_shared<EffectMC>();
    // make_shared runs just the constructor, which sets no timeline.
    e->bareTimeline();
    return e;
}

void EffectMC::startAnim(double px, double py) {
    _isDisp = true;
    gotoAndPlay(1);
    rt::playAll(*this);
    x = px;
    y = py;
    visible = true;
    if (auto p = parent()) p->setChildIndex(shared_from_this(), p->numChildren() - 1);
}

void EffectMC::stopAnim() {
    _isDisp = false;
    visible = false;
    gotoAndStop(totalFrames());
    rt::stopAll(*this);
    x = 2000;
}

void EffectMC::playLoop() {
    // The _isDisp test keeps a retired effect, which also rests on the last frame, from being
    // stopped again every frame.
    if (_isDisp && currentFrame() == totalFrames()) stopAnim();
}

}  // namespace game
