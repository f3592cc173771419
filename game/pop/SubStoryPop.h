#pragma once
// The sub-story offer: after a key person's chapter that has a sub story, it shows the sub story's type and
// title and lets the player choose to watch it (a rewarded video unlocks it) or not. Timeline popup: opens
// from "POP_OPEN" to frame 11, closes from "POP_CLOSE" to frame 18.
#include <memory>
#include <string>

#include "base/BasePop.h"
#include "rt/text.h"

namespace game {

class SubStoryPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "SubStoryPop";
    static constexpr int BUTTON_VIEW = 1;
    static void registerClass();

    void construct() override;
    void popOpen(const std::string& tag);
    void play_loop() override;
    void remove() override;

    // 1 when the offer is declined (this popup); the story popup reads and clears it.
    int notifyParentClose = 0;
    // 1 when the view button is pressed (this popup); the story popup reads and clears it and asks for the video.
    int notifyParentSubView = 0;

    std::shared_ptr<rt::TextField> typeField() const { return typeTxt; }
    std::shared_ptr<rt::TextField> titleField() const { return titleTxt; }
    // What a release of the buttons does (for scripted tests).
    void pressView() { buttonFlg = BUTTON_VIEW; }
    void pressDontSee() { buttonFlg = BUTTON_CLOSE; }

  private:
    std::shared_ptr<rt::TextField> typeTxt, titleTxt;
};

}  // namespace game
