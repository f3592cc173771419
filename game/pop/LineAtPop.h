#pragma once
// The messenger popup: invites the player to add the game's account as a friend in the messenger and opens
// the add-friend page in the browser; it stays open after that until its close button is pressed.
#include "base/BasePop.h"

namespace game {

class LineAtPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "LineAtPop";
    static constexpr int BUTTON_ADD = 1;
    static std::shared_ptr<LineAtPop> create();

    void construct() override;
    void popOpen();
    void play_loop() override;
    void remove() override;

  private:
    rt::DisplayObjectPtr button_add;
};

}  // namespace game
