#pragma once
// The tween engine of one animating owner: up to four motions at once, one per channel (position, size,
// rotation, alpha). The owner starts motions with the set... operations, calls play_loop once per frame from
// its own frame handler, polls isMove and calls remove when it is torn down.
//
// Behind the named set-ups stands one mechanism, the tween of one property (see Tween below): a set-up aims
// the property's channel from the clip's present value to an end value in one way of travel (eased, in equal
// steps, falling, ...) and starts it in its mode; each frame the tween steps in that mode, and when it is done
// it is ended (the end callback runs) or, when its clip has gone, detached without a call.
//
// Targets are held weakly (see AnimHelper): a clip torn down while it moves stops its channel on the next
// play_loop instead of being written after it is gone.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/AnimHelper/AnimHelper.h"
#include "rt/display.h"

namespace game {

class AnimHelperManager {
  public:
    // The modes of the channels (0 is idle); the mode fields hold them as plain numbers.
    enum Mode : int {
        ANIM_NONE = 0,
        ANIM_MOVE_EASING = 1,
        ANIM_MOVE_RIDGE_EASING = 2,
        ANIM_MOVE_GRAVITY = 3,
        ANIM_MOVE_RIDGE_BOUNCE = 4,
        ANIM_MOVE_GRADUALLY = 5,
        ANIM_MOVE_X_SIN = 6,
        ANIM_MOVE_Y_SIN = 7,
        ANIM_EASING_CONSECUTIVE = 10,
        ANIM_ROTATION_NORMAL = 100,
        ANIM_SCALING_EASING = 200,
        ANIM_SCALING_GRAVITY = 201,
        ANIM_SCALING_GRADUALLY = 202,
        ANIM_ALPHA_NORMAL = 300,
    };

    // The keyframe table: the columns of a row, the number of columns less one, and the last row.
    enum : int {
        CONSECUTIVE_X = 0,
        CONSECUTIVE_Y = 1,
        CONSECUTIVE_SIZE_W = 2,
        CONSECUTIVE_SIZE_H = 3,
        CONSECUTIVE_ALPHA = 4,
        CONSECUTIVE_ACCEL = 5,
        CONSECUTIVE_DELAY = 6,
        CONSECUTIVE_TYPE_MAX = 7,
        CONSECUTIVE_MAX = 100,
    };

    // The stage frame rate the engines read: the root object's fps (24 before there is one). A source set
    // here takes its place (tests drive the engines at chosen rates).
    static void setFpsSource(std::function<double()> source);
    static double fps();

    AnimHelperManager();
    ~AnimHelperManager();
    AnimHelperManager(const AnimHelperManager&) = delete;
    AnimHelperManager& operator=(const AnimHelperManager&) = delete;

    // ---- set-ups ----
    void setMoveEasing(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY, double acceleration = 0.8);
    void setMoveRidgeEasing(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY,
                            double acceleration = 0.8);
    void setMoveGravity(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY, const std::string& seStr = "",
                        double speed = 5);
    void setMoveRidgeGravityY(const rt::DisplayObjectPtr& clip, double endPosY, double moveX, double moveY = -50,
                              const std::string& seStr = "");
    void setMoveGradually(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY, double moveFrame = 24);
    void setMoveXSin(const rt::DisplayObjectPtr& clip, double endPosX, double radius, int moveXFrame, int wavelength);
    void setMoveYSin(const rt::DisplayObjectPtr& clip, double endPosY, double radius, int moveYFrame, int wavelength);
    // rows: 2 to 101 rows of x, y, width, height, alpha[, acceleration[, delay in seconds]].
    // A list outside those bounds, or a row with fewer than five values, starts nothing.
    void setMoveEasingConsecutive(const rt::DisplayObjectPtr& clip, const std::vector<std::vector<double>>& rows);
    void setRotationGradually(const rt::DisplayObjectPtr& clip, double rotationPlus, double moveSeconds = 0.5);
    void setScalingEasing(const rt::DisplayObjectPtr& clip, double endSizeW, double endSizeH,
                          double acceleration = 0.8);
    void setScalingGravity(const rt::DisplayObjectPtr& clip, double endSizeW, double endSizeH,
                           const std::string& seStr = "", double speed = 5);
    void setScalingGradually(const rt::DisplayObjectPtr& clip, double endSizeW, double endSizeH, double moveFrame = 24);
    void setAlphaEasing(const rt::DisplayObjectPtr& clip, double endAlpha, double acceleration = 0.8);

