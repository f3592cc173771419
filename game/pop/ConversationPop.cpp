/*
 * Runs a story chapter as a state machine that play_loop advances one step per call. popAnimStat
 * names the current phase, and popAnimOldStat tells the shared pause which phase led into it.
 * Buttons, the text window, the picture and the child popups never act directly: they leave a
 * flag, which a later step reads and clears, so all state changes happen inside the loop or in
 * videoResult. loadScenario decides through scenarioFound whether popOpen plays the chapter or
 * fades straight out. The ending and the ad failure message hold everything below them while they
 * are open.
 */
#include "pop/ConversationPop.h"

#include "common/SplitText.h"
#include "Main.h"
#include "Tables.h"
#include "lib/AnimHelper/AnimHelperManager.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "mc/pop/ScenarioTextWindow.h"
#include "mc/talk/ConversationPicture.h"
#include "mc/talk/StorySound.h"
#include "mc/talk/TalkPictures.h"
#include "pop/EndingPop.h"
#include "pop/ListOfCharactersPop.h"
#include "pop/LogPop.h"
#include "pop/ScreenPops.h"
#include "pop/StoryAds.h"
#include "pop/AdFailurePop.h"
#include "pop/SubStoryPop.h"
#include "rt/library.h"
#include "system/Ad/VideoAdResult.h"
#include "system/ButtonManager.h"

namespace game {

// Has to run before the popup is created. construct() finds its parts with dynamic casts, so a
// part whose class was not registered would come out as null and its feature would silently be
// missing.
void ConversationPop::registerClass() {
    auto& lib = rt::Library::instance();
    ScenarioTextWindow::registerClass();
    ConversationPicture::registerClass();
    LogPop::registerClass();
    SubStoryPop::registerClass();
    ListOfCharactersPop::registerClass();
    TalkPictures::registerAll();
    lib.registerClass<ConversationPop>(SYMBOL);
}

// Constructor and destructor are defined here, not in the header, because the header only
// forward-declares AnimHelperManager and a unique_ptr can only delete a complete type.
ConversationPop::ConversationPop() = default;
ConversationPop::~ConversationPop() = default;

rt::DisplayObjectPtr ConversationPop::button(int code) const {
    return code == BUTTON_LOG           ? buttonLog
           : code == BUTTON_SKIP        ? buttonSkip
           : code == BUTTON_PERSON_LIST ? buttonPerson
                                        : nullptr;
}

// Collects the placed children, shifts them for the screen height and wires the buttons. A missing
// child is tolerated: its pointer stays null and each later use tests for that.
void ConversationPop::construct() {
    stop();  // opens and closes by its own states: a timeline that played would drop every press
    auto m = main.lock();
    // The picture and the buttons move by +dy while the type and title move by -dy. With dy 40, a
    // button at 900 goes to 940 and a title at 100 goes to 60. Without main or pro nothing shifts.
    const double dy = m && m->pro ? m->pro->dispCorrectionY() : 0;
    window = std::dynamic_pointer_cast<ScenarioTextWindow>(getChildByName("mc_textWindow"));
    pictureFrame = std::dynamic_pointer_cast<ConversationPicture>(getChildByName("mc_conversationPicture"));
    haikei = getChildByName("mc_scenarioHaikei");
    typeMC = getChildByName("mc_storyType");
    titleMC = getChildByName("mc_storyTitle");
    buttonLog = getChildByName("button_log");
    buttonSkip = getChildByName("button_skip");
    buttonPerson = getChildByName("button_person");
    log = std::dynamic_pointer_cast<LogPop>(getChildByName("pop_log"));
    if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(typeMC))
        typeTxt = std::dynamic_pointer_cast<rt::TextField>(c->getChildByName("txt_storyType"));
    if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(titleMC))
        titleTxt = std::dynamic_pointer_cast<rt::TextField>(c->getChildByName("txt_storyTitle"));
    if (window) window->closeWindow();
    for (auto& f : {typeTxt, titleTxt})
        if (f) f->mouseEnabled = false, f->embedFonts = true;
    if (pictureFrame) pictureFrame->y += dy;
    for (auto& c : {typeMC, titleMC}) {
        if (!c) continue;
        if (auto s = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(c)) s->mouseChildren = false;
        c->mouseEnabled = false;
        c->y -= dy;
    }
    // Read after the shift above, since these are the resting places to which the opening slide
    // returns. Reading them earlier would bring the labels back to the uncorrected height.
    if (typeMC) storyTypeInitialPos = {typeMC->x, typeMC->y};
    if (titleMC) storyTitleInitialPos = {titleMC->x, titleMC->y};
    // The opening slide eases only the type; the title is placed from this gap in every step. With
    // the type resting at 40 and the title at 90 the gap is 50.
    storyMcDistance = storyTitleInitialPos.y - storyTypeInitialPos.y;
    storyMcAnimHelper = std::make_unique<AnimHelperManager>();
    // The listeners hold a weak pointer, so that a registered button does not keep the popup alive
    // and a late release finds nothing to write to.
    std::weak_ptr<ConversationPop> self = std::static_pointer_cast<ConversationPop>(shared_from_this());
    const std::pair<rt::DisplayObjectPtr, int> buttons[] = {
        {buttonLog, BUTTON_LOG}, {buttonSkip, BUTTON_SKIP}, {buttonPerson, BUTTON_PERSON_LIST}};
    for (const auto& [b, code] : buttons) {
        if (!b) continue;
        b->y += dy;
        if (m && m->buttonManager)
            m->buttonManager->addEventListenerLeftStandard(
                b,
                [self, code = code](rt::Event&) {
                    // A release only notes the code. The action follows in the next play_loop,
                    // which keeps popups from opening in the middle of event dispatch.
                    if (auto p = self.lock()) p->buttonFlg = code;
                },
                0.9);
    }
    if (log) {
        log->frameEnd();
        std::weak_ptr<LogPop> weakLog = log;
        // The window passes each name and body on to the backlog through this callback. The
        // pointer is weak because remove() drops the log and the window separately.
        if (window)
            window->registrationLogCallBack([weakLog](const std::string& name, const std::string& body) {
                if (auto l = weakLog.lock()) l->addLog(name, body);
            });
    }
}

