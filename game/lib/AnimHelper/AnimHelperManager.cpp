/*
 * Runs up to four motions side by side, one channel each for position, size, rotation and alpha. A
 * set-up method picks its channel through tween(), aims it from the clip's present value to the
 * end value and lets run() store the mode. play_loop() then sends each running mode through step()
 * to the function that moves the clip. On arrival the channel is released before endFunction is
 * called, since that callback may start new motions or destroy the engine. A false result passed
 * up to play_loop() means the engine is gone and no member may be touched. The channels share
 * delayTime and endFunction.
 */
#include "lib/AnimHelper/AnimHelperManager.h"

#include <algorithm>

#include "Main.h"
#include "system/SeHook.h"

namespace game {

namespace {
// The static lives inside the function so that it is constructed on first use, which lets
// setFpsSource() be called even while other globals are still being initialised.
std::function<double()>& fpsSourceRef() {
    static std::function<double()> source;
    return source;
}
}  // namespace

void AnimHelperManager::setFpsSource(std::function<double()> source) { fpsSourceRef() = std::move(source); }

// A source that was set wins over the running Main, and 24 serves when there is neither. Set-ups
// turn seconds into frames with this rate once, so a later change of rate does not alter a
// rotation or delay already counted out.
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
    // The channels start with logging on, so the engine's own flag has to be passed down once.
    setTraceOutPutFlg(traceOutPutFlg);
}

AnimHelperManager::~AnimHelperManager() = default;

