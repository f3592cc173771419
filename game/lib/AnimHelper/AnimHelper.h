#pragma once
// One channel of the tween engine: the numbers of one motion of one clip and the arithmetic of every motion
// kind (easing, ridge easing, fall with bounces, ridge bounce, constant speed, sine wobble, rotation, alpha).
// The engine (AnimHelperManager) decides when to step and when a motion ends; a channel never calls back.
//
// The target is held weakly: a clip that is torn down while a motion runs simply makes the channel
// targetless, and every write then does nothing and every read gives 0.
#include <memory>
#include <string>

#include "rt/display.h"

namespace game {

class AnimHelper {
  public:
    struct Pair {
        double x = 0, y = 0;
    };

    // Fall constants.
    static constexpr double gravityValue = 2.5;
    static constexpr double airResistanceValue = 0.99;
    static constexpr double bounceValue = 0.4;
    static constexpr int BOUNCE_MAX = 4;
    static constexpr int ANIM_DIRECTION_UP = 1;
    static constexpr int ANIM_DIRECTION_DOWN = 2;
    static constexpr int ANIM_DIRECTION_LEFT = 3;
    static constexpr int ANIM_DIRECTION_RIGHT = 4;

    AnimHelper();

    // A frame count truncated toward zero, kept inside the int range (NaN gives 0).
    static int wholeFrames(double frames);

    // ---- target ----
    void setTarget(const rt::DisplayObjectPtr& clip);
    void resetTarget();
    bool isTargetMC() const { return !targetMC.expired(); }
    rt::DisplayObjectPtr getTargetMC() const { return targetMC.lock(); }
    void setTargetPos(double x = 0, double y = 0);
    void setTargetFootnotePos(double dx = 0, double dy = 0);
    void setTargetSize(double w = 0, double h = 0);
    void setTargetFootnoteSize(double dw = 0, double dh = 0);
    void setTargetRotation(double r = 0);
    void setTargetAlpha(double a = 0);
    double targetPosX() const;
    double targetPosY() const;
    double targetSizeW() const;
    double targetSizeH() const;
    double targetAlpha() const;
    double targetRotation() const;

    // ---- values ----
    void setStartValue(double x = 0, double y = 0) { _startValue = {x, y}; }
    void setEndValue(double x = 0, double y = 0) { _endValue = {x, y}; }
    void setStartAlpha(double a) { _startValue.x = a; }
    void setEndAlpha(double a) { _endValue.x = a; }
    void setAcceleration(double a = 0.8) { moveAcceleration = a; }
    void setFallSpeed(double x = 0, double y = 0) { _moveSpeed = {x, y}; }
    void setGroundValue(double x = 0, double y = 0) { _groundValue = {x, y}; }
    void setMoveFrameMax(int n) { moveFrameMax = n; }
    void resetMoveFrameCnt() { moveFrameCnt = 0; }
    void setEndRotation(double r) { _endRotation = r; }
    // max = whole frames of seconds at fps; step = delta / max (0 when there is not one whole frame).
    void setRotationSpeed(double seconds, double delta, double fps);
    void setBounceNum(double x, double y) { bounceNum = {x, y}; }
    void setOldValue(double x, double y) { _oldValue = {x, y}; }
    void setCurrentValue(double x, double y) { _currentValue = {x, y}; }
    void setMoveSinRadius(double r) { moveRadius = r; }
    void setMoveSinWavelength(int frames) { moveWavelength = frames; }
    void setSeStrTag(const std::string& tag) { _seStrTag = tag; }
    void animStart() { _animActiveFlg = 1; }
    void animStop() { _animActiveFlg = 0; }
    int animActiveFlg() const { return _animActiveFlg; }
    bool isActive() const { return _animActiveFlg > 0; }

    double startValueX() const { return _startValue.x; }
    double startValueY() const { return _startValue.y; }
    double endValueX() const { return _endValue.x; }
    double endValueY() const { return _endValue.y; }
    double moveSpeedX() const { return _moveSpeed.x; }
    double moveSpeedY() const { return _moveSpeed.y; }
    double oldValueX() const { return _oldValue.x; }
    double oldValueY() const { return _oldValue.y; }
    double currentValueX() const { return _currentValue.x; }
    double currentValueY() const { return _currentValue.y; }
    double endRotation() const { return _endRotation; }
    double bounceNumX() const { return bounceNum.x; }
    double bounceNumY() const { return bounceNum.y; }
    int gravityMukiX() const { return static_cast<int>(gravityMuki.x); }
    int gravityMukiY() const { return static_cast<int>(gravityMuki.y); }
    int moveFrameCount() const { return moveFrameCnt; }
    int moveFrameLimit() const { return moveFrameMax; }
    double remainingDistance() const { return moveDis; }

    // ---- computations ----
    void calculationDistance();
    void calculationDistanceAlpha();
    void calculationGravityDirection();
    // Per-frame speed of a frame-counted move. A count of 0 frames or less gives no per-frame step: the
    // move then ends on its first step at the end point without passing through an infinite value.
    void calculationMoveFrame();
    void updateDirectEasing();
    void updateDirectEasingAlpha();
    void updateRidgeEasing();
    void updateMoveFall();
    void updateMoveRidghBounce();
    void updateMoveSin();
    void rotationCountUp();
    void graduallyCountUp() { ++moveFrameCnt; }

    // ---- end queries ----
    bool isMoveEasing() const;
    bool isMoveEasingAlpha() const;
    bool isSamePosition() const;
    bool isMoveFrameOver() const { return moveFrameMax <= moveFrameCnt; }
    bool isMostRecentSamePosition(double px, double py) const;
    bool isBounceMax() const;
    bool isMoveRidghBounce() const;

    // Diagnostics only.
    void setTraceName(const std::string& n) { traceName = n; }
    void logDisp() { logOn = true; }
    void logHide() { logOn = false; }

    void remove();

  private:
    void calculasionEasingValue();
    void calculasionEasingAlpha();
    void calculasionMoveSinValue();
    void bounceSe(double count);

    std::weak_ptr<rt::DisplayObject> targetMC;
    int _animActiveFlg = 0;
    double moveAcceleration = 0.8;
    double moveDis = 0;
    double moveDisMax = 0;
    double moveRadius = 0;
    double moveWavelength = 0;
    std::string _seStrTag;
    int moveFrameCnt = 0;
    int moveFrameMax = 0;
    double _endRotation = 0;
    Pair _startValue, relayValue, _endValue, _moveSpeed, _oldValue, _currentValue;
    Pair bounceNum, gravityMuki, _groundValue;
    std::string traceName;
    bool logOn = true;
};

}  // namespace game
