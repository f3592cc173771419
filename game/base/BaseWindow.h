#pragma once
// The text window of a story. It holds the rows of one scenario and shows them one at a time: the speaker's
// name, coloured per speaker, and the body, typed by its typewriter. A row's inline tags (its tag cell, split
// at ",") set the text size or typing speed, make the window wait, colour key words, send character and
// screen cues to the story picture, or play and stop sounds. The window advances on tap, has a skip mode that
// runs through the rows one a frame, hands every row to a backlog callback, and reports to its owner through
// public notify fields that the owner reads and clears after each play_loop. No clock of its own: the owner
// calls play_loop once per frame.
//
// A story ends at its "end" row; a block without one ends at its last row, and a tag that the story data
// lacks ends at once (scenarioFound() is then false, so that the owner records nothing).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/display.h"
#include "rt/text.h"

namespace game {

class TextWrite;

class BaseWindow : public rt::MovieClip {
  public:
    static constexpr int TAP_DELAY_MAX = 1;
    static constexpr const char* IMP_WORD_COLOR = "#851B29";
    using LogCallBack = std::function<void(const std::string& name, const std::string& body)>;

    BaseWindow();
    ~BaseWindow() override;

    void loadScenarioData(const std::string& scenarioTag);
    void scenarioPreparation(const std::string& startTag);
    void play_loop();
    void writeStart();
    void textAllWrite();
    bool getIsWriteStart() const;
    void closeWindow() { visible = false; }
    void registrationLogCallBack(LogCallBack callBack) { logCallBack = std::move(callBack); }
    void changeSkipFlg();
    bool isSkip() const { return _textSkipFlg == 1; }
    void tagSet(const std::string& tagStr);
    void resetWriteConfig();
    void writeSet(const std::string& nameStr, const std::string& textStr);
    void tapReceipt();
    void changeWriteSpeed() { writeSpeed = 1; }
    void remove();

    // Whether the loaded tag stands in the story data.
    bool scenarioFound() const { return scenarioFound_; }
    // A wait before typing is pending (the frame is hidden meanwhile).
    bool isDispDelay() const { return dispDelayFlg == 1; }
    int scenarioIdx() const { return scenarioIdx_; }
    TextWrite* textWriter() const { return textWriter_.get(); }
    std::shared_ptr<rt::TextField> bodyField() const { return bodyTxt; }
    std::shared_ptr<rt::TextField> nameField() const { return nameTxt; }
    rt::DisplayObjectPtr frame() const { return frameMC; }
    rt::DisplayObjectPtr namePlate() const { return namePlateMC; }
    // A speaker name of spaces only (the narrator's "　"): no name is shown.
    static bool isBlankName(const std::string& name);
    // A tap on the window (what the tap listener does).
    void tap() { tapFlg = 1; }

    // Notices to the story popup (or the prologue), set here as the text runs: the story has ended, the
    // picture's cues of the row (a person's exit, leave, entry or sitting; a fade), skip pressed, skip to
    // be disabled. The owner reads each and clears it (strings: empties them) in its step.
    int notifyParentKaiwaEnd = 0;
    std::string notifyParentCharExit;
    std::string notifyParentCharLeave;
    std::string notifyParentCharEnterShop;
    std::string notifyParentCharSit;
    std::string notifyParentFadeAnim;
    int notifyParentIsSkip = 0;
    int notifyParentSkipDisable = 0;
    std::string notifyParentEffect;  // the effects of a row, comma-separated ("SE_PLACE_PLATE"), also in skip mode

  protected:
    // The set-up; each window class runs it from construct(), when its placed clips exist.
    void setUp();

  private:
    void conversationNext();
    void conversationContinuationCheck();
    void conversationEnd();
    bool atStoryEnd() const;
    void appendCue(std::string& list, const std::string& value);
    void setWait(int frames);
    void showMarker(bool on);
    int fps() const;

    std::vector<std::vector<std::string>> stageScenarios;
    int scenarioLengthY = 0;
    int scenarioIdx_ = 0;
    bool scenarioFound_ = false;
    std::unique_ptr<TextWrite> textWriter_;
    double defaultTextFontSize = 24;
    int writeSpeed = 1;
    int tapFlg = 0;
    int tapDelayFlg = 0;
    int tapDelayCnt = 0;
    int dispDelayFlg = 0;
    int dispDelayCnt = 0;
    int dispDelayMax = 0;
    int _textSkipFlg = 0;
    LogCallBack logCallBack;
    rt::DisplayObjectPtr frameMC;
    std::shared_ptr<rt::MovieClip> wordEndMC;
    std::shared_ptr<rt::TextField> bodyTxt;
    std::shared_ptr<rt::TextField> nameTxt;
    rt::DisplayObjectPtr namePlateMC;  // the plate behind the name, hidden while nobody is named
};

}  // namespace game