// Prepares a chapter and also records it. The chapter counts as watched from this moment, not when
// it has been read to the end, and its persons gain their visits here too.
void ConversationPop::loadScenario(const std::string& tag) {
    _scenarioTag = tag;
    if (log) log->logReset();
    if (window) {
        window->loadScenarioData(tag);
        window->scenarioPreparation(tag);
    }
    // popOpen, checkSubStory and the recording below all depend on this result. Without a text
    // window it is false, so the chapter is treated as one that has no data.
    scenarioFound = window && window->scenarioFound();
    auto m = main.lock();
    Tables* t = m ? m->dataTable.get() : nullptr;
    if (typeTxt) typeTxt->setText(scenarioFound && t ? t->getStageScenarioType(tag) : "");
    if (titleTxt) titleTxt->setText(scenarioFound && t ? t->getStageScenarioTitle(tag) : "");
    // Cleared on every load, so checkSubStory has to come afterwards. It also keeps a sub story
    // loaded by videoResult from offering a sub story of its own.
    _isSubStory = 0;
    // The year may stand anywhere in the tag, so the "_sub" tag of a last-year chapter matches as
    // well. The flag is only raised here; it is lowered when the ending has reported its end.
    if (tag.find(std::to_string(Tables::LAST_YEAR)) != std::string::npos) {
        _lastScenarioFlg = 1;
        StorySound::stopFadeBGM(2000);
    }
    // A tag that the story data lacks is not a chapter: it is neither recorded nor counted.
    if (!scenarioFound || !m || !m->saveDataManager || !t) return;
    m->saveDataManager->scenarioWatched(tag);
    // Entries of zero or below do not name a person and are passed over.
    for (int person : splitNumbers(t->getScenarioAppearanceCharactor(tag)))
        if (person > 0) m->saveDataManager->plusPersonVisits(person);
}

// Raises the offer that stepCloseMove makes after the chapter. It looks up the current tag with
// "_sub" added, so it needs the tag and scenarioFound that loadScenario has set.
void ConversationPop::checkSubStory() {
    auto m = main.lock();
    if (m && m->dataTable && scenarioFound && m->dataTable->isSubStory(_scenarioTag + "_sub") > 0) _isSubStory = 1;
}

void ConversationPop::changePicture() {
    if (pictureFrame) pictureFrame->changePicture(_scenarioTag);
}

