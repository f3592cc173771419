/*
 * Drives one house-ad page through a native web view. _createWebView wires three view events to
 * the loader, loadPage requests the address with a random suffix, and the handlers record the
 * outcome in ngFlg and compFlg. The page is moved onto the stage only while startFlg is 1;
 * otherwise it stays parked and _onActive can place it later. The view has to be created before a
 * page is loaded, and teardown removes the listeners because they hold a pointer to the loader.
 */
#include "common/HouseAdLoader.h"

#include <algorithm>
#include <cmath>

#include "common/MyUtil.h"
#include "common/NativeWebViewPackage.h"
#include "rt/display.h"
#include "rt/http.h"
#include "rt/platform.h"
#include "rt/webview.h"
#include "system/BaseClass.h"
#include "system/MainShori.h"

namespace game {

namespace {
// Listener keys: _deleteWebView has to pass the same strings that _createWebView registered, or
// the handlers stay attached.
constexpr const char* ON_ERROR = "HouseAdLoader.error";
constexpr const char* ON_CHANGING = "HouseAdLoader.locationChanging";
constexpr const char* ON_COMPLETE = "HouseAdLoader.complete";
}  // namespace

void HouseAdClip::showSpinner(const std::shared_ptr<rt::DisplayObject>& loading, bool on) {
    if (!loading) return;
    loading->visible = on;
    // Only a movie clip can play or stop; any other display object is just shown or hidden.
    if (auto mc = std::dynamic_pointer_cast<rt::MovieClip>(loading)) on ? mc->play() : mc->stop();
}

HouseAdLoader::HouseAdLoader(HouseAdClip* c, std::string type, int parkY)
    : clip(c), viewType(std::move(type)), failParkY(parkY) {}

// The handlers capture this, so they must be detached before the loader's memory goes.
HouseAdLoader::~HouseAdLoader() { _deleteWebView(); }

void HouseAdLoader::_createWebView() {
    // An existing view is kept with its flags, so the listeners are not registered a second time
    // on a retry.
    if (webView) return;
    webView = std::make_shared<NativeWebViewPackage>();
    webView->setType(viewType);
    webView->addEventListener(NativeWebViewPackage::ERROR, ON_ERROR, [this](rt::Event&) { onWebViewError(); });
    webView->addEventListener(NativeWebViewPackage::LOCATION_CHANGING, ON_CHANGING,
                              [this](rt::Event& e) { onWebViewLocChanging(e); });
    webView->addEventListener(NativeWebViewPackage::COMPLETE, ON_COMPLETE, [this](rt::Event&) { onConmplete(); });
    ngFlg = 99;
    compFlg = 0;
}

void HouseAdLoader::_deleteWebView() {
    if (!webView) return;
    // The page is stopped and the listeners removed before dispose, so teardown cannot call back
    // into the loader. startFlg, setFlg and the area keep their values.
    webView->stop();
    webView->removeEventListener(NativeWebViewPackage::ERROR, ON_ERROR);
    webView->removeEventListener(NativeWebViewPackage::LOCATION_CHANGING, ON_CHANGING);
    webView->removeEventListener(NativeWebViewPackage::COMPLETE, ON_COMPLETE);
    webView->dispose();
    webView.reset();
    ngFlg = 99;
    compFlg = 0;
}

void HouseAdLoader::place() {
    if (webView) webView->setViewPort({double(adX), double(adY), double(adW), double(adH)});
}

// Only y changes. NativeWebViewPackage takes a negative y as a parking order and passes it on
// without converting it to pixels.
void HouseAdLoader::park(int y) {
    if (webView) webView->setViewPort({double(adX), double(y), double(adW), double(adH)});
}

void HouseAdLoader::loadPage() {
    // The number makes a reload differ from the address loaded before in nearly every case. The
    // full address is kept because decideLink compares the view's location with it.
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    // Cleared before the request, so _onActive cannot place the view on the strength of the page
    // loaded earlier.
    compFlg = 0;
    try {
        webView->loadURL(adUrl_ram);
    } catch (const std::exception& e) {
        // The wrapper throws for a refused address and also for a view already released; both
        // count as a failed load that _onActive may retry.
        BaseClass::logWarning("HouseAdLoader", std::string("_start() @ ") + e.what());
        clip->_error();
        park(failParkY);
        ngFlg = 1;
    }
}

// Takes the ad off the stage without touching the flags, so _onActive can place a completed page
// again without loading it. Only a full-screen page is also stopped.
void HouseAdLoader::_chudan() {
    park(-2000);
    if (isFullScreen() && webView) webView->stop();
}

void HouseAdLoader::_onActive() {
    if (ngFlg == 1 && setFlg == 1) {
        // The view is recreated if it was released. loadPage then clears compFlg, so the check
        // below does not place a page that is still loading.
        _createWebView();
        loadPage();
    }
    if (startFlg == 1 && compFlg == 1) place();
}

// A plain substring search: a title such as "Notice" counts as an error, while "not found" in
// lower case does not.
bool HouseAdLoader::isErrorTitle(const std::string& t) {
    return t.empty() || t.find("404") != std::string::npos || t.find("Not") != std::string::npos ||
           t.find("ページが") != std::string::npos;
}

void HouseAdLoader::onConmplete() {
    if (!webView) return;
    // A completion that follows a recorded failure does not turn a full-screen page into a good
    // one; it only keeps the view parked.
    if (isFullScreen() && ngFlg == 1) {
        park(-1000);
        return;
    }
    // A server's error page also arrives as a completed load, so the title is what tells it from a
    // real page.
    if (isErrorTitle(webView->title())) {
        ngFlg = 1;
        park(failParkY);
        if (startFlg == 1) clip->_error();
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    if (startFlg == 1) {
        place();
        clip->_complete();
    }
}

void HouseAdLoader::onWebViewError() {
    ngFlg = 1;
    park(failParkY);
    if (startFlg == 1) clip->_error();
}

std::string HouseAdLoader::hostOf(const std::string& url) {
    const rt::http::Url u = rt::http::parseUrl(url);
    return u.valid ? u.host : "";
}

HouseAdLoader::Link HouseAdLoader::decideLink(const std::string& U, const std::string& L, const std::string& url,
                                              const std::string& urlRam, int comp, const std::string& clickHost) {
    // Only http and https go anywhere, in the view or in the browser; a link that does not read as such a
    // URL (file:, javascript:, a broken address) is dropped.
    const rt::http::Url link = rt::http::parseUrl(U);
    if (!link.isHttp()) return Link::Dropped;
    if (!clickHost.empty()) {
        std::string want = clickHost;
        // The parsed host is in lower case, so the setting has to be lowered too before they are
        // compared.
        std::transform(want.begin(), want.end(), want.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const std::string& h = link.host;
        // A longer host must have a dot right before the matching end: for b.c, the host a.b.c
        // matches but ab.c does not.
        if (h == want || (h.size() > want.size() && h.compare(h.size() - want.size(), want.size(), want) == 0 &&
                          h[h.size() - want.size() - 1] == '.'))
            return Link::InView;
    }
    // The random suffix is cut off so that the location can be compared with adUrl, which never
    // carries it.
    const size_t cut = L.find("&xram=");
    const std::string B = cut == std::string::npos ? L : L.substr(0, cut);
    // The browser is chosen only when the completed page is still at the exact address loaded
    // last. While compFlg is 0 the page's own load and its redirects therefore stay in the view.
    if (B == url && L != U && B != U && comp == 1 && L == urlRam) return Link::Browser;
    return Link::InView;
}

void HouseAdLoader::onWebViewLocChanging(rt::Event& e) {
    if (!webView) return;
    const Link d = decideLink(e.text, webView->location(), adUrl, adUrl_ram, compFlg,
                              rt::Settings::instance().get(CLICK_HOST_SETTING));
    if (d == Link::InView) return;
    // Both remaining decisions keep the view where it is; a dropped link ends here.
    e.preventDefault();
    if (d == Link::Browser) rt::sys::openURL(e.text);
}

void HouseAdLoader::displaySize(double X, double Y, bool windows, int cap, int& w, int& h) {
    w = 640;
    h = 1120;
    // A zero or negative size keeps 640 x 1120 and avoids a division by zero. One side stays fixed
    // and the other grows, cut to a whole number: 1536 x 2048 gives 840 x 1120, and 1080 x 2340
    // gives 640 x 1386.
    if (X > 0 && Y > 0 && Y / X != 1120.0 / 640.0) {
        if (Y / X < 1120.0 / 640.0)
            w = static_cast<int>(X / Y * 1120);
        else
            h = static_cast<int>(Y / X * 640);
    }
    if (windows) {
        w = 640;
        h = 1120;
    }
    // The cap comes last, so it also limits the fixed Windows size; the width is not scaled with
    // it.
    if (cap > 0 && h > cap) h = cap;
}

int HouseAdLoader::runtimeVersion() {
    const std::string v = MainShori::airVerOf(rt::DeviceProfile::current().descriptor);
    try {
        // stod reads the leading number, so "33.1" gives 33; text without one throws and ends as
        // 0.
        return static_cast<int>(std::stod(v));
    } catch (...) { return 0; }
}

}  // namespace game
