#pragma once
// The offer to bring the next visitor soon: the player may watch a rewarded video ("VisitSoon"); when it has
// been watched to the end the next key person becomes due and the next guest comes in at once. Placed in the
// café scene as pop_visitSoonReward, opened by the café's story-skip button and stepped by its popup loop,
// which clears notifyParentVisitSoon and redraws its guest counter when it is 1.
#include <memory>
#include <string>

#include "base/BasePop.h"

namespace game {

class AdFailurePop;

class VisitSoonRewardPop : public BasePop {
  public:
    inline static constexpr const char* SYMBOL = "VisitSoonRewardPop";
    inline static constexpr const char* EVENT_TAG = "VisitSoon";
    static constexpr int BUTTON_VIEW = 1;

    // From the library symbol "VisitSoonRewardPop" (mc_dialog with button_view and button_dontSee; mc_haikei).
    static std::shared_ptr<VisitSoonRewardPop> create();
    static void registerClass();
    void construct() override;

    void popOpen();
    void play_loop() override;
    void remove() override;
    // The facade's one result of the video.
    void adCallBackVisit(const std::string& result);

    // 1 once the reward has been applied; the owner reads and clears it.
    // 1 when the reward has brought guests (this popup); the café's popup links (takeVisitSoon) read and clear it.
    int notifyParentVisitSoon = 0;
    // 1 once the close button has closed the popup.
    // 1 when the offer is closed (this popup); nothing reads it: the café sees the close through the popup's stat.
    int notifyParentClose = 0;

    std::shared_ptr<AdFailurePop> failurePop() const { return failurePop_; }
    void onView(rt::Event&) { buttonFlg = BUTTON_VIEW; }

  private:
    AdFailurePop& failure();

    rt::DisplayObjectPtr watchButton_;
    std::shared_ptr<AdFailurePop> failurePop_;
};

}  // namespace game
