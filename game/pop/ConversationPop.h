#pragma once
// The story popup (pop_conversation of the café scene): plays every story chapter over the café. Its
// background fades in, the story type and the title fade in and slide into place, the picture opens its
// bars, the text window types the rows with their tags and cues, and at the end the bars close and the popup
// fades out. After a chapter played for a key person it offers the chapter's sub story (a rewarded video
// unlocks it); the last chapter leads into the ending; during the text the player has three buttons:
// backlog, skip and the list of characters.
//
// Entry, as the café scene uses it: loadScenario(tag) first, then checkSubStory() (key-person chapters
// only), changePicture(), the flags (setOpFlg, setReplayFlg), popOpen(endCallBack). The end callback runs
// once, when the popup has faded out. A tag that the story data lacks plays nothing, records nothing and
// closes at once.
#include <functional>
#include <memory>
#include <string>

#include "base/BasePop.h"
#include "rt/text.h"

namespace game {

class AnimHelperManager;
class ConversationPicture;
class ScenarioTextWindow;
class LogPop;
class SubStoryPop;
class AdFailurePop;
class EndingPop;
class ListOfCharactersPop;

class ConversationPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "ConversationPop";
    static constexpr const char* LINKAGE = SYMBOL;
    static constexpr int POP_ANIM_END = 0;
    static constexpr int POP_ANIM_FADE_IN = 1;
    static constexpr int POP_ANIM_TITLE_FADE_IN = 2;
    static constexpr int POP_ANIM_OPEN_MOVE = 3;
    static constexpr int POP_ANIM_WRITE = 5;
    static constexpr int POP_ANIM_CLOSE_MOVE = 6;
    static constexpr int POP_ANIM_FADE_OUT = 7;
    static constexpr int POP_ANIM_ED = 8;
    static constexpr int POP_ANIM_DELAY = 100;
    static constexpr int POP_ANIM_SUB_CHECK = 101;
    static constexpr int BUTTON_LOG = 1;
    static constexpr int BUTTON_SKIP = 2;
    static constexpr int BUTTON_PERSON_LIST = 3;
    static constexpr int STORY_MOVE_LENGTH = 360;
    // Registers the popup and every class placed in it with the symbol library.
    static void registerClass();

    ConversationPop();
    ~ConversationPop() override;
    void construct() override;

    void loadScenario(const std::string& tag);
    void checkSubStory();
    void changePicture();
    void setOpFlg(int v) { _opFlg = v; }
    int replayFlg() const { return _replayFlg; }
    void setReplayFlg(int v) { _replayFlg = v; }
    void popOpen(std::function<void()> endCallBack = nullptr);
    void play_loop() override;
    void remove() override;

    // 1 when a first showing (no replay) has read through; the café's popup loop reads and clears it.
    int notifyParentStoryEnd = 0;
    // 1 when a first showing has closed; the café scene reads and clears it (the opening chapter's end).
    int notifyParentStoryCloseEnd = 0;
    // 1 when a sub story starts after its video; the café's popup loop reads and clears it.
    int parentNotifyPlaySubStory = 0;

    // Read-outs and presses (what the buttons' releases do) for the café scene's tests and scripts.
    int animStat() const { return popAnimStat; }
    const std::string& scenarioTag() const { return _scenarioTag; }
    int isSubStory() const { return _isSubStory; }
    bool lastScenario() const { return _lastScenarioFlg == 1; }
    std::shared_ptr<ScenarioTextWindow> textWindow() const { return window; }
    std::shared_ptr<ConversationPicture> picture() const { return pictureFrame; }
    std::shared_ptr<LogPop> logPop() const { return log; }
    std::shared_ptr<SubStoryPop> subStoryPop() const { return subPop; }
    std::shared_ptr<AdFailurePop> failurePop() const { return failure; }
    std::shared_ptr<EndingPop> endingPop() const { return ending; }
    std::shared_ptr<ListOfCharactersPop> listOfCharactersPop() const { return persons; }
    rt::DisplayObjectPtr background() const { return haikei; }
    rt::DisplayObjectPtr storyTypeMC() const { return typeMC; }
    rt::DisplayObjectPtr storyTitleMC() const { return titleMC; }
    rt::DisplayObjectPtr button(int code) const;
    void press(int code) { buttonFlg = code; }
    // The rewarded video's result (what the ad facade's callback delivers).
    void videoResult(const std::string& result);

  private:
    void hideButtons();
    void showButtons();
    void fadeInCafeMusic();
    void toFadeOut();
    void ensureFailurePop();
    void raise(const rt::DisplayObjectPtr& child);
    void stepWrite(int button);
    void stepCloseMove();
    void stepSubCheck();

    int _opFlg = 0;
    int _replayFlg = 0;
    int _lastScenarioFlg = 0;
    int _isSubStory = 0;
    std::string _scenarioTag;
    bool scenarioFound = false;
    rt::Point storyTypeInitialPos, storyTitleInitialPos;
    double storyMcDistance = 0;
    std::unique_ptr<AnimHelperManager> storyMcAnimHelper;
    std::function<void()> endCallBackFunction;
    std::shared_ptr<ScenarioTextWindow> window;
    std::shared_ptr<ConversationPicture> pictureFrame;
    rt::DisplayObjectPtr haikei, typeMC, titleMC, buttonLog, buttonSkip, buttonPerson;
    std::shared_ptr<rt::TextField> typeTxt, titleTxt;
    std::shared_ptr<LogPop> log;
    std::shared_ptr<SubStoryPop> subPop;
    std::shared_ptr<AdFailurePop> failure;
    std::shared_ptr<ListOfCharactersPop> persons;
    std::shared_ptr<EndingPop> ending;
};

}  // namespace game
