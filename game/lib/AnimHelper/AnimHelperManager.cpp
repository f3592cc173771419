#include "lib/AnimHelper/AnimHelperManager.h"

#include <algorithm>

#include "Main.h"
#include "system/SeHook.h"

namespace game {

namespace {
std::function<double()>& fpsSourceRef() {
    static std::function<double()> source;
    return source;
}
}  // namespace

void AnimHelperManager::setFpsSource(std::function<double()> source) { fpsSourceRef() = std::move(source); }

double AnimHelperManager::fps() {
    if (auto& s = fpsSourceRef()) return s();
    if (auto m = Main::getInstance()) return m->fps;
    return 24.0;
}

AnimHelperManager::AnimHelperManager()
    : posAnimHelper(std::make_unique<AnimHelper>()),
      sizeAnimHelper(std::make_unique<AnimHelper>()),
      rotationAnimHelper(std::make_unique<AnimHelper>()),
      alphaAnimHelper(std::make_unique<AnimHelper>()) {
    setTraceOutPutFlg(traceOutPutFlg);
}

AnimHelperManager::~AnimHelperManager() = default;

void AnimHelperManager::setTraceName(const std::string& name) {
    traceName = name;
    if (removed()) return;
    for (AnimHelper* c : {posAnimHelper.get(), sizeAnimHelper.get(), rotationAnimHelper.get(), alphaAnimHelper.get()})
        c->setTraceName(name);
}

void AnimHelperManager::setTraceOutPutFlg(bool flag) {
    traceOutPutFlg = flag;
    if (removed()) return;
    for (AnimHelper* c : {posAnimHelper.get(), sizeAnimHelper.get(), rotationAnimHelper.get(), alphaAnimHelper.get()})
        flag ? c->logDisp() : c->logHide();
}

// ---- set-ups ----

void AnimHelperManager::setMoveEasing(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY,
                                      double acceleration) {
    if (!clip || removed()) return;
    AnimHelper& c = *posAnimHelper;
    c.setTarget(clip);
    c.setStartValue(clip->x, clip->y);
    c.setEndValue(endPosX, endPosY);
    c.calculationDistance();
    c.setAcceleration(acceleration);
    traceName = clip->name;
    _moveAnimFlg = ANIM_MOVE_EASING;
    c.animStart();
}

void AnimHelperManager::setMoveRidgeEasing(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY,
                                           double acceleration) {
    if (!clip || removed()) return;
    setMoveEasing(clip, endPosX, endPosY, acceleration);
    _moveAnimFlg = ANIM_MOVE_RIDGE_EASING;
}

void AnimHelperManager::gravitySetUp(AnimHelper& c, int& mode, int newMode, double startX, double startY, double endX,
                                     double endY, const std::string& seStr, double speed) {
    c.setStartValue(startX, startY);
    c.setEndValue(endX, endY);
    if (c.isSamePosition()) {
        // Nothing to travel: the channel is idle at once and a waiting end callback is dropped uncalled.
        c.resetTarget();
        c.animStop();
        mode = ANIM_NONE;
        endFunction = nullptr;
        return;
    }
    c.calculationGravityDirection();
    c.setFallSpeed(speed, speed);
    seStrTag = seStr;
    c.setSeStrTag(seStr);
    mode = newMode;
    c.animStart();
}

void AnimHelperManager::setMoveGravity(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY,
                                       const std::string& seStr, double speed) {
    if (!clip || removed()) return;
    posAnimHelper->setTarget(clip);
    traceName = clip->name;
    gravitySetUp(*posAnimHelper, _moveAnimFlg, ANIM_MOVE_GRAVITY, clip->x, clip->y, endPosX, endPosY, seStr, speed);
}

void AnimHelperManager::setMoveRidgeGravityY(const rt::DisplayObjectPtr& clip, double endPosY, double moveX,
                                             double moveY, const std::string& seStr) {
    if (!clip || removed()) return;
    AnimHelper& c = *posAnimHelper;
    c.setTarget(clip);
    traceName = clip->name;
    c.setStartValue(clip->x, clip->y);
    c.setEndValue(clip->x, endPosY);
    if (c.isSamePosition()) {
        c.resetTarget();
        c.animStop();
        _moveAnimFlg = ANIM_NONE;
        endFunction = nullptr;
        return;
    }
    c.setOldValue(clip->x, clip->y);
    c.setGroundValue(clip->x, endPosY);
    c.setFallSpeed(moveX, moveY);
    seStrTag = seStr;
    c.setSeStrTag(seStr);
    _moveAnimFlg = ANIM_MOVE_RIDGE_BOUNCE;
    c.animStart();
}

void AnimHelperManager::setMoveGradually(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY,
                                         double moveFrame) {
    if (!clip || removed()) return;
    AnimHelper& c = *posAnimHelper;
    c.setTarget(clip);
    traceName = clip->name;
    c.setStartValue(clip->x, clip->y);
    c.setEndValue(endPosX, endPosY);
    c.resetMoveFrameCnt();
    c.setMoveFrameMax(AnimHelper::wholeFrames(moveFrame));
    c.calculationMoveFrame();
    _moveAnimFlg = ANIM_MOVE_GRADUALLY;
    c.animStart();
}

void AnimHelperManager::sinSetUp(const rt::DisplayObjectPtr& clip, double endX, double endY, double radius, int frames,
                                 int wavelength, int mode) {
    AnimHelper& c = *posAnimHelper;
    c.setTarget(clip);
    traceName = clip->name;
    c.setStartValue(clip->x, clip->y);
    c.setEndValue(endX, endY);
    c.resetMoveFrameCnt();
    c.setMoveFrameMax(frames);
    c.calculationMoveFrame();
    c.setMoveSinRadius(radius);
    c.setMoveSinWavelength(wavelength);
    _moveAnimFlg = mode;
    c.animStart();
}

void AnimHelperManager::setMoveXSin(const rt::DisplayObjectPtr& clip, double endPosX, double radius, int moveXFrame,
                                    int wavelength) {
    if (!clip || removed()) return;
    sinSetUp(clip, endPosX, clip->y, radius, moveXFrame, wavelength, ANIM_MOVE_X_SIN);
}

void AnimHelperManager::setMoveYSin(const rt::DisplayObjectPtr& clip, double endPosY, double radius, int moveYFrame,
                                    int wavelength) {
    if (!clip || removed()) return;
    sinSetUp(clip, clip->x, endPosY, radius, moveYFrame, wavelength, ANIM_MOVE_Y_SIN);
}

void AnimHelperManager::setUpConsecutiveRow(const rt::DisplayObjectPtr& clip, int row) {
    const Row& r = (*easingConsecutives)[row];
    double accel = r[CONSECUTIVE_ACCEL];

    AnimHelper& p = *posAnimHelper;
    p.setTarget(clip);
    p.setStartValue(clip->x, clip->y);
    p.setEndValue(r[CONSECUTIVE_X], r[CONSECUTIVE_Y]);
    p.calculationDistance();
    p.setAcceleration(accel);

    AnimHelper& s = *sizeAnimHelper;
    s.setTarget(clip);
    s.setStartValue(clip->width(), clip->height());
    s.setEndValue(r[CONSECUTIVE_SIZE_W], r[CONSECUTIVE_SIZE_H]);
    s.calculationDistance();
    s.setAcceleration(accel);

    AnimHelper& a = *alphaAnimHelper;
    a.setTarget(clip);
    a.setStartAlpha(clip->alpha());
    a.setEndAlpha(r[CONSECUTIVE_ALPHA]);
    a.calculationDistanceAlpha();
    a.setAcceleration(accel);

    delayTime = AnimHelper::wholeFrames(fps() * r[CONSECUTIVE_DELAY]);
}

void AnimHelperManager::setMoveEasingConsecutive(const rt::DisplayObjectPtr& clip,
                                                 const std::vector<std::vector<double>>& rows) {
    if (!clip || removed()) return;
    if (rows.size() < 2 || rows.size() > static_cast<size_t>(CONSECUTIVE_MAX) + 1) return;
    for (const auto& r : rows)
        if (r.size() < 5) return;

    if (!easingConsecutives) easingConsecutives = std::make_unique<std::vector<Row>>(CONSECUTIVE_MAX + 1, Row{});
    auto& table = *easingConsecutives;
    _easingConsecutivesCnt = 0;
    _easingConsecutivesTimes = static_cast<int>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& t = table[i];
        t.fill(0);
        for (size_t j = 0; j < rows[i].size() && j < static_cast<size_t>(CONSECUTIVE_TYPE_MAX); ++j) t[j] = rows[i][j];
        if (t[CONSECUTIVE_ACCEL] == 0) t[CONSECUTIVE_ACCEL] = i == 0 ? 0.8 : table[i - 1][CONSECUTIVE_ACCEL];
    }

