#pragma once
// The ending after the last chapter, over the closed story picture: a background fades in, a photo
// animation plays, the end roll rises with the logo until the logo rests at y 560, roll and logo fade, the
// sign fades in to the closing door, and a prompt asks for a tap. The first time the tap opens the review
// request (EndingReviewPop), whose buttons lead to the title; in a replay from the picture book the player
// may hold a finger down to speed the roll up, and the tap ends the ending (notifyParentEnd).
//
// The ending switches the idle and resume interstitials off while it runs; the review request switches
// them on again on its way to the title, and a replay that ends gives them and the footer banner back to the
// café.
#include <memory>

#include "base/BasePop.h"

namespace game {

class EndingReviewPop;

class EndingPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "EndingPop";
    static constexpr int STAT_NONE = 0;
    static constexpr int STAT_HAIKEI_FADE = 1;
    static constexpr int STAT_PHOTO_ANIM = 2;
    static constexpr int STAT_ENDROLL_MOVE = 3;
    static constexpr int STAT_ENDROLL_HIDE = 4;
    static constexpr int STAT_CLOSE_DISP = 5;
    static constexpr int STAT_TAP_DISP = 6;
    static constexpr int STAT_TAP_DELAY = 7;
    static constexpr int STAT_REVIEW = 8;
    static constexpr int STAT_DELAY = 100;
    static constexpr int ENDROLL_DISTANCE = 375;
    static constexpr int BUTTON_DISPLAY = 1;
    static constexpr int TAP_UP = 0;
    static constexpr int TAP_DOWN = 1;
    static constexpr double LOGO_REST_Y = 560;
    static constexpr double ROLL_STEP = 4;
    static constexpr double ROLL_STEP_HELD = 12;
    // Fades counted in frames: 0.05 of alpha per frame (background, roll and logo), 0.02 (sign, prompt).
    static constexpr int FADE_FRAMES_FAST = 20;
    static constexpr int FADE_FRAMES_SLOW = 50;
    static std::shared_ptr<EndingPop> create();

    EndingPop();
    ~EndingPop() override;
    void construct() override;
    void popOpen(int replay);
    void play_loop() override;
    void remove() override;

    // 1 when the ending is tapped to its end (this popup sets it); the story popup reads and clears it.
    int notifyParentEnd = 0;

    int animStat() const { return popAnimStat; }
    int holdState() const { return tapFlg; }
    bool replaying() const { return replayFlg == 1; }
    std::shared_ptr<EndingReviewPop> reviewPop() const { return endingReviewPop; }
    rt::DisplayObjectPtr endRoll() const { return mc_endRoll; }
    rt::DisplayObjectPtr logo() const { return mc_logo; }
    std::shared_ptr<rt::MovieClip> photo() const { return mc_photoAnim; }

  private:
    void toDelay();
    void removePointer();
    void afterDelay();

    int replayFlg = 0;
    int logoDistance = 0;
    double photoAnimPosY = 0, endRollPosY = 0, logoPosY = 0;
    int fadeCnt = 0;
    std::shared_ptr<rt::MovieClip> mc_photoAnim;
    rt::DisplayObjectPtr mc_endRoll, mc_logo, mc_close, mc_displayTap;
    std::shared_ptr<EndingReviewPop> endingReviewPop;
};

// The store-review request after a first ending; both buttons lead to the title scene (the café scene's
// teardown removes it).
class EndingReviewPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "EndingReviewPop";
    static constexpr int BUTTON_DONT_REVIEW = 1;
    static constexpr int BUTTON_REVIEW = 2;
    static std::shared_ptr<EndingReviewPop> create();

    void construct() override;
    void popOpen();
    void play_loop() override;

    // A button has been acted on: the scene change to the title is under way.
    bool leaving() const { return leaving_; }

  private:
    void toTitle();
    bool leaving_ = false;
};

}  // namespace game
