#pragma once
// The base of every modal popup. A closed popup is parked off the stage (x 2000) and hidden; `stat` tells
// the owner whether it is open (1 from the start of the opening until the closing has ended, so a popup
// counts as open during both animations). A popup opens and closes either on its own timeline (from the
// label "POP_OPEN" to frame 11, whose script calls openEnd, and from "POP_CLOSE" to frame 18, whose script
// calls frameEnd) or by a state machine of its own in play_loop (scripted popups: openDisp, then
// changeAnimStat, then frameEnd). Button callbacks only leave a code in buttonFlg; the popup takes it in its
// next play_loop, and drops it while its timeline plays (presses during an animation are not queued).
//
// The owner (a scene or another popup) calls play_loop every frame, also while the popup is closed, treats
// a popup whose stat is above 0 as modal, and calls remove() at its teardown.
#include <functional>
#include <memory>

#include "rt/display.h"
#include "rt/events.h"

namespace game {

class Main;

class BasePop : public rt::MovieClip {
  public:
    static constexpr int BUTTON_CLOSE = 100;
    static constexpr double PARK_X = 2000;
    // The fixed frames of a timeline popup.
    static constexpr int FRAME_REST = 1;
    static constexpr int FRAME_OPEN_END = 11;
    static constexpr int FRAME_CLOSE_END = 18;

    BasePop();
    ~BasePop() override;

    // End of the open animation: the timeline stops and the dialog takes input again.
    virtual void openEnd();
    // The per-frame step; subclasses always override it.
    virtual void play_loop() {}
    // End of the closing: stopped, hidden, parked at x 2000, alpha 1, stat 0, then the callback when set.
    virtual void frameEnd();
    // Tears down the close button, dialog and background, every touch registration of the popup and of the
    // clips inside it, and the popup itself.
    virtual void remove();

    // Ignored while the timeline plays; otherwise the dialog's input goes off and the timeline plays from
    // "POP_CLOSE" (stat stays 1 until frameEnd).
    void closeCommon();
    // The close button's input off and the timeline plays from "POP_CLOSE".
    void dogaCloseCommon();
    void setCallBackFunction(std::function<void()> callBack) { callBackFunction = std::move(callBack); }
    void delateCallBackFunction() { callBackFunction = nullptr; }
    // Release handler of the close button.
    void onClose(rt::Event&) { buttonFlg = BUTTON_CLOSE; }
    // The dialog's input on or off; nothing for a popup without a dialog.
    void changeDialogEnabled(bool enabled);

    int stat() const { return _stat; }
    bool isOpen() const { return _stat > 0; }
    // 1 when a closed popup lets the banner ad come back (the popup sets it on its close, 0 on open); the
    // owner reads it.
    int notifyParentAdActivate() const { return _notifyParentAdActivate; }
    void setNotifyParentAdActivate(int v) { _notifyParentAdActivate = v; }

    // Button code taken by the last play_loop (for owners and tests that read what the popup acted on).
    int lastButton() const { return lastButton_; }

  protected:
    // Ignored while stat is above 0; otherwise plays from "POP_OPEN", openDisp(), and the dialog's input off.
    // Returns whether the popup opened, so that a subclass's open operation can skip its own extras when the
    // popup was open already.
    bool openCommon();
    // Opens without animation: stat 1, shown at (0, 0).
    void openDisp();
    // Keeps the button as closeButton and registers it as a standard button with the press scale.
    void addCloseButton(const rt::DisplayObjectPtr& button, std::function<void(rt::Event&)> callBack,
                        double sizePer = 0.9);
    void changeAnimStat(int animStat) {
        popAnimOldStat = popAnimStat;
        popAnimStat = animStat;
    }
    // Timeline popups call this in construct(): frame 1 stops, frame 11 calls openEnd, frame 18 calls
    // frameEnd. A clip with no popup timeline of its own gets the standard 18 frames with "POP_OPEN" on 2 and
    // "POP_CLOSE" on 12, and its dialog fades and grows in over the opening and fades out over the closing.
    void registerPopTimeline();
    // Looks up mc_dialog and mc_haikei among the placed children.
    void takeDialogAndBackground();
    // Step 1 and 2 of a timeline popup's play_loop: takes buttonFlg (0 afterwards) and answers 0 while the
    // timeline plays, so that a press during an animation is dropped.
    int takeButton();

    std::weak_ptr<Main> main;
    int _stat = 0;
    int popAnimStat = 0;
    int popAnimOldStat = 0;
    int popAnimDelayCnt = 0;
    int _notifyParentAdActivate = 0;
    int buttonFlg = 0;
    int tapFlg = 0;
    std::function<void()> callBackFunction;
    rt::DisplayObjectPtr closeButton;
    rt::DisplayObjectPtr dialogMC;
    rt::DisplayObjectPtr haikeiMC;

  private:
    void animateStandardFrame(int frame);
    bool standardTimeline_ = false;
    int lastButton_ = 0;
};

}  // namespace game
