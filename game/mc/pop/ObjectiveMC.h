#pragma once
// The achievements tab of the picture book: ten icons and, for the selected achievement, its name and
// explanation (achieved; selecting it marks it as seen) or "???", its unlock condition and a progress gauge.
// An icon carries a "new" badge while its achievement is achieved and not yet seen.
#include <array>
#include <memory>
#include <string>

#include "Tables.h"
#include "rt/display.h"
#include "rt/text.h"

namespace game {

class ObjectiveIconMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "ObjectiveIconMC";
    void construct() override;
    void reloadIcon(int no);
    void unselectedEnable();
    void unselectedDisable();
    void remove();

    // The number of the icon tapped (this icon sets it); the achievements panel reads and clears it.
    int notifyParentDetailChange = 0;
    int number() const { return no_; }
    bool badgeShown() const { return mc_inp && mc_inp->visible; }
    bool dimmed() const { return mc_unselected && mc_unselected->visible; }
    // The library bitmap the icon shows ("" before the first reload).
    const std::string& bitmapName() const { return bmpName_; }

  private:
    int no_ = 0;
    std::string bmpName_;
    std::shared_ptr<rt::DisplayObjectContainer> mc_icon;
    std::shared_ptr<rt::Bitmap> bmp;
    rt::DisplayObjectPtr mc_inp, mc_unselected;
};

class ObjectiveMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "ObjectiveMC";
    static std::shared_ptr<ObjectiveMC> create();
    void construct() override;
    void play_loop();
    void reloadObjective();
    void remove();

    int selected() const { return selected_; }
    std::shared_ptr<ObjectiveIconMC> icon(int no) const {
        return no >= 1 && no <= Tables::OBJECTIVE_MAX ? icons[no] : nullptr;
    }
    std::string nameText() const;
    std::string sentenceText() const;
    std::string gaugeText() const;
    bool gaugeShown() const;
    bool sentenceShown() const;
    // The gauge mask's width over its full width.
    double gaugeFraction() const;

    // The gauge text and fraction of an achievement that is not achieved, from the play state.
    struct Progress {
        std::string text;
        double fraction = 0;
    };
    static Progress progressOf(int no);

  private:
    void select(int no);
    int selected_ = 0;
    std::array<std::shared_ptr<ObjectiveIconMC>, Tables::OBJECTIVE_MAX + 1> icons{};
    std::shared_ptr<rt::TextField> txt_objective, txt_sentence, txt_gauge;
    rt::DisplayObjectPtr mc_sentence, mc_gauge, gaugeMask;
    double sentenceDefaultH = 0;
    double gaugeFullW = 0;
};

void registerObjectiveClasses();

}  // namespace game
