// The café scene's popup loop, cooking step and tutorial hints: what runs at the start of every frame.
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "mc/store/TitleMC.h"
#include "mc/store/TutorialWindowMC.h"
#include "pop/StoryPop.h"
#include "scene/StoreFloorLink.h"
#include "rt/library.h"
#include "scene/StoreScene.h"

namespace game {

namespace {
SaveDataManager* save() {
    auto m = Main::getInstance();
    return m ? m->saveDataManager.get() : nullptr;
}
Pro* pro() {
    auto m = Main::getInstance();
    return m ? m->pro.get() : nullptr;
}
bool take(const TakeNotice& notice) { return notice && notice(); }
}  // namespace

bool StoreScene::popLoop() {
    auto* sd = save();
    // 1. The prologue, while it exists.
    if (pops.op.pop) {
        pops.op.step();
        if (take(pops.op.takeOp1End)) startStatFade();
        if (pops.op.shown()) return true;
    }
    // 2. The story popup, stepped open or not; it blocks last.
    if (conversationPop) {
        conversationPop->play_loop();
        if (conversationPop->notifyParentStoryEnd > 0) {
            if (isYearChangePending() && pops.newYear.bound() && pops.newYear.openMoveSet) pops.newYear.openMoveSet();
            if (numberPeopleMC) numberPeopleMC->updateNumberPeople();
            storySkipEnableCheck(false);
            conversationPop->notifyParentStoryEnd = 0;
        }
        if (conversationPop->parentNotifyPlaySubStory > 0) {
            conversationPop->parentNotifyPlaySubStory = 0;
            _playInterAd = 0;
        }
    }
    // 3. The new-year banner blocks while it animates.
    if (pops.newYear.bound()) {
        if (pops.newYear.play_loop) pops.newYear.play_loop();
        if (take(pops.newYear.takeClose)) afterBannerClose();
        if (take(pops.newYear.takeAnimEnd)) lastScenarioShowCheck();
        if (pops.newYear.animating()) return true;
    }
    // 4. The new-dish announcement; the special dish once the visit achievement is reached.
    pops.newMenu.step();
    if (pops.newMenu.shown()) return true;
    const int special = sd->menuDispMax();
    if (special > 0 && !sd->getMenuReleased(special) && sd->isObjective(Tables::OBJECTIVE_VISIT))
        sd->menuRelease(special);
    // 5. to 7. The review request, the messenger and the share popups.
    for (const PopLink* l : {&pops.review, &pops.lineAt, &pops.share}) {
        l->step();
        if (l->shown()) return true;
    }
    // 8. The game menu and the popups it asks for.
    pops.menu.step();
    if (take(pops.menu.takeLineAtOpen)) pops.lineAt.popOpen();
    if (take(pops.menu.takeShareOpen)) pops.share.popOpen();
    if (pops.menu.shown()) return true;
    // 9. The picture book and its replays.
    pops.pictureBook.step();
    if (pops.pictureBook.takeStoryStart) {
        const std::string tag = pops.pictureBook.takeStoryStart();
        // A replay never takes the place of a story on show (its end callback would be lost).
        if (!tag.empty() && conversationPop && conversationPop->stat() == 0) {
            conversationPop->loadScenario(tag);
            conversationPop->changePicture();
            conversationPop->setReplayFlg(1);
            conversationPop->popOpen();
            if (pops.pictureBook.listUpdate) pops.pictureBook.listUpdate();
            sd->objectiveEnable(Tables::OBJECTIVE_ALBUM);
        }
    }
    if (pops.pictureBook.shown()) return true;
    // 10. The visit-soon offer.
    pops.visitSoon.step();
    if (take(pops.visitSoon.takeVisitSoon) && numberPeopleMC) numberPeopleMC->updateNumberPeople();
    if (pops.visitSoon.shown()) return true;
    // 11. A story on show holds the café too.
    return conversationPop && conversationPop->stat() > 0;
}

void StoreScene::menuCookingLoop() {
    auto* p = pro();
    p->checkGuestSitting();
    const int menu = p->menuCookingCountUp();
    if (floorLink) {
        floorLink->kitchenPlayLoop();
        if (menu != 0) floorLink->menuListRestore();
    }
}

void StoreScene::startStatFade() {
    changeSceneStat(STAT_FADE_IN);
    fadeCnt = 0;
    if (fadeMC) {
        fadeMC->visible = true;
        fadeMC->setAlpha(0);
    }
}

void StoreScene::changeSceneStat(int nextStat) {
    _oldSceneStat = _sceneStat;
    _sceneStat = nextStat;
}

void StoreScene::dispTutorialWindow() {
    auto* p = pro();
    if (p->tutorialFlg == 0) {
        p->parentNotifyTutorialWindow = 0;
        return;
    }
    const int hint = p->parentNotifyTutorialWindow;
    if (hint == 0) return;
    if (hint == Tables::TUTORIAL_CLOSE) {
        hideTutorialWindow();
        p->parentNotifyTutorialWindow = 0;
        return;
    }
    if (hint - 1 != tutorialFlg) return;  // out of order: waits for a later post to replace it
    hideTutorialWindow();
    auto& lib = rt::Library::instance();
    auto place = [this](const std::shared_ptr<TutorialWindowBaseMC>& w, const rt::DisplayObjectPtr& holder) {
        if (!w) return;
        auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(holder);
        (box ? box.get() : static_cast<rt::DisplayObjectContainer*>(this))->addChild(w);
    };
    switch (hint) {
        case Tables::TUTORIAL_COOK:
            tutorialWindowMC = lib.createAs<TutorialWindowBaseMC>(Tutorial1WindowMC::SYMBOL);
            place(tutorialWindowMC, floorLink ? floorLink->floorClip() : nullptr);
            if (tutorialWindowMC && floorLink) tutorialWindowMC->setBalloonY(floorLink->getSeatBalloonY(2));
            break;
        case Tables::TUTORIAL_SWIPE:
            tutorialWindowMC = lib.createAs<TutorialWindowBaseMC>(Tutorial2WindowMC::SYMBOL);
            place(tutorialWindowMC, floorLink ? floorLink->kitchenClip() : nullptr);
            break;
        case Tables::TUTORIAL_STORY:
            tutorialWindowMC = lib.createAs<TutorialWindowBaseMC>(TUTORIAL3_WINDOW_SYMBOL);
            place(tutorialWindowMC, numberPeopleMC);
            tutorialWindowSubMC = lib.createAs<TutorialWindowBaseMC>(Tutorial3SubWindowMC::SYMBOL);
            place(tutorialWindowSubMC, floorLink ? floorLink->floorClip() : nullptr);
            p->tutorialFlg = 0;
            break;
        default: break;
    }
    tutorialFlg = hint;
    p->parentNotifyTutorialWindow = 0;
    // The radio's news would lie over the hint (the story hint covers the radio's first bubble): it waits.
    if (floorLink && tutorialWindowMC) floorLink->holdRadioNews(true);
}

void StoreScene::removeWindow(std::shared_ptr<TutorialWindowBaseMC>& w) {
    if (w) w->remove();
    w.reset();
}

void StoreScene::hideTutorialWindow() {
    removeWindow(tutorialWindowMC);
    removeWindow(tutorialWindowSubMC);
    if (floorLink) floorLink->holdRadioNews(false);
}

void StoreScene::dispPictureBookInp() {
    if (mc_inp) mc_inp->visible = save()->isObjectiveUnConfirmedEvenOne();
}

}  // namespace game
