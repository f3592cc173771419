/*
 * Switches the game between registered scenes behind a loading cover. A public change call moves
 * the scene slots, sets changeDiv (0 plain, 1 put the current scene on standby, 2 return to a
 * standby scene) and runs sceneChange, which starts the fade and a per-frame step. That step,
 * fpsCheck, swaps the scenes once the cover is closed, waits for a steady frame rate, may play an
 * interstitial, and ends in finishChange, which starts the target scene. showInterNow runs a
 * similar loop, cm_loop, for an ad without a scene change; both loops share the inter_hairu
 * counters and cm_disp_checkFlg.
 */
#include "system/SceneController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Main.h"
#include "lib/Loading.h"
#include "lib/SoundMaster.h"
#include "rt/time.h"
#include "system/Ad/InterAdType.h"
#include "system/Ad/VideoAdResult.h"
#include "system/AdManager.h"
#include "system/BaseClass.h"
#include "system/DataIkouPop.h"
#include "system/MainShori.h"
#include "system/MyClickManager.h"
#include "system/MyOptIn.h"
#include "system/MySqlLite.h"

namespace game {

namespace {
constexpr const char* NAME = "SceneController";
// Listener names double as state: isChanging looks for FPS_CHECK, so the listener must be added
// and removed under exactly this name.
constexpr const char* FPS_CHECK = "SceneController.fpsCheck";
constexpr const char* CM_LOOP = "SceneController.cm_loop";
}  // namespace

// main is held weakly, so users lock it first and cope with null. The controller itself must be
// owned by a shared_ptr, because the ad and fade callbacks reach it through weak_from_this and do
// nothing if that is empty.
SceneController::SceneController(const std::shared_ptr<Main>& main, std::shared_ptr<AdManager> adManager,
                                 InterAdCheck interAdCheckCallback)
    : main_(main), adManager_(std::move(adManager)), interAdCheckCallback_(std::move(interAdCheckCallback)) {
    loading = Loading::create();
    loading->changeToLoading();
    // The store for the backup at every change, when the root object holds one.
    if (main && main->so) so_sql = MySqlLite::getInstance();
}

SceneController::~SceneController() = default;

// Takes a percentage and stores a fraction, 80 becoming 0.8; the matching sec setters store
// seconds unchanged.
void SceneController::set_fps_ok_per(int per) { def_fps_ok_per = per / 100.0; }
void SceneController::set_fps_ok_sec(double sec) { def_fps_ok_sec = sec; }
// Overrides the default for one change. sceneChange uses it only when above 0, and finishChange
// puts it back to 0.
void SceneController::onetime_set_fps_ok_per(int per) { onetime_fps_ok_per = per / 100.0; }
void SceneController::onetime_set_fps_ok_sec(double sec) { onetime_fps_ok_sec = sec; }

void SceneController::registScence(SceneClassRef cls) { sceneArr.push_back(cls); }

// Matches the class reference itself, not its name; null counts as unregistered.
bool SceneController::isRegistered(SceneClassRef cls) const {
    return cls && std::find(sceneArr.begin(), sceneArr.end(), cls) != sceneArr.end();
}

std::string SceneController::nameOf(SceneClassRef cls) { return cls ? cls->name : std::string("null"); }

std::shared_ptr<rt::DisplayObjectContainer> SceneController::root() const {
    auto m = main_.lock();
    return m ? std::static_pointer_cast<rt::DisplayObjectContainer>(m) : nullptr;
}

// Null when the scene is null or is not a display object; createNewScene relies on this to reject
// such a scene.
rt::DisplayObjectPtr SceneController::displayOf(const std::shared_ptr<IFScene>& scene) {
    return std::dynamic_pointer_cast<rt::DisplayObject>(scene);
}

void SceneController::trace(const std::string& text) const {
    if (USE_TRACE_FLG) BaseClass::logInfo(NAME, text);
}

bool SceneController::isChanging() const { return hasEventListener(rt::Ev::ENTER_FRAME, FPS_CHECK); }

// ---- plain change ----

void SceneController::toScene(SceneClassRef cls) {
    // Refused before anything changes, so the current scene stays as it is.
    if (!isRegistered(cls))
        throw std::runtime_error("★ERROR:" + nameOf(cls) + "はシーンコントローラーに登録されていません！！");
    trace("toScene() @ " + nameOf(cls));
    changeDiv = 0;
    // targetScene is null between a change request and its swap. If A runs and toScene(B) is
    // followed by toScene(C) before the swap, beforeScene still holds A, so the swap deletes A and
    // creates C, and B is never built.
    if (targetScene) {
        beforeScene = targetScene;
        beforeClass = targetClass;
        beforeScene->_remove();
    }
    if (taikiScene) taikiScene->_remove();
    if (taikiScene2) taikiScene2->_remove();
    targetClass = cls;
    targetScene = nullptr;
    sceneChange();
}

void SceneController::sceneChange() {
    cm_disp_checkFlg = true;
    currentInterEventTag = InterAdType::SCENE_CHANGE;
    is_start = false;
    if (beforeClass) adManager_->addSceneChangeCnt();
    showInterFlg = false;
    // An ad needs both the callback's consent for this pair of classes and an ad that is ready
    // now; without a callback, scene changes carry no interstitial. cm_disp_start checks readiness
    // again when the moment comes.
    if (interAdCheckCallback_ && interAdCheckCallback_(beforeClass, targetClass)) showInterFlg = cm_hairimasu_check();
    adManager_->closeAllAdsAndJisha();

    fpsCheckTime = rt::clock::getTimer();
    fpsCnt = 0;
    fps_ok_flg = 0;
    use_fps_ok_per = onetime_fps_ok_per > 0 ? onetime_fps_ok_per : def_fps_ok_per;
    use_fps_ok_sec = onetime_fps_ok_sec > 0 ? onetime_fps_ok_sec : def_fps_ok_sec;
    swapDone = false;
    settleHeldMs = 0;

    // The change takes the cover over from an on-demand interstitial still waiting.
    removeEventListener(rt::Ev::ENTER_FRAME, CM_LOOP);
    addEventListener(rt::Ev::ENTER_FRAME, FPS_CHECK, [this](rt::Event&) { fpsCheck(); });

    if (showInterFlg)
        loading->changeToPreInter();
    else
        loading->changeToLoading();
    attachCoverOnTop();
    loading->startFadeOut();
    // Every sound that is not playing lets its audio go.
    if (auto m = main_.lock(); m && m->soundMaster) m->soundMaster->sm->no_play_del_all();
    blackObiDisplay();
}

// A scene added to the root lands above the cover, so this must run after every such addChild to
// keep the swap hidden.
void SceneController::attachCoverOnTop() {
    auto r = root();
    if (!r) return;
    if (loading->parentRaw() == r.get())
        r->setChildIndex(loading, r->numChildren() - 1);
    else
        r->addChild(loading);
}

// ---- the change step ----

void SceneController::fpsCheck() {
    // While chudanFlg is 1 the whole change stands still: no step is counted and no swap or ad
    // begins.
    auto m = main_.lock();
    if (!m || m->chudanFlg == 1) return;
    ++fpsCnt;
    const int64_t now = rt::clock::getTimer();

    if (!swapDone) {
        // The cover may have passed frame 10 while the step did nothing; the swap happens on the first step
        // that finds it there or beyond, and only once.
        if (loading->currentFrame() < BaseLoading::FRAME_FADED_OUT) return;
        // The gate is asked again on each step. The give-up time does not run meanwhile, since
        // settleHeldMs grows only after the swap.
        if (startGate && !startGate()) {
            loading->keepFadeOut();
            return;
        }
        // Set before the call, so an exception from creating the scene cannot make a later step
        // run the swap a second time.
        swapDone = true;
        swapScenes();
        // now was read before swapScenes, so the time spent building the scene falls into the next
        // gap, where the cap limits it.
        lastStepMs = now;
    } else if (fps_ok_flg == 0) {
        // Sums running time rather than wall time: a ten-second suspension adds only 250 ms, so at
        // least 20 steps pass before the 5000 ms limit is reached.
        settleHeldMs += std::min(now - lastStepMs, SETTLE_MAX_STEP_MS);
        lastStepMs = now;
    }

    if (fps_ok_flg == 0) {
        // With m->fps at 30 and the defaults 0.5 and 0.8, this is trunc(15) * 0.8 = 12 steps,
        // which must arrive within 500 ms. The first window opens in sceneChange, so a long fade,
        // gate wait or scene creation makes it too slow, and a fresh window is measured.
        const double threshold = std::trunc(m->fps * use_fps_ok_sec) * use_fps_ok_per;
        if (fpsCnt >= threshold) {
            if (now - fpsCheckTime <= 1000.0 * use_fps_ok_sec) {
                fps_ok_flg = 1;
                trace("fpsCheck() @ settled");
                return;
            }
            fpsCnt = 0;
            fpsCheckTime = now;
            if (settleHeldMs < SETTLE_GIVE_UP_MS) return;
        }
        // Also reached in the middle of a window, so a rate too low ever to fill one still ends
        // the change.
        if (settleHeldMs >= SETTLE_GIVE_UP_MS) {
            BaseClass::logWarning(NAME, "fpsCheck() @ フレームレートが安定しないまま" +
                                            std::to_string(SETTLE_GIVE_UP_MS / 1000) + "秒経過したため、" +
                                            nameOf(targetClass) + "への遷移を完了します。");
            fps_ok_flg = 1;
        }
    }
    if (fps_ok_flg == 0) return;

    // Holds the change under the closed cover for as long as an ad is up, including one started
    // further down on an earlier step.
    if (adManager_->_is_disp_interAdMC() || adManager_->isPlayingInterstitial()) {
        loading->keepFadeOut();
        return;
    }

    // inter_hairu_flg goes 0, 2, 3: armed, counting, due. At 30 fps the count runs to 12 steps (30
    // / 2.5), and the ad is tried on the step after that.
    if (showInterFlg) {
        if (inter_hairu_flg == 0) {
            inter_hairu_flg = 2;
            inter_hairu_cnt = 0;
            return;
        }
        if (inter_hairu_flg == 2) {
            ++inter_hairu_cnt;
            if (inter_hairu_cnt >= m->fps / 2.5) inter_hairu_flg = 3;
            return;
        }
        // cm_disp_checkFlg allows one attempt per change. Once the ad has ended, or if none could
        // start, the step falls through to finishChange instead of playing another.
        if (inter_hairu_flg == 3 && cm_disp_checkFlg) {
            cm_disp_checkFlg = false;
            if (cm_disp_start()) {
                loading->keepFadeOut();
                return;
            }
        }
    }
    finishChange();
}

// The old scenes go before the new one is created, so the two do not exist side by side. The cover
// is raised again afterwards, and an ad panel already showing is then put back on top.
void SceneController::swapScenes() {
    deleteOldScenes();
    createNewScene();
    if (so_sql) so_sql->backupEXE();
    attachCoverOnTop();
    blackObiDisplay();
    loading->keepFadeOut();
    if (adManager_->_is_disp_interAdMC()) adManager_->interAdKeepTop();
    auto m = main_.lock();
    // beforeClass outlives beforeScene, which deleteOldScenes has already cleared, so the scene
    // just left can still be identified here.
    if (m && beforeClass && beforeClass == m->titleSceneClass) {
        // The next planned consent dialog, if any.
        if (m->mainShori && m->mainShori->optIn && m->mainShori->optIn->shouldShowOptInDialogs())
            m->mainShori->optIn->showOptInDialogs();
    }
}

// Accepts null, so callers can pass empty slots. The touch entries are removed while the scene is
// still in the display tree.
void SceneController::deleteScene(const std::shared_ptr<IFScene>& scene, bool detach) {
    if (!scene) return;
    scene->_delete();
    // What is still below the deleted scene loses its touch entries, and so does the scene's own entry:
    // no entry of a deleted scene is kept.
    if (auto m = main_.lock(); m && m->myClickManager)
        m->myClickManager->removeEventListenerAll(displayOf(scene), true);
    if (detach) {
        auto d = displayOf(scene);
        if (d) {
            if (auto p = d->parent()) p->removeChild(d);
        }
    }
}

void SceneController::deleteOldScenes() {
    switch (changeDiv) {
        // A plain change also discards both standby scenes; afterwards there is nothing to return
        // to.
        case 0:
            deleteScene(beforeScene, true);
            beforeScene = nullptr;
            deleteScene(taikiScene, true);
            deleteScene(taikiScene2, true);
            taikiScene = taikiScene2 = nullptr;
            taikiClass = taikiClass2 = nullptr;
            break;
        case 1:
            // The standby scene is only taken off the display. taikiScene keeps it alive, so a
            // later return can add the same object back.
            if (taikiScene) {
                auto d = displayOf(taikiScene);
                if (d) {
                    if (auto p = d->parent()) p->removeChild(d);
                }
            }
            break;
        case 2:
            deleteScene(beforeScene, true);
            beforeScene = nullptr;
            deleteScene(taikiDeleteScene, true);
            taikiDeleteScene = nullptr;
            break;
        default: break;
    }
}

void SceneController::createNewScene() {
    auto r = root();
    // A return reuses the existing scene object; nothing is constructed.
    if (changeDiv == 2) {
        if (r && targetScene) r->addChild(displayOf(targetScene));
        return;
    }
    if (firstLoadFlg == 0) {
        if (auto m = main_.lock()) m->appStartCallback();
    }
    auto scene = targetClass && targetClass->create ? targetClass->create() : nullptr;
    auto d = displayOf(scene);
    if (!d) throw std::runtime_error("★ERROR:" + nameOf(targetClass) + "を作成できませんでした！！");
    // Raised only after a successful creation, so appStartCallback is not repeated for later
    // scenes.
    firstLoadFlg = 1;
    // getParentScene recognises the scene by this mark.
    scene->createdAs_ = targetClass;
    targetScene = scene;
    if (r) r->addChild(d);
}

void SceneController::finishChange() {
    inter_hairu_cnt = 0;
    inter_hairu_flg = 0;
    loading->startFadeIn(fadeInCallback());
    // Removed before the target starts, so isChanging is already false inside _start or _fukki and
    // a scene may request the next change from there.
    removeEventListener(rt::Ev::ENTER_FRAME, FPS_CHECK);
    // The migration screen: shown while a sent save stands or after an import accepted in this run.
    const bool ikou = so_sql && (so_sql->torikomiSaikidou || so_sql->data.get("dataikou").toInt() == 1);
    if (ikou)
        DataIkouPop::show();
    else
        DataIkouPop::close();
    // Set before the start call, so getStartClass and getStartScene already answer with this scene
    // while it starts.
    is_start = true;
    if (targetScene) {
        if (changeDiv == 2)
            targetScene->_fukki();
        else
            targetScene->_start();
    }
    onetime_fps_ok_per = 0;
    onetime_fps_ok_sec = 0;
}

void SceneController::loadingFinishedCallback() { adManager_->unHideAllAds(); }

// Holds the controller weakly, so a fade still running does not keep it alive.
std::function<void()> SceneController::fadeInCallback() {
    std::weak_ptr<SceneController> self = weak_from_this();
    return [self] {
        if (auto s = self.lock()) s->loadingFinishedCallback();
    };
}

// ---- interstitials ----

bool SceneController::cm_hairimasu_check() const {
    if (adManager_->isSinsaMode() || adManager_->isNoAdMode()) return false;
    if (adManager_->_is_disp_interAdMC()) return false;
    if (adManager_->isReadyInterstitial()) return true;
    if (adManager_->isReadyInterAdRectan()) return true;
    return false;
}

// Prefers the full interstitial to the rectangle ad. False means neither is ready any more, and
// both loops then carry on without an ad.
bool SceneController::cm_disp_start() {
    if (adManager_->isReadyInterstitial()) {
        const std::string tag = currentInterEventTag;
        currentInterEventTag.clear();
        std::weak_ptr<SceneController> self = weak_from_this();
        adManager_->playInterstitial(
            tag,
            [self](const std::string& result) {
                if (auto s = self.lock()) s->interstitialFinishedCallback(result);
            },
            InterAdType::SCENE_CHANGE);
        return true;
    }
    if (adManager_->isReadyInterAdRectan()) {
        adManager_->_start_interAdMC(InterAdType::SCENE_CHANGE);
        return true;
    }
    return false;
}

void SceneController::interstitialFinishedCallback(const std::string& result) {
    // After a failure or timeout the rectangle ad steps in if it is ready; otherwise the end
    // callback runs directly. resetInterAdCondition is called only for the other results.
    if (result == VideoAdResult::FAILED || result == VideoAdResult::TIMEOUT) {
        if (adManager_->isReadyInterAdRectan())
            adManager_->_start_interAdMC(InterAdType::SCENE_CHANGE);
        else
            adManager_->callInterAdEndCallback();
        return;
    }
    adManager_->callInterAdEndCallback();
    adManager_->resetInterAdCondition();
}

void SceneController::showInterNow(const std::string& eventName) {
    // During a scene change the cover belongs to the change.
    if (isChanging()) return;
    if (!cm_hairimasu_check()) return;
    cm_disp_checkFlg = true;
    currentInterEventTag = eventName;
    cmHeld = false;
    loading->changeToShowInterNow();
    attachCoverOnTop();
    adManager_->hideAllAds();
    loading->startFadeOut();
    addEventListener(rt::Ev::ENTER_FRAME, CM_LOOP, [this](rt::Event&) { cm_loop(); });
}

void SceneController::cm_loop() {
    auto m = main_.lock();
    if (!m || m->chudanFlg == 1) return;
    // Runs once per request, when the cover has closed: raises it to the top and holds it there.
    if (!cmHeld) {
        if (loading->currentFrame() < BaseLoading::FRAME_FADED_OUT) return;
        cmHeld = true;
        attachCoverOnTop();
        loading->keepFadeOut();
    }
    if (adManager_->_is_disp_interAdMC() || adManager_->isPlayingInterstitial()) {
        loading->keepFadeOut();
        return;
    }
    if (inter_hairu_flg == 0) {
        inter_hairu_flg = 2;
        inter_hairu_cnt = 0;
    }
    if (inter_hairu_flg == 2) {
        ++inter_hairu_cnt;
        // A longer lead than in fpsCheck: at 30 fps, 25 steps (30 / 1.2). The step that reaches
        // the count goes straight on to the ad.
        if (inter_hairu_cnt < m->fps / 1.2) return;
        inter_hairu_flg = 3;
    }
    if (inter_hairu_flg == 3 && cm_disp_checkFlg) {
        cm_disp_checkFlg = false;
        if (cm_disp_start()) {
            loading->keepFadeOut();
            return;
        }
    }
    // Returned to 0 because fpsCheck uses the same counters and has to start from the armed state.
    inter_hairu_flg = 0;
    inter_hairu_cnt = 0;
    loading->startFadeIn(fadeInCallback());
    removeEventListener(rt::Ev::ENTER_FRAME, CM_LOOP);
}

// ---- suspension relay ----

void SceneController::_chudan() {
    if (!is_start || !targetScene) return;
    // Remembers who was suspended, so _active resumes only that scene and not one that has
    // replaced it since. Exceptions from the scene are swallowed in both calls.
    chudanScene = targetScene;
    try {
        targetScene->_chudan();
    } catch (...) {}
}

void SceneController::_active() {
    if (!is_start || !targetScene) return;
    if (chudanScene.lock() != targetScene) return;
    try {
        targetScene->_active();
    } catch (...) {}
}

// ---- queries ----

SceneClassRef SceneController::getStartClass() const { return is_start ? targetClass : nullptr; }
// Null from the start of a change until finishChange, even if the target object already exists.
std::shared_ptr<IFScene> SceneController::getStartScene() const { return is_start ? targetScene : nullptr; }
// A waiting standby class takes precedence over the class last left.
SceneClassRef SceneController::getBeforeClass() const { return taikiClass ? taikiClass : beforeClass; }

rt::DisplayObjectPtr SceneController::getParentScene(const rt::DisplayObject* obj) const {
    if (!obj || !isRegistered(targetClass)) return nullptr;
    // The search begins at the parent, so a scene passed in itself is not returned as its own
    // parent scene.
    for (auto p = obj->parent(); p; p = p->parent()) {
        auto scene = std::dynamic_pointer_cast<IFScene>(p);
        if (scene && scene->createdAs() == targetClass) return p;
    }
    return nullptr;
}

// ---- standby changes ----

void SceneController::addScene(SceneClassRef cls) {
    // Two standby slots form a small stack. With A running, addScene(B) puts A in the first slot;
    // addScene(C) moves A to the second and B to the first. A further call throws before anything
    // moves.
    if (taikiScene2) throw std::runtime_error("★ERROR:addSceneは二回まで！！！");
    if (!isRegistered(cls))
        throw std::runtime_error("★ERROR:" + nameOf(cls) + "はシーンコントローラーに登録されていません！！");
    changeDiv = 1;
    taikiScene2 = taikiScene;
    taikiClass2 = taikiClass;
    taikiScene = targetScene;
    taikiClass = targetScene ? targetClass : nullptr;
    if (taikiScene) taikiScene->_taiki();
    beforeClass = targetClass;
    targetClass = cls;
    targetScene = nullptr;
    sceneChange();
}

void SceneController::toTaikiFukki() {
    if (!targetScene) {
        changeDiv = 2;
        return;
    }
    // Without a scene on standby there is nothing to return to: refused before the current scene goes.
    if (!taikiScene) throw std::runtime_error("★ERROR:toTaikiFukkiで戻る待機シーンがありません！！");
    changeDiv = 2;
    beforeScene = targetScene;
    beforeClass = targetClass;
    beforeScene->_remove();
    // With C running over B and A, B becomes the target again and C is deleted at the swap.
    targetScene = taikiScene;
    targetClass = taikiClass;
    // The second standby scene stays on standby, now in the first slot.
    taikiScene = taikiScene2;
    taikiClass = taikiClass2;
    taikiScene2 = nullptr;
    taikiClass2 = nullptr;
    sceneChange();
}

void SceneController::toTaikiAndTaikiFukki() {
    if (!targetScene) {
        changeDiv = 2;
        return;
    }
    if (!taikiScene2) throw std::runtime_error("★ERROR:toTaikiAndTaikiFukkiで戻る待機シーンがありません！！");
    changeDiv = 2;
    beforeScene = targetScene;
    beforeClass = targetClass;
    beforeScene->_remove();
    // With C running over B and A, this goes back to A: C leaves as beforeScene and B as
    // taikiDeleteScene, both deleted at the swap under the cover.
    if (taikiScene) taikiScene->_remove();
    taikiDeleteScene = taikiScene;
    taikiScene = nullptr;
    taikiClass = nullptr;
    targetScene = taikiScene2;
    targetClass = taikiClass2;
    taikiScene2 = nullptr;
    taikiClass2 = nullptr;
    sceneChange();
}

void SceneController::blackObiDisplay() {
    // Black bands are drawn only with MainShori::kuroobiFlg, which the game never sets.
}

}  // namespace game
