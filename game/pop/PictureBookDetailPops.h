#pragma once
// The two popups that open from the picture book's lists: the menu detail (a dish's number, name, large
// picture and description) and the person detail (a person's number, name, first year, walking figure,
// profile and the scrolled list of the person's stories, whose rows ask the picture book for a replay).
#include <array>
#include <memory>
#include <string>

#include "base/BasePop.h"
#include "rt/text.h"

namespace game {

class CookingMC;
class GuestWalkMC;
class ListStoryMC;
class ListStorySeparationMC;
class MyScroll;

class MenuDetailPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "MenuDetailPop";
    static std::shared_ptr<MenuDetailPop> create();
    void construct() override;
    void changeMenuDetail(int row);
    void popOpen();
    void play_loop() override;
    void remove() override;

    int shownRow() const { return shownRow_; }
    std::string numberText() const;
    std::string nameText() const;
    std::string detailText() const;

  private:
    int shownRow_ = 0;
    std::shared_ptr<CookingMC> mc_cook;
    std::shared_ptr<rt::TextField> txt_no, txt_name, txt_detail;
};

class PeasonDetailPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "PeasonDetailPop";
    static constexpr int STORY_MAX = 100;
    static std::shared_ptr<PeasonDetailPop> create();
    PeasonDetailPop();
    ~PeasonDetailPop() override;
    void construct() override;
    void changePeasonDetail(int row);
    void popOpen();
    void play_loop() override;
    void listReload();
    void remove() override;

    // The tag of a story row tapped (this popup sets it); the picture book reads it, clears it and passes it on.
    std::string parentNotifyStoryStart;
    // The close button shows only while no popup of the picture book lies over this one (the sub-story prompt,
    // the ad failure): through their backgrounds it read as a button of theirs.
    void showCloseButton(bool on) {
        if (closeButton) closeButton->visible = on;
    }

    int shownRow() const { return shownRow_; }
    int storyCount() const { return storyCount_; }
    int headerCount() const { return headerCount_; }
    std::shared_ptr<ListStoryMC> storyRow(int i) const { return i >= 1 && i <= storyCount_ ? stories[i] : nullptr; }
    std::shared_ptr<ListStorySeparationMC> header(int i) const {
        return i >= 1 && i <= headerCount_ ? headers[i] : nullptr;
    }
    bool noDataShown() const { return mc_noData && mc_noData->visible; }
    bool figureAnimating() const { return figureAnimating_; }
    MyScroll* scroller() const { return listScroller.get(); }
    std::string numberText() const;
    std::string nameText() const;
    std::string profileText() const;

  private:
    void removeList();
    int shownRow_ = 0;
    int storyCount_ = 0, headerCount_ = 0;
    std::array<std::shared_ptr<ListStorySeparationMC>, STORY_MAX + 1> headers{};
    std::array<std::shared_ptr<ListStoryMC>, STORY_MAX + 1> stories{};
    rt::DisplayObjectPtr spacer, mc_mask, mc_noData;
    std::shared_ptr<GuestWalkMC> mc_guest;
    std::shared_ptr<rt::DisplayObjectContainer> mc_container;
    bool figureAnimating_ = false;
    std::shared_ptr<rt::TextField> txt_no, txt_name, txt_profile;
    std::unique_ptr<MyScroll> listScroller;
};

}  // namespace game
