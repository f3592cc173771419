#pragma once
// The root object: the root display container of the whole screen, the holder of the application's
// constants and of every manager. It is created once; everything reaches it through getInstance().
#include <cstdint>
#include <memory>
#include <string>

#include "rt/display.h"
#include "system/IFScene.h"

namespace rt {
class Stage;
struct Event;
}  // namespace rt

namespace game {

class SceneController;
class AdManager;
class MyDB;
// Managers of other modules, null until their module is wired into the start-up.
class MainShori;
class MySqlLite;
class MyClickManager;
class ButtonManager;
class SoundMaster;
class Pro;
class SaveDataManager;
class Tables;
class TextManager;
class BitmapDataMaster;
class McInBmpDisposer;

class Main : public rt::Sprite {
  public:
    // Step 1 of the start-up: the fields take their values. The rest runs in startUp().
    Main();
    ~Main() override;

    // The one root object; null until it has registered itself (step 2 of the start-up).
    static std::shared_ptr<Main> getInstance();
    // Creates the root object, adds it to the container (the stage, which owns it) and runs its start-up.
    static std::shared_ptr<Main> launch(rt::DisplayObjectContainer& stage);
    // Steps 2 to 25 of the start-up. Does nothing when another root object exists.
    void startUp();
    // Forgets the registered root object (tests start every case with a fresh one).
    static void releaseInstance();

    void keyDown(rt::Event& event);
    void obiAdd();

    // Hooks of the scene controller, the lifecycle service and the ad side.
    void appStartCallback();
    void activateCallback();
    void deactivateCallback();
    void exitCallback();
    void rebootCallback();
    bool interAdCheckCallback(SceneClassRef maeScene, SceneClassRef tugiScene);
    void interAdStartCallback(bool isVideoAd, const std::string& kubun);
    void interAdEndCallback(bool isVideoAd, const std::string& kubun);
    void call_zengamen_ok();
    void call_zengamen_ng();
    void call_zengamen_stop(int flg);
    void call_appJisha_stop(int flg);

    // Fields in declaration order.
    int appID = 192;
    std::string appName = "汐見亭";
    std::string appPrefix = "suz";
    std::string domain;  // the API host (setting "api.host")
    std::string push_client_id = "1";
    std::string push_domain;  // the push host (setting "push.host")
    std::shared_ptr<MySqlLite> so;
    int chudanFlg = 0;
    int fps = 24;
    unsigned int rebootMinutes = 15;
    static constexpr int stageHeight = 1120;
    static constexpr int stageWidth = 640;
    int displayHeight = 1120;
    int displayWidth = 640;
    int displayHeightMax = 1270;
    std::string push_app_id;
    SceneClassRef titleSceneClass = nullptr;
    std::shared_ptr<MainShori> mainShori;
    std::shared_ptr<MyDB> myDB;

    // The managers, created once in the start-up and kept for the whole run.
    std::shared_ptr<SceneController> sceneController;
    std::shared_ptr<MyClickManager> myClickManager;
    std::shared_ptr<SoundMaster> soundMaster;
    std::shared_ptr<AdManager> adManager;
    std::shared_ptr<Pro> pro;
    std::shared_ptr<BitmapDataMaster> bitmapDataMaster;
    std::shared_ptr<TextManager> textManager;
    bool dataReady = false;  // every data file read and parsed
    std::shared_ptr<SaveDataManager> saveDataManager;
    std::shared_ptr<Tables> dataTable;
    std::shared_ptr<ButtonManager> buttonManager;
    std::shared_ptr<McInBmpDisposer> mcInBmpDisposer;
    // The band clip, absent until the first obiAdd.
    std::shared_ptr<rt::DisplayObject> obiMC;

  private:
    static std::weak_ptr<Main>& instanceSlot();
};

// The game's entry for the program: builds the root object on the stage and runs its start-up.
void start();

}  // namespace game