    const Row& first = table[0];
    clip->x = first[CONSECUTIVE_X];
    clip->y = first[CONSECUTIVE_Y];
    clip->setWidth(first[CONSECUTIVE_SIZE_W]);
    clip->setHeight(first[CONSECUTIVE_SIZE_H]);
    clip->setAlpha(first[CONSECUTIVE_ALPHA]);
    traceName = clip->name;

    _easingConsecutivesCnt = 1;
    setUpConsecutiveRow(clip, 1);
    _moveAnimFlg = ANIM_EASING_CONSECUTIVE;
    posAnimHelper->animStart();
    sizeAnimHelper->animStart();
    alphaAnimHelper->animStart();
}

void AnimHelperManager::setRotationGradually(const rt::DisplayObjectPtr& clip, double rotationPlus,
                                             double moveSeconds) {
    if (!clip || removed()) return;
    AnimHelper& c = *rotationAnimHelper;
    c.setTarget(clip);
    traceName = clip->name;
    c.setEndRotation(clip->rotation + rotationPlus);
    c.setRotationSpeed(moveSeconds, rotationPlus, fps());
    _rotationAnimFlg = ANIM_ROTATION_NORMAL;
    c.animStart();
}

void AnimHelperManager::setScalingEasing(const rt::DisplayObjectPtr& clip, double endSizeW, double endSizeH,
                                         double acceleration) {
    if (!clip || removed()) return;
    AnimHelper& c = *sizeAnimHelper;
    c.setTarget(clip);
    traceName = clip->name;
    c.setStartValue(clip->width(), clip->height());
    c.setEndValue(endSizeW, endSizeH);
    c.calculationDistance();
    c.setAcceleration(acceleration);
    _scalingAnimFlg = ANIM_SCALING_EASING;
    c.animStart();
}

