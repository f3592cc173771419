#include "scene/StoreScene.h"

#include "Main.h"
#include "Tables.h"
#include "ane/MaxStub.h"
#include "lib/OSInfo.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "lib/Tutility.h"
#include "mc/store/GuestAreaMC.h"
#include "mc/store/LeavingMessageMC.h"
#include "mc/store/OrderBalloonMC.h"
#include "mc/store/RadioBubbleMC.h"
#include "mc/store/TitleMC.h"
#include "mc/store/TutorialWindowMC.h"
#include "pop/StoryPop.h"
#include "scene/StoreFloorLink.h"
#include "rt/graphics.h"
#include "rt/library.h"
#include "system/AdManager.h"
#include "system/ButtonManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "system/SceneFactory.h"

namespace game {

namespace {

constexpr double BUTTON_PRESS_SCALE = 0.9;
constexpr int INTER_AD_MIN_SEC = 120;

// The classes of the scene's own clips, bound before the scene's symbol is built.
void registerStoreClasses() {
    auto& lib = rt::Library::instance();
    lib.registerClass<TitleMC>(TitleMC::SYMBOL);
    lib.registerClass<NumberPeopleMC>(NumberPeopleMC::SYMBOL);
    lib.registerClass<RadioBubbleMC>(RadioBubbleMC::SYMBOL);
    lib.registerClass<LeavingMessageMC>(LeavingMessageMC::SYMBOL);
    OrderBalloonMC::registerClasses();
    TutorialWindowBaseMC::registerClasses();
    StoryPop::registerClass();
    GuestAreaMC::registerClasses();
}

SaveDataManager* save() {
    auto m = Main::getInstance();
    return m ? m->saveDataManager.get() : nullptr;
}
Tables* tables() {
    auto m = Main::getInstance();
    return m ? m->dataTable.get() : nullptr;
}
Pro* pro() {
    auto m = Main::getInstance();
    return m ? m->pro.get() : nullptr;
}
AdManager* ads() {
    auto m = Main::getInstance();
    return m ? m->adManager.get() : nullptr;
}
void playSE(const std::string& name) {
    if (auto m = Main::getInstance(); m && m->soundMaster) m->soundMaster->playSE(name);
}
std::string cafeMusic() { return "BGM_MAIN" + std::to_string(save() ? save()->musicNo() : 1); }

// ---- what the café asks of the ad facade (none in tests that run without one)
bool adSinsaCheck() { return ads() ? ads()->sinsaCheck() : true; }
void adShowFooter() {
    if (auto* ad = ads()) ad->showFooter();
}
int adLastInterVideoSec() { return ads() ? ads()->getLastInterVideoSec() : 0; }

}  // namespace

SceneClassRef StoreScene::sceneClass() {
    static const SceneClass cls{
        "StoreScene", [] {
            registerStoreClasses();
            return std::static_pointer_cast<IFScene>(createSceneFromLibrary<StoreScene>(SYMBOL));
        }};
    return &cls;
}

StoreScene::StoreScene() = default;
StoreScene::~StoreScene() = default;

void StoreScene::construct() {}

// ---------------------------------------------------------------- set-up

void StoreScene::takeLayout() {
    floorLink = bindStoreFloor(*this);
    titleMC = getChild<TitleMC>("mc_title");
    numberPeopleMC = getChild<NumberPeopleMC>("mc_numberPeople");
    button_menu = getChildByName("button_menu");
    button_pictureBook = getChildByName("button_pictureBook");
    button_storySkip = getChildByName("button_storySkip");
    button_testTime = getChildByName("button_testTime");
    button_testQuick = getChildByName("button_testQuick");
    if (auto pb = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(button_pictureBook))
        mc_inp = pb->getChildByName("mc_inp");
}

void StoreScene::makePopups() {
    conversationPop = getChild<StoryPop>("pop_conversation");
    if (!conversationPop) {
        conversationPop = rt::Library::instance().createAs<StoryPop>(StoryPop::SYMBOL);
        if (conversationPop) {
            conversationPop->name = "pop_conversation";
            addChild(conversationPop);
        }
    }
    bindStorePopups(*this, pops);
    Tutility::toEnabled(pops.testTime.pop, false);
}

void StoreScene::_start() {
    auto m = Main::getInstance();
    auto* sd = save();
    auto* p = pro();
    auto* tb = tables();
    if (!m || !sd || !p || !tb) return;
    takeLayout();

    // 1. The per-frame step, from the next frame on.
    BaseScene::_start();
    // 2. Cooking time per dish, in frames whatever the frame rate.
    p->changeMenuCookSpeed(Tables::MENU_CREATE_TIME);
    // 3. The save data at rest.
    sd->setGuestAllSitting();
    sd->setGuestAllEatingEnd();
    sd->abandonedProcessing();
    sd->objectiveAllAchievementCheck();
    // 4. Screen offset: the top of the HUD up, the kitchen bar and the visit-soon button down.
    const int dy = p->dispCorrectionY();
    for (const auto& o : {rt::DisplayObjectPtr(titleMC), rt::DisplayObjectPtr(numberPeopleMC), button_menu,
                          button_pictureBook, button_testTime, button_testQuick})
        if (o) o->y -= dy;
    for (const auto& o : {(floorLink ? floorLink->kitchenClip() : nullptr), button_storySkip})
        if (o) o->y += dy;
    // On Windows the footer banner is drawn inside the stage, over its bottom band (1020 to 1120 on the 1120
    // stage), where the kitchen bar lies: the bar and the visit-soon button rise above it as far as the display
    // has no room below the stage, else no dish under the banner could be lifted.
    if (OSInfo::isWindows()) {
        const double band = MaxStubBannerAdView::BANNER_HEIGHT * MaxStub::DEFAULT_AD_SCALE - dy;
        if (band > 0)
            for (const auto& o : {(floorLink ? floorLink->kitchenClip() : nullptr), button_storySkip})
                if (o) o->y -= band;
    }
    // 5. Buttons.
    if (m->buttonManager) {
        auto bind = [&](const rt::DisplayObjectPtr& b, void (StoreScene::*fn)(rt::Event&)) {
            if (!b) return;
            std::weak_ptr<StoreScene> weak = std::static_pointer_cast<StoreScene>(shared_from_this());
            m->buttonManager->addEventListenerDownUp(
                b,
                [weak, fn](rt::Event& e) {
                    if (auto s = weak.lock()) ((*s).*fn)(e);
                },
                BUTTON_PRESS_SCALE);
        };
        bind(button_menu, &StoreScene::onMenu);
        bind(button_pictureBook, &StoreScene::onPictureBook);
        bind(button_storySkip, &StoreScene::onStorySkip);
    }
    for (const auto& b : {button_testTime, button_testQuick})
        if (b) {
            b->visible = false;
            Tutility::toEnabled(b, false);
        }
    if (mc_inp) Tutility::toEnabled(mc_inp, false);
    // 6. The floor from the save data, the kitchen bar.
    if (floorLink) {
        floorLink->guestSeatingRestoration();
        floorLink->reloadMasterCookAnim();
        floorLink->menuListRestore();
    }
    // 8. (before 7, so that the year change of the start finds the banner) The popups.
    makePopups();
    // 7. Open café, or the first play's opening.
    if (sd->isTutorialEnd()) {
        changeSceneStat(STAT_STORE_OPEN);
        if (isYearChangePending()) yearChange(true);
        adsOn();
    } else {
        p->tutorialFlg = 1;
        changeSceneStat(STAT_OP_1);
        if (auto* ad = ads()) {
            ad->setHouchiOn(false);
            ad->setChudanFukkiOn(false);
        }
        if (makePrologue(*this, pops.op))
            pops.op.popOpen();
        else
            startStatFade();  // no prologue to play: straight to the opening chapter
    }
    // 9. Touches anywhere on the scene.
    if (m->myClickManager) {
        std::weak_ptr<StoreScene> weak = std::static_pointer_cast<StoreScene>(shared_from_this());
        auto self = shared_from_this();
        m->myClickManager->addEventListenerDownUp(
            self,
            [weak](rt::Event& e) {
                if (auto s = weak.lock()) s->onTouchDown(e);
            },
            [weak](rt::Event& e) {
                if (auto s = weak.lock()) s->onTouchUp(e);
            });
        m->myClickManager->addEventListenerMove(self, [weak](rt::Event& e) {
            if (auto s = weak.lock()) s->onTouchMove(e);
        });
    }
    // 10. The fade cover above everything.
    fadeMC = rt::Library::instance().createAs<rt::Sprite>("FadeMC");
    if (!fadeMC) {
        fadeMC = std::make_shared<rt::Sprite>();
        fadeMC->graphics().beginFill(0x000000);
        fadeMC->graphics().drawRect(-400, -200, 1440, 1520);
        fadeMC->graphics().endFill();
    }
    fadeMC->name = "mc_fade";
    fadeMC->mouseEnabled = false;
    addChild(fadeMC);
    if (_sceneStat == STAT_FADE_IN) {
        fadeMC->visible = true;
        fadeMC->setAlpha(0);
    } else {
        fadeMC->visible = false;
    }
    // 11. to 13. The counters, the café's music of the year, the footer band.
    updateCounters();
    if (m->soundMaster) m->soundMaster->playBGM(cafeMusic());
    m->obiAdd();
    // 14. The story-skip and visit-soon buttons, and the last chapter's check.
    storySkipEnableCheck();
    numberPeopleEnableCheck();
    lastScenarioShowCheck();
}

void StoreScene::adsOn() {
    if (auto* ad = ads()) {
        ad->setHouchiOn(true);
        ad->setChudanFukkiOn(true);
    }
    adShowFooter();
}

void StoreScene::updateCounters() {
    if (titleMC) titleMC->updateNumberYears();
    if (numberPeopleMC) numberPeopleMC->updateNumberPeople();
}

// ---------------------------------------------------------------- per frame

bool StoreScene::isYearChangePending() const {
    auto* sd = save();
    auto* tb = tables();
    return sd && tb && sd->nextYearAnimFlg() > 0 && tb->isAdToEra(sd->getPeriod() + 1);
}

void StoreScene::play_loop(rt::Event&) {
    auto m = Main::getInstance();
    auto* sd = save();
    auto* p = pro();
    if (!m || m->chudanFlg == 1 || !sd || !p) return;
    // 1. Only the last button and the last touch since the previous frame count.
    const int button = buttonFlg;
    buttonFlg = 0;
    const int touch = touchFlg;
    touchFlg = 0;
    // 2. The developer time popup.
    if (pops.testTime.pop) {
        pops.testTime.step();
        if (pops.testTime.shown()) return;
    }
    // 3. and 4. The popups' own steps, the tutorial hints and the picture book's input.
    const bool shown = popLoop();
    dispTutorialWindow();
    dispPictureBookInp();
    // 5. A popup is shown (or the black fade runs): the café stands still.
    const bool fading = _sceneStat == STAT_FADE_IN || _sceneStat == STAT_FADE_DELAY || _sceneStat == STAT_FADE_OUT;
    if (shown || fading) {
        if (fading) {
            stepFade();
        } else if (button == BUTTON_MENU) {
            pops.menu.popOpen();
        } else if (button == BUTTON_PICTURE_BOOK && !(conversationPop && conversationPop->stat() > 0)) {
            // Never over a story: a replay would take the place of the chapter and its end callback.
            pops.pictureBook.popOpen();
        }
        return;
    }
    // 6. to 9. The café's rules.
    if (isYearChangePending()) {
        yearChange(false);
        return;
    }
    if (_playInterAd > 0) {
        interAdRule();
        return;
    }
    if (sd->newMenuFlg() > 0 && !(ads() && ads()->isPlayingInterstitial())) {
        pops.newMenu.popOpen();
        sd->menuReleaseEnd();
        return;
    }
    if (pops.review.pop && !sd->isReviewEnd() && sd->getPeriod() >= Tables::REVIEW_YEAR && adSinsaCheck()) {
        pops.review.popOpen();
        sd->changedReviewEnd();
    }
    // 10. and 11. The floor's step, then the kitchen's cooking.
    if (floorLink) floorLink->play_loop();
    menuCookingLoop();
    // 12. What the floor asks of the scene, by the scene's state.
    switch (_sceneStat) {
        case STAT_OP_1: return;
        case STAT_OP_2:
            if (conversationPop && conversationPop->notifyParentStoryCloseEnd > 0) {
                conversationPop->notifyParentStoryCloseEnd = 0;
                changeSceneStat(STAT_STORE_OPEN);
                sd->changedTutorialEnd();
            }
            return;
        case STAT_STORE_OPEN:
            if (floorLink) {
                if (floorLink->parentNotifyUpdateNumberPeople() > 0) {
                    floorLink->parentNotifyUpdateNumberPeople() = 0;
                    storySkipEnableCheck();
                    if (sd->nextYearAnimFlg() == 0 && numberPeopleMC) numberPeopleMC->updateNumberPeople();
                }
                if (floorLink->parentNotifyStorySkipButtonCheck() > 0) {
                    floorLink->parentNotifyStorySkipButtonCheck() = 0;
                    storySkipEnableCheck();
                }
                if (floorLink->parentNotifyKeyPeason() > 0) startKeyPersonStory();
            }
            break;
        default: break;
    }
    // 13. and 14. The button and the touch of this frame.
    handleButtons(button);
    handleTouch(touch, touchPoint);
    // 15. The café's process state moves one frame.
    p->playLoop();
}

void StoreScene::stepFade() {
    auto m = Main::getInstance();
    const int fps = m ? m->fps : 24;
    switch (_sceneStat) {
        case STAT_FADE_IN:
            if (fadeMC) fadeMC->setAlpha(double(++fadeCnt) / FADE_STEPS);
            if (fadeCnt >= FADE_STEPS) {
                fadeCnt = FADE_STEPS;
                if (fadeMC) fadeMC->setAlpha(1);
                sceneDelayCnt = 0;
                if (_oldSceneStat == STAT_OP_1) {
                    if (pops.op.pop) pops.op.pop->frameEnd();
                    if (conversationPop) {
                        conversationPop->setOpFlg(1);
                        conversationPop->loadScenario(std::to_string(Tables::BASE_YEAR) + "_0");
                        conversationPop->changePicture();
                        conversationPop->popOpen();
                    }
                    adsOn();
                }
                _sceneStat = STAT_FADE_DELAY;  // directly: the state before the fade stays remembered
            }
            break;
        case STAT_FADE_DELAY:
            if (++sceneDelayCnt >= int(fps * 0.5)) _sceneStat = STAT_FADE_OUT;
            break;
        case STAT_FADE_OUT:
            if (fadeMC) fadeMC->setAlpha(double(--fadeCnt) / FADE_STEPS);
            if (fadeCnt <= 0) {
                fadeCnt = 0;
                if (fadeMC) {
                    fadeMC->visible = false;
                    fadeMC->setAlpha(1);
                }
                if (_oldSceneStat == STAT_OP_1) changeSceneStat(STAT_OP_2);
            }
            break;
        default: break;
    }
}

void StoreScene::openStory(const std::string& tag, std::function<void()> endCallBack, bool withSubStory) {
    if (!conversationPop) return;
    conversationPop->loadScenario(tag);
    if (withSubStory) conversationPop->checkSubStory();
    conversationPop->changePicture();
    conversationPop->popOpen(std::move(endCallBack));
}

void StoreScene::startKeyPersonStory() {
    auto* sd = save();
    auto* tb = tables();
    auto* p = pro();
    // 1. and 2. The year's next chapter, and its tag.
    sd->nextYearlyProgress();
    const std::string tag = std::to_string(sd->getPeriod()) + "_" + std::to_string(sd->yearlyProgress());
    // 3. The chapter opens; when it ends the key person leaves.
    std::weak_ptr<StoreScene> weak = std::static_pointer_cast<StoreScene>(shared_from_this());
    openStory(
        tag,
        [weak] {
            if (auto s = weak.lock(); s && s->floorLink) s->floorLink->leavingKeyPerson();
        },
        true);
    // 4. to 8. The chapter's dish released, an interstitial due, the year plate, the hint hidden.
    const int dish = tb->getKeyPersonReleaseCookNo(tag);
    if (dish > 0 && !sd->getMenuReleased(dish)) sd->menuRelease(dish);
    if (!p->isTestMode()) _playInterAd = 1;
    if (titleMC) titleMC->updateNumberYears();
    if (floorLink) floorLink->parentNotifyKeyPeason() = 0;
    hideTutorialWindow();
}

void StoreScene::yearChange(bool atStart) {
    auto* sd = save();
    auto* p = pro();
    auto m = Main::getInstance();
    // 1. and 2. The next year, and its banner set up and started.
    sd->nextPeriodProgress();
    if (pops.newYear.bound() && pops.newYear.openMoveSet) pops.newYear.openMoveSet();
    if (!atStart) updateCounters();
    if (pops.newYear.bound() && pops.newYear.animStart) pops.newYear.animStart();
    if (!atStart) {
        // 3. and 4. Orders cooked first, every guest seated and done eating, abandoned seats cleared.
        p->menuOrdersFirstCook();
        sd->setGuestAllSitting();
        sd->setGuestAllEatingEnd();
        sd->abandonedProcessing();
    }
    // 5. The floor of the new year: layout, seats, the master's clip, the door, the radio, the gauge.
    if (floorLink) {
        floorLink->changeStoreLayout();
        floorLink->guestSeatingRestoration();
        floorLink->reloadMasterCookAnim();
        floorLink->closeDoor();
        floorLink->hideAllRadioNews();
        floorLink->updateGauge();
    }
    if (!atStart) {
        // 6. and 7. The kitchen bar restored, the new year's music faded in.
        if (floorLink) floorLink->menuListRestore();
        if (m && m->soundMaster) m->soundMaster->playFadeBGM(cafeMusic());
    }
    if (!pops.newYear.bound()) {
        // No banner to tap away: what its close and its end would bring comes now.
        afterBannerClose();
        if (!atStart) lastScenarioShowCheck();
    }
}

void StoreScene::afterBannerClose() {
    if (auto* p = pro()) p->menuCreateGaugeReset();
    if (floorLink) floorLink->updateGauge();
    numberPeopleEnableCheck();
    storySkipEnableCheck();
}

bool StoreScene::interAdDue(int yearLevel, int lastInterVideoSec) {
    return lastInterVideoSec >= INTER_AD_MIN_SEC && yearLevel >= Tables::INTER_VIDEO_BORDER;
}

void StoreScene::interAdRule() {
    _playInterAd = 0;
    if (!interAdDue(save()->yearLevel(), adLastInterVideoSec())) return;
    if (auto m = Main::getInstance(); m && m->sceneController) m->sceneController->showInterNow("KeyPersonLeft");
}

void StoreScene::storySkipEnableCheck(bool keyPersonCheck) {
    if (!button_storySkip) return;
    auto* sd = save();
    auto* tb = tables();
    auto* p = pro();
    const int year = sd->getPeriod();
    const bool hide = p->tutorialFlg > 0 || year >= Tables::LAST_YEAR ||
                      (year >= Tables::LAST_YEAR - 1 && sd->yearlyProgress() >= tb->getYearlyProgressMax(year) - 1) ||
                      (keyPersonCheck && sd->isKeyPersonEntered());
    button_storySkip->visible = !hide;
}

void StoreScene::numberPeopleEnableCheck() {
    if (numberPeopleMC && save()->getPeriod() >= Tables::LAST_YEAR) numberPeopleMC->visible = false;
}

void StoreScene::lastScenarioShowCheck() {
    auto* sd = save();
    if (pops.newYear.animating() || sd->getPeriod() < Tables::LAST_YEAR || sd->isLastScenarioNotWatched()) return;
    if (conversationPop && conversationPop->stat() > 0) return;
    openStory(std::to_string(Tables::LAST_YEAR) + "_1", nullptr, false);
    if (auto m = Main::getInstance(); m && m->soundMaster) m->soundMaster->stopFadeBGM(2000);
    sd->nextYearlyProgress();
}

void StoreScene::handleButtons(int button) {
    switch (button) {
        case BUTTON_MENU: pops.menu.popOpen(); break;
        case BUTTON_PICTURE_BOOK: pops.pictureBook.popOpen(); break;
        case BUTTON_STORY_SKIP: pops.visitSoon.popOpen(); break;
        case BUTTON_TESTTIME: pops.testTime.popOpen(); break;
        case BUTTON_TESTQUICK:
            if (save()->nextYearAnimFlg() == 0) {
                save()->immediatelyMobLeavingMax();
                pro()->guestComingSpeedUp(100);
                if (numberPeopleMC) numberPeopleMC->updateNumberPeople();
            }
            break;
        default: break;
    }
}

void StoreScene::handleTouch(int touch, rt::Point pt) {
    if (!floorLink) return;
    auto& f = *floorLink;
    switch (touch) {
        case TOUCH_DOWN: {
            const int n = f.checkTouch(pt.x, pt.y);
            if (n != 0) {
                f.dispMenu(n);
                f.tempMenuHide(n);
                f.setPosition(pt.x, pt.y);
            }
            break;
        }
        case TOUCH_MOVE:
            if (f.isDisp()) f.setPosition(pt.x, pt.y);
            break;
        case TOUCH_UP:
            if (f.isDisp()) {
                f.setPosition(pt.x, pt.y);
                const rt::Point at = f.dishStagePoint();
                // Only the dish that still lies in the slot it was lifted from (a year change under the finger
                // may have matched the kitchen anew).
                const bool stillThere = f.dispListNo() > 0 && save()->getMenuList(f.dispListNo()) == f.dispCookNo();
                // checkSeetHitTest serves as it tests: the guest whose seat is under the dish and who ordered it
                // starts eating, and the play state marks the seat eating.
                if (stillThere && f.checkSeetHitTest(f.dispCookNo(), at.x, at.y)) {
                    save()->deleateMenuList(f.dispListNo());
                    f.menuListRestore();
                    playSE("SE_PLACE_PLATE");
                }
                f.hideMenu();
                f.tempAllMenuDisp();
            }
            break;
        default: break;
    }
}

void StoreScene::storeTouch(int code, const rt::Event& e) {
    touchFlg = code;
    touchPoint = {e.stageX, e.stageY};
}

// ---------------------------------------------------------------- teardown

void StoreScene::_remove() { BaseScene::_remove(); }

void StoreScene::_delete() {
    rt::stopAll(*this);
    McInBmpDisposer disposer;
    for (auto* o : {&button_menu, &button_pictureBook, &button_storySkip, &button_testTime, &button_testQuick}) {
        disposer.deleteDisplayObject(*o);
        o->reset();
    }
    if (fadeMC) disposer.deleteDisplayObject(fadeMC);
    fadeMC.reset();
    mc_inp.reset();
    if (floorLink) floorLink->remove();
    floorLink.reset();
    if (numberPeopleMC) numberPeopleMC->remove();
    if (titleMC) titleMC->remove();
    numberPeopleMC.reset();
    titleMC.reset();
    if (pops.newYear.bound() && pops.newYear.remove) pops.newYear.remove();
    pops.newYear = {};
    pops.op.remove();
    if (conversationPop) conversationPop->remove();
    conversationPop.reset();
    for (PopLink* l : {static_cast<PopLink*>(&pops.newMenu), static_cast<PopLink*>(&pops.menu),
                       static_cast<PopLink*>(&pops.pictureBook), static_cast<PopLink*>(&pops.visitSoon), &pops.lineAt,
                       &pops.share, &pops.testTime, &pops.review})
        l->remove();
    hideTutorialWindow();
    BaseScene::_delete();
}

void StoreScene::_taiki() { BaseScene::_taiki(); }

void StoreScene::_chudan() {
    BaseScene::_chudan();
    // The play state is saved at once.
    if (auto* sd = save()) {
        sd->wantSave();
        sd->playLoop();
    }
}

}  // namespace game
