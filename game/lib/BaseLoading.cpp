#include "lib/BaseLoading.h"

#include "rt/events.h"

namespace game {

namespace {
constexpr const char* FADE_IN_CHECK = "BaseLoading.fadeInCheck";
}

BaseLoading::BaseLoading() = default;
BaseLoading::~BaseLoading() = default;

void BaseLoading::setup(std::shared_ptr<rt::MovieClip> inner) { innerMc = std::move(inner); }

bool BaseLoading::isShown() const { return parent() != nullptr; }

void BaseLoading::startFadeOut() {
    _startFadeOut();
    gotoAndPlay(FRAME_FADE_OUT_START);
}

bool BaseLoading::isFadingOut() const { return currentFrame() < FRAME_FADED_OUT; }
bool BaseLoading::isFinishedFadeOut() const { return currentFrame() == FRAME_FADED_OUT; }

void BaseLoading::keepFadeOut() { gotoAndStop(FRAME_HOLD); }

void BaseLoading::startFadeIn(std::function<void()> callback) {
    // The check is normally still subscribed from startFadeOut; it is not when the cover already played to
    // its end by itself (frames advanced while its owner was suspended), and the callback must still come.
    _startFadeOut();
    _startFadeIn(std::move(callback));
    gotoAndPlay(FRAME_HOLD);
}

bool BaseLoading::isFadingIn() const { return currentFrame() > 12 && currentFrame() < 17; }
bool BaseLoading::isFinishedFadeIn() const { return currentFrame() == FRAME_FADED_IN; }

void BaseLoading::changeToLoading() {
    if (innerMc) innerMc->gotoAndStop(1);
}
void BaseLoading::changeToPreInter() {
    if (innerMc) innerMc->gotoAndStop(2);
}
void BaseLoading::changeToShowInterNow() {
    if (innerMc) innerMc->gotoAndStop(2);
}

void BaseLoading::_startFadeOut() {
    // Keyed: subscribing again while subscribed changes nothing.
    addEventListener(rt::Ev::ENTER_FRAME, FADE_IN_CHECK, [this](rt::Event&) { fadeInCheck(); });
}

void BaseLoading::_startFadeIn(std::function<void()> callback) { fadeInFinishedCallback = std::move(callback); }

void BaseLoading::fadeInCheck() {
    if (currentFrame() != FRAME_FADED_IN) return;
    removeEventListener(rt::Ev::ENTER_FRAME, FADE_IN_CHECK);
    if (fadeInFinishedCallback) {
        auto cb = std::move(fadeInFinishedCallback);
        fadeInFinishedCallback = nullptr;
        cb();
    }
}

}  // namespace game
