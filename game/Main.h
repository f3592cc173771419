#pragma once
// The root object: the root display container of the whole screen, the holder of the application's
// constants and of every manager. It is created once; everything reaches it through getInstance().
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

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

    // The stage's key handler: Back closes a house or interstitial ad first, else leaves the café or the radio
    // scene for the title; it never closes the application.
    void keyDown(rt::Event& event);
    // Puts the band clip (obi, "ObiMC") on top of the root object, making it on first use.
    void obiAdd();

    // Hooks of the scene controller, the lifecycle service and the ad side. Each writes a log line; the
    // house-ad hooks also bring back the banner ads hidden for the house ad.
    void appStartCallback();    // the first scene has started (scene controller)
    void activateCallback();    // the app resumed (lifecycle service, MainShori::activate)
    void deactivateCallback();  // the app was suspended (lifecycle service, MainShori::deactivate)
    void exitCallback();        // the app is closing (lifecycle service)
    void rebootCallback();      // a long suspension ended: the game restarts at the title (lifecycle service)
    // Asked on every scene change whether an interstitial comes between the scene left (mae, "before") and
    // the scene entered (tugi, "next"); answers no.
    bool interAdCheckCallback(SceneClassRef maeScene, SceneClassRef tugiScene);
    // An interstitial started or ended (ad facade); kubun is its kind ("Chudan", an event name ...).
    void interAdStartCallback(bool isVideoAd, const std::string& kubun);
    void interAdEndCallback(bool isVideoAd, const std::string& kubun);
    void call_zengamen_ok();           // the house full-screen ad's page is shown: nothing more
    void call_zengamen_ng();           // the house full-screen ad failed: the hidden ads come back
    void call_zengamen_stop(int flg);  // the house full-screen ad closed (flg ignored): the hidden ads come back
    void call_appJisha_stop(int flg);  // the house wall ad closed (flg ignored): the hidden ads come back

    // Fields in declaration order.
    int appID = 192;                   // the game's number at the API host
    std::string appName = "汐見亭";    // the game's name (the café's name)
    std::string appPrefix = "suz";     // prefix of the database files and the install report
    std::string domain;                // the API host (setting "api.host")
    std::string push_client_id = "1";  // client number of the push registration
    std::string push_domain;           // the push host (setting "push.host")
    std::shared_ptr<MySqlLite> so;     // the local store ("so": the shared object of the saved keys)
    int chudanFlg = 0;                 // 1 while the app is suspended (chudan), else 0
    int fps = 24;                      // the running frame rate (the stage's, kept while suspended at 0)
    unsigned int rebootMinutes = 15;   // a suspension at least this long restarts the game at the title
    static constexpr int stageHeight = 1120;
    static constexpr int stageWidth = 640;
    int displayHeight = 1120;                 // the visible height in stage units (from the screen's aspect)
    int displayWidth = 640;                   // the visible width in stage units
    int displayHeightMax = 1270;              // cap of displayHeight
    std::string push_app_id;                  // "kb-" + appPrefix, the game's name at the push host
    SceneClassRef titleSceneClass = nullptr;  // the title scene, where a restart goes
    std::shared_ptr<MainShori> mainShori;     // the lifecycle service (shori: handling)
    std::shared_ptr<MyDB> myDB;               // the install and daily-activity report

    // The managers, created once in the start-up and kept for the whole run.
    std::shared_ptr<SceneController> sceneController;
    std::shared_ptr<MyClickManager> myClickManager;
    std::shared_ptr<SoundMaster> soundMaster;
    std::shared_ptr<AdManager> adManager;
    std::shared_ptr<Pro> pro;
    std::shared_ptr<BitmapDataMaster> bitmapDataMaster;
    std::shared_ptr<TextManager> textManager;
    bool dataReady = false;  // every data file read and parsed
    // The data and asset files that arrived damaged (cut short, empty, undecodable) are named in one warning line
    // once the data is ready: the asset files (the master database and the library's pictures and sounds) are
    // looked at in the background (damageCheck, which the end of the run waits for).
    std::vector<std::string> assetFilesToCheck() const;
    std::future<void> damageCheck;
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
