#pragma once
// The message that a rewarded video could not be used: frame 1 of its dialog says that no video is in
// stock, frame 2 that the video was not watched to the end. Owners (the visit-soon offer, the story popup,
// the picture book) make one on first need, add it as their own child over their content, step it while it
// is open and remove it in their own remove().
#include <memory>

#include "base/BasePop.h"

namespace game {

class AdFailurePop : public BasePop {
  public:
    inline static constexpr const char* SYMBOL = "AdFailurePop";
    static constexpr int TYPE_NO_STOCK = 1;
    static constexpr int TYPE_FAILURE = 2;

    // From the library symbol "AdFailurePop" (mc_dialog with button_close, mc_noStock, mc_failure; mc_haikei).
    static std::shared_ptr<AdFailurePop> create();
    void construct() override;

    void popOpenNoStock();
    void popOpenFailure();
    void play_loop() override;

    // The dialog's frame (TYPE_NO_STOCK or TYPE_FAILURE); 0 without a dialog clip.
    int messageType() const;

  private:
    void popOpenType(int type);
};

}  // namespace game
