#pragma once
// The frame protocol of a loading cover: an 18-frame clip that fades the screen out (frames 2 to 10), is
// held at frame 11 for as long as its owner needs, fades in (11 to 18) and then detaches itself.
#include <functional>
#include <memory>

#include "rt/display.h"

namespace game {

class BaseLoading : public rt::MovieClip {
  public:
    static constexpr int FRAME_PARKED = 1;
    static constexpr int FRAME_FADE_OUT_START = 2;
    static constexpr int FRAME_FADED_OUT = 10;
    static constexpr int FRAME_HOLD = 11;
    static constexpr int FRAME_FADED_IN = 18;

    BaseLoading();
    ~BaseLoading() override;

    void setup(std::shared_ptr<rt::MovieClip> innerMc);

    bool isShown() const;  // attached to the display tree
    void startFadeOut();
    bool isFadingOut() const;
    bool isFinishedFadeOut() const;
    void keepFadeOut();
    void startFadeIn(std::function<void()> callback = nullptr);
    bool isFadingIn() const;
    bool isFinishedFadeIn() const;

    virtual void changeToLoading();
    virtual void changeToPreInter();
    virtual void changeToShowInterNow();

  protected:
    void _startFadeOut();
    void _startFadeIn(std::function<void()> callback);

    std::shared_ptr<rt::MovieClip> innerMc;
    std::function<void()> fadeInFinishedCallback;

  private:
    void fadeInCheck();
};

}  // namespace game
