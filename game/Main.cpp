#include "Main.h"

#include <cmath>
#include <iostream>

#include "SoundDG.h"
#include "Tables.h"
#include "lib/BitmapDataMaster.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "rt/events.h"
#include "rt/filecheck.h"
#include "rt/files.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "pop/PictureBookPop.h"
#include "scene/RadioScene.h"
#include "scene/StoreScene.h"
#include "scene/TitleScene.h"
#include "pop/ScreenPops.h"
#include "system/AdManager.h"
#include "system/AppConfig.h"
#include "system/BaseClass.h"
#include "system/ButtonManager.h"
#include "system/MainShori.h"
#include "system/MyClickManager.h"
#include "system/MyDB.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"
#include "system/SeHook.h"
#include "system/StorageErrorPage.h"
#include "system/TextManager.h"

namespace game {

namespace {
constexpr const char* NAME = "Main";
constexpr const char* KEY_LISTENER = "Main.keyDown";
}  // namespace

// Weak: the stage owns the root object, as it owns every display object on it.
std::weak_ptr<Main>& Main::instanceSlot() {
    static std::weak_ptr<Main> slot;
    return slot;
}

std::shared_ptr<Main> Main::getInstance() { return instanceSlot().lock(); }

void Main::releaseInstance() {
    auto& slot = instanceSlot();
    if (!slot.expired()) rt::Player::instance().stage().removeEventListener(rt::Ev::KEY_DOWN, KEY_LISTENER);
    slot.reset();
}

// Step 1: the fields in declaration order (the initialisers above), the settings, the lifecycle service and
// the install reporter.
Main::Main() {
    domain = AppConfig::apiHost();
    push_domain = AppConfig::pushHost();
    push_app_id = "kb-" + appPrefix;
    titleSceneClass = TitleScene::sceneClass();
    mainShori = std::make_shared<MainShori>();
    myDB = std::make_shared<MyDB>(appID, appPrefix, domain);
}

Main::~Main() = default;

void start() { Main::launch(rt::Player::instance().stage()); }

std::shared_ptr<Main> Main::launch(rt::DisplayObjectContainer& stage) {
    auto m = std::make_shared<Main>();
    stage.addChild(m);
    m->startUp();
    return m;
}

void Main::startUp() {
    // 2. One root object.
    auto& slot = instanceSlot();
    if (!slot.expired()) return;
    auto self = std::static_pointer_cast<Main>(shared_from_this());
    slot = self;
    std::weak_ptr<Main> weak = self;

    // 3. The local store; a storage error page shown now goes on the stage, laid out for 640 x 1120.
    so = MySqlLite::getLocal(appPrefix);

    // 4. The lifecycle service: stage scaling, the frame rate into fps, the display size (from here on storage
    //    error pages go on the root object with it), the outside services and the app's lifecycle events.
    mainShori->init();

    // 5. The hardware keys.
    rt::Player::instance().stage().addEventListener(rt::Ev::KEY_DOWN, KEY_LISTENER, [weak](rt::Event& e) {
        if (auto m = weak.lock()) m->keyDown(e);
    });

    // 6. The ad facade.
    adManager = std::make_shared<AdManager>();
    // 7. to 10. The house ads (full screen and wall), the interstitial cover's callbacks, neither idle nor resume ads
    // yet.
    adManager->useJishaZengamen();
    // The wall's three pictures are made from the library when the wall is first shown, in this order.
    adManager->useJishaWall([] {
        auto& lib = rt::Library::instance();
        auto haikei = lib.bitmapData("JishaHaikei");
        auto closeBtn = lib.bitmapData("JishaCloseBtn");
        return std::array{haikei, closeBtn, lib.bitmapData("JishaTitle")};
    });
    adManager->useInterAdMC(
        [weak](bool isVideo, const std::string& kind) {
            if (auto m = weak.lock()) m->interAdStartCallback(isVideo, kind);
        },
        [weak](bool isVideo, const std::string& kind) {
            if (auto m = weak.lock()) m->interAdEndCallback(isVideo, kind);
        });
    adManager->setHouchiOn(false);
    adManager->setChudanFukkiOn(false);

    // 11. The scene controller with the normal settle check, 80 % of the frames within 1 s.
    sceneController = std::make_shared<SceneController>(self, adManager, [weak](SceneClassRef mae, SceneClassRef tugi) {
        auto m = weak.lock();
        return m ? m->interAdCheckCallback(mae, tugi) : false;
    });
    sceneController->set_fps_ok_per(80);
    sceneController->set_fps_ok_sec(1);

    // 12. The scenes.
    registerScreenPopClasses();
    registerPictureBookClasses();
    sceneController->registScence(TitleScene::sceneClass());
    sceneController->registScence(StoreScene::sceneClass());
    sceneController->registScence(RadioScene::sceneClass());

    // 13. The touch input manager, with press brightness 0.
    myClickManager = std::make_shared<MyClickManager>(0);
    // 14. The café process state, with its screen offsets from the display size of step 4.
    pro = std::make_shared<Pro>(self);
    // 15. The play state; its autosave interval comes from fps.
    saveDataManager = std::make_shared<SaveDataManager>(self);
    // 16. The sound front with every sound registered; "soundNg" applied; the saved volumes. Standard buttons
    //     and tweens play their effects through it.
    soundMaster = std::make_shared<SoundMaster>(self);
    SoundDG::regist(self);
    soundMaster->muteSet();
    soundMaster->initMasterVolume();
    SeHook::set([weak](const std::string& name) {
        if (auto m = weak.lock(); m && m->soundMaster) m->soundMaster->playSE(name);
    });
    // 17. The bitmap cache.
    bitmapDataMaster = std::make_shared<BitmapDataMaster>();

    // 18. The game constants and table lookups.
    dataTable = std::make_shared<Tables>();
    // The menu table tells the play state its number of dishes when it is parsed; the key-person timing of
    // the current year reads the play state's chapter.
    dataTable->setMenuDispMaxSink([weak](int n) {
        if (auto m = weak.lock(); m && m->saveDataManager) m->saveDataManager->setMenuDispMax(n);
    });
    dataTable->setYearlyProgressSource([weak] {
        auto m = weak.lock();
        return m && m->saveDataManager ? m->saveDataManager->yearlyProgress() : 0;
    });

    // 19. The twelve data files, read without waiting; each table is parsed once its text is there.
    textManager = std::make_shared<TextManager>();
    textManager->addAllFiles();
    dataTable->setTextSource(TextManager::textSource(textManager));
    // Every table is read and parsed before the first scene is made: the scene change holds its cover until
    // then. A file that is missing, empty or malformed stops the start with its message.
    textManager->whenLoaded([weak](bool ok, const std::vector<std::string>& errors) {
        auto m = weak.lock();
        if (!m) return;
        std::vector<std::string> problems = errors;
        if (ok)
            for (const auto& e : m->dataTable->parseAll()) problems.push_back(e);
        if (ok && problems.empty()) {
            m->dataReady = true;
            // Damage that does not stop the game is named, all in one line, once the asset files are looked at
            // (some 1,600 files, in the background: the title does not wait for them).
            m->damageCheck = std::async(
                std::launch::async, [damaged = m->textManager->damaged(), files = m->assetFilesToCheck()]() mutable {
                    for (const auto& f : files) {
                        const std::string what = rt::files::damage(f);
                        if (!what.empty() && what != "missing") damaged.push_back(f + " (" + what + ")");
                    }
                    if (damaged.empty()) return;
                    std::string line = "damaged files: ";
                    for (size_t i = 0; i < damaged.size(); ++i) line += (i ? ", " : "") + damaged[i];
                    BaseClass::logWarning(NAME, "textManager() @ " + line);
                    std::cerr << rt::AppIdentity::current().programName << ": warning: " << line << "\n";
                });
            return;
        }
        for (const auto& e : problems) {
            BaseClass::logError(NAME, "textManager() @ " + e);
            std::cerr << "cafe: data: " << e << "\n";
        }
        rt::Player::instance().requestExit(1);
    });
    sceneController->startGate = [weak] {
        auto m = weak.lock();
        return m && m->dataReady;
    };

    // 20. The standard buttons, over the touch input manager.
    buttonManager = std::make_shared<ButtonManager>(myClickManager, [weak] {
        auto m = weak.lock();
        return m && m->chudanFlg == 1;
    });
    // 21. The display teardown.
    mcInBmpDisposer = std::make_shared<McInBmpDisposer>();
    // 22. First-run defaults, then the saved play state into memory.
    saveDataManager->createSaveData();

    // 23. The install report.
    myDB->_install(so);

    // 24. The first change settles with 60 % of the frames within 0.1 s.
    sceneController->onetime_set_fps_ok_per(60);
    sceneController->onetime_set_fps_ok_sec(0.1);

    // 25. The first scene change, to the title.
    sceneController->toScene(titleSceneClass);
}

std::vector<std::string> Main::assetFilesToCheck() const {
    // The master database only when it is there: a missing one has its own page.
    std::vector<std::string> files;
    if (so && rt::files::exists(so->sql().getMsterDB_PATH())) files.push_back(so->sql().getMsterDB_PATH());
    for (auto& f : rt::Library::instance().assetFiles()) files.push_back(f);
    return files;
}

void Main::keyDown(rt::Event& event) {
    event.preventDefault();  // Back never leaves the application
    if (event.keyCode != rt::Keyboard::BACK && event.keyCode != rt::Keyboard::ESCAPE) return;
    if (!adManager || !sceneController) return;
    if (adManager->_is_disp_jishaZengamen()) {
        adManager->_stop_jishaZengamen();
        return;
    }
    if (adManager->_is_disp_interAdMC()) {
        adManager->_stop_interAdMC();
        return;
    }
    if (adManager->_is_disp_jishaWall()) {
        adManager->_stop_jishaWall();
        return;
    }
    SceneClassRef started = sceneController->getStartClass();
    if (started == StoreScene::sceneClass() || started == RadioScene::sceneClass())
        sceneController->toScene(TitleScene::sceneClass());
}

void Main::obiAdd() {
    try {
        if (!obiMC) {
            auto obi = rt::Library::instance().create("ObiMC");
            if (!obi) return;
            obi->mouseEnabled = false;
            if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(obi)) c->mouseChildren = false;
            if (auto s = std::dynamic_pointer_cast<rt::Sprite>(obi)) s->enabled = false;
            obiMC = obi;
        }
        if (obiMC->parentRaw() == this)
            setChildIndex(obiMC, numChildren() - 1);
        else
            addChild(obiMC);
    } catch (...) {}
}

