#pragma once
// Scene control behind the loading cover: the registered scene classes, plain and standby changes, the
// frame-rate settle check, the interstitial paths, the on-demand interstitial and the suspension relay.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/display.h"
#include "rt/events.h"
#include "system/IFScene.h"

namespace game {

class Main;
class AdManager;
class Loading;
class MySqlLite;

class SceneController : public rt::EventDispatcher, public std::enable_shared_from_this<SceneController> {
  public:
    // Closed while something the next scene needs is not ready yet (the data files at start-up): the cover
    // holds at its covered frame and the swap waits. Empty: always open.
    std::function<bool()> startGate;
    using InterAdCheck = std::function<bool(SceneClassRef maeScene, SceneClassRef tugiScene)>;

    // A change holds the cover at most this long (running time after the swap) while the frame rate does
    // not settle; then it finishes with a warning line.
    static constexpr int64_t SETTLE_GIVE_UP_MS = 5000;
    // A gap between two steps longer than this (a suspension, a stall) counts as this much held time.
    static constexpr int64_t SETTLE_MAX_STEP_MS = 250;

    SceneController(const std::shared_ptr<Main>& main, std::shared_ptr<AdManager> adManager,
                    InterAdCheck interAdCheckCallback = nullptr);
    ~SceneController() override;

    void set_fps_ok_per(int per = 80);
    void set_fps_ok_sec(double sec = 0.5);
    void onetime_set_fps_ok_per(int per = 80);
    void onetime_set_fps_ok_sec(double sec = 0.5);

    void registScence(SceneClassRef cls);
    bool isRegistered(SceneClassRef cls) const;

    // Throws std::runtime_error "★ERROR:..." for an unregistered class, before anything changes.
    void toScene(SceneClassRef cls);
    void showInterNow(const std::string& eventName);
    void interstitialFinishedCallback(const std::string& result);

    void _chudan();
    void _active();

    SceneClassRef getStartClass() const;
    std::shared_ptr<IFScene> getStartScene() const;
    SceneClassRef getBeforeClass() const;
    rt::DisplayObjectPtr getParentScene(const rt::DisplayObject* obj) const;

    void addScene(SceneClassRef cls);
    void toTaikiFukki();
    void toTaikiAndTaikiFukki();
    SceneClassRef getTaikiClass() const { return taikiClass; }
    std::shared_ptr<IFScene> getTaikiScene() const { return taikiScene; }
    SceneClassRef getTaikiAndTaikiClass() const { return taikiClass2; }
    std::shared_ptr<IFScene> getTaikiAndTaikiScene() const { return taikiScene2; }

    void blackObiDisplay();
    void set_scene_change_dispose(bool flg) { disposeFlg = flg; }

    // True while a scene change (not an on-demand interstitial) is in progress.
    bool isChanging() const;

    std::shared_ptr<Loading> loading;

    // State, readable for diagnostics and tests.
    int changeDiv = 0;
    bool is_start = false;
    int firstLoadFlg = 0;
    int fps_ok_flg = 0;
    int fpsCnt = 0;
    int64_t fpsCheckTime = 0;
    double def_fps_ok_per = 0.8;
    double def_fps_ok_sec = 0.5;
    double onetime_fps_ok_per = 0;
    double onetime_fps_ok_sec = 0;
    double use_fps_ok_per = 0.8;
    double use_fps_ok_sec = 0.5;
    bool showInterFlg = false;
    std::string currentInterEventTag;
    bool cm_disp_checkFlg = false;
    int inter_hairu_flg = 0;
    int inter_hairu_cnt = 0;
    bool autoDelFlg = false;
    bool disposeFlg = false;
    bool USE_TRACE_FLG = false;

  private:
    void sceneChange();
    void fpsCheck();
    void swapScenes();
    void deleteOldScenes();
    void createNewScene();
    void finishChange();
    void cm_loop();
    bool cm_hairimasu_check() const;
    bool cm_disp_start();
    void loadingFinishedCallback();
    std::function<void()> fadeInCallback();
    void deleteScene(const std::shared_ptr<IFScene>& scene, bool detach);
    void attachCoverOnTop();
    void trace(const std::string& text) const;
    std::shared_ptr<rt::DisplayObjectContainer> root() const;
    static rt::DisplayObjectPtr displayOf(const std::shared_ptr<IFScene>& scene);
    static std::string nameOf(SceneClassRef cls);

    std::weak_ptr<Main> main_;
    std::shared_ptr<AdManager> adManager_;
    InterAdCheck interAdCheckCallback_;
    std::shared_ptr<MySqlLite> so_sql;

    std::vector<SceneClassRef> sceneArr;
    SceneClassRef targetClass = nullptr;
    std::shared_ptr<IFScene> targetScene;
    SceneClassRef beforeClass = nullptr;
    std::shared_ptr<IFScene> beforeScene;
    SceneClassRef taikiClass = nullptr;
    std::shared_ptr<IFScene> taikiScene;
    SceneClassRef taikiClass2 = nullptr;
    std::shared_ptr<IFScene> taikiScene2;
    // The first standby scene that a return over two standby scenes deletes at the swap.
    std::shared_ptr<IFScene> taikiDeleteScene;
    std::weak_ptr<IFScene> chudanScene;

    // The swap of this change has been made (it happens once, on the first step at the cover's frame 10
    // or beyond).
    bool swapDone = false;
    int64_t settleHeldMs = 0;
    int64_t lastStepMs = 0;
    bool cmHeld = false;
};

}  // namespace game
