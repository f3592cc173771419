#pragma once
// The café scene, the main screen of play. One per-frame step runs everything: the popups first, in a fixed
// order (while one is shown the café stands still), then the café's rules (a pending year change, the
// interstitial after a chapter, the announcement of a new dish, the review request), the floor and the
// cooking, the scene state (the opening of the first play, then the open café with the key person's
// chapter), the buttons and the drag that serves a dish.
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/geom.h"
#include "pop/StoryPop.h"
#include "scene/StorePopLinks.h"
#include "system/BaseScene.h"

namespace game {

class StoreFloorLink;
class TitleMC;
class NumberPeopleMC;
class TutorialWindowBaseMC;

class StoreScene : public BaseScene {
  public:
    static constexpr const char* SYMBOL = "StoreScene";
    static SceneClassRef sceneClass();

    static constexpr int STAT_OP_1 = 1;
    static constexpr int STAT_OP_2 = 2;
    static constexpr int STAT_STORE_OPEN = 3;
    static constexpr int STAT_FADE_IN = 100;
    static constexpr int STAT_FADE_DELAY = 101;
    static constexpr int STAT_FADE_OUT = 102;

    static constexpr int BUTTON_MENU = 1;
    static constexpr int BUTTON_PICTURE_BOOK = 2;
    static constexpr int BUTTON_STORY_SKIP = 3;
    static constexpr int BUTTON_TESTTIME = 4;
    static constexpr int BUTTON_TESTQUICK = 5;

    static constexpr int TOUCH_DOWN = 1;
    static constexpr int TOUCH_UP = 2;
    static constexpr int TOUCH_MOVE = 3;

    // The black cover fades in and out in 20 steps of 0.05 (counted).
    static constexpr int FADE_STEPS = 20;

    StoreScene();
    ~StoreScene() override;
    void construct() override;

    void _start() override;
    void play_loop(rt::Event& e) override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _chudan() override;

    // The interstitial after a chapter is due: from the third year on (1985) and at least 120 s after the last
    // video interstitial (or the start).
    static bool interAdDue(int yearLevel, int lastInterVideoSec);

    // Read by tests and the developer screens.
    int sceneStat() const { return _sceneStat; }
    int oldSceneStat() const { return _oldSceneStat; }
    int playInterAd() const { return _playInterAd; }
    int lastTutorialShown() const { return tutorialFlg; }
    const std::shared_ptr<rt::Sprite>& fadeCover() const { return fadeMC; }
    const std::shared_ptr<TutorialWindowBaseMC>& tutorialWindow() const { return tutorialWindowMC; }
    const std::shared_ptr<TutorialWindowBaseMC>& tutorialSubWindow() const { return tutorialWindowSubMC; }
    std::shared_ptr<StoryPop> storyPop() const { return conversationPop; }
    StorePopLinks& popLinks() { return pops; }
    StoreFloorLink* floor() const { return floorLink.get(); }

    // The input handlers: each only stores its code (and the touch's stage point).
    void onTouchDown(rt::Event& e) { storeTouch(TOUCH_DOWN, e); }
    void onTouchUp(rt::Event& e) { storeTouch(TOUCH_UP, e); }
    void onTouchMove(rt::Event& e) { storeTouch(TOUCH_MOVE, e); }
    void onMenu(rt::Event&) { buttonFlg = BUTTON_MENU; }
    void onPictureBook(rt::Event&) { buttonFlg = BUTTON_PICTURE_BOOK; }
    void onStorySkip(rt::Event&) { buttonFlg = BUTTON_STORY_SKIP; }
    void onTestTime(rt::Event&) { buttonFlg = BUTTON_TESTTIME; }
    void onTestQuick(rt::Event&) { buttonFlg = BUTTON_TESTQUICK; }

  private:
    friend struct StoreSceneProbe;  // tests step the scene's private operations
    // ---- scene controller
    void takeLayout();
    void makePopups();
    bool isYearChangePending() const;
    void stepFade();
    void startKeyPersonStory();
    void yearChange(bool atStart);
    void afterBannerClose();
    void interAdRule();
    void storySkipEnableCheck(bool keyPersonCheck = true);
    void numberPeopleEnableCheck();
    void lastScenarioShowCheck();
    void handleButtons(int button);
    void handleTouch(int touch, rt::Point p);
    void storeTouch(int code, const rt::Event& e);
    void openStory(const std::string& tag, std::function<void()> endCallBack, bool withSubStory);
    void updateCounters();
    void adsOn();

    // ---- popup loop and hints
    bool popLoop();
    void menuCookingLoop();
    void startStatFade();
    void changeSceneStat(int nextStat);
    void dispTutorialWindow();
    void hideTutorialWindow();
    void dispPictureBookInp();
    void removeWindow(std::shared_ptr<TutorialWindowBaseMC>& w);

    int _sceneStat = 0;
    int _oldSceneStat = 0;
    int sceneDelayCnt = 0;
    int fadeCnt = 0;
    int buttonFlg = 0;
    int touchFlg = 0;
    rt::Point touchPoint;
    int _playInterAd = 0;
    int tutorialFlg = 0;

    std::unique_ptr<StoreFloorLink> floorLink;
    std::shared_ptr<TitleMC> titleMC;
    std::shared_ptr<NumberPeopleMC> numberPeopleMC;
    rt::DisplayObjectPtr button_menu, button_pictureBook, button_storySkip, button_testTime, button_testQuick;
    rt::DisplayObjectPtr mc_inp;
    std::shared_ptr<StoryPop> conversationPop;
    StorePopLinks pops;
    std::shared_ptr<rt::Sprite> fadeMC;
    std::shared_ptr<TutorialWindowBaseMC> tutorialWindowMC, tutorialWindowSubMC;
};

}  // namespace game
