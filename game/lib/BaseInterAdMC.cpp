/*
 * Shows an interstitial ad in a clip that sits at the back of the root's children until needed.
 * show raises the clip, mutes the sound and hands the ad manager the placeholder to show the ad
 * at; close undoes this and then runs the manager's end callbacks. A frame counter, reset by
 * clicks and mouse moves on the root, calls show by itself after enough idle frames. The _isShown
 * flag ties these paths together: it makes a repeated show or close harmless and pauses the idle
 * count.
 */
#include "lib/BaseInterAdMC.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "rt/graphics.h"
#include "rt/library.h"
#include "system/Ad/InterAdType.h"
#include "system/AdManager.h"
#include "system/BaseClass.h"
#include "system/MySoundManager.h"

namespace game {

namespace {
// Each listener is added and removed under the same key, so these must match between
// listenHouchi's two branches.
constexpr const char* CLICK_KEY = "BaseInterAdMC.houchiReset";
constexpr const char* MOVE_KEY = "BaseInterAdMC.houchiMove";
constexpr const char* FRAME_KEY = "BaseInterAdMC.houchiStep";
constexpr const char* CLOSE_KEY = "BaseInterAdMC.close";

// Null while the root or its sound master does not exist, so callers test the result.
MySoundManager* soundManager() {
    auto m = Main::getInstance();
    return m && m->soundMaster ? m->soundMaster->sm.get() : nullptr;
}
}  // namespace

BaseInterAdMC::BaseInterAdMC() {
    main = Main::getInstance();
    visible = false;
    stop();
}

BaseInterAdMC::~BaseInterAdMC() { listenHouchi(false); }

std::shared_ptr<Main> BaseInterAdMC::root() const { return main.lock(); }

// Needs a clip already owned by a shared_ptr, so it cannot run from the constructor. The idle
// limit is kept in frames: 30 seconds at 24 fps gives 720.
void BaseInterAdMC::setup(const std::shared_ptr<rt::DisplayObject>& dummy,
                          const std::shared_ptr<rt::DisplayObject>& button, int defaultHouchiSec) {
    auto m = root();
    houchiFrameLimit = defaultHouchiSec * (m ? m->fps : 24);
    adDummy = dummy;
    closeButton = button;
    if (button) {
        // Held weakly, so the button's listener does not keep the clip alive.
        std::weak_ptr<rt::DisplayObject> self = weak_from_this();
        button->addEventListener(rt::Ev::MOUSE_UP, CLOSE_KEY, [self](rt::Event&) {
            if (auto s = std::static_pointer_cast<BaseInterAdMC>(self.lock())) s->onCloseButton();
        });
    }
    if (m) m->addChildAt(shared_from_this(), 0);
}

void BaseInterAdMC::onCloseButton() { close(); }

bool BaseInterAdMC::isReadyAd() const { return adManager_ && adManager_->isReadyInterAdRectan(); }

void BaseInterAdMC::show(const std::string& interAdType) {
    if (_isShown) {
        if (auto* sm = soundManager()) sm->mute(true);
        return;
    }
    // Set before the callbacks below, so a show called from one of them takes the early return.
    _isShown = true;
    if (adManager_) adManager_->callInterAdStartCallback(false, interAdType);
    changeDispType(interAdType);
    if (adManager_) {
        adManager_->_stop_jishaWall();
        adManager_->_stop_jishaZengamen();
    }
    if (auto* sm = soundManager()) sm->mute(true);
    if (adManager_) {
        adManager_->hideAllAds();
        adManager_->showInterAdRectan(adDummy.lock());
    }
    visible = true;
    keepTop();
}

void BaseInterAdMC::close() {
    if (!_isShown) return;
    _isShown = false;
    visible = false;
    if (auto* p = parentRaw()) p->setChildIndex(shared_from_this(), 0);
    if (auto* sm = soundManager()) sm->unMute(true);
    if (adManager_) {
        adManager_->closeInterAdRectan();
        adManager_->unHideAllAds();
        adManager_->callInterAdEndCallback();
        adManager_->interAdClosedCallback();
        adManager_->resetInterAdCondition();
    }
}

void BaseInterAdMC::keepTop() {
    if (auto* p = parentRaw()) p->setChildIndex(shared_from_this(), p->numChildren() - 1);
}

// Restarts the count on every call; a sec of -1 keeps the present limit. The ad manager's modes
// are read here and not in houchiStep, so a later mode change does not by itself start or stop the
// counting.
void BaseInterAdMC::setHouchi(bool on, int sec) {
    _isEnabledHouchi = on;
    houchiFrameCount = 0;
    if (sec != -1) {
        auto m = root();
        houchiFrameLimit = sec * (m ? m->fps : 24);
    }
    const bool blocked = adManager_ && (adManager_->isSinsaMode() || adManager_->isNoAdMode());
    listenHouchi(on && !blocked);
}

void BaseInterAdMC::listenHouchi(bool on) {
    auto m = root();
    // Without this check a repeated call would register or remove the listeners again.
    if (on == listening_) return;
    listening_ = on;
    if (!on) {
        if (m) {
            m->removeEventListener(rt::Ev::CLICK, CLICK_KEY);
            m->removeEventListener(rt::Ev::MOUSE_MOVE, MOVE_KEY);
        }
        removeEventListener(rt::Ev::ENTER_FRAME, FRAME_KEY);
        return;
    }
    // The root can outlive this clip, so its listeners hold a weak pointer; the frame listener
    // sits on the clip itself and can use this.
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    auto reset = [self](rt::Event&) {
        if (auto s = std::static_pointer_cast<BaseInterAdMC>(self.lock())) s->houchiFrameCount = 0;
    };
    if (m) {
        m->addEventListener(rt::Ev::CLICK, CLICK_KEY, reset);
        m->addEventListener(rt::Ev::MOUSE_MOVE, MOVE_KEY, reset);
    }
    addEventListener(rt::Ev::ENTER_FRAME, FRAME_KEY, [this](rt::Event&) { houchiStep(); });
}

void BaseInterAdMC::houchiStep() {
    auto m = root();
    // These returns leave the count as it is, so idle time resumes where it paused.
    if (_isShown || (m && m->chudanFlg != 0)) return;
    if (!adManager_ || !adManager_->isReadyInterAdRectan() || adManager_->_is_disp_jishaZengamen()) return;
    // With a limit of 240 the ad comes on the 240th counted frame.
    if (++houchiFrameCount >= houchiFrameLimit) {
        houchiFrameCount = 0;
        show(InterAdType::HOUCHI);
    }
}

// ---- the game's clip ----

std::shared_ptr<InterAdMC> InterAdMC::create() {
    auto& lib = rt::Library::instance();
    lib.registerClass<InterAdMC>(SYMBOL);
    std::shared_ptr<InterAdMC> clip;
    if (lib.findSymbol(SYMBOL)) clip = lib.createAs<InterAdMC>(SYMBOL);
    if (!clip) {
        BaseClass::logWarning("InterAdMC", "create() @ the library has no clip \"InterAdMC\"; using a bare one");
        clip = std::make_shared<InterAdMC>();
        // Two frames, because changeDispType switches between 1 and 2.
        clip->setTimeline(2);
        auto dummy = std::make_shared<rt::Sprite>();
        dummy->name = "adDummy";
        dummy->graphics().beginFill(0x000000, 0.3);
        dummy->graphics().drawRect(0, 0, 600, 500);
        dummy->graphics().endFill();
        dummy->x = 20;
        dummy->y = 300;
        auto button = std::make_shared<rt::Sprite>();
        button->name = "closeButton";
        button->graphics().beginFill(0xffffff);
        button->graphics().drawRect(0, 0, 300, 80);
        button->graphics().endFill();
        button->x = 170;
        button->y = 880;
        clip->addChild(dummy);
        clip->addChild(button);
        // Runs after the children are added, since construct looks them up by name.
        clip->construct();
    }
    return clip;
}

void InterAdMC::construct() {
    setup(getChildByName("adDummy"), getChildByName("closeButton"));
    gotoAndStop(1);
}

void InterAdMC::changeDispType(const std::string& interAdType) {
    gotoAndStop(interAdType == InterAdType::HOUCHI ? 2 : 1);
}

}  // namespace game