void AnimHelperManager::setTraceName(const std::string& name) {
    traceName = name;
    // After remove() the channel pointers are null, so just the engine's own copy is updated.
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

// ---- the property tween ----

AnimHelperManager::Tween AnimHelperManager::tween(Property property) {
    // The result refers to the channel and to the mode member instead of copying them, so writing
    // t.mode changes the engine. It must not be used once remove() has freed the channels.
    switch (property) {
        case Property::Size: return {property, *sizeAnimHelper, _scalingAnimFlg};
        case Property::Rotation: return {property, *rotationAnimHelper, _rotationAnimFlg};
        case Property::Alpha: return {property, *alphaAnimHelper, _alphaAnimFlg};
        case Property::Position: break;
    }
    return {Property::Position, *posAnimHelper, _moveAnimFlg};
}

// Properties with one value put it in x and leave y at 0, which lets the steps below treat the
// four properties alike.
AnimHelper::Pair AnimHelperManager::valueOf(Property p, const rt::DisplayObject& clip) {
    switch (p) {
        case Property::Position: return {clip.x, clip.y};
        case Property::Size: return {clip.width(), clip.height()};
        case Property::Rotation: return {clip.rotation, 0};
        case Property::Alpha: return {clip.alpha(), 0};
    }
    return {};
}

void AnimHelperManager::write(Property p, rt::DisplayObject& clip, double x, double y) {
    switch (p) {
        case Property::Position:
            clip.x = x;
            clip.y = y;
            return;
        case Property::Size:
            clip.setWidth(x);
            clip.setHeight(y);
            return;
        case Property::Rotation: clip.rotation = x; return;
        case Property::Alpha: clip.setAlpha(x); return;
    }
}

void AnimHelperManager::shift(Property p, rt::DisplayObject& clip, double dx, double dy) {
    if (p == Property::Position) {
        clip.x += dx;
        clip.y += dy;
    } else if (p == Property::Size) {
        clip.setWidth(clip.width() + dx);
        clip.setHeight(clip.height() + dy);
    } else {
        write(p, clip, valueOf(p, clip).x + dx, 0);
    }
}

// The clip must not be null here, because its name is read; the public set-ups check that through
// canStart().
AnimHelper& AnimHelperManager::attach(const Tween& t, const rt::DisplayObjectPtr& clip) {
    t.channel.setTarget(clip);
    traceName = clip->name;
    return t.channel;
}

// The start is the clip's value at this moment, so a set-up made in the middle of another motion
// carries on from where the clip stands. Rotation and alpha touch just the x of the start and end
// pairs.
AnimHelper& AnimHelperManager::aim(const Tween& t, const rt::DisplayObjectPtr& clip, double endX, double endY) {
    AnimHelper& c = attach(t, clip);
    const AnimHelper::Pair from = valueOf(t.property, *clip);
    if (oneValue(t.property)) {
        c.setStartAlpha(from.x);
        c.setEndAlpha(endX);
    } else {
        c.setStartValue(from.x, from.y);
        c.setEndValue(endX, endY);
    }
    return c;
}

// The distance is measured after aim() has stored both ends: from (0, 0) to (30, 40) it is 50. The
// acceleration is the share of the distance kept per step, so it has to be below 1 for the motion
// to finish.
void AnimHelperManager::aimEasing(const Tween& t, const rt::DisplayObjectPtr& clip, double endX, double endY,
                                  double acceleration) {
    AnimHelper& c = aim(t, clip, endX, endY);
    if (oneValue(t.property))
        c.calculationDistanceAlpha();
    else
        c.calculationDistance();
    c.setAcceleration(acceleration);
}

// The frame limit has to be stored before calculationMoveFrame(), which divides by it. A way of
// 120 in 24 frames gives 5 per frame.
void AnimHelperManager::aimSteps(const Tween& t, const rt::DisplayObjectPtr& clip, double endX, double endY,
                                 int frames) {
    AnimHelper& c = aim(t, clip, endX, endY);
    c.resetMoveFrameCnt();
    c.setMoveFrameMax(frames);
    c.calculationMoveFrame();
}

// Returns false when there is no way to fall. The property's former motion is then stopped too,
// and the end callback is dropped without being called, so the caller must not go on to run().
bool AnimHelperManager::aimFall(const Tween& t, const rt::DisplayObjectPtr& clip, double endX, double endY,
                                double speedX, double speedY, const std::string& seStr) {
    AnimHelper& c = aim(t, clip, endX, endY);
    if (c.isSamePosition()) {
        detach(t);
        endFunction = nullptr;
        return false;
    }
    c.setFallSpeed(speedX, speedY);
    seStrTag = seStr;
    c.setSeStrTag(seStr);
    return true;
}

// Both marks are needed: play_loop() looks at the mode, and step() ignores a channel that is not
// active.
void AnimHelperManager::run(const Tween& t, int mode) {
    t.mode = mode;
    t.channel.animStart();
}

// A set-up that fails this check returns without changing anything, so a motion already running
// goes on.
bool AnimHelperManager::canStart(const rt::DisplayObjectPtr& clip) const { return clip && !removed(); }

void AnimHelperManager::ease(Property p, int mode, const rt::DisplayObjectPtr& clip, double endX, double endY,
                             double acceleration) {
    if (!canStart(clip)) return;
    const Tween t = tween(p);
    aimEasing(t, clip, endX, endY, acceleration);
    run(t, mode);
}

// A part of a frame is cut off, so 12.9 frames become 12. With 0 frames the speed is 0 and the
// first step puts the clip at its end value.
void AnimHelperManager::walk(Property p, int mode, const rt::DisplayObjectPtr& clip, double endX, double endY,
                             double frames) {
    if (!canStart(clip)) return;
    const Tween t = tween(p);
    aimSteps(t, clip, endX, endY, AnimHelper::wholeFrames(frames));
    run(t, mode);
}

void AnimHelperManager::fall(Property p, int mode, const rt::DisplayObjectPtr& clip, double endX, double endY,
                             const std::string& seStr, double speed) {
    if (!canStart(clip)) return;
    const Tween t = tween(p);
    if (!aimFall(t, clip, endX, endY, speed, speed, seStr)) return;
    // Copies the start into the channel's current value and picks the directions. Without it the
    // fall would go on from the numbers of an earlier motion.
    t.channel.calculationGravityDirection();
    run(t, mode);
}

// ---- set-ups: each names a property, a mode and its values ----

// Eased.

void AnimHelperManager::setMoveEasing(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY,
                                      double acceleration) {
    ease(Property::Position, ANIM_MOVE_EASING, clip, endPosX, endPosY, acceleration);
}

void AnimHelperManager::setMoveRidgeEasing(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY,
                                           double acceleration) {
    ease(Property::Position, ANIM_MOVE_RIDGE_EASING, clip, endPosX, endPosY, acceleration);
}

void AnimHelperManager::setAlphaEasing(const rt::DisplayObjectPtr& clip, double endAlpha, double acceleration) {
    ease(Property::Alpha, ANIM_ALPHA_NORMAL, clip, endAlpha, 0, acceleration);
}

void AnimHelperManager::setScalingEasing(const rt::DisplayObjectPtr& clip, double endSizeW, double endSizeH,
                                         double acceleration) {
    ease(Property::Size, ANIM_SCALING_EASING, clip, endSizeW, endSizeH, acceleration);
}

// Falling, with bounces.

void AnimHelperManager::setMoveGravity(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY,
                                       const std::string& seStr, double speed) {
    fall(Property::Position, ANIM_MOVE_GRAVITY, clip, endPosX, endPosY, seStr, speed);
}

void AnimHelperManager::setScalingGravity(const rt::DisplayObjectPtr& clip, double endSizeW, double endSizeH,
                                          const std::string& seStr, double speed) {
    fall(Property::Size, ANIM_SCALING_GRAVITY, clip, endSizeW, endSizeH, seStr, speed);
}

// The end x is the clip's own x, so the check for an empty way depends on y alone. moveX is added
// to x unchanged on each step, while moveY is the first vertical speed: -20 becomes -17.3 on the
// first step and lifts the clip by that much.
void AnimHelperManager::setMoveRidgeGravityY(const rt::DisplayObjectPtr& clip, double endPosY, double moveX,
                                             double moveY, const std::string& seStr) {
    if (!canStart(clip)) return;
    const Tween t = tween(Property::Position);
    if (!aimFall(t, clip, clip->x, endPosY, moveX, moveY, seStr)) return;
    // updateMoveRidghBounce() adds the speed to the old value, so the clip's height has to be
    // placed there before the first step.
    t.channel.setOldValue(clip->x, clip->y);
    t.channel.setGroundValue(clip->x, endPosY);
    run(t, ANIM_MOVE_RIDGE_BOUNCE);
}

// In equal steps.

void AnimHelperManager::setMoveGradually(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY,
                                         double moveFrame) {
    walk(Property::Position, ANIM_MOVE_GRADUALLY, clip, endPosX, endPosY, moveFrame);
}

// frames sets how long the travel lasts and wavelength how many frames one full swing takes, so 60
// frames with a wavelength of 20 give three swings.
void AnimHelperManager::sinSetUp(const rt::DisplayObjectPtr& clip, double endX, double endY, double radius, int frames,
                                 int wavelength, int mode) {
    const Tween t = tween(Property::Position);
    aimSteps(t, clip, endX, endY, frames);
    t.channel.setMoveSinRadius(radius);
    t.channel.setMoveSinWavelength(wavelength);
    run(t, mode);
}

void AnimHelperManager::setMoveXSin(const rt::DisplayObjectPtr& clip, double endPosX, double radius, int moveXFrame,
                                    int wavelength) {
    // Passing the clip's own y as the end keeps start and end y equal, which is how the sine
    // calculation knows to swing y while x travels.
    if (canStart(clip)) sinSetUp(clip, endPosX, clip->y, radius, moveXFrame, wavelength, ANIM_MOVE_X_SIN);
}

void AnimHelperManager::setMoveYSin(const rt::DisplayObjectPtr& clip, double endPosY, double radius, int moveYFrame,
                                    int wavelength) {
    if (canStart(clip)) sinSetUp(clip, clip->x, endPosY, radius, moveYFrame, wavelength, ANIM_MOVE_Y_SIN);
}

void AnimHelperManager::setScalingGradually(const rt::DisplayObjectPtr& clip, double endSizeW, double endSizeH,
                                            double moveFrame) {
    walk(Property::Size, ANIM_SCALING_GRADUALLY, clip, endSizeW, endSizeH, moveFrame);
}

// Keyframes, and rotation.

void AnimHelperManager::setUpConsecutiveRow(const rt::DisplayObjectPtr& clip, int row) {
    // Expects the clip to stand at the pose the row starts from, because aimEasing() reads the
    // start values off it. The three parts share the row's acceleration.
    const Row& r = (*easingConsecutives)[row];
    const double accel = r[CONSECUTIVE_ACCEL];
    aimEasing(tween(Property::Position), clip, r[CONSECUTIVE_X], r[CONSECUTIVE_Y], accel);
    aimEasing(tween(Property::Size), clip, r[CONSECUTIVE_SIZE_W], r[CONSECUTIVE_SIZE_H], accel);
    aimEasing(tween(Property::Alpha), clip, r[CONSECUTIVE_ALPHA], 0, accel);
    // The delay is waited out before this row begins to move; 0.5 seconds at 24 fps gives 12
    // frames. It replaces a delay set earlier through setDelaySeconds().
    delayTime = AnimHelper::wholeFrames(fps() * r[CONSECUTIVE_DELAY]);
}

void AnimHelperManager::setMoveEasingConsecutive(const rt::DisplayObjectPtr& clip,
                                                 const std::vector<std::vector<double>>& rows) {
    if (!canStart(clip)) return;
    // Row 0 is the starting pose and each later row is a target, so at least two rows are needed.
    // A table that fails these checks is refused before the clip or a running motion is changed.
    if (rows.size() < 2 || rows.size() > static_cast<size_t>(CONSECUTIVE_MAX) + 1) return;
    for (const auto& r : rows)
        if (r.size() < 5) return;

    if (!easingConsecutives) easingConsecutives = std::make_unique<std::vector<Row>>(CONSECUTIVE_MAX + 1, Row{});
    auto& table = *easingConsecutives;
    _easingConsecutivesCnt = 0;
    _easingConsecutivesTimes = static_cast<int>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& t = table[i];
        // The table is kept between sequences, so old values are cleared first; columns the caller
        // left out then read as 0.
        t.fill(0);
        for (size_t j = 0; j < rows[i].size() && j < static_cast<size_t>(CONSECUTIVE_TYPE_MAX); ++j) t[j] = rows[i][j];
        // An acceleration of 0 means the one of the row above, or 0.8 in the first row. Given 0,
        // 0.9, 0 the rows get 0.8, 0.9, 0.9. This relies on filling the rows from the top.
        if (t[CONSECUTIVE_ACCEL] == 0) t[CONSECUTIVE_ACCEL] = i == 0 ? 0.8 : table[i - 1][CONSECUTIVE_ACCEL];
    }

    // The starting pose is put on the clip directly and without easing. This has to come before
    // row 1 is set up, which takes its start values from the clip.
    const Row& first = table[0];
    clip->x = first[CONSECUTIVE_X];
    clip->y = first[CONSECUTIVE_Y];
    clip->setWidth(first[CONSECUTIVE_SIZE_W]);
    clip->setHeight(first[CONSECUTIVE_SIZE_H]);
    clip->setAlpha(first[CONSECUTIVE_ALPHA]);
    traceName = clip->name;

    _easingConsecutivesCnt = 1;
    setUpConsecutiveRow(clip, 1);
    // The mode of the position channel stands for the whole sequence; stepConsecutive() moves size
    // and alpha along with it.
    run(tween(Property::Position), ANIM_EASING_CONSECUTIVE);
    sizeAnimHelper->animStart();
    alphaAnimHelper->animStart();
}

