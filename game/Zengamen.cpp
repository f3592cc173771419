/*
 * Shows a full-screen ad clip over the root and reports back how the showing ended. create()
 * builds and parks the clip, and _start() puts it on top of the root, begins the page load and
 * arms a one-shot timer. The load then ends in _complete(), which reveals the frame, or in
 * _error(), which parks the clip again; the close button and the timeout both lead to
 * call_zengamen_stop(). The field stat links these paths: once it is 2 or 9, a late timer tick
 * does nothing.
 */
#include "Zengamen.h"

#include "Main.h"
#include "common/AdZengamen.h"
#include "lib/OSInfo.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/time.h"
#include "system/BaseClass.h"

namespace game {

namespace {
constexpr const char* CLOSE_KEY = "Zengamen.close";
constexpr const char* TIMER_KEY = "Zengamen.timeout";
}  // namespace

std::shared_ptr<Zengamen> Zengamen::create(const std::shared_ptr<Main>& root, const std::string& domain, int appID,
                                           const std::string& vNo, int lang) {
    auto& lib = rt::Library::instance();
    lib.registerClass<Zengamen>(SYMBOL);
    std::shared_ptr<Zengamen> clip;
    // The lookup or the cast may yield no clip; both cases fall through to the bare one, which is
    // why child pointers are null-checked below.
    if (lib.findSymbol(SYMBOL)) clip = lib.createAs<Zengamen>(SYMBOL);
    if (!clip) {
        BaseClass::logWarning("Zengamen", "create() @ the library has no clip \"Zengamen\"; using a bare one");
        clip = std::make_shared<Zengamen>();
    }
    clip->setup(root, domain, appID, vNo, lang);
    return clip;
}

Zengamen::~Zengamen() {
    stopTimer();
    if (closeBtn) closeBtn->removeEventListener(rt::Ev::MOUSE_DOWN, CLOSE_KEY);
}

void Zengamen::setup(const std::shared_ptr<Main>& root, const std::string& domain, int appID, const std::string& vNo,
                     int lang) {
    root_ = root;
    ad_waku = getChildByName("ad_waku");
    haikei = getChildByName("haikei");
    loading = getChildByName("loading");
    const auto& p = rt::DeviceProfile::current();
    HouseAdLoader::displaySize(p.screenWidth, p.screenHeight, OSInfo::isWindows(), 0, displayWidth, displayHeight);
    if (auto waku = std::dynamic_pointer_cast<rt::MovieClip>(ad_waku)) {
        // Languages 0 and 1 select frame 1, any other value frame 2; the close button is then
        // looked up with that frame showing.
        waku->gotoAndStop(lang == 0 || lang == 1 ? 1 : 2);
        closeBtn = waku->getChildByName("close_btn");
    }
    if (closeBtn)
        closeBtn->addEventListener(rt::Ev::MOUSE_DOWN, CLOSE_KEY, [this](rt::Event&) { call_zengamen_stop(0); });
    if (ad_waku) ad_waku->visible = false;
    x = y = -3000;
    adZengamen = std::make_unique<AdZengamen>(this, domain, appID, vNo, displayHeight, displayWidth);
    showSpinner(loading, false);
    timer = std::make_shared<rt::Timer>(TIMEOUT_MS, 1);
    timer->addEventListener(rt::Ev::TIMER, TIMER_KEY, [this](rt::Event&) { onTimer(); });
}

void Zengamen::set_alpha(double alpha) {
    if (haikei) haikei->setAlpha(alpha);
}

bool Zengamen::attachedToRoot() const {
    auto r = root_.lock();
    return r && parentRaw() == r.get();
}

// shared_from_this() needs a living shared owner, so the destructor must not call this.
void Zengamen::detach() {
    if (parentRaw()) parentRaw()->removeChild(shared_from_this());
}

void Zengamen::_start() {
    adZengamen->_set(80, 431);
    visible = true;
    if (ad_waku) ad_waku->visible = false;
    showSpinner(loading, true);
    if (auto r = root_.lock()) {
        if (!parentRaw()) r->addChild(shared_from_this());
        // The last index draws in front: with 5 children the clip moves to index 4.
        if (parentRaw() == r.get()) r->setChildIndex(shared_from_this(), r->numChildren() - 1);
    }
    if (stat == 9) return;
    x = y = 0;
    adZengamen->_start();
    if (stat == 9) return;  // the load was refused at once
    // stat is already 2 when the page completed during the call above or in an earlier showing, so
    // no timeout is armed.
    if (stat != 2) {
        timer->reset();
        timer->start();
        timerFlg = 1;
    }
}

void Zengamen::_complete() {
    if (ad_waku) ad_waku->visible = true;
    stopTimer();
    showSpinner(loading, false);
    stat = 2;
    x = y = 0;
    if (auto r = root_.lock()) r->call_zengamen_ok();
}

void Zengamen::_error() {
    stat = 9;
    stopTimer();
    x = y = -3000;
    adZengamen->_stop();
    if (auto r = root_.lock()) r->call_zengamen_ng();
}

void Zengamen::onTimer() {
    timerFlg = 0;
    if (stat == 2 || stat == 9) return;
    // A clip that has left the root ends as failed without any report; one still attached closes
    // as if the button were pressed.
    if (!attachedToRoot()) {
        stat = 9;
        _remove();
        return;
    }
    call_zengamen_stop(0);
}

void Zengamen::call_zengamen_stop(int flg) {
    detach();
    visible = false;
    x = y = -3000;
    showSpinner(loading, false);
    adZengamen->_stop();
    adZengamen->compFlg = 0;
    if (auto r = root_.lock()) r->call_zengamen_stop(flg);
}

void Zengamen::_remove() {
    if (closeBtn) closeBtn->removeEventListener(rt::Ev::MOUSE_DOWN, CLOSE_KEY);
    stopTimer();
    detach();
    adZengamen->_stop();
}

void Zengamen::_chudan() { adZengamen->_chudan(); }
void Zengamen::_onActive() { adZengamen->_onActive(); }

// The null check covers destruction before setup() has made the timer.
void Zengamen::stopTimer() {
    if (timer) timer->reset();
    timerFlg = 0;
}

}  // namespace game
