#pragma once
// The new-menu announcement over the café: the background darkens, the dish card drops in, the new-menu
// logo fades in over it with a sound, card and logo rise together, and the page rectangle shows below them
// until the player closes the announcement; then everything fades out. The footer banner is off from the
// opening to the end of the fade-out. A scripted popup: its states run in play_loop.
#include <memory>

#include "base/BasePop.h"

namespace game {

class AnimHelperManager;
class CookingMC;

class NewMenuPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "NewMenuPop";
    static constexpr int ANIM_END = 0;
    static constexpr int ANIM_FADE_IN = 1;
    static constexpr int ANIM_DIALOG_MOVE = 2;
    static constexpr int ANIM_LOGO_FADE_IN = 3;
    static constexpr int ANIM_UP_OVERALL = 4;
    static constexpr int ANIM_CLOSE = 5;
    static constexpr int ANIM_DELAY = 100;
    static constexpr int SIZE_LIMIT = 220;
    // The dish art is drawn 200 x 170 (docs/ASSETS.md): at full scale it fills the card as half the size of
    // a drawing twice as large would.
    static constexpr double DISH_SCALE = 1.0;
    static constexpr double NAME_MIN_SIZE = 16;  // the dish name is made smaller to fit, to this at the least
    static constexpr int DIALOG_ENTRANCE_PLUS_Y = 230;
    // Alpha steps of the fades, counted in frames so that rounding cannot stretch or skip a fade.
    static constexpr int FADE_FRAMES = 10;
    static std::shared_ptr<NewMenuPop> create();

    NewMenuPop();
    ~NewMenuPop() override;
    void construct() override;
    // Shows the dish waiting for its announcement (newMenuFlg of the play state).
    void popOpen();
    void play_loop() override;
    void frameEnd() override;
    void remove() override;

    int animStat() const { return popAnimStat; }
    std::string numberText() const;
    std::string nameText() const;
    // Two digits below 10 ("07"), as it is from 10 on.
    static std::string twoDigits(int n);

  private:
    void hideParts();

    int dialogDefaultY = 0;
    int dialogLogoDifferenceY = 0;
    int fadeCnt = 0;
    rt::DisplayObjectPtr mc_logo, mc_adFrame, mc_adDummy, mc_glory, txt_no, txt_name;
    std::shared_ptr<CookingMC> mc_cook;
    std::unique_ptr<AnimHelperManager> dialogHelper, logoHelper;
};

}  // namespace game