void AnimHelperManager::setRotationGradually(const rt::DisplayObjectPtr& clip, double rotationPlus,
                                             double moveSeconds) {
    if (!canStart(clip)) return;
    const Tween t = tween(Property::Rotation);
    AnimHelper& c = attach(t, clip);
    // The end angle is fixed now, as the present rotation plus the turn. stepRotation() writes it
    // at the finish, so rounding from the added steps does not remain.
    c.setEndRotation(clip->rotation + rotationPlus);
    c.setRotationSpeed(moveSeconds, rotationPlus, fps());
    run(t, ANIM_ROTATION_NORMAL);
}

// There is one counter for the whole engine, so the wait holds back all four channels. 1.5 seconds
// at 24 fps gives 36 frames.
void AnimHelperManager::setDelaySeconds(double seconds) { delayTime = AnimHelper::wholeFrames(fps() * seconds); }

// ---- frame step ----

bool AnimHelperManager::callEnd() {
    if (!endFunction) return true;
    // This weak copy shows after the call whether the engine still exists. Once it has expired
    // even endFunction must not be touched, and false tells the callers to return at once.
    std::weak_ptr<int> alive = life_;
    auto fn = endFunction;  // the engine may be torn down by the call; keep the function alive for it
    fn();
    if (alive.expired()) return false;
    endFunction = nullptr;  // one call per setting, also when the callback set a new one
    return true;
}

