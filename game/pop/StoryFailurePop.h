#pragma once
// The message over the story popup when a rewarded video could not unlock the sub story: frame 1 of its
// dialog says that no video is in stock, frame 2 that the video was not watched to the end. Timeline popup
// with a close button.
#include "base/BasePop.h"

namespace game {

class StoryFailurePop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "StoryFailurePop";
    static constexpr int TYPE_NO_STOCK = 1;
    static constexpr int TYPE_FAILURE = 2;
    static void registerClass();
    static std::shared_ptr<StoryFailurePop> create();

    void construct() override;
    void popOpenNoStock() { open(TYPE_NO_STOCK); }
    void popOpenFailure() { open(TYPE_FAILURE); }
    void play_loop() override;
    int messageType() const { return type_; }
    void pressClose() { buttonFlg = BUTTON_CLOSE; }

  private:
    void open(int type);
    int type_ = 0;
};

}  // namespace game
