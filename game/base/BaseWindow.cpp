/*
 * Plays a scenario row by row: a row's tags are applied first, then its name and body are set,
 * then typing starts at once or after a wait. play_loop is the engine: it takes the tap flag left
 * by the listener, counts waits down, steps the typewriter and moves to the next row. setUp must
 * run before the rest, since it finds the clips and creates the typewriter, and loadScenarioData
 * must come before scenarioPreparation, which picks the first row. Skip mode takes a shorter path
 * through the same row code, so tags still take effect there.
 */
#include "base/BaseWindow.h"

#include "common/SplitText.h"
#include "Main.h"
#include "Tables.h"
#include "common/TextWrite.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "mc/talk/StorySound.h"
#include "system/MyClickManager.h"

namespace game {

namespace {
std::string trimTag(const std::string& s) { return Tables::trim(s); }

// Only the first occurrence goes, wherever it stands: "delay_30" without "delay_" leaves "30".
// Text that lacks the part comes back unchanged.
std::string removeFirst(const std::string& s, const std::string& what) {
    std::string out = s;
    size_t p = out.find(what);
    if (p != std::string::npos) out.erase(p, what.size());
    return out;
}

bool isClosingRow(const std::vector<std::string>& r) {
    return r.size() >= 3 && r[0] == "+" && r[1] == "+" && r[2] == "+";
}
}  // namespace

BaseWindow::BaseWindow() = default;
BaseWindow::~BaseWindow() = default;

// The fallback of 24 also covers a missing Main or a rate of 0, so waits built on this value are
// never empty.
int BaseWindow::fps() const {
    auto m = Main::getInstance();
    return m && m->fps > 0 ? m->fps : 24;
}

void BaseWindow::setUp() {
    auto m = Main::getInstance();
    frameMC = getChildByName("mc_frame");
    if (auto frame = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(frameMC)) {
        rt::setMouseEnabledAll(*frame, false);
        // The frame takes a tap as a whole (its texts and marker do not), so that a tap on it reaches the window.
        frame->mouseEnabled = true;
        // The correction is added to the current position, so a second setUp on the same clip
        // would shift the frame again.
        if (m && m->pro) frame->y += m->pro->dispCorrectionY();
        wordEndMC = std::dynamic_pointer_cast<rt::MovieClip>(frame->getChildByName("mc_wordEnd"));
        bodyTxt = std::dynamic_pointer_cast<rt::TextField>(frame->getChildByName("txt_body"));
        nameTxt = std::dynamic_pointer_cast<rt::TextField>(frame->getChildByName("txt_name"));
        namePlateMC = frame->getChildByName("mc_namePlate");
    }
    if (wordEndMC) {
        wordEndMC->stop();
        wordEndMC->mouseEnabled = false;
        // The frame scripts live inside this very clip; a weak pointer avoids a cycle that would
        // keep it from being freed.
        std::weak_ptr<rt::MovieClip> weak = wordEndMC;
        auto tri = [weak](bool on) {
            if (auto w = weak.lock())
                if (auto t = w->getChildByName("mc_triangular")) t->visible = on;
        };
        // The triangle shows from frame 1 and hides from frame 11, which makes the marker blink as
        // it loops. Shorter clips get only the scripts whose frames they have.
        if (wordEndMC->totalFrames() >= 1) wordEndMC->addFrameScript(1, [tri] { tri(true); });
        if (wordEndMC->totalFrames() >= 11) wordEndMC->addFrameScript(11, [tri] { tri(false); });
        wordEndMC->visible = false;
    }
    if (bodyTxt) {
        bodyTxt->mouseEnabled = false;
        bodyTxt->embedFonts = true;
        // The size is read here, before a tag can change it, because resetWriteConfig returns to
        // it for each row.
        defaultTextFontSize = bodyTxt->defaultTextFormat().size.value_or(24);
        textWriter_ = std::make_unique<TextWrite>(bodyTxt, fps());
        textWriter_->setWriteSpeed(1);
        textWriter_->clearText();
    }
    if (nameTxt) {
        nameTxt->mouseEnabled = false;
        nameTxt->embedFonts = true;
    }
    if (m && m->myClickManager) {
        std::weak_ptr<BaseWindow> weak = std::static_pointer_cast<BaseWindow>(shared_from_this());
        // The listener only raises a flag; the next play_loop acts on it, so a row never changes
        // in the middle of event handling.
        m->myClickManager->addEventListener(shared_from_this(), [weak](rt::Event&) {
            if (auto w = weak.lock()) w->tapFlg = 1;
        });
    }
    writeSpeed = 1;
}

void BaseWindow::loadScenarioData(const std::string& scenarioTag) {
    stageScenarios.clear();
    scenarioFound_ = false;
    if (auto m = Main::getInstance(); m && m->dataTable) {
        // An unknown tag would bring the prologue's block: it is no story of its own.
        scenarioFound_ = m->dataTable->hasStageScenario(scenarioTag);
        if (scenarioFound_) stageScenarios = m->dataTable->getStageScenario(scenarioTag);
    }
    if (!scenarioFound_) {
        stageScenarios.resize(std::min<size_t>(stageScenarios.size(), 1));
        resetWriteConfig();
    }
    // The count is taken before the empty row is added. With 12 rows the length is 12 and index 12
    // can still be read, though atStoryEnd already treats it as the end.
    scenarioLengthY = static_cast<int>(stageScenarios.size());
    stageScenarios.push_back({"", "", ""});
    _textSkipFlg = 0;
}

// The first row whose tag cell contains startTag is only a marker, and the story begins on the row
// after it: a match in row 4 starts at row 5. Since this is a substring search, a tag that is part
// of an earlier one would match there first.
void BaseWindow::scenarioPreparation(const std::string& startTag) {
    for (int i = 0; i < scenarioLengthY; ++i) {
        if (stageScenarios[i][Tables::SCENARIO_TAG].find(startTag) != std::string::npos) {
            scenarioIdx_ = i + 1;
            if (atStoryEnd())
                conversationEnd();
            else
                conversationNext();
            return;
        }
    }
    // The tag stands in no row: the story has nothing to show and ends at once.
    conversationEnd();
}

// Size, speed and key word colours go back to their defaults before each row, so a tag such as
// "font_size_30" lasts for one row only.
void BaseWindow::resetWriteConfig() {
    if (!textWriter_) return;
    textWriter_->setFontSize(static_cast<int>(defaultTextFontSize));
    textWriter_->setWriteSpeed(writeSpeed);
    textWriter_->clearColor();
    textWriter_->clearText();
}

// dispDelayMax above 0 means the count is running, while dispDelayFlg stays 1 until play_loop has
// shown the frame and started the typing. A second wait in the same row replaces the first; they
// don't add up.
void BaseWindow::setWait(int frames) {
    dispDelayFlg = 1;
    dispDelayCnt = 0;
    dispDelayMax = frames;
}

// Several cues of one kind in a row are joined, so 3 and then 5 give "3,5". The owner has to empty
// the string after reading it, or later cues pile up behind the old ones.
void BaseWindow::appendCue(std::string& list, const std::string& value) {
    const std::string n = std::to_string(Tables::toInt(value));
    list += list.empty() ? n : "," + n;
}

void BaseWindow::tagSet(const std::string& rawTag) {
    const std::string tag = trimTag(rawTag);
    if (tag.empty()) return;
    // Tags are recognised by a substring anywhere in them and the first matching branch wins, so
    // the order of the tests below matters when a new tag shares text with an old one.
    auto has = [&](const char* p) { return tag.find(p) != std::string::npos; };
    auto value = [&](const char* p) { return removeFirst(tag, p); };
    const bool musicTag = tag.rfind("BGM_", 0) == 0;  // a music tag is never an effect, whatever its name holds
    if (has("font_size_")) {
        const int size = Tables::toInt(value("font_size_"));
        if (size > 0 && textWriter_) textWriter_->setFontSize(size);
    } else if (has("write_speed_")) {
        // A speed below 1 is raised to 1, so a bad number can't bring the typing to a halt.
        if (textWriter_) textWriter_->setWriteSpeed(std::max(1, Tables::toInt(value("write_speed_"))));
    } else if (has("delay_")) {
        setWait(std::max(0, Tables::toInt(value("delay_"))));
    } else if (has("impWord_")) {
        // The colour must be known before the body arrives, which holds because conversationNext
        // runs the tags ahead of writeSet.
        if (textWriter_) textWriter_->setColor(value("impWord_"), IMP_WORD_COLOR);
    } else if (has("chara_exit_")) {
        appendCue(notifyParentCharExit, value("chara_exit_"));
        // Character and fade cues hold the text back for as many frames as one second has, giving
        // the picture time to move.
        setWait(fps());
    } else if (has("chara_leave_")) {
        appendCue(notifyParentCharLeave, value("chara_leave_"));
        setWait(fps());
    } else if (has("chara_enter_shop_")) {
        appendCue(notifyParentCharEnterShop, value("chara_enter_shop_"));
        setWait(fps());
    } else if (has("chara_sit_")) {
        appendCue(notifyParentCharSit, value("chara_sit_"));
        setWait(fps());
    } else if (has("fade_")) {
        notifyParentFadeAnim = tag;
        setWait(fps());
    } else if (has("SE_") && !musicTag) {
        // The effect is always noted for the owner, but it is heard only outside skip mode, where
        // rows pass too fast for sounds.
        notifyParentEffect += (notifyParentEffect.empty() ? "" : ",") + tag;
        if (!isSkip()) StorySound::playSE(tag);
    } else if (has("BGM_PLAY_") && !has("BGM_FADE_PLAY_")) {
        // The command part is cut out and the music name rebuilt: "BGM_PLAY_TOWN" becomes
        // "BGM_TOWN".
        StorySound::playBGM("BGM_" + value("BGM_PLAY_"));
    } else if (has("BGM_FADE_PLAY_")) {
        // While skipping, the music switches at once, since the next row may change it again one
        // frame later.
        if (isSkip())
            StorySound::playBGM("BGM_" + value("BGM_FADE_PLAY_"));
        else
            StorySound::playFadeBGM("BGM_" + value("BGM_FADE_PLAY_"), 2000);
    } else if (has("BGM_STOP")) {
        StorySound::stopBGM();
    } else if (has("BGM_FADE_STOP")) {
        if (isSkip())
            StorySound::stopBGM();
        else
            StorySound::stopFadeBGM(2000);
    }
}

// An empty name counts as blank too. The wide space is compared as its three UTF-8 bytes, and the
// index moves past all three together.
bool BaseWindow::isBlankName(const std::string& name) {
    for (size_t i = 0; i < name.size();) {
        if (name[i] == ' ' || name[i] == '\t') {
            ++i;
        } else if (name.compare(i, 3, "\xE3\x80\x80") == 0) {  // U+3000 IDEOGRAPHIC SPACE
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

void BaseWindow::writeSet(const std::string& nameStr, const std::string& textStr) {
    auto m = Main::getInstance();
    if (nameTxt)
        nameTxt->setHtmlText(m && m->pro ? m->pro->changeCharacterNameColor(nameStr)
                                         : TextWrite::escapeMarkup(nameStr));
    // The narrator speaks without a name: the plate behind the name goes with it.
    if (namePlateMC) namePlateMC->visible = !isBlankName(nameStr);
    if (textWriter_) textWriter_->addText(Tables::replaceNewLine(textStr, "\n"));
    // The log receives the row as soon as it is set, before any wait or typing, and with its line
    // break marks as they stand in the data.
    if (logCallBack) logCallBack(nameStr, textStr);
}

void BaseWindow::conversationNext() {
    const auto& row = stageScenarios[scenarioIdx_];
    const std::string tags = row[Tables::SCENARIO_TAG];
    // The reset has to come before the tags, or it would undo the size, speed and colours they
    // set.
    resetWriteConfig();
    // A tag cell holding only "+" carries no commands.
    if (trimTag(tags) != "+")
        for (const auto& t : splitText(tags, ',')) tagSet(t);
    writeSet(row[Tables::SCENARIO_CHARACTOR_NAME], row[Tables::SCENARIO_TEXT]);
    // With a wait pending, the frame is hidden but the window itself is shown; play_loop starts
    // the typing when the wait is over.
    if (dispDelayMax == 0) {
        writeStart();
    } else {
        if (frameMC) frameMC->visible = false;
        visible = true;
    }
}

void BaseWindow::conversationContinuationCheck() {
    ++scenarioIdx_;
    if (atStoryEnd()) {
        conversationEnd();
        return;
    }
    // The page sound is left out at the end of the story, because the return above comes first,
    // and also in skip mode.
    if (!isSkip()) StorySound::playSE("SE_BUTTON");
    conversationNext();
}

// The "end" row; the end of the rows (a block without its "end" row) counts as "end".
bool BaseWindow::atStoryEnd() const {
    // The index is tested first, so the row is read only when it lies within the story. A row
    // whose first three cells are all "+" ends the story as well.
    return scenarioIdx_ >= scenarioLengthY || trimTag(stageScenarios[scenarioIdx_][Tables::SCENARIO_TAG]) == "end" ||
           isClosingRow(stageScenarios[scenarioIdx_]);
}

// The window only hides itself and leaves a notice; the rows and the typewriter stay until the
// next load or remove.
void BaseWindow::conversationEnd() {
    closeWindow();
    notifyParentKaiwaEnd = 1;
}

void BaseWindow::writeStart() {
    if (textWriter_) textWriter_->writeStart();
    visible = true;
}

void BaseWindow::textAllWrite() {
    if (textWriter_) textWriter_->textAllWrite();
}

bool BaseWindow::getIsWriteStart() const { return textWriter_ && textWriter_->isStart(); }

void BaseWindow::changeSkipFlg() {
    _textSkipFlg = _textSkipFlg == 1 ? 0 : 1;
    // Turning skip on cuts off effects still sounding from the rows already shown.
    if (_textSkipFlg == 1) StorySound::stopSEAll();
}

// Input goes off and the next play_loop past any wait does nothing but turn it on again, so one
// press can't count for two steps.
void BaseWindow::tapReceipt() {
    tapFlg = 0;
    mouseEnabled = false;
    tapDelayFlg = 1;
    tapDelayCnt = 0;
}

void BaseWindow::showMarker(bool on) {
    if (!wordEndMC) return;
    if (on) {
        // A marker that is already showing keeps its place in the blink instead of starting over.
        if (!wordEndMC->visible) {
            wordEndMC->visible = true;
            wordEndMC->gotoAndPlay(1);
        }
    } else {
        wordEndMC->visible = false;
        wordEndMC->stop();
    }
}

void BaseWindow::play_loop() {
    // The tap is taken and cleared before anything else, so a tap made during a wait or the tap
    // delay is dropped and doesn't fire later.
    const int tap = tapFlg;
    tapFlg = 0;
    if (isSkip()) {
        // Any wait left by the previous row is cancelled, so skip mode moves on one row per call
        // whatever delays the tags ask for.
        dispDelayFlg = 0;
        dispDelayCnt = 0;
        dispDelayMax = 0;
        if (frameMC) frameMC->visible = true;
        conversationContinuationCheck();
        // The new row is completed and drawn within the same call, because the next call already
        // replaces it.
        textAllWrite();
        if (textWriter_) textWriter_->writeLoop();
        showMarker(false);
        notifyParentIsSkip = 1;
        // A tap during skip advances nothing; it asks the owner to end the skip.
        if (tap) notifyParentSkipDisable = 1;
        return;
    }
    if (dispDelayMax > 0) {
        // The test is "greater than", so a wait of 3 returns on calls 1 to 3, is cleared on call
        // 4, and the frame comes back on call 5.
        if (++dispDelayCnt > dispDelayMax) {
            dispDelayCnt = 0;
            dispDelayMax = 0;
        }
        return;
    }
    if (dispDelayFlg == 1) {
        dispDelayFlg = 0;
        if (frameMC) frameMC->visible = true;
        writeStart();
    }
    if (tapDelayFlg == 1) {
        if (++tapDelayCnt >= TAP_DELAY_MAX) {
            tapDelayFlg = 0;
            tapDelayCnt = 0;
            mouseEnabled = true;
        }
        return;
    }
    if (tap) {
        tapReceipt();
        // A tap during typing only completes the current text; it takes another tap to move to the
        // next row.
        if (getIsWriteStart()) {
            textAllWrite();
            return;
        }
        conversationContinuationCheck();
    }
    // This also covers a window without a body field, where textWriter_ is null and the answer is
    // false.
    if (!getIsWriteStart()) return;
    textWriter_->writeLoop();
    // The marker follows the state after the step: hidden while letters are still coming, shown on
    // the frame that finishes the text.
    showMarker(!getIsWriteStart());
}

void BaseWindow::remove() {
    if (bodyTxt) bodyTxt->setHtmlText("");
    if (nameTxt) nameTxt->setHtmlText("");
    if (textWriter_) textWriter_->_remove();
    // The callback may hold on to objects of its owner, so it is released here and not left until
    // the window is destroyed.
    logCallBack = nullptr;
    auto m = Main::getInstance();
    if (m && m->myClickManager) m->myClickManager->removeEventListenerAll(shared_from_this(), true);
    frameMC.reset();
    wordEndMC.reset();
    bodyTxt.reset();
    nameTxt.reset();
    namePlateMC.reset();
    // The window goes last, after its listeners and its pointers to the clips inside it have been
    // let go.
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

}  // namespace game