void ConversationPop::hideButtons() {
    for (auto& b : {buttonLog, buttonSkip, buttonPerson})
        if (b) b->visible = false;
}
void ConversationPop::showButtons() {
    for (auto& b : {buttonLog, buttonSkip, buttonPerson})
        if (b) b->visible = true;
}

// Chooses one of three starts: straight out for a chapter without data, straight into the text
// when _opFlg is set, or the full opening. While the popup is open a further call is ignored
// entirely, and its callback is dropped with it.
void ConversationPop::popOpen(std::function<void()> endCallBack) {
    if (_stat > 0) return;
    openDisp();
    if (window) window->closeWindow();
    if (typeMC) typeMC->visible = false;
    if (titleMC) titleMC->visible = false;
    if (haikei) haikei->visible = true;
    if (!scenarioFound) {
        // Nothing to play: the popup fades straight out and the end callback runs.
        if (haikei) haikei->setAlpha(1);
        hideButtons();
        if (pictureFrame) pictureFrame->visible = false;
        // Set directly and not through toFadeOut, because no story music has played and the café
        // music needs no restart.
        changeAnimStat(POP_ANIM_FADE_OUT);
    } else if (_opFlg > 0) {
        showButtons();
        changeAnimStat(POP_ANIM_WRITE);
        // Straight into the text: the window shows at once (its frame stays hidden while a first wait runs).
        if (window) window->visible = true;
    } else {
        if (haikei) haikei->setAlpha(0);
        hideButtons();
        // Both labels start STORY_MOVE_LENGTH below their resting place: a type that rests at 40
        // starts at 400. They stay hidden until the first pause is over.
        if (typeMC) typeMC->y = storyTypeInitialPos.y + STORY_MOVE_LENGTH;
        if (titleMC) titleMC->y = storyTitleInitialPos.y + STORY_MOVE_LENGTH;
        if (pictureFrame) pictureFrame->visible = false;
        changeAnimStat(POP_ANIM_FADE_IN);
    }
    endCallBackFunction = std::move(endCallBack);
}

// Moves a child to the top of the display list. The parent test keeps setChildIndex from being
// called for something that is not a child of this popup.
void ConversationPop::raise(const rt::DisplayObjectPtr& child) {
    if (child && child->parentRaw() == this) setChildIndex(child, numChildren() - 1);
}

// Takes the track number from the save data, so 3 plays "BGM_MAIN3". Without save data it falls
// back to track 1.
void ConversationPop::fadeInCafeMusic() {
    auto m = main.lock();
    const int no = m && m->saveDataManager ? m->saveDataManager->musicNo() : 1;
    StorySound::playFadeBGM("BGM_MAIN" + std::to_string(no), 1000);
}

// The common way out after a normal end, a declined sub story and a replayed ending. It also
// brings back the café music that the story replaced.
void ConversationPop::toFadeOut() {
    hideButtons();
    changeAnimStat(POP_ANIM_FADE_OUT);
    fadeInCafeMusic();
}

// The message is made once and reused. Callers raise it afterwards, because the sub story offer
// may have been added above it in the meantime.
void ConversationPop::ensureFailurePop() {
    if (failure) return;
    failure = AdFailurePop::create();
    addChild(failure);
}