void AnimHelperManager::setScalingGravity(const rt::DisplayObjectPtr& clip, double endSizeW, double endSizeH,
                                          const std::string& seStr, double speed) {
    if (!clip || removed()) return;
    sizeAnimHelper->setTarget(clip);
    traceName = clip->name;
    gravitySetUp(*sizeAnimHelper, _scalingAnimFlg, ANIM_SCALING_GRAVITY, clip->width(), clip->height(), endSizeW,
                 endSizeH, seStr, speed);
}

void AnimHelperManager::setScalingGradually(const rt::DisplayObjectPtr& clip, double endSizeW, double endSizeH,
                                            double moveFrame) {
    if (!clip || removed()) return;
    AnimHelper& c = *sizeAnimHelper;
    c.setTarget(clip);
    traceName = clip->name;
    c.setStartValue(clip->width(), clip->height());
    c.setEndValue(endSizeW, endSizeH);
    c.resetMoveFrameCnt();
    c.setMoveFrameMax(AnimHelper::wholeFrames(moveFrame));
    c.calculationMoveFrame();
    _scalingAnimFlg = ANIM_SCALING_GRADUALLY;
    c.animStart();
}

void AnimHelperManager::setAlphaEasing(const rt::DisplayObjectPtr& clip, double endAlpha, double acceleration) {
    if (!clip || removed()) return;
    AnimHelper& c = *alphaAnimHelper;
    c.setTarget(clip);
    traceName = clip->name;
    c.setStartAlpha(clip->alpha());
    c.setEndAlpha(endAlpha);
    c.calculationDistanceAlpha();
    c.setAcceleration(acceleration);
    _alphaAnimFlg = ANIM_ALPHA_NORMAL;
    c.animStart();
}

void AnimHelperManager::setDelaySeconds(double seconds) { delayTime = AnimHelper::wholeFrames(fps() * seconds); }

// ---- frame step ----