void AnimHelperManager::detach(const Tween& t) {
    t.channel.resetTarget();
    t.channel.animStop();
    t.mode = ANIM_NONE;
}

// The channel is released before the callback runs, so a new motion started on the same property
// by the callback is not wiped out afterwards.
bool AnimHelperManager::end(const Tween& t) {
    detach(t);
    return callEnd();
}

void AnimHelperManager::play_loop() {
    if (!isMove() || removed()) return;

    const Tween order[] = {tween(Property::Position), tween(Property::Rotation), tween(Property::Size),
                           tween(Property::Alpha)};
    // A channel whose clip has gone stops silently, one per frame.
    for (const Tween& t : order) {
        if (t.channel.isActive() && !t.channel.isTargetMC()) {
            detach(t);
            return;
        }
    }

    // A delay of 12 skips 12 calls, and the 13th makes the first step. The check for lost clips
    // stands above this, so they are released during a delay as well.
    if (delayTime > 0) {
        --delayTime;
        return;
    }

    for (const Tween& t : order) {
        // The mode is read when its turn comes, so an alpha motion started by the end callback of
        // a position motion makes its first step in this same call.
        if (t.mode > 0 && !step(t)) return;
        if (removed()) return;  // an end callback removed the engine: its channels are gone
    }
}