    // Older names.
    void moveSet(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY, double acceleration = 0.8) {
        setMoveEasing(clip, endPosX, endPosY, acceleration);
    }
    void moveSetGravity(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY, const std::string& seStr = "",
                        double speed = 5) {
        setMoveGravity(clip, endPosX, endPosY, seStr, speed);
    }
    void moveSetGradually(const rt::DisplayObjectPtr& clip, double endPosX, double endPosY, double moveFrame = 1) {
        setMoveGradually(clip, endPosX, endPosY, moveFrame);
    }
    void rotationGraduallySet(const rt::DisplayObjectPtr& clip, double rotationPlus, double moveSeconds = 0.5) {
        setRotationGradually(clip, rotationPlus, moveSeconds);
    }

    // ---- other operations ----
    void play_loop();
    void setDelaySeconds(double seconds);
    void setEndCallBack(std::function<void()> callback) { endFunction = std::move(callback); }
    void moveAllStop();
    void remove();
    void setTraceName(const std::string& name);
    void setTraceOutPutFlg(bool flag);

    // ---- queries ----
    bool isMove() const { return _moveAnimFlg > 0 || _rotationAnimFlg > 0 || _scalingAnimFlg > 0 || _alphaAnimFlg > 0; }
    int moveAnimFlg() const { return _moveAnimFlg; }
    int rotationAnimFlg() const { return _rotationAnimFlg; }
    int scalingAnimFlg() const { return _scalingAnimFlg; }
    int alphaAnimFlg() const { return _alphaAnimFlg; }
    double oldPosX() const { return posAnimHelper ? posAnimHelper->oldValueX() : 0; }
    double oldPointY() const { return posAnimHelper ? posAnimHelper->oldValueY() : 0; }
    int easingConsecutivesCnt() const { return _easingConsecutivesCnt; }
    int easingConsecutivesTimes() const { return _easingConsecutivesTimes; }
    int getDelayTime() const { return delayTime; }
    const std::string& getSeStrTag() const { return seStrTag; }

    // The channels, for inspection.
    const AnimHelper* positionChannel() const { return posAnimHelper.get(); }
    const AnimHelper* sizeChannel() const { return sizeAnimHelper.get(); }
    const AnimHelper* rotationChannel() const { return rotationAnimHelper.get(); }
    const AnimHelper* alphaChannel() const { return alphaAnimHelper.get(); }

  private:
    bool removed() const { return !posAnimHelper; }
    using Row = std::array<double, CONSECUTIVE_TYPE_MAX + 1>;

    // The mechanism behind the set-up operations: a tween of one property of the clip, run by the channel
    // that owns the property, in one of its modes. Position and size are pairs (x and y, width and height);
    // rotation and alpha are one value, held in the first half of the channel's pairs.
    enum class Property { Position, Size, Rotation, Alpha };
    struct Tween {
        Property property;
        AnimHelper& channel;
        int& mode;  // the channel's mode field; ANIM_NONE while the channel is idle
    };
    Tween tween(Property property);
    static bool oneValue(Property p) { return p == Property::Rotation || p == Property::Alpha; }
    static AnimHelper::Pair valueOf(Property p, const rt::DisplayObject& clip);
    static void write(Property p, rt::DisplayObject& clip, double x, double y);
    static void shift(Property p, rt::DisplayObject& clip, double dx, double dy);

