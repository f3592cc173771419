#pragma once
// The review request of the café, in three stages: is the game fun (boring leads straight to the thanks),
// a store review for a player who finds it fun, and the thanks, whose close button is the only way out.
#include "base/BasePop.h"

namespace game {

class ReviewPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "ReviewPop";
    static constexpr int BUTTON_BORING = 1;
    static constexpr int BUTTON_FUN = 2;
    static constexpr int BUTTON_DONT_REVIEW = 3;
    static constexpr int BUTTON_REVIEW = 4;
    static constexpr int STAT_IS_FUN = 1;
    static constexpr int STAT_IS_REVIEW = 2;
    static constexpr int STAT_CLOSE = 3;
    static std::shared_ptr<ReviewPop> create();

    void construct() override;
    void popOpen();
    void play_loop() override;
    void remove() override;

    int getReviewStat() const { return reviewStat; }

  private:
    void changeStat(int stat);
    int reviewStat = 0;
    rt::DisplayObjectPtr button_boring, button_fun, button_dontReview, button_review;
    std::shared_ptr<rt::MovieClip> mc_base;
};

}  // namespace game
