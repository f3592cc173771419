/*
 * Holds the numbers of one motion and works out its next value. The easing, fall and sine updates
 * store results in _currentValue or _oldValue for the caller to write, while rotationCountUp()
 * turns the clip itself. Start and end values must be set first, because distance, direction and
 * per-frame speed are derived from them. Easing then shrinks moveDis, falls work on _moveSpeed and
 * bounceNum, and counted motions compare moveFrameCnt with moveFrameMax. Motions with a single
 * value use the x of each pair.
 */
#include "lib/AnimHelper/AnimHelper.h"

#include <cmath>
#include <numbers>

#include "system/SeHook.h"

namespace game {

AnimHelper::AnimHelper() = default;

// ---- target ----

void AnimHelper::setTarget(const rt::DisplayObjectPtr& clip) { targetMC = clip; }

void AnimHelper::resetTarget() { targetMC.reset(); }

void AnimHelper::setTargetPos(double x, double y) {
    if (auto t = targetMC.lock()) {
        t->x = x;
        t->y = y;
    }
}

void AnimHelper::setTargetFootnotePos(double dx, double dy) {
    if (auto t = targetMC.lock()) {
        t->x += dx;
        t->y += dy;
    }
}

void AnimHelper::setTargetSize(double w, double h) {
    if (auto t = targetMC.lock()) {
        t->setWidth(w);
        t->setHeight(h);
    }
}

void AnimHelper::setTargetFootnoteSize(double dw, double dh) {
    if (auto t = targetMC.lock()) {
        t->setWidth(t->width() + dw);
        t->setHeight(t->height() + dh);
    }
}

void AnimHelper::setTargetRotation(double r) {
    if (auto t = targetMC.lock()) t->rotation = r;
}

void AnimHelper::setTargetAlpha(double a) {
    if (auto t = targetMC.lock()) t->setAlpha(a);
}

double AnimHelper::targetPosX() const {
    auto t = targetMC.lock();
    return t ? t->x : 0;
}
double AnimHelper::targetPosY() const {
    auto t = targetMC.lock();
    return t ? t->y : 0;
}
double AnimHelper::targetSizeW() const {
    auto t = targetMC.lock();
    return t ? t->width() : 0;
}
double AnimHelper::targetSizeH() const {
    auto t = targetMC.lock();
    return t ? t->height() : 0;
}
double AnimHelper::targetAlpha() const {
    auto t = targetMC.lock();
    return t ? t->alpha() : 0;
}
double AnimHelper::targetRotation() const {
    auto t = targetMC.lock();
    return t ? t->rotation : 0;
}

// ---- computations ----

int AnimHelper::wholeFrames(double frames) {
    // The test is negated so that NaN, for which > is false, also lands here. Both limits come
    // before the cast, since casting a double outside the int range is undefined.
    if (!(frames > -2147483648.0)) return 0;  // NaN and very negative
    if (frames >= 2147483647.0) return 2147483647;
    return static_cast<int>(std::trunc(frames));
}

// Half a second at 24 fps makes 12 frames, so a delta of 90 turns 7.5 per frame.
void AnimHelper::setRotationSpeed(double seconds, double delta, double fps) {
    moveFrameMax = wholeFrames(seconds * fps);
    // Less than one whole frame: no step; the engine sets the end rotation on the first step.
    _moveSpeed.x = moveFrameMax > 0 ? delta / moveFrameMax : 0;
    moveFrameCnt = 0;
}

void AnimHelper::calculationDistance() {
    double dx = _endValue.x - _startValue.x, dy = _endValue.y - _startValue.y;
    moveDis = std::sqrt(dx * dx + dy * dy);
    moveDisMax = moveDis;
}

void AnimHelper::calculationDistanceAlpha() {
    moveDis = std::fabs(_endValue.x - _startValue.x);
    moveDisMax = moveDis;
}

// Needs the start and end values in place. The axes are judged separately: from (0, 100) to (50,
// 300) gives RIGHT and DOWN.
void AnimHelper::calculationGravityDirection() {
    _currentValue = _startValue;
    _groundValue = _endValue;
    // An axis without travel keeps whatever direction it held.
    if (_endValue.y < _startValue.y)
        gravityMuki.y = ANIM_DIRECTION_UP;
    else if (_startValue.y < _endValue.y)
        gravityMuki.y = ANIM_DIRECTION_DOWN;
    if (_endValue.x < _startValue.x)
        gravityMuki.x = ANIM_DIRECTION_LEFT;
    else if (_startValue.x < _endValue.x)
        gravityMuki.x = ANIM_DIRECTION_RIGHT;
}

void AnimHelper::calculationMoveFrame() {
    if (moveFrameMax <= 0) {
        _moveSpeed = {0, 0};
        return;
    }
    _moveSpeed.x = (_endValue.x - _startValue.x) / moveFrameMax;
    _moveSpeed.y = (_endValue.y - _startValue.y) / moveFrameMax;
}

// Takes a point on a quadratic curve from the start (d = 1) to the end (d = 0), bent towards
// relayValue, which the caller sets first. With no distance the division would give NaN, so the
// end is taken at once.
void AnimHelper::calculasionEasingValue() {
    if (moveDisMax == 0) {
        _oldValue = _endValue;
        _currentValue = _endValue;
        return;
    }
    moveDis *= moveAcceleration;
    double d = moveDis / moveDisMax;
    double c1 = d * d, c2 = 2 * d * (1 - d), c3 = (1 - d) * (1 - d);
    _oldValue = _currentValue;
    _currentValue.x = c1 * _startValue.x + c2 * relayValue.x + c3 * _endValue.x;
    _currentValue.y = c1 * _startValue.y + c2 * relayValue.y + c3 * _endValue.y;
}

// With the midpoint as relay the curve is a straight line. From 0 to 100 at 0.8, the first step
// has weights 0.64, 0.32 and 0.04, so the value is 0.32 * 50 + 0.04 * 100 = 20.
void AnimHelper::updateDirectEasing() {
    relayValue.x = (_startValue.x + _endValue.x) / 2;
    relayValue.y = (_startValue.y + _endValue.y) / 2;
    calculasionEasingValue();
}

void AnimHelper::calculasionEasingAlpha() {
    if (moveDisMax == 0) {
        _oldValue.x = _endValue.x;
        _currentValue.x = _endValue.x;
        return;
    }
    moveDis *= moveAcceleration;
    double d = moveDis / moveDisMax;
    double c1 = d * d, c2 = 2 * d * (1 - d), c3 = (1 - d) * (1 - d);
    _currentValue.x = c1 * _startValue.x + c2 * relayValue.x + c3 * _endValue.x;
}

void AnimHelper::updateDirectEasingAlpha() {
    relayValue.x = (_startValue.x + _endValue.x) / 2;
    calculasionEasingAlpha();
}

void AnimHelper::updateRidgeEasing() {
    double cx = (_startValue.x + _endValue.x) / 2;
    double cy = (_startValue.y + _endValue.y) / 2;
    relayValue.x = cx;
    relayValue.y = _startValue.y < _endValue.y ? cy + cx : cy - 2 * cx;
    calculasionEasingValue();
}

// The count is a double and is cast first, so that the tag ends in _1 and not in _1.000000.
void AnimHelper::bounceSe(double count) {
    SeHook::play(_seStrTag + "_" + std::to_string(static_cast<long long>(count)));
}

// A positive speed points towards the ground on both axes, and gravityMuki decides the sign on
// screen. From rest the speed goes to 2.5, then 4.975, and levels off towards 250.
void AnimHelper::updateMoveFall() {
    _moveSpeed.x = _moveSpeed.x * airResistanceValue + gravityValue;
    _moveSpeed.y = _moveSpeed.y * airResistanceValue + gravityValue;

    auto bounceX = [this] {
        _currentValue.x = _groundValue.x;
        _moveSpeed.x = -_moveSpeed.x * bounceValue;
        bounceNum.x += 1;
        bounceSe(bounceNum.x);
    };
    auto bounceY = [this] {
        _currentValue.y = _groundValue.y;
        _moveSpeed.y = -_moveSpeed.y * bounceValue;
        bounceNum.y += 1;
        bounceSe(bounceNum.y);
    };

    if (gravityMuki.x == ANIM_DIRECTION_LEFT) {
        _currentValue.x -= _moveSpeed.x;
        if (_currentValue.x < _groundValue.x && _moveSpeed.x > 0) bounceX();
    } else if (gravityMuki.x == ANIM_DIRECTION_RIGHT) {
        _currentValue.x += _moveSpeed.x;
        if (_currentValue.x > _groundValue.x && _moveSpeed.x > 0) bounceX();
    }
    if (gravityMuki.y == ANIM_DIRECTION_UP) {
        _currentValue.y -= _moveSpeed.y;
        if (_currentValue.y < _groundValue.y && _moveSpeed.y > 0) bounceY();
    } else if (gravityMuki.y == ANIM_DIRECTION_DOWN) {
        _currentValue.y += _moveSpeed.y;
        if (_currentValue.y > _groundValue.y && _moveSpeed.y > 0) bounceY();
    }
}

// Here _oldValue.y is the running height, and falling means a growing y. A negative start speed
// rises first. The sideways move is left to the engine.
void AnimHelper::updateMoveRidghBounce() {
    _moveSpeed.y = _moveSpeed.y * airResistanceValue + gravityValue;
    _oldValue.y += _moveSpeed.y;
    if (_oldValue.y > _groundValue.y && _moveSpeed.y > 0) {
        _oldValue.y = _groundValue.y;
        _moveSpeed.y = -_moveSpeed.y * bounceValue;
        bounceNum.y += 1;
    }
}

// Swings across the axis of travel by up to twice moveRadius: with radius 10 and wavelength 20,
// frame 5 gives sin(pi / 2) * 20 = 20. The wavelength must not be 0, or the offset becomes NaN.
void AnimHelper::calculasionMoveSinValue() {
    double offset = std::sin(2 * std::numbers::pi / moveWavelength * moveFrameCnt) * (2 * moveRadius);
    if (_startValue.x == _endValue.x) {
        relayValue.x = _startValue.x + offset;
        _oldValue.x = _currentValue.x;
        _currentValue.x = relayValue.x;
    } else if (_startValue.y == _endValue.y) {
        relayValue.y = _startValue.y + offset;
        _oldValue.y = _currentValue.y;
        _currentValue.y = relayValue.y;
    }
}

void AnimHelper::updateMoveSin() { calculasionMoveSinValue(); }

void AnimHelper::rotationCountUp() {
    ++moveFrameCnt;
    if (auto t = targetMC.lock()) t->rotation += _moveSpeed.x;
}

// ---- end queries ----

bool AnimHelper::isMoveEasing() const { return std::trunc(moveDis) > 0; }

// Ends below 0.01 instead of below 1, because a fade from 0 to 1 would otherwise count as finished
// after its first step.
bool AnimHelper::isMoveEasingAlpha() const { return std::trunc(moveDis * 100) / 100 > 0; }

bool AnimHelper::isSamePosition() const { return _startValue.x == _endValue.x && _startValue.y == _endValue.y; }

// An unchanged value means the fall has come to rest: a hit at speed 5 turns it to -2, the next
// step makes that 0.52, and the value is clamped to the ground again. One resting axis is enough.
// An axis with direction 0 is left out, as it would match at once.
bool AnimHelper::isMostRecentSamePosition(double px, double py) const {
    return (gravityMuki.x != 0 && px == _currentValue.x) || (gravityMuki.y != 0 && py == _currentValue.y);
}

bool AnimHelper::isBounceMax() const { return bounceNum.x >= BOUNCE_MAX && bounceNum.y >= BOUNCE_MAX; }

// Compares the clip's height from the last write with the new _oldValue.y, so it has to be asked
// after updateMoveRidghBounce() and before the clip is moved.
bool AnimHelper::isMoveRidghBounce() const {
    auto t = targetMC.lock();
    if (!t) return false;
    return !(t->y == _oldValue.y || bounceNum.y >= BOUNCE_MAX);
}

void AnimHelper::remove() {
    targetMC.reset();
    _animActiveFlg = 0;
    _startValue = relayValue = _endValue = _moveSpeed = _oldValue = _currentValue = {};
    bounceNum = gravityMuki = _groundValue = {};
}

}  // namespace game