bool AnimHelperManager::step(const Tween& t) {
    // This shared pointer keeps the clip alive for the whole step, even if the end callback drops
    // the last other reference to it.
    const rt::DisplayObjectPtr clip = t.channel.getTargetMC();
    if (!t.channel.isActive() || !clip) return true;
    switch (t.mode) {
        case ANIM_MOVE_EASING:
        case ANIM_MOVE_RIDGE_EASING:
        case ANIM_SCALING_EASING:
        case ANIM_ALPHA_NORMAL: return stepEasing(t, *clip);
        case ANIM_MOVE_GRAVITY:
        case ANIM_SCALING_GRAVITY: return stepFall(t, *clip);
        case ANIM_MOVE_GRADUALLY:
        case ANIM_SCALING_GRADUALLY: return stepSteps(t, *clip);
        case ANIM_MOVE_X_SIN:
        case ANIM_MOVE_Y_SIN: return stepSine(t, *clip);
        case ANIM_MOVE_RIDGE_BOUNCE: return stepRidgeBounce(t, *clip);
        case ANIM_ROTATION_NORMAL: return stepRotation(t, *clip);
        case ANIM_EASING_CONSECUTIVE: return stepConsecutive(clip);
        default: return true;
    }
}

// A keyframe sequence has no case of its own: its parts ease in a straight line, chosen by
// property.
void AnimHelperManager::advanceEasing(const Tween& t) {
    if (t.mode == ANIM_MOVE_RIDGE_EASING)
        t.channel.updateRidgeEasing();
    else if (oneValue(t.property))
        t.channel.updateDirectEasingAlpha();
    else
        t.channel.updateDirectEasing();
}

bool AnimHelperManager::isEasing(const Tween& t) {
    return oneValue(t.property) ? t.channel.isMoveEasingAlpha() : t.channel.isMoveEasing();
}

// Updates the channel's record and not the clip: the last eased value becomes the old one and the
// end value the current one.
void AnimHelperManager::settle(const Tween& t) {
    AnimHelper& c = t.channel;
    if (oneValue(t.property)) {
        c.setOldValue(c.currentValueX(), c.oldValueY());
        c.setCurrentValue(c.endValueX(), c.currentValueY());
    } else {
        c.setOldValue(c.currentValueX(), c.currentValueY());
        c.setCurrentValue(c.endValueX(), c.endValueY());
    }
}

