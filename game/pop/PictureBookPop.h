#pragma once
// The café's collection popup: four tabs with every dish of the menu, every person, every chapter of the
// story chronology (main chapters replay at once, sub stories after a rewarded video) and the ten
// achievements. The café scene steps it every frame, also while closed, and reads parentNotifyStoryStart
// after each step: a non-empty tag is a chapter to replay.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/BasePop.h"
#include "rt/geom.h"
#include "rt/text.h"

namespace game {

class AdFailurePop;
class AnimHelperManager;
class ListMenuMC;
class ListPersonMC;
class ListStoryMC;
class ListStorySeparationMC;
class MenuDetailPop;
class MyScroll;
class ObjectiveMC;
class PeasonDetailPop;

// The prompt that offers a sub story for a rewarded video.
class PictureBookSubStoryPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "PictureBookSubStoryPop";
    static constexpr int BUTTON_VIEW = 1;
    static std::shared_ptr<PictureBookSubStoryPop> create();
    void construct() override;
    void popOpen(const std::string& tag);
    void play_loop() override;
    void remove() override;

    // Set by the book's sub-story prompt when its view button is pressed; the book reads and clears it there.
    int notifyParentSubView = 0;
    // Set by the book's sub-story prompt when it is declined; nothing reads it (the close shows in the stat).
    int notifyParentClose = 0;
    const std::string& storyTag() const { return storyTag_; }
    std::string typeText() const;
    std::string titleText() const;

  private:
    std::string storyTag_;
    std::shared_ptr<rt::TextField> txt_storyType, txt_storyTitle;
    rt::DisplayObjectPtr button_view;
};

class PictureBookPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "PictureBookPop";
    static constexpr int TAB_MENU = 1;
    static constexpr int TAB_PERSON = 2;
    static constexpr int TAB_STORY = 3;
    static constexpr int TAB_OBJECTIVE = 4;
    static constexpr int TAB_MAX = 4;
    static constexpr double MOVE_LENGTH = 30;
    static constexpr double TIME_LENGTH = 500;
    static constexpr int ANIM_NONE = 0;
    static constexpr int ANIM_OPEN = 1;

    static std::shared_ptr<PictureBookPop> create();
    PictureBookPop();
    ~PictureBookPop() override;
    void construct() override;
    void popOpen();
    void openEnd() override;
    void play_loop() override;
    void listUpdate();
    void remove() override;

    // The tag of a story to replay (this book sets it); the café's popup loop takes and clears it (takeStoryStart).
    std::string parentNotifyStoryStart;

    // What the café, the tests and the headless runs look at.
    int selectedTab() const { return selectedTab_; }
    int animStat() const { return animStat_; }
    bool badgeShown() const;
    // Whether a tap that ended now counts (the scroller of the selected tab still, the last press short and
    // without a drag).
    bool tapCounts() const;
    void recordTouchDown(rt::Point p, double ms);
    void recordTouchUp(rt::Point p, double ms);
    int menuCount() const { return menuCount_; }
    int personCount() const { return personCount_; }
    int storyCount() const { return storyCount_; }
    int headerCount() const { return headerCount_; }
    std::shared_ptr<ListMenuMC> menuRow(int i) const;
    std::shared_ptr<ListPersonMC> personCell(int i) const;
    std::shared_ptr<ListStoryMC> storyRow(int i) const;
    std::shared_ptr<ListStorySeparationMC> header(int i) const;
    std::shared_ptr<ObjectiveMC> objectivePanel() const { return objective; }
    std::shared_ptr<MenuDetailPop> menuDetail() const { return menuDetailPop; }
    std::shared_ptr<PeasonDetailPop> personDetail() const { return peasonDetailPop; }
    std::shared_ptr<PictureBookSubStoryPop> subStoryPrompt() const { return subStoryPop; }
    std::shared_ptr<AdFailurePop> adFailure() const { return adFailurePop; }
    MyScroll* scroller(int tab) const { return tab >= 1 && tab <= 3 ? scrollers[tab].get() : nullptr; }
    rt::DisplayObjectPtr tabButton(int tab) const { return tab >= 1 && tab <= TAB_MAX ? tabs[tab].button : nullptr; }
    rt::DisplayObjectPtr tabContainer(int tab) const {
        return tab >= 1 && tab <= TAB_MAX ? tabs[tab].container : nullptr;
    }
    bool scrollBarShown(int tab) const;
    // The result of a rewarded video for the prompt (what the video callback runs).
    void onSubStoryVideo(const std::string& result);

  private:
    struct Tab {
        rt::DisplayObjectPtr button, mask, line, handler;
        std::shared_ptr<rt::DisplayObjectContainer> container;
    };
    void changeTab(int tab);
    void startSubStoryVideo();
    void openSubStoryPrompt(const std::string& tag);
    void openAdFailure(bool noStock);
    template <class T>
    void raise(const std::shared_ptr<T>& child);
    void buildMenuTab();
    void buildStoryTab();
    void buildPersonTab();

    int pendingButton = 0;
    int selectedTab_ = 0;
    int animStat_ = ANIM_NONE;
    std::unique_ptr<AnimHelperManager> dialogAnimHelper;
    rt::Point touchDown{0, 0}, touchUp{0, 0};
    double touchDownTime = 0, touchUpTime = 0;
    std::array<Tab, TAB_MAX + 1> tabs{};
    std::array<std::unique_ptr<MyScroll>, 4> scrollers;  // null until built (no {}: MyScroll is incomplete here)
    rt::DisplayObjectPtr mc_selectedTab, badge;
    std::vector<std::shared_ptr<ListMenuMC>> menuRows;  // 1-based
    std::vector<std::shared_ptr<ListStoryMC>> storyRows;
    std::vector<std::shared_ptr<ListStorySeparationMC>> headers;
    std::vector<std::shared_ptr<ListPersonMC>> personCells;
    rt::DisplayObjectPtr storySpacer;
    int menuCount_ = 0, storyCount_ = 0, headerCount_ = 0, personCount_ = 0;
    std::shared_ptr<ObjectiveMC> objective;
    std::shared_ptr<MenuDetailPop> menuDetailPop;
    std::shared_ptr<PeasonDetailPop> peasonDetailPop;
    std::shared_ptr<PictureBookSubStoryPop> subStoryPop;
    std::shared_ptr<AdFailurePop> adFailurePop;
};

void registerPictureBookClasses();

}  // namespace game
