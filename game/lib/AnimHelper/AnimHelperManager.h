#pragma once
// The tween engine of one animating owner: up to four motions at once, one per channel (position, size,
// rotation, alpha). The owner starts motions with the set... operations, calls play_loop once per frame from
// its own frame handler, polls isMove and calls remove when it is torn down.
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
    static constexpr int ANIM_NONE = 0;
    static constexpr int ANIM_MOVE_EASING = 1;
    static constexpr int ANIM_MOVE_RIDGE_EASING = 2;
    static constexpr int ANIM_MOVE_GRAVITY = 3;
    static constexpr int ANIM_MOVE_RIDGE_BOUNCE = 4;
    static constexpr int ANIM_MOVE_GRADUALLY = 5;
    static constexpr int ANIM_MOVE_X_SIN = 6;
    static constexpr int ANIM_MOVE_Y_SIN = 7;
    static constexpr int ANIM_EASING_CONSECUTIVE = 10;
    static constexpr int ANIM_ROTATION_NORMAL = 100;
    static constexpr int ANIM_SCALING_EASING = 200;
    static constexpr int ANIM_SCALING_GRAVITY = 201;
    static constexpr int ANIM_SCALING_GRADUALLY = 202;
    static constexpr int ANIM_ALPHA_NORMAL = 300;

    // Keyframe table columns.
    static constexpr int CONSECUTIVE_X = 0;
    static constexpr int CONSECUTIVE_Y = 1;
    static constexpr int CONSECUTIVE_SIZE_W = 2;
    static constexpr int CONSECUTIVE_SIZE_H = 3;
    static constexpr int CONSECUTIVE_ALPHA = 4;
    static constexpr int CONSECUTIVE_ACCEL = 5;
    static constexpr int CONSECUTIVE_DELAY = 6;
    static constexpr int CONSECUTIVE_TYPE_MAX = 7;
    static constexpr int CONSECUTIVE_MAX = 100;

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
    using Row = std::array<double, CONSECUTIVE_TYPE_MAX + 1>;

    bool removed() const { return !posAnimHelper; }
    // Ends the motion of one channel: target dropped, channel stopped, mode 0, then the end callback once.
    // Returns false when the callback tore this engine down (nothing may be touched then).
    bool endMotion(AnimHelper& channel, int& mode);
    bool callEnd();
    bool stepMove(const rt::DisplayObjectPtr& clip);
    bool stepConsecutive(const rt::DisplayObjectPtr& clip);
    bool stepRotation(const rt::DisplayObjectPtr& clip);
    bool stepScaling(const rt::DisplayObjectPtr& clip);
    bool stepAlpha(const rt::DisplayObjectPtr& clip);
    void setUpConsecutiveRow(const rt::DisplayObjectPtr& clip, int row);
    void sinSetUp(const rt::DisplayObjectPtr& clip, double endX, double endY, double radius, int frames, int wavelength,
                  int mode);
    void gravitySetUp(AnimHelper& channel, int& mode, int newMode, double startX, double startY, double endX,
                      double endY, const std::string& seStr, double speed);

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