// The press is taken and cleared before anything else, so it lives for one step only. A press that
// arrives while the ending, the failure message or any phase other than the text is running is
// lost rather than acted on later.
void ConversationPop::play_loop() {
    const int button = buttonFlg;
    buttonFlg = 0;
    // An open ending takes the whole step. In the step in which it closes, control falls through
    // to POP_ANIM_ED below, which then finds its notifyParentEnd.
    if (ending) {
        ending->play_loop();
        if (ending->isOpen()) return;
    }
    if (failure && failure->stat() > 0) {
        failure->play_loop();
        return;
    }
    switch (popAnimStat) {
        case POP_ANIM_FADE_IN:
            if (haikei) haikei->setAlpha(haikei->alpha() + 0.1);
            // Ten additions of 0.1 give 0.9999999999999999 in a double, so a plain comparison with
            // 1 would need an eleventh step. The tolerance catches the tenth, and the next line
            // sets the exact value.
            if (!haikei || haikei->alpha() >= 1 - 1e-9) {
                if (haikei) haikei->setAlpha(1);
                popAnimDelayCnt = 0;
                changeAnimStat(POP_ANIM_DELAY);
            }
            break;
        case POP_ANIM_DELAY: {
            auto m = main.lock();
            // One and a half seconds in steps: 36 at 24 frames per second, and the phase changes
            // on the 36th. Whoever enters this phase must reset popAnimDelayCnt first.
            const int hold = static_cast<int>((m ? m->fps : 24) * 1.5);
            if (++popAnimDelayCnt < hold) break;
            // The pause is used twice. After the background's fade it leads to the labels' fade;
            // after the labels' fade it leads to the slide and the opening of the picture.
            if (popAnimOldStat == POP_ANIM_FADE_IN) {
                for (auto& c : {typeMC, titleMC})
                    if (c) c->setAlpha(0), c->visible = true;
                changeAnimStat(POP_ANIM_TITLE_FADE_IN);
            } else {
                if (typeMC) storyMcAnimHelper->setMoveEasing(typeMC, storyTypeInitialPos.x, storyTypeInitialPos.y);
                if (pictureFrame) pictureFrame->startOpenAnim();
                changeAnimStat(POP_ANIM_OPEN_MOVE);
            }
            break;
        }
        case POP_ANIM_TITLE_FADE_IN: {
            bool done = true;
            // A missing label does not hold up the fade, and with neither label present the phase
            // is done in its first step.
            for (auto& c : {typeMC, titleMC}) {
                if (!c) continue;
                c->setAlpha(c->alpha() + 0.1);
                done = done && c->alpha() >= 1 - 1e-9;
            }
            if (done) {
                for (auto& c : {typeMC, titleMC})
                    if (c) c->setAlpha(1);
                popAnimDelayCnt = 0;
                changeAnimStat(POP_ANIM_DELAY);
            }
            break;
        }
        case POP_ANIM_OPEN_MOVE:
            storyMcAnimHelper->play_loop();
            if (pictureFrame) pictureFrame->play_loop();
            // The title follows the eased type at the fixed gap. With a gap of 50, a type at 400
            // puts the title at 450, and both come to rest together.
            if (typeMC && titleMC) titleMC->y = typeMC->y + storyMcDistance;
            // Waits for both the slide and the picture, whichever takes longer. The buttons and
            // the text start only then, so the player cannot open a list during the opening.
            if (!storyMcAnimHelper->isMove() && !(pictureFrame && pictureFrame->isMove())) {
                changeAnimStat(POP_ANIM_WRITE);
                if (pictureFrame) pictureFrame->visible = true;
                showButtons();
                if (window) window->writeStart();
            }
            break;
        case POP_ANIM_WRITE: stepWrite(button); break;
        case POP_ANIM_CLOSE_MOVE: stepCloseMove(); break;
        case POP_ANIM_SUB_CHECK: stepSubCheck(); break;
        case POP_ANIM_ED:
            // Reached only after a replayed ending. After a first showing the ending goes to the
            // title scene and does not set this flag.
            if (ending && ending->notifyParentEnd == 1) {
                ending->notifyParentEnd = 0;
                _lastScenarioFlg = 0;
                toFadeOut();
            }
            break;
        case POP_ANIM_FADE_OUT:
            if (haikei) haikei->setAlpha(haikei->alpha() - 0.1);
            if (!haikei || haikei->alpha() <= 1e-9) {
                // Full alpha is restored once the fade is over, because a start with _opFlg set
                // does not touch the alpha and would otherwise show no background.
                if (haikei) haikei->setAlpha(1);
                frameEnd();
                // Has to be read before _replayFlg is cleared just below. Both flags hold for one
                // showing, so the owner sets them again before each popOpen.
                if (_replayFlg == 0) notifyParentStoryCloseEnd = 1;
                _opFlg = 0;
                _replayFlg = 0;
                changeAnimStat(POP_ANIM_END);
                // The callback is moved out and the member emptied before the call. The callback
                // may open the next chapter and store a new callback; clearing the member
                // afterwards would erase that one.
                if (auto cb = std::move(endCallBackFunction)) {
                    endCallBackFunction = nullptr;
                    cb();
                }
            }
            break;
        default: break;
    }
}