bool AnimHelperManager::callEnd() {
    if (!endFunction) return true;
    std::weak_ptr<int> alive = life_;
    auto fn = endFunction;  // the engine may be torn down by the call; keep the function alive for it
    fn();
    if (alive.expired()) return false;
    endFunction = nullptr;  // one call per setting, also when the callback set a new one
    return true;
}

bool AnimHelperManager::endMotion(AnimHelper& c, int& mode) {
    c.resetTarget();
    c.animStop();
    mode = ANIM_NONE;
    return callEnd();
}

void AnimHelperManager::play_loop() {
    if (!isMove() || removed()) return;

    // A channel whose clip has gone stops silently, one per frame.
    struct Slot {
        AnimHelper* c;
        int* mode;
    };
    const Slot slots[] = {{posAnimHelper.get(), &_moveAnimFlg},
                          {rotationAnimHelper.get(), &_rotationAnimFlg},
                          {sizeAnimHelper.get(), &_scalingAnimFlg},
                          {alphaAnimHelper.get(), &_alphaAnimFlg}};
    for (const Slot& s : slots) {
        if (s.c->isActive() && !s.c->isTargetMC()) {
            s.c->resetTarget();
            s.c->animStop();
            *s.mode = ANIM_NONE;
            return;
        }
    }

    if (delayTime > 0) {
        --delayTime;
        return;
    }

    if (_moveAnimFlg > 0 && !stepMove(posAnimHelper->getTargetMC())) return;
    if (removed()) return;
    if (_rotationAnimFlg > 0 && !stepRotation(rotationAnimHelper->getTargetMC())) return;
    if (removed()) return;
    if (_scalingAnimFlg > 0 && !stepScaling(sizeAnimHelper->getTargetMC())) return;
    if (removed()) return;
    if (_alphaAnimFlg > 0) stepAlpha(alphaAnimHelper->getTargetMC());
}

bool AnimHelperManager::stepMove(const rt::DisplayObjectPtr& clip) {
    AnimHelper& c = *posAnimHelper;
    if (!c.isActive() || !clip) return true;
    auto finish = [&]() { return endMotion(c, _moveAnimFlg); };

    switch (_moveAnimFlg) {
        case ANIM_MOVE_EASING:
        case ANIM_MOVE_RIDGE_EASING:
            if (_moveAnimFlg == ANIM_MOVE_EASING)
                c.updateDirectEasing();
            else
                c.updateRidgeEasing();
            clip->x = c.currentValueX();
            clip->y = c.currentValueY();
            if (!c.isMoveEasing()) {
                c.setOldValue(c.currentValueX(), c.currentValueY());
                c.setCurrentValue(c.endValueX(), c.endValueY());
                clip->x = c.endValueX();
                clip->y = c.endValueY();
                _easingConsecutivesCnt = _easingConsecutivesTimes = 0;
                return finish();
            }
            return true;
        case ANIM_MOVE_GRAVITY: {
            c.updateMoveFall();
            bool same = c.isMostRecentSamePosition(clip->x, clip->y);
            if (same || c.isBounceMax()) {
                c.setBounceNum(0, 0);
                c.setOldValue(clip->x, clip->y);
                clip->x = c.endValueX();
                clip->y = c.endValueY();
                return finish();
            }
            c.setOldValue(clip->x, clip->y);
            clip->x = c.currentValueX();
            clip->y = c.currentValueY();
            return true;
        }
        case ANIM_MOVE_RIDGE_BOUNCE:
            c.updateMoveRidghBounce();
            if (!c.isMoveRidghBounce()) {
                c.setBounceNum(0, 0);
                clip->y = c.endValueY();
                return finish();
            }
            SeHook::play(seStrTag + "_1");
            clip->y = c.oldValueY();
            clip->x += c.moveSpeedX();
            return true;
        case ANIM_MOVE_GRADUALLY:
            c.graduallyCountUp();
            c.setOldValue(clip->x, clip->y);
            clip->x += c.moveSpeedX();
            clip->y += c.moveSpeedY();
            if (c.isMoveFrameOver()) {
                c.setOldValue(clip->x, clip->y);
                clip->x = c.endValueX();
                clip->y = c.endValueY();
                return finish();
            }
            return true;
        case ANIM_MOVE_X_SIN:
        case ANIM_MOVE_Y_SIN:
            c.graduallyCountUp();
            c.setOldValue(clip->x, clip->y);
            if (_moveAnimFlg == ANIM_MOVE_X_SIN) {
                clip->x += c.moveSpeedX();
                c.updateMoveSin();
                clip->y = c.currentValueY();
            } else {
                clip->y += c.moveSpeedY();
                c.updateMoveSin();
                clip->x = c.currentValueX();
            }
            if (c.isMoveFrameOver()) {
                c.setOldValue(c.currentValueX(), c.currentValueY());
                c.setCurrentValue(c.endValueX(), c.endValueY());
                clip->x = c.endValueX();
                clip->y = c.endValueY();
                _easingConsecutivesCnt = _easingConsecutivesTimes = 0;
                return finish();
            }
            return true;
        case ANIM_EASING_CONSECUTIVE: return stepConsecutive(clip);
        default: return true;
    }
}

