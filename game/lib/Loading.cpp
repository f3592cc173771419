/*
 * Builds the loading cover and hooks scripts onto its frames: it is parked off-screen on the
 * first, placed on the stage when the fade-out starts, and detached from its parent on the last.
 * The base class moves the playhead between these frames, and the overrides here also pick the
 * notice variant inside the inner view.
 */
#include "lib/Loading.h"

#include "rt/library.h"
#include "system/BaseClass.h"

namespace game {

Loading::Loading() = default;

std::shared_ptr<Loading> Loading::create() {
    auto& lib = rt::Library::instance();
    lib.registerClass<Loading>(SYMBOL);
    std::shared_ptr<Loading> cover;
    if (lib.findSymbol(SYMBOL)) cover = lib.createAs<Loading>(SYMBOL);
    if (!cover) {
        BaseClass::logError("Loading", "create() @ the library has no cover clip \"Loading\"; using a bare cover");
        cover = std::make_shared<Loading>();
        // construct() hooks scripts up to the last frame, so the bare clip gets its timeline
        // first.
        cover->setTimeline(FRAME_FADED_IN);
        cover->construct();
    }
    return cover;
}

void Loading::construct() {
    addFrameScript(FRAME_PARKED, [this] {
        stop();
        visible = false;
        x = -3000;
    });
    addFrameScript(FRAME_FADE_OUT_START, [this] {
        visible = true;
        x = 320;
        y = 560;
    });
    addFrameScript(FRAME_FADED_IN, [this] {
        stop();
        if (auto p = parent()) p->removeChild(this);
    });
    // Null on a bare cover; the view changes then do nothing.
    _in = getChild<rt::MovieClip>("_in");
    setup(_in);
    gotoAndStop(FRAME_PARKED);
}

void Loading::changeToPreInter() {
    BaseLoading::changeToPreInter();
    showInterType(INTER_TYPE_REWARD);
}

void Loading::changeToShowInterNow() {
    BaseLoading::changeToShowInterNow();
    showInterType(INTER_TYPE_ANY);
}

void Loading::showInterType(int frame) {
    if (!_in) return;
    if (auto cm = _in->getChild<rt::MovieClip>("cm_inter")) cm->gotoAndStop(frame);
}

}  // namespace game
