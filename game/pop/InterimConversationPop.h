#pragma once
// A stand-in story popup with the entry the café scene uses: it records the chapter as watched, shows the
// chapter's tag over a dimmed café for a moment and fades out, raising the same notices and calling the end
// callback once, so that the year cycle runs end to end before the chapters themselves are played.
// StoryPop.h names the class the café scene uses.
#include <functional>
#include <string>

#include "base/BasePop.h"
#include "rt/text.h"

namespace game {

class InterimConversationPop : public BasePop {
  public:
    static constexpr const char* LINKAGE = "ConversationPop";
    static constexpr int FADE_STEPS = 10;  // fade in and out, 0.1 per frame
    static constexpr int HOLD_SECONDS = 1;

    static void registerClass();

    void construct() override;
    void play_loop() override;
    void remove() override;

    void loadScenario(const std::string& tag);
    void checkSubStory() {}
    void changePicture() {}
    // Ignored while open: an owner never opens an open story.
    void popOpen(std::function<void()> endCallBack = nullptr);

    void setOpFlg(int v) { _opFlg = v; }
    int replayFlg() const { return _replayFlg; }
    void setReplayFlg(int v) { _replayFlg = v; }
    const std::string& scenarioTag() const { return tag_; }

    int notifyParentStoryEnd = 0;
    int notifyParentStoryCloseEnd = 0;
    int parentNotifyPlaySubStory = 0;

  private:
    enum { IDLE, FADE_IN, HOLD, FADE_OUT };
    int state_ = IDLE;
    int cnt_ = 0;
    int _opFlg = 0;
    int _replayFlg = 0;
    std::string tag_;
    std::function<void()> endCallBackFunction;
    std::shared_ptr<rt::Shape> cover_;
    std::shared_ptr<rt::TextField> title_;
};

}  // namespace game