bool AnimHelperManager::stepConsecutive(const rt::DisplayObjectPtr& clip) {
    AnimHelper& p = *posAnimHelper;
    AnimHelper& s = *sizeAnimHelper;
    AnimHelper& a = *alphaAnimHelper;

    p.updateDirectEasing();
    p.setTargetPos(p.currentValueX(), p.currentValueY());
    s.updateDirectEasing();
    s.setTargetSize(s.currentValueX(), s.currentValueY());
    a.updateDirectEasingAlpha();
    a.setTargetAlpha(a.currentValueX());

    bool done = !p.isMoveEasing() && !s.isMoveEasing() && !a.isMoveEasingAlpha();
    if (!done) return true;
    if (_easingConsecutivesCnt < _easingConsecutivesTimes - 1) {
        ++_easingConsecutivesCnt;
        setUpConsecutiveRow(clip, _easingConsecutivesCnt);
        return true;
    }

    for (AnimHelper* c : {&p, &s}) {
        c->setOldValue(c->currentValueX(), c->currentValueY());
        c->setCurrentValue(c->endValueX(), c->endValueY());
    }
    a.setOldValue(a.currentValueX(), a.oldValueY());
    a.setCurrentValue(a.endValueX(), a.currentValueY());
    clip->x = p.endValueX();
    clip->y = p.endValueY();
    clip->setWidth(s.endValueX());
    clip->setHeight(s.endValueY());
    clip->setAlpha(a.endValueX());
    for (AnimHelper* c : {&p, &s, &a}) {
        c->resetTarget();
        c->animStop();
    }
    _moveAnimFlg = ANIM_NONE;
    _easingConsecutivesCnt = _easingConsecutivesTimes = 0;
    return callEnd();
}

bool AnimHelperManager::stepRotation(const rt::DisplayObjectPtr& clip) {
    AnimHelper& c = *rotationAnimHelper;
    if (!c.isActive() || !clip) return true;
    if (_rotationAnimFlg != ANIM_ROTATION_NORMAL) return true;
    c.rotationCountUp();
    if (c.isMoveFrameOver()) {
        clip->rotation = c.endRotation();
        return endMotion(c, _rotationAnimFlg);
    }
    return true;
}

bool AnimHelperManager::stepScaling(const rt::DisplayObjectPtr& clip) {
    AnimHelper& c = *sizeAnimHelper;
    if (!c.isActive() || !clip) return true;
    switch (_scalingAnimFlg) {
        case ANIM_SCALING_EASING:
            c.updateDirectEasing();
            clip->setWidth(c.currentValueX());
            clip->setHeight(c.currentValueY());
            if (!c.isMoveEasing()) {
                c.setOldValue(c.currentValueX(), c.currentValueY());
                c.setCurrentValue(c.endValueX(), c.endValueY());
                clip->setWidth(c.endValueX());
                clip->setHeight(c.endValueY());
                return endMotion(c, _scalingAnimFlg);
            }
            return true;
        case ANIM_SCALING_GRAVITY: {
            c.updateMoveFall();
            double w = clip->width(), h = clip->height();
            bool same = c.isMostRecentSamePosition(w, h);
            if (same || c.isBounceMax()) {
                c.setBounceNum(0, 0);
                c.setOldValue(w, h);
                clip->setWidth(c.endValueX());
                clip->setHeight(c.endValueY());
                return endMotion(c, _scalingAnimFlg);
            }
            c.setOldValue(w, h);
            clip->setWidth(c.currentValueX());
            clip->setHeight(c.currentValueY());
            return true;
        }
        case ANIM_SCALING_GRADUALLY:
            c.graduallyCountUp();
            c.setOldValue(clip->width(), clip->height());
            clip->setWidth(clip->width() + c.moveSpeedX());
            clip->setHeight(clip->height() + c.moveSpeedY());
            if (c.isMoveFrameOver()) {
                c.setOldValue(clip->width(), clip->height());
                clip->setWidth(c.endValueX());
                clip->setHeight(c.endValueY());
                return endMotion(c, _scalingAnimFlg);
            }
            return true;
        default: return true;
    }
}

