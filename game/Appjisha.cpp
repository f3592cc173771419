/*
 * Builds a clip that shows a page through a loader: create() makes it, and setup() finds its
 * children, fits them to the display and gives the loader its address and area. The clip waits at
 * -3000, -3000 until _start() or _complete() moves it to 0, 0; call_stop() parks it there again
 * and tells the root. stat becomes 2 on completion and 9 on an error, and _start() reads it to
 * decide on the spinner.
 */
#include "Appjisha.h"

#include "Main.h"
#include "common/AdAppJisha.h"
#include "lib/OSInfo.h"
#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "system/BaseClass.h"

namespace game {

namespace {
constexpr const char* CLOSE_KEY = "Appjisha.close";

// A null holder, a holder that is no container, or null data adds nothing, so setup() can pass its
// children unchecked.
void addPicture(const rt::DisplayObjectPtr& holder, const std::shared_ptr<rt::BitmapData>& data) {
    auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(holder);
    if (!c || !data) return;
    auto bmp = std::make_shared<rt::Bitmap>(data);
    bmp->smoothing = true;
    c->addChild(bmp);
}
}  // namespace

std::shared_ptr<Appjisha> Appjisha::create(const std::shared_ptr<Main>& root, const std::string& domain, int appID,
                                           const std::string& vNo, int, const std::shared_ptr<rt::BitmapData>& haikei,
                                           const std::shared_ptr<rt::BitmapData>& closeBtn,
                                           const std::shared_ptr<rt::BitmapData>& title) {
    auto& lib = rt::Library::instance();
    lib.registerClass<Appjisha>(SYMBOL);
    std::shared_ptr<Appjisha> clip;
    if (lib.findSymbol(SYMBOL)) clip = lib.createAs<Appjisha>(SYMBOL);
    if (!clip) {
        BaseClass::logWarning("Appjisha", "create() @ the library has no clip \"Appjisha\"; using a bare one");
        // A bare clip has no named children, which is why setup() tests each one before moving it.
        clip = std::make_shared<Appjisha>();
    }
    clip->setup(root, domain, appID, vNo, haikei, closeBtn, title);
    return clip;
}

Appjisha::~Appjisha() {
    // The listener captures a plain this, so it must go before the clip does, even if the button
    // is still held elsewhere.
    if (close_btn) close_btn->removeEventListener(rt::Ev::MOUSE_DOWN, CLOSE_KEY);
}

void Appjisha::setup(const std::shared_ptr<Main>& root, const std::string& domain, int appID, const std::string& vNo,
                     const std::shared_ptr<rt::BitmapData>& haikeiBmp, const std::shared_ptr<rt::BitmapData>& closeBmp,
                     const std::shared_ptr<rt::BitmapData>& titleBmp) {
    // Held weakly: the root owns this clip as a child, and a strong pointer back would form a
    // cycle.
    root_ = root;
    haikei = getChildByName("haikei");
    close_btn = getChildByName("close_btn");
    moji = getChildByName("moji");
    in_ = getChildByName("_in");
    loading = getChildByName("loading");
    addPicture(haikei, haikeiBmp);
    addPicture(close_btn, closeBmp);
    addPicture(moji, titleBmp);

    const auto& p = rt::DeviceProfile::current();
    HouseAdLoader::displaySize(p.screenWidth, p.screenHeight, OSInfo::isWindows(), HEIGHT_CAP, displayWidth,
                               displayHeight);
    // Half the size beyond 640 x 1120 shifts the children towards the edges. At a height of 1280,
    // dy is 80: the button and title rise by 80 and the page gets 1280 - 120 = 1160.
    const double dy = (displayHeight - 1120) / 2.0, dx = (displayWidth - 640) / 2.0;
    if (close_btn) {
        close_btn->y -= dy;
        close_btn->x += dx;
    }
    for (const auto& o : {moji, in_})
        if (o) {
            o->y -= dy;
            o->x -= dx;
        }
    if (in_) {
        in_->setWidth(displayWidth - 20);
        in_->setHeight(displayHeight - 120);
    }
    adUrl = domain + "/prof/index_ver3.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo +
            "&width=620&height=" + std::to_string(displayHeight - 120) +
            "&airVer=" + std::to_string(HouseAdLoader::runtimeVersion()) + "&platform=native";
    adZengamen = std::make_unique<AdAppJisha>(this, displayWidth, displayHeight, adUrl);
    if (close_btn) close_btn->addEventListener(rt::Ev::MOUSE_DOWN, CLOSE_KEY, [this](rt::Event&) { call_stop(0); });
    x = y = -3000;
    // shared_from_this() needs a shared_ptr that already owns the clip, so this cannot move into a
    // constructor.
    if (root) root->addChild(shared_from_this());
    // The area is worked out for the clip at 0, 0, not at its parked place; only the root's own y
    // is added.
    const double rootY = root ? root->y : 0;
    if (in_)
        adZengamen->_set(static_cast<int>(in_->x), static_cast<int>(in_->y + rootY), displayWidth - 20,
                         displayHeight - 120);
    else
        adZengamen->_set(10, static_cast<int>(100 - dy + rootY), displayWidth - 20, displayHeight - 120);
}

void Appjisha::_start() {
    if (auto r = root_.lock()) {
        if (!parentRaw()) r->addChild(shared_from_this());
        if (parentRaw() == r.get()) r->setChildIndex(shared_from_this(), r->numChildren() - 1);
    }
    x = y = 0;
    visible = true;
    // After an error stat is 9, so a new start shows the spinner again.
    if (stat != 2) showSpinner(loading, true);
    adZengamen->_start();
}

void Appjisha::_complete() {
    showSpinner(loading, false);
    stat = 2;
    x = y = 0;
}

void Appjisha::_error() { stat = 9; }

void Appjisha::call_stop(int flg) {
    x = y = -3000;
    adZengamen->_stop();
    if (auto r = root_.lock()) r->call_appJisha_stop(flg);
}

void Appjisha::_remove() {
    if (close_btn) close_btn->removeEventListener(rt::Ev::MOUSE_DOWN, CLOSE_KEY);
    if (parentRaw()) parentRaw()->removeChild(shared_from_this());
    adZengamen->_stop();
}

void Appjisha::_chudan() { adZengamen->_chudan(); }
void Appjisha::_onActive() { adZengamen->_onActive(); }

}  // namespace game
