#pragma once
// The game menu of the café: after the popup's own open animation its dialog drops in from above; it holds
// the music and effects sliders, the information button (asks the owner for the messenger popup), the
// recommended-apps button (the house wall ad), the share button (asks the owner for the share popup) and the
// button back to the title scene. Buttons and sliders wait until the dialog has landed.
#include <memory>

#include "base/BasePop.h"

namespace game {

class AnimHelperManager;
class SoundBgmSlider;
class SoundSeSlider;

class MenuPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "MenuPop";
    static constexpr int BUTTON_INFO = 1;
    static constexpr int BUTTON_OSUSUME = 2;
    static constexpr int BUTTON_SHARE = 3;
    static constexpr int BUTTON_TITLE = 4;
    static constexpr int ANIM_NONE = 0;
    static constexpr int ANIM_OPEN = 1;
    static std::shared_ptr<MenuPop> create();

    MenuPop();
    ~MenuPop() override;
    void construct() override;
    void popOpen();
    void openEnd() override;
    void play_loop() override;
    void remove() override;

    // Read and cleared by the owner after each step.
    // 1 when the messenger button is pressed (this popup); the café's popup links (takeLineAtOpen) or the radio scene
    // read and clear it.
    int notifyParentLineAtOpen = 0;
    // 1 when the share button is pressed (this popup); read and cleared like notifyParentLineAtOpen.
    int notifyParentShareOpen = 0;

    int getAnimStat() const { return animStat; }
    std::shared_ptr<SoundBgmSlider> bgmSlider() const { return mc_bgmSlider; }
    std::shared_ptr<SoundSeSlider> seSlider() const { return mc_seSlider; }

  private:
    int animStat = ANIM_NONE;
    std::unique_ptr<AnimHelperManager> dialogAnimHelper;
    rt::DisplayObjectPtr button_info, button_osusume, button_share, button_title;
    std::shared_ptr<SoundBgmSlider> mc_bgmSlider;
    std::shared_ptr<SoundSeSlider> mc_seSlider;
};

}  // namespace game