    // ---- set-up of a tween ----
    // The channel targets the clip (whose name becomes the diagnostic name).
    AnimHelper& attach(const Tween& t, const rt::DisplayObjectPtr& clip);
    // attach, and the channel holds the property's present value as start and the given end as end.
    AnimHelper& aim(const Tween& t, const rt::DisplayObjectPtr& clip, double endX, double endY);
    // aim for an easing: distance and acceleration.
    void aimEasing(const Tween& t, const rt::DisplayObjectPtr& clip, double endX, double endY, double acceleration);
    // aim for equal steps over a number of frames: frame count 0, the frame limit and the per-frame speed.
    void aimSteps(const Tween& t, const rt::DisplayObjectPtr& clip, double endX, double endY, int frames);
    // aim for a fall: fall speed and sound tag. False, with the tween detached and a waiting end callback
    // dropped uncalled, when the property stands at the end already.
    bool aimFall(const Tween& t, const rt::DisplayObjectPtr& clip, double endX, double endY, double speedX,
                 double speedY, const std::string& seStr);
    // The channel takes the mode and starts.
    static void run(const Tween& t, int mode);
    // A set-up starts only for a clip, on an engine not removed.
    bool canStart(const rt::DisplayObjectPtr& clip) const;
    // The set-ups of the three ways a property travels: eased, in equal steps over a number of frames (cut to
    // a whole number), or falling at a speed with bounces.
    void ease(Property p, int mode, const rt::DisplayObjectPtr& clip, double endX, double endY, double acceleration);
    void walk(Property p, int mode, const rt::DisplayObjectPtr& clip, double endX, double endY, double frames);
    void fall(Property p, int mode, const rt::DisplayObjectPtr& clip, double endX, double endY,
              const std::string& seStr, double speed);
    void sinSetUp(const rt::DisplayObjectPtr& clip, double endX, double endY, double radius, int frames, int wavelength,
                  int mode);
    void setUpConsecutiveRow(const rt::DisplayObjectPtr& clip, int row);

    // ---- frame step and end of a tween ----
    // One frame of the tween in its mode. Returns false when an end callback tore this engine down (nothing
    // may be touched then).
    bool step(const Tween& t);
    static void advanceEasing(const Tween& t);
    static bool isEasing(const Tween& t);
    bool stepEasing(const Tween& t, rt::DisplayObject& clip);
    bool stepFall(const Tween& t, rt::DisplayObject& clip);
    bool stepSteps(const Tween& t, rt::DisplayObject& clip);
    bool stepSine(const Tween& t, rt::DisplayObject& clip);
    bool stepRidgeBounce(const Tween& t, rt::DisplayObject& clip);
    bool stepRotation(const Tween& t, rt::DisplayObject& clip);
    bool stepConsecutive(const rt::DisplayObjectPtr& clip);
    // The channel's current value becomes its previous one and its end value the current one.
    static void settle(const Tween& t);
    // An eased tween arrives: settled, the clip on the end value, then ended.
    bool arrive(const Tween& t, rt::DisplayObject& clip);
    // The clip on the tween's end value, as moveAllStop leaves it.
    static void snapToEnd(const Tween& t, rt::DisplayObject& clip);
    // Target dropped, channel stopped, mode none; nothing is called.
    static void detach(const Tween& t);
    // detach, then the end callback once. Returns false when the callback tore this engine down.
    bool end(const Tween& t);
    bool callEnd();

    std::unique_ptr<AnimHelper> posAnimHelper, sizeAnimHelper, rotationAnimHelper, alphaAnimHelper;
    int _moveAnimFlg = 0, _rotationAnimFlg = 0, _scalingAnimFlg = 0, _alphaAnimFlg = 0;
    int delayTime = 0;
    std::string seStrTag;
    std::function<void()> endFunction;
    std::unique_ptr<std::vector<Row>> easingConsecutives;
    int _easingConsecutivesCnt = 0;
    int _easingConsecutivesTimes = 0;
    std::string traceName;
    bool traceOutPutFlg = true;
    // Lives as long as the engine; an end callback that destroys the engine expires it.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