// One step of the text phase: the picture moves, the window types, the window's cues go to the
// picture, and only then are the end of the text and the buttons looked at.
void ConversationPop::stepWrite(int button) {
    if (pictureFrame) pictureFrame->play_loop();
    // The text waits while a character is being hidden, so that rows do not run ahead of the
    // picture.
    if (window && !(pictureFrame && pictureFrame->isCharaHideAnim())) window->play_loop();
    if (window && pictureFrame) {
        // Delivers a cue once. The field is copied and emptied before the handler runs, so a cue
        // posted during the handler is kept for the next step.
        auto hand = [](std::string& field, auto fn) {
            if (field.empty()) return;
            const std::string v = field;
            field.clear();
            fn(v);
        };
        hand(window->notifyParentCharExit, [this](const std::string& v) { pictureFrame->startCharExit(v); });
        hand(window->notifyParentCharLeave, [this](const std::string& v) { pictureFrame->startCharLeave(v); });
        hand(window->notifyParentCharEnterShop, [this](const std::string& v) { pictureFrame->startCharEnterShop(v); });
        hand(window->notifyParentCharSit, [this](const std::string& v) { pictureFrame->startCharSit(v); });
        hand(window->notifyParentFadeAnim, [this](const std::string& v) { pictureFrame->startFadeAnim(v); });
        hand(window->notifyParentEffect, [this](const std::string& v) { pictureFrame->effectsPlayed(v); });
    }
    if (window && window->notifyParentIsSkip == 1) {
        window->notifyParentIsSkip = 0;
        if (pictureFrame) pictureFrame->scenarioSkipping();
    }
    // changeSkipFlg toggles, which is why the request flag is cleared first: handled twice, it
    // would switch skipping back on.
    if (window && window->notifyParentSkipDisable == 1) {
        window->notifyParentSkipDisable = 0;
        window->changeSkipFlg();
    }
    if (!window || window->notifyParentKaiwaEnd == 1) {
        if (window) window->notifyParentKaiwaEnd = 0;
        changeAnimStat(POP_ANIM_CLOSE_MOVE);
        if (typeMC) typeMC->visible = false;
        if (titleMC) titleMC->visible = false;
        hideButtons();
        if (pictureFrame) pictureFrame->startCloseAnim();
    }
    // The picture is stepped a second time in this phase, where the opening and closing phases
    // step it once. Animations started by the cues above therefore begin in the same frame.
    if (pictureFrame) pictureFrame->play_loop();
    if (log) log->play_loop();
    if (persons) persons->play_loop();
    // The text may have ended a few lines above. A press from the same step must then not open a
    // list over the closing picture.
    if (popAnimStat != POP_ANIM_WRITE) return;
    if (button == BUTTON_LOG) {
        // Skipping is switched off before the backlog opens, because this phase goes on stepping
        // the window and the rows would race past behind it.
        if (window && window->isSkip()) window->changeSkipFlg();
        if (log) {
            log->popOpen();
            raise(log);
        }
    } else if (button == BUTTON_SKIP) {
        if (window) window->changeSkipFlg();
    } else if (button == BUTTON_PERSON_LIST) {
        if (window && window->isSkip()) window->changeSkipFlg();
        if (!persons) {
            persons = createPop<ListOfCharactersPop>(ListOfCharactersPop::SYMBOL);
            addChild(persons);
        }
        raise(persons);
        // The list depends on the year. The picture knows the year it currently shows; without a
        // picture the first four characters of the tag are used, so a tag starting with 1985 gives
        // 1985.
        persons->setProfiles(pictureFrame ? pictureFrame->scenarioTag() : _scenarioTag,
                             pictureFrame ? pictureFrame->currentYear() : Tables::toInt(_scenarioTag.substr(0, 4)));
        persons->popOpen();
    }
}

// Waits for the picture to report that it has closed, then picks what follows: the sub story offer
// first, then the ending, else the fade-out.
void ConversationPop::stepCloseMove() {
    if (pictureFrame) pictureFrame->play_loop();
    if (pictureFrame && pictureFrame->parentNotifyCloseEnd == 0) return;
    if (pictureFrame) pictureFrame->parentNotifyCloseEnd = 0;
    // Set before the branches, so the owner learns that the text was read through even while an
    // offer or the ending is still to come. A sub story sets it a second time at its own end.
    if (_replayFlg == 0) notifyParentStoryEnd = 1;
    if (_isSubStory > 0) {
        changeAnimStat(POP_ANIM_SUB_CHECK);
        if (!subPop) {
            subPop = createPop<SubStoryPop>(SubStoryPop::SYMBOL);
            addChild(subPop);
        }
        subPop->popOpen(_scenarioTag + "_sub");
        raise(subPop);
        StorySound::stopFadeBGM(1000);
        return;
    }
    hideButtons();
    if (_lastScenarioFlg == 1) {
        if (!ending) {
            ending = EndingPop::create();
            addChild(ending);
        }
        raise(ending);
        ending->popOpen(_replayFlg);
        changeAnimStat(POP_ANIM_ED);
        StoryAds::closeFooter();
        return;
    }
    toFadeOut();
}

