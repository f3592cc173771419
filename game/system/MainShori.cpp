/*
 * Sets the program up at the start and then suspends and resumes it. init() reads the versions,
 * works out the display size, creates the outside services and listens for the stage's lifecycle
 * events. deactivate() and activate() are a pair guarded by the root's chudanFlg, so repeated
 * calls do their main work once; chudanSystemFlg marks a pause the game itself began, which a mere
 * return of focus must not end. beginOwnPause() keeps track of such pauses, and the last one to
 * end resumes the game. A long absence leads to reboot() and the title scene.
 */
#include "system/MainShori.h"

#include <cmath>

#include "Main.h"
#include "lib/Loading.h"
#include "lib/SoundMaster.h"
#include "lib/SysUtil.h"
#include "rt/audio.h"
#include "rt/events.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "system/Ad/InterAdType.h"
#include "system/AdManager.h"
#include "system/MyAnalytics.h"
#include "system/MyClickManager.h"
#include "system/MyNotifications.h"
#include "system/MyOptIn.h"
#include "system/MyShare.h"
#include "system/MySqlLite.h"
#include "system/MyTenjin.h"
#include "system/SceneController.h"
#include "system/StorageErrorPage.h"

namespace game {

namespace {
constexpr const char* NAME = "MainShori";
constexpr const char* ON_ACTIVATE = "MainShori.activate";
constexpr const char* ON_DEACTIVATE = "MainShori.deactivate";
constexpr const char* ON_EXITING = "MainShori.exiting";

MainShori*& slot() {
    static MainShori* s = nullptr;
    return s;
}

// Ids start at 1 and are not used again in a run, so a late end() cannot hit another pause.
uint64_t nextPauseId() {
    static uint64_t n = 0;
    return ++n;
}

bool isPlatform(const char* p) { return rt::DeviceProfile::current().platform == p; }
}  // namespace

MainShori::MainShori() : BaseClass(NAME, false) {
    // A second object made while the first lives stays unregistered: it leaves the shared values
    // alone, and its destructor leaves the slot to the first.
    if (slot()) return;
    slot() = this;
    registered_ = true;
    // A new run of the program: the shared values start over.
    chudanSystemFlg = false;
    kuroobiFlg = false;
    STAGE_WIDTH = STAGE_HEIGHT = 0;
    originalDisplayWidth = originalDisplayHeight = 0;
    screenScale = screenResolutionX = screenResolutionY = 0;
    airVer.clear();
    vNo.clear();
}

MainShori::~MainShori() {
    stopSoundCheck();
    if (registered_ && slot() == this) slot() = nullptr;
}

MainShori* MainShori::instance() { return slot(); }

std::shared_ptr<Main> MainShori::root() const { return main.lock(); }

// ---- the application descriptor ----

std::string MainShori::airVerOf(const std::string& d) {
    const std::string key = "xmlns=\"";
    const size_t root = d.find("<application");
    const size_t at = d.find(key, root == std::string::npos ? 0 : root);
    if (at == std::string::npos) return "0";
    const size_t from = at + key.size();
    const size_t to = d.find('"', from);
    if (to == std::string::npos) return "0";
    // The last part of the namespace is the version: a/b/c gives c, and one that ends in a slash
    // gives 0.
    const std::string ns = d.substr(from, to - from);
    const size_t slash = ns.rfind('/');
    const std::string last = slash == std::string::npos ? ns : ns.substr(slash + 1);
    return last.empty() ? "0" : last;
}

std::string MainShori::appVerOf(const std::string& d) {
    const std::string open = "<versionNumber>", close = "</versionNumber>";
    const size_t at = d.find(open);
    if (at == std::string::npos) return "";
    const size_t from = at + open.size();
    // The value has to close on the line it opens on; a break right after the opening tag gives an
    // empty version.
    size_t lineEnd = d.find('\n', from);
    if (lineEnd == std::string::npos) lineEnd = d.size();
    // The pattern's (.*) takes as much of the line as it can.
    const size_t to = d.substr(0, lineEnd).rfind(close);
    if (to == std::string::npos || to < from) return "";
    return d.substr(from, to - from);
}

std::string MainShori::getAirVerFromManifest() { return airVerOf(rt::DeviceProfile::current().descriptor); }
std::string MainShori::getAppVerFromManifest() { return appVerOf(rt::DeviceProfile::current().descriptor); }

// ---- set-up ----

MainShori::Display MainShori::computeDisplay(double stageW, double stageH, double resX, double resY, bool windows,
                                             int designW, int designH, int heightMax) {
    // The design size grows along one side until it has the screen's shape. With a design of 640 x
    // 960, a stage of 1080 x 1920 is taller (1.78 against 1.5), so the height becomes 640 * 1920 /
    // 1080, cut to 1137; a stage of 1536 x 2048 is wider, so the width becomes 960 * 1536 / 2048 =
    // 720. A stage without size keeps the design.
    Display d;
    d.displayWidth = designW;
    d.displayHeight = designH;
    if (stageW > 0 && stageH > 0) {
        const double screen = stageH / stageW;
        const double design = static_cast<double>(designH) / designW;
        if (screen != design) {
            if (screen < design)
                d.displayWidth = static_cast<int>(std::trunc(designH * stageW / stageH));
            else
                d.displayHeight = static_cast<int>(std::trunc(designW * stageH / stageW));
        }
    }
    // Kept before the Windows reset and the height cap below, so these hold the size the screen's
    // shape alone gives.
    d.originalDisplayWidth = d.displayWidth;
    d.originalDisplayHeight = d.displayHeight;
    if (windows) {
        d.displayWidth = designW;
        d.displayHeight = designH;
    }
    if (d.displayHeight > heightMax) d.displayHeight = heightMax;
    // The shorter side sets the scale: a width of 640 on 1080 pixels gives 1.6875.
    d.screenScale = d.displayWidth > d.displayHeight ? resY / d.displayHeight : resX / d.displayWidth;
    return d;
}

// The object has to be owned by a shared_ptr by now: the listeners and the opt-in callback hold it
// through weak_from_this(), and with no owner they would do nothing. Several steps accept a
// missing root and skip what they would have set on it.
void MainShori::init(bool enableDebugLog) {
    // 1. The root object and the debug switch.
    main = Main::getInstance();
    isEnabledDebugLog = enableDebugLog;
    auto m = root();
    auto& stage = rt::Player::instance().stage();
    const bool ios = isPlatform("ios"), windows = isPlatform("windows");

    // 2. The versions from the application descriptor.
    airVer = getAirVerFromManifest();
    vNo = getAppVerFromManifest();

    // 3. Plain touch points (the runtime's pointer input); on iOS the screen stays awake, ambient audio.
    if (ios) {
        rt::sys::setKeepAwake(true);
        rt::sys::setAmbientAudio(true);
    }

    // 4. The stage's size in device pixels, read without scaling.
    stage.scaleMode = rt::StageScaleMode::NoScale;
    STAGE_WIDTH = stage.fullScreenWidth;
    STAGE_HEIGHT = stage.fullScreenHeight;

    // 5. The frame rate.
    if (m) m->fps = static_cast<int>(std::trunc(stage.frameRate()));

    // 6. Low quality; the whole design stage shown, centred, margins visible.
    stage.quality = "low";
    stage.scaleMode = rt::StageScaleMode::ShowAll;
    stage.align = "";

    // 7. The screen resolution.
    if (windows) {
        screenResolutionX = Main::stageWidth;
        screenResolutionY = Main::stageHeight;
    } else {
        screenResolutionX = rt::DeviceProfile::current().screenWidth;
        screenResolutionY = rt::DeviceProfile::current().screenHeight;
    }

    // 8. to 12. The display size.
    const int heightMax = m ? m->displayHeightMax : 1270;
    const Display d = computeDisplay(STAGE_WIDTH, STAGE_HEIGHT, screenResolutionX, screenResolutionY, windows,
                                     Main::stageWidth, Main::stageHeight, heightMax);
    originalDisplayWidth = d.originalDisplayWidth;
    originalDisplayHeight = d.originalDisplayHeight;
    if (m) {
        m->displayWidth = d.displayWidth;
        m->displayHeight = d.displayHeight;
    }
    if (Main::stageHeight == 960 || USE_FILL_BLACK) {
        kuroobiFlg = true;
        logInfo("init() @ 黒帯を使用します。");
    }
    screenScale = d.screenScale;

    // From here on storage error pages go on the root object with the display size.
    if (m) {
        std::weak_ptr<Main> weak = m;
        // The root is asked through a weak reference each time, so the current display size is
        // seen and the root is not kept alive.
        StorageErrorPage::setHost({weak,
                                   [weak]() -> std::optional<rt::Point> {
                                       auto r = weak.lock();
                                       if (!r) return std::nullopt;
                                       return rt::Point{double(r->displayWidth), double(r->displayHeight)};
                                   },
                                   [weak] {
                                       auto r = weak.lock();
                                       return r && r->chudanFlg == 1;
                                   }});
    }

    // 13. The outside services.
    tenjin = std::make_shared<MyTenjin>(true);
    tenjin->registerAppForAdNetworkAttribution();
    analytics = std::make_shared<MyAnalytics>();
    std::weak_ptr<MainShori> self = weak_from_this();
    optIn = std::make_shared<MyOptIn>([self](const std::string& idfa) {
        if (auto s = self.lock()) s->setIDFA(idfa);
    });
    share = std::make_shared<MyShare>();
    notification = std::make_shared<MyNotifications>();
    SysUtil::attachServices(analytics, share);

    // 14. The application's lifecycle events.
    stage.addEventListener(rt::Ev::ACTIVATE, ON_ACTIVATE, [self](rt::Event&) {
        if (auto s = self.lock()) s->activate(false);
    });
    stage.addEventListener(rt::Ev::DEACTIVATE, ON_DEACTIVATE, [self](rt::Event&) {
        if (auto s = self.lock()) s->deactivate(false);
    });
    stage.addEventListener(rt::Ev::EXITING, ON_EXITING, [self](rt::Event&) {
        if (auto s = self.lock()) s->exit();
    });
}

void MainShori::setIDFA(const std::string& idfa) {
    // The id itself is never logged.
    if (tenjin) tenjin->setIDFA(idfa);
    if (auto m = root(); m && m->adManager) m->adManager->setIDFA(idfa);
}

// ---- suspension ----

void MainShori::stopAllSound(const std::shared_ptr<Main>& m) {
    if (m && m->soundMaster && m->soundMaster->sm)
        m->soundMaster->sm->stopAllOutput();
    else
        rt::audio::stopAll();
}

void MainShori::startSoundCheck(const std::shared_ptr<Main>& m) {
    stopSoundCheck();
    // The per-frame event waits at frame rate 0, so the check runs on a timer at the tick rate.
    const double rate = m && m->fps > 0 ? m->fps : rt::Player::instance().stage().tickRate();
    // At 24 frames per second the check runs every 41.7 ms.
    soundCheck_ = std::make_shared<rt::Timer>(1000.0 / (rate > 0 ? rate : 24));
    std::weak_ptr<Main> weak = m;
    soundCheck_->addEventListener(rt::Ev::TIMER, [weak](rt::Event&) { stopAllSound(weak.lock()); });
    soundCheck_->start();
}

void MainShori::stopSoundCheck() {
    if (!soundCheck_) return;
    soundCheck_->stop();
    soundCheck_.reset();
}

bool MainShori::soundCheckRunning() const { return soundCheck_ && soundCheck_->running(); }

// fromSystem is true for a pause from beginOwnPause() and false for the stage's own event.
void MainShori::deactivate(bool fromSystem) {
    BaseClass::onDeactivate();
    // Set before the early return: a pause of the game that begins while the focus is already lost
    // must still be marked, or the return of focus would end it.
    if (fromSystem) chudanSystemFlg = true;
    auto m = root();
    if (!m || m->chudanFlg == 1) return;
    // Set before the work, so a nested call from one of the objects below returns at once.
    m->chudanFlg = 1;
    if (isPlatform("ios")) rt::sys::setKeepAwake(false);
    if (m->so) {
        // rebootDue() measures the absence from this time.
        m->so->data["lastAppData"] = rt::clock::nowSeconds();
        m->so->flush();
    }
    if (m->myClickManager) m->myClickManager->moveTimerStopAll();
    if (m->sceneController) m->sceneController->_chudan();
    if (m->soundMaster) {
        m->soundMaster->chudanBGM();
        m->soundMaster->chudanSEAll();
    }
    if (m->adManager) m->adManager->hideAllAds();
    if (analytics) analytics->onDeactivate();
    if (tenjin) tenjin->onDeactivate();
    m->deactivateCallback();
    // Comes after the callback and the objects above, so sound they start is cut as well; the
    // timer then silences what starts during the suspension.
    stopAllSound(m);
    startSoundCheck(m);
    auto& stage = rt::Player::instance().stage();
    // The running rate is kept for the resume (a stage already at 0 leaves fps as it is).
    const int rate = static_cast<int>(std::trunc(stage.frameRate()));
    if (rate > 0) m->fps = rate;
    stage.setFrameRate(0);
}

bool MainShori::rebootDue() const {
    // A pause of the game's own does not lead to a restart, however long it lasts.
    if (chudanSystemFlg) return false;
    auto m = root();
    if (!m || !m->so) return false;
    const int64_t last = m->so->data.get("lastAppData").toInt();
    if (last == 0) return false;
    const int64_t now = rt::clock::nowSeconds();
    // With rebootMinutes at 30, the restart is due from 1800 s on.
    return now - last >= static_cast<int64_t>(m->rebootMinutes) * 60;
}

void MainShori::activate(bool fromSystem) {
    BaseClass::onActivate();
    // The focus can come back while the game's own pause still holds; the game then stays
    // suspended until endOwnPause() calls with true.
    if (chudanSystemFlg && !fromSystem) return;
    auto m = root();
    if (!m || m->chudanFlg == 0) return;
    m->chudanFlg = 0;
    if (isPlatform("ios")) {
        rt::sys::setKeepAwake(true);
        rt::sys::setAmbientAudio(true);
    }
    // Before the sound comes back: the timer would cut it again at its next tick.
    stopSoundCheck();
    rt::Player::instance().stage().setFrameRate(m->fps > 0 ? m->fps : 24);
    m->activateCallback();
    if (notification) notification->cancelReservedNotifications();
    if (analytics) analytics->onActivate();
    if (tenjin) tenjin->onActivate();
    if (m->soundMaster) {
        m->soundMaster->rePlayBGM();
        m->soundMaster->rePlaySEAll();
    }
    if (m->adManager) {
        m->adManager->onActivate();
        m->adManager->unHideAllAds();
    }
    if (m->sceneController) m->sceneController->_active();
    // Tested while chudanSystemFlg is still set, as is the advert below; clearing it earlier would
    // let the end of the game's own pause bring a restart or an advert.
    if (rebootDue()) {
        reboot(m);
        return;
    }
    tryResumeInterstitial(m);
    if (fromSystem) chudanSystemFlg = false;
}

void MainShori::tryResumeInterstitial(const std::shared_ptr<Main>& m) {
    if (chudanSystemFlg) return;
    // A resume that finds this mark shows no advert; the mark is used up, so the next resume can.
    if (optIn && optIn->dialogDisplayed) {
        optIn->dialogDisplayed = false;
        return;
    }
    auto ad = m->adManager;
    if (!ad) return;
    if (!ad->getChudanFukkiOn()) return;
    if (!ad->isReadyInterAdRectan()) return;
    if (ad->_is_disp_jishaZengamen()) return;
    if (m->sceneController && m->sceneController->loading && m->sceneController->loading->isShown()) return;
    ad->_start_interAdMC(InterAdType::CHUDAN);
    if (m->sceneController) m->sceneController->blackObiDisplay();
}

void MainShori::reboot(const std::shared_ptr<Main>& m) {
    if (!m) return;
    m->rebootCallback();
    chudanSystemFlg = false;
    if (m->adManager) {
        m->adManager->closeAllAdsAndJisha();
        m->adManager->reset();
    }
    if (m->soundMaster) {
        m->soundMaster->stopBGM();
        m->soundMaster->stopSEAll();
    }
    // Without a title scene class the current scene stays, with adverts closed and sound stopped.
    if (m->sceneController && m->titleSceneClass) m->sceneController->toScene(m->titleSceneClass);
}

// ---- the game's own pauses ----

std::shared_ptr<MainShori::OwnPause> MainShori::beginOwnPause() {
    const uint64_t id = nextPauseId();
    // With pauses 1 and 2 open, the end of 1 leaves 2 in the set and the game suspended; the end
    // of 2 empties it and resumes.
    pauses_.insert(id);
    deactivate(true);
    return std::shared_ptr<OwnPause>(new OwnPause(weak_from_this(), id));
}

void MainShori::OwnPause::end() {
    if (ended_) return;
    // Set before the call, so a second end(), even one from within the resume, does nothing.
    ended_ = true;
    if (auto s = owner_.lock()) s->endOwnPause(id_);
}

void MainShori::endOwnPause(uint64_t id) {
    // An unknown id must not resume the game, even when the set is empty.
    if (pauses_.erase(id) == 0) return;
    if (pauses_.empty()) activate(true);
}

// ---- exit ----

void MainShori::exit() {
    BaseClass::exit();
    stopSoundCheck();
    if (notification) notification->dispose();
    if (auto m = Main::getInstance()) m->exitCallback();
    rt::Player::instance().requestExit(0);
}

// This and _chudan() act on the registered object and ignore their arguments; without one they do
// nothing.
void MainShori::_active(const std::shared_ptr<Main>&, double) {
    if (auto s = instance()) s->activate();
}

void MainShori::_chudan(const std::shared_ptr<Main>&, bool) {
    if (auto s = instance()) s->deactivate();
}

}  // namespace game