// Easing stops a little short, for example at about 99.08 on the way from 0 to 100 with 0.8, and
// writing the end value closes that gap. For a sine motion it also puts the clip back on its line
// of travel.
bool AnimHelperManager::arrive(const Tween& t, rt::DisplayObject& clip) {
    settle(t);
    write(t.property, clip, t.channel.endValueX(), t.channel.endValueY());
    // A position motion that arrives also ends the count of a keyframe sequence.
    if (t.property == Property::Position) _easingConsecutivesCnt = _easingConsecutivesTimes = 0;
    return end(t);
}

bool AnimHelperManager::stepEasing(const Tween& t, rt::DisplayObject& clip) {
    AnimHelper& c = t.channel;
    advanceEasing(t);
    write(t.property, clip, c.currentValueX(), c.currentValueY());
    // arrive() runs just when the easing is over, and its result tells whether the engine survived
    // the callback.
    return isEasing(t) || arrive(t, clip);
}

bool AnimHelperManager::stepFall(const Tween& t, rt::DisplayObject& clip) {
    AnimHelper& c = t.channel;
    c.updateMoveFall();
    // Read before the write below, so this is the value from the last frame. Read afterwards, it
    // would match the channel's new value and the fall would seem to rest on every step.
    const AnimHelper::Pair at = valueOf(t.property, clip);
    const bool rests = c.isMostRecentSamePosition(at.x, at.y) || c.isBounceMax();
    // The channel is used again and the fall set-ups do not clear the counts, so they go back to 0
    // here.
    if (rests) c.setBounceNum(0, 0);
    c.setOldValue(at.x, at.y);
    if (!rests) {
        write(t.property, clip, c.currentValueX(), c.currentValueY());
        return true;
    }
    // Both end values are written, because one axis coming to rest ends the fall while the other
    // may still be on its way.
    write(t.property, clip, c.endValueX(), c.endValueY());
    return end(t);
}

bool AnimHelperManager::stepSteps(const Tween& t, rt::DisplayObject& clip) {
    AnimHelper& c = t.channel;
    c.graduallyCountUp();
    AnimHelper::Pair at = valueOf(t.property, clip);
    c.setOldValue(at.x, at.y);
    // The step is added to the clip's present value, not worked out from the start, so a shift
    // made by other code during the motion stays until the end value is written.
    shift(t.property, clip, c.moveSpeedX(), c.moveSpeedY());
    if (!c.isMoveFrameOver()) return true;
    at = valueOf(t.property, clip);
    c.setOldValue(at.x, at.y);
    write(t.property, clip, c.endValueX(), c.endValueY());
    return end(t);
}

bool AnimHelperManager::stepSine(const Tween& t, rt::DisplayObject& clip) {
    AnimHelper& c = t.channel;
    // Counted before the sine is worked out, so the first step uses frame 1 and already leaves the
    // line.
    c.graduallyCountUp();
    c.setOldValue(clip.x, clip.y);
    if (t.mode == ANIM_MOVE_X_SIN) {
        // The travelling axis adds up its steps, while the swinging axis is set afresh from the
        // start value each time and so does not drift.
        clip.x += c.moveSpeedX();
        c.updateMoveSin();
        clip.y = c.currentValueY();
    } else {
        clip.y += c.moveSpeedY();
        c.updateMoveSin();
        clip.x = c.currentValueX();
    }
    return !c.isMoveFrameOver() || arrive(t, clip);
}

bool AnimHelperManager::stepRidgeBounce(const Tween& t, rt::DisplayObject& clip) {
    AnimHelper& c = t.channel;
    // The new height is worked out before the query, which compares it with the height the clip
    // still has from the last frame.
    c.updateMoveRidghBounce();
    if (!c.isMoveRidghBounce()) {
        c.setBounceNum(0, 0);
        // Just y is set to its end. x stays where the sideways speed has brought it, since the
        // stored end x is the x the clip started from.
        clip.y = c.endValueY();
        return end(t);
    }
    SeHook::play(seStrTag + "_1");
    clip.y = c.oldValueY();
    clip.x += c.moveSpeedX();
    return true;
}