// Waits for the answer to the offer. Declining leads out; accepting starts the video and leaves
// the phase unchanged until videoResult arrives.
void ConversationPop::stepSubCheck() {
    if (!subPop) return;
    subPop->play_loop();
    if (subPop->notifyParentClose == 1) {
        subPop->notifyParentClose = 0;
        toFadeOut();
        return;
    }
    if (subPop->notifyParentSubView == 1) {
        subPop->notifyParentSubView = 0;
        if (StoryAds::isReadyRewardedAd()) {
            // The video may outlast the popup, so the callback holds it weakly and a result that
            // comes too late is dropped.
            std::weak_ptr<ConversationPop> self = std::static_pointer_cast<ConversationPop>(shared_from_this());
            StoryAds::playRewardedAd("SubStory", self, [self](const std::string& result) {
                if (auto p = self.lock()) p->videoResult(result);
            });
        } else {
            // Makes the offer usable again, since the phase stays at the offer and the player
            // returns to it when the message closes.
            subPop->changeDialogEnabled(true);
            ensureFailurePop();
            raise(failure);
            failure->popOpenNoStock();
        }
    }
}

// Only a finished video moves the story on. For the other outcomes the offer stays open with a
// message over it, and an unknown result merely enables the dialog again.
void ConversationPop::videoResult(const std::string& result) {
    if (subPop) subPop->changeDialogEnabled(true);
    if (result == VideoAdResult::FINISHED) {
        if (subPop) subPop->closeCommon();
        loadScenario(_scenarioTag + "_sub");
        changePicture();
        if (window) window->closeWindow();
        hideButtons();
        if (typeMC) typeMC->y = storyTypeInitialPos.y + STORY_MOVE_LENGTH, typeMC->visible = false;
        if (titleMC) titleMC->y = storyTitleInitialPos.y + STORY_MOVE_LENGTH, titleMC->visible = false;
        if (pictureFrame) pictureFrame->visible = false;
        popAnimDelayCnt = 0;
        // Both fields are written by hand to pretend that the background has just faded in.
        // changeAnimStat would record the offer as the previous phase, and the pause would then
        // skip the labels' fade and go straight to the slide.
        popAnimStat = POP_ANIM_DELAY;
        popAnimOldStat = POP_ANIM_FADE_IN;
        parentNotifyPlaySubStory = 1;
    } else if (result == VideoAdResult::CANCELED) {
        ensureFailurePop();
        raise(failure);
        failure->popOpenFailure();
    } else if (result == VideoAdResult::FAILED || result == VideoAdResult::TIMEOUT) {
        ensureFailurePop();
        raise(failure);
        failure->popOpenNoStock();
    }
}

// Releases everything the popup holds, with the base class last. The end callback is dropped
// without being called, so removing an open popup does not report an end.
void ConversationPop::remove() {
    if (pictureFrame) pictureFrame->remove();
    pictureFrame.reset();
    McInBmpDisposer disposer;
    for (auto& c : {haikei, typeMC, titleMC, buttonLog, buttonSkip, buttonPerson})
        if (c) disposer.deleteDisplayObject(c);
    // The loop above ran over copies of these pointers, so the members have to be emptied
    // separately.
    haikei = typeMC = titleMC = buttonLog = buttonSkip = buttonPerson = nullptr;
    if (storyMcAnimHelper) storyMcAnimHelper->remove();
    if (subPop) subPop->remove();
    if (log) log->remove();
    if (persons) persons->remove();
    if (ending) ending->remove();
    if (failure) failure->remove();
    if (window) window->remove();
    subPop.reset();
    log.reset();
    persons.reset();
    ending.reset();
    failure.reset();
    window.reset();
    endCallBackFunction = nullptr;
    BasePop::remove();
}

}  // namespace game
