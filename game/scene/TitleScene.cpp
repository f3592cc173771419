/*
 * Runs the title as a small state machine driven once per frame. The button listeners only store a
 * code in buttonFlg; play_loop takes it, checks the state and any covering ad, and then acts.
 * construct must have found the placed children before _start moves them, registers the buttons
 * and opens the state for input. sceneStat is SCENE_STAT_END both before _start and after the
 * start button, so in those phases play_loop does no more than step the popup.
 */
#include "scene/TitleScene.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "lib/SysUtil.h"
#include "lib/Tutility.h"
#include "pop/LineAtPop.h"
#include "pop/PopParts.h"
#include "rt/platform.h"
#include "scene/StoreScene.h"
#include "system/AdManager.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"
#include "system/SceneFactory.h"

namespace game {

// The static record is built on the first call, so the returned pointer stays the same and valid
// for the whole run.
SceneClassRef TitleScene::sceneClass() {
    static const SceneClass cls{
        "TitleScene", [] { return std::static_pointer_cast<IFScene>(createSceneFromLibrary<TitleScene>(SYMBOL)); }};
    return &cls;
}

TitleScene::TitleScene() {
    // Below the scene: the band goes in before the controller adds the scene.
    if (auto m = Main::getInstance()) m->obiAdd();
}

void TitleScene::construct() {
    mc_titleLogo = getChildByName("mc_titleLogo");
    mc_haikei = getChildByName("mc_haikei");
    mc_edHaikei = getChildByName("mc_edHaikei");
    button_start = getChildByName("button_start");
    button_privacyPolicy = getChildByName("button_privacyPolicy");
    button_lineAt = getChildByName("button_lineAt");
    button_testAd = getChildByName("button_testAd");
    button_op = getChildByName("button_op");
    button_allElement = getChildByName("button_allElement");
    button_radio = getChildByName("button_radio");
}

void TitleScene::_start() {
    BaseScene::_start();
    auto m = Main::getInstance();
    if (m && m->adManager && m->adManager->zengamenCnt == 0) m->adManager->_start_jishaZengamen();
    for (auto* c : {&mc_titleLogo, &mc_haikei, &mc_edHaikei}) Tutility::toEnabled(*c, false);

    // The shift is added to the present position, so a second _start on the same object would move
    // the buttons again. With a correction of 40, a start button at y 500 goes to 540, while a
    // privacy button at 900 goes to 860.
    const int correction = m && m->pro ? m->pro->dispCorrectionY() : 0;
    if (button_start) button_start->y += correction;
    for (auto* b : {&button_privacyPolicy, &button_lineAt})
        if (*b) (*b)->y -= correction;
    registerButtons();
    for (auto* b : {&button_testAd, &button_op, &button_allElement, &button_radio}) {
        if (!*b) continue;
        (*b)->y += correction;
        (*b)->visible = false;
        Tutility::toEnabled(*b, false);
    }

    // The track name ends in the saved number: musicNo 2 plays "BGM_MAIN2".
    if (m && m->soundMaster && m->saveDataManager)
        m->soundMaster->playBGM("BGM_MAIN" + std::to_string(m->saveDataManager->musicNo()));
    sceneStat = SCENE_STAT_TAIKI;
    if (m && m->adManager) m->adManager->closeFooter();
    if (m && m->pro) {
        // Stays 0 when there is no shared data, which turns testMode off.
        int64_t isNoAd = 0;
        if (m->so) isNoAd = m->so->data.get("isNoAd").toInt();
        m->pro->testMode = static_cast<int>(isNoAd);
    }
    // Exactly one of the two backgrounds is shown; without Main or save data it is the normal one.
    const bool lastYear = m && m->saveDataManager && m->saveDataManager->getPeriod() == Tables::LAST_YEAR;
    if (mc_haikei) mc_haikei->visible = !lastYear;
    if (mc_edHaikei) mc_edHaikei->visible = lastYear;
}

void TitleScene::registerButtons() {
    // The listeners hold the scene weakly, because a strong reference kept by its own buttons
    // would form a cycle and the scene would never be freed. shared_from_this also needs an
    // existing owner, so this cannot run in the constructor.
    std::weak_ptr<TitleScene> self = std::static_pointer_cast<TitleScene>(shared_from_this());
    auto store = [self](int code) {
        return [self, code] {
            if (auto s = self.lock()) s->buttonFlg = code;
        };
    };
    addCodeButton(button_start, store(BUTTON_START));
    addCodeButton(button_privacyPolicy, store(BUTTON_PRAIVACY));
    addCodeButton(button_lineAt, store(BUTTON_LINEAT));
}

void TitleScene::play_loop(rt::Event&) {
    auto m = Main::getInstance();
    if (!m) return;
    // Taken and cleared before the state is looked at, so a tap stored while an ad covers the
    // scene is dropped rather than acted on later. Of two taps within one frame the later one
    // counts.
    const int code = buttonFlg;
    buttonFlg = 0;
    if (lineAtPop) lineAtPop->play_loop();

    auto ad = m->adManager;
    const bool covered = ad && (ad->_is_disp_interAdMC() || ad->_is_disp_jishaWall() || ad->_is_disp_jishaZengamen());
    switch (sceneStat) {
        case SCENE_STAT_END: return;
        case SCENE_STAT_TAIKI:
            if (covered) sceneStat = SCENE_STAT_JISHA_TAIKI;
            break;
        case SCENE_STAT_JISHA_TAIKI:
            if (!covered) sceneStat = SCENE_STAT_TAIKI;
            // Leaves even in the frame that ends the cover; the autosave step at the bottom is
            // skipped as well.
            return;
        default: break;
    }

    switch (code) {
        case BUTTON_START:
            // Set before the change is requested, so later frames of this scene cannot request it
            // again.
            sceneStat = SCENE_STAT_END;
            if (m->sceneController) m->sceneController->toScene(StoreScene::sceneClass());
            break;
        case BUTTON_PRAIVACY: SysUtil::openPrivacyPolicy(); break;
        case BUTTON_LINEAT:
            // Created on first use and kept; later taps reopen the same popup.
            if (!lineAtPop) {
                lineAtPop = LineAtPop::create();
                addChild(lineAtPop);
            }
            lineAtPop->popOpen();
            break;
        default: break;
    }
    if (m->saveDataManager) m->saveDataManager->playLoop();
}

void TitleScene::_delete() {
    auto m = Main::getInstance();
    rt::stopAll(*this);
    if (lineAtPop) lineAtPop->remove();
    lineAtPop.reset();
    for (auto* c : {&mc_titleLogo, &mc_haikei, &mc_edHaikei, &button_start, &button_privacyPolicy, &button_lineAt,
                    &button_testAd, &button_op, &button_allElement, &button_radio})
        c->reset();
    BaseScene::_delete();
    rt::sys::collectGarbage();
}

}  // namespace game