bool AnimHelperManager::stepRotation(const Tween& t, rt::DisplayObject& clip) {
    // This call both counts the frame and turns the clip, so the limit is tested after the turn.
    t.channel.rotationCountUp();
    if (!t.channel.isMoveFrameOver()) return true;
    write(t.property, clip, t.channel.endRotation(), 0);
    return end(t);
}

bool AnimHelperManager::stepConsecutive(const rt::DisplayObjectPtr& clip) {
    // Position, size and alpha ease together to the row's values; the sequence ends after its last row.
    const Tween parts[] = {tween(Property::Position), tween(Property::Size), tween(Property::Alpha)};
    bool done = true;
    for (const Tween& t : parts) {
        advanceEasing(t);
        if (auto target = t.channel.getTargetMC())
            write(t.property, *target, t.channel.currentValueX(), t.channel.currentValueY());
    }
    // The row is over when all three parts have finished; a part that finishes early keeps closing
    // in on its end value meanwhile.
    for (const Tween& t : parts) done = done && !isEasing(t);
    if (!done) return true;
    // The counter is the index of the row being played. With three rows, 1 < 2 moves on to row 2,
    // and then 2 < 2 fails and the sequence ends.
    if (_easingConsecutivesCnt < _easingConsecutivesTimes - 1) {
        ++_easingConsecutivesCnt;
        // The next row starts from the clip as it stands, less than one unit of distance short of
        // the former row's position.
        setUpConsecutiveRow(clip, _easingConsecutivesCnt);
        return true;
    }

    // The channels must still hold their end values for the writes that follow, and the callback
    // comes last, when the sequence no longer counts as running.
    for (const Tween& t : parts) settle(t);
    for (const Tween& t : parts) write(t.property, *clip, t.channel.endValueX(), t.channel.endValueY());
    for (const Tween& t : parts) {
        t.channel.resetTarget();
        t.channel.animStop();
    }
    _moveAnimFlg = ANIM_NONE;
    _easingConsecutivesCnt = _easingConsecutivesTimes = 0;
    return callEnd();
}

// ---- stop and teardown ----

void AnimHelperManager::snapToEnd(const Tween& t, rt::DisplayObject& clip) {
    const AnimHelper& c = t.channel;
    switch (t.mode) {
        case ANIM_NONE: return;
        // The end x of a ridge bounce is the starting x, so writing it would throw the clip back
        // sideways.
        case ANIM_MOVE_RIDGE_BOUNCE: clip.y = c.endValueY(); return;
        // Rotation keeps its goal in a field of its own, and the channel's end pair is not set for
        // it.
        case ANIM_ROTATION_NORMAL: write(t.property, clip, c.endRotation(), 0); return;
        default: write(t.property, clip, c.endValueX(), c.endValueY()); return;
    }
}

void AnimHelperManager::moveAllStop() {
    if (removed()) return;
    for (const Tween& t :
         {tween(Property::Position), tween(Property::Rotation), tween(Property::Size), tween(Property::Alpha)}) {
        if (auto clip = t.channel.getTargetMC()) {
            snapToEnd(t, *clip);
            t.channel.resetTarget();
            t.channel.animStop();
        }
    }
    _easingConsecutivesCnt = _easingConsecutivesTimes = 0;
    _moveAnimFlg = _rotationAnimFlg = _scalingAnimFlg = _alphaAnimFlg = ANIM_NONE;
    // The callback is dropped without being called: stopping by hand does not count as arriving.
    endFunction = nullptr;
}

void AnimHelperManager::remove() {
    if (removed()) return;
    // Clips still in motion are brought to their end through the channels, so this has to happen
    // before the channels are freed. A second call returns above.
    moveAllStop();
    for (auto* c : {&posAnimHelper, &sizeAnimHelper, &rotationAnimHelper, &alphaAnimHelper}) {
        (*c)->remove();
        c->reset();
    }
    endFunction = nullptr;
    easingConsecutives.reset();
}

}  // namespace game