void Main::appStartCallback() { BaseClass::logInfo(NAME, "appStartCallback() @ アプリ起動。"); }
void Main::activateCallback() { BaseClass::logInfo(NAME, "activateCallback() @ アプリ復帰。"); }
void Main::deactivateCallback() { BaseClass::logInfo(NAME, "deactivateCallback() @ アプリ中断。"); }
void Main::exitCallback() { BaseClass::logInfo(NAME, "exitCallback() @ アプリ終了。"); }
void Main::rebootCallback() { BaseClass::logInfo(NAME, "rebootCallback() @ ゲーム再起動。"); }

bool Main::interAdCheckCallback(SceneClassRef maeScene, SceneClassRef tugiScene) {
    auto name = [](SceneClassRef c) { return c ? c->name : std::string("なし"); };
    std::string text = "interAdCheckCallback() @ 前シーン: " + name(maeScene) + " 次シーン: " + name(tugiScene);
    if (adManager) {
        text += " 遷移回数: " + std::to_string(adManager->getLastInterChangeCnt()) +
                " インステ経過秒: " + std::to_string(adManager->getLastInterSec()) +
                " 動画経過秒: " + std::to_string(adManager->getLastRewardVideoSec());
    }
    BaseClass::logInfo(NAME, text);
    return false;
}

void Main::interAdStartCallback(bool isVideoAd, const std::string& kubun) {
    BaseClass::logInfo(NAME, std::string("interAdStartCallback() @ ") + (isVideoAd ? "動画" : "静止") +
                                 "インステ開始。 区分: " + kubun);
}

void Main::interAdEndCallback(bool isVideoAd, const std::string& kubun) {
    BaseClass::logInfo(
        NAME, std::string("interAdEndCallback() @ ") + (isVideoAd ? "動画" : "静止") + "インステ終了。 区分: " + kubun);
}

void Main::call_zengamen_ok() {}
void Main::call_zengamen_ng() {
    if (adManager) adManager->unHideAllAds();
}
void Main::call_zengamen_stop(int) {
    if (adManager) adManager->unHideAllAds();
}
void Main::call_appJisha_stop(int) {
    if (adManager) adManager->unHideAllAds();
}

}  // namespace game