bool AnimHelperManager::stepAlpha(const rt::DisplayObjectPtr& clip) {
    AnimHelper& c = *alphaAnimHelper;
    if (!c.isActive() || !clip) return true;
    if (_alphaAnimFlg != ANIM_ALPHA_NORMAL) return true;
    c.updateDirectEasingAlpha();
    clip->setAlpha(c.currentValueX());
    if (!c.isMoveEasingAlpha()) {
        c.setOldValue(c.currentValueX(), c.oldValueY());
        c.setCurrentValue(c.endValueX(), c.currentValueY());
        clip->setAlpha(c.endValueX());
        return endMotion(c, _alphaAnimFlg);
    }
    return true;
}

// ---- stop and teardown ----

void AnimHelperManager::moveAllStop() {
    if (removed()) return;
    if (auto clip = posAnimHelper->getTargetMC()) {
        AnimHelper& c = *posAnimHelper;
        switch (_moveAnimFlg) {
            case ANIM_MOVE_EASING:
            case ANIM_MOVE_RIDGE_EASING:
            case ANIM_MOVE_GRAVITY:
            case ANIM_MOVE_GRADUALLY:
            case ANIM_MOVE_X_SIN:
            case ANIM_MOVE_Y_SIN:
            case ANIM_EASING_CONSECUTIVE:
                clip->x = c.endValueX();
                clip->y = c.endValueY();
                break;
            case ANIM_MOVE_RIDGE_BOUNCE: clip->y = c.endValueY(); break;
            default: break;
        }
        c.resetTarget();
        c.animStop();
    }
    if (auto clip = rotationAnimHelper->getTargetMC()) {
        if (_rotationAnimFlg == ANIM_ROTATION_NORMAL) clip->rotation = rotationAnimHelper->endRotation();
        rotationAnimHelper->resetTarget();
        rotationAnimHelper->animStop();
    }
    if (auto clip = sizeAnimHelper->getTargetMC()) {
        if (_scalingAnimFlg == ANIM_SCALING_EASING || _scalingAnimFlg == ANIM_SCALING_GRAVITY ||
            _scalingAnimFlg == ANIM_SCALING_GRADUALLY) {
            clip->setWidth(sizeAnimHelper->endValueX());
            clip->setHeight(sizeAnimHelper->endValueY());
        }
        sizeAnimHelper->resetTarget();
        sizeAnimHelper->animStop();
    }
    if (auto clip = alphaAnimHelper->getTargetMC()) {
        if (_alphaAnimFlg == ANIM_ALPHA_NORMAL) clip->setAlpha(alphaAnimHelper->endValueX());
        alphaAnimHelper->resetTarget();
        alphaAnimHelper->animStop();
    }
    _easingConsecutivesCnt = _easingConsecutivesTimes = 0;
    _moveAnimFlg = _rotationAnimFlg = _scalingAnimFlg = _alphaAnimFlg = ANIM_NONE;
    endFunction = nullptr;
}

void AnimHelperManager::remove() {
    if (removed()) return;
    moveAllStop();
    for (auto* c : {&posAnimHelper, &sizeAnimHelper, &rotationAnimHelper, &alphaAnimHelper}) {
        (*c)->remove();
        c->reset();
    }
    endFunction = nullptr;
    easingConsecutives.reset();
}

}  // namespace game
