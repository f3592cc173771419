/*
 * Wraps one native web view and places it on the screen. setViewPort either parks the view or
 * converts the stage rectangle with toScreen, using the sizes currentScreen collects at that
 * moment, and views of type ad also give way to other ad displays. Loading, listeners and page
 * queries are passed on to the view until dispose releases it; after that loadURL throws and the
 * others do nothing or return empty text.
 */
#include "common/NativeWebViewPackage.h"

#include <cmath>

#include "Main.h"
#include "rt/platform.h"
#include "rt/webview.h"
#include "system/AdManager.h"
#include "system/BaseClass.h"
#include "system/MainShori.h"

namespace game {

NativeWebViewPackage::NativeWebViewPackage() {
    isAndroid = rt::DeviceProfile::current().manufacturer.find("Android") != std::string::npos;
    // The view starts off screen, so nothing shows before the first setViewPort.
    webView = rt::WebView::create({-2000, -2000, 600, 500});
    if (isAndroid) webView->setVisible(false);
}

NativeWebViewPackage::~NativeWebViewPackage() = default;

NativeWebViewPackage::Screen NativeWebViewPackage::currentScreen() {
    Screen s;
    const auto m = Main::getInstance();
    // Before Main exists the display keeps the 640 x 1120 defaults of Screen.
    if (m) {
        s.Wd = m->displayWidth;
        s.Hd = m->displayHeight;
    }
    const auto& p = rt::DeviceProfile::current();
    s.X = p.screenWidth;
    s.Y = p.screenHeight;
    s.dpi = p.dpi;
    // An app area that is not set yet falls back to the whole screen, which makes the Android
    // correction in toScreen zero.
    s.SW = MainShori::STAGE_WIDTH > 0 ? MainShori::STAGE_WIDTH : s.X;
    s.SH = MainShori::STAGE_HEIGHT > 0 ? MainShori::STAGE_HEIGHT : s.Y;
    s.android = p.manufacturer.find("Android") != std::string::npos;
    return s;
}

rt::Rectangle NativeWebViewPackage::toScreen(const rt::Rectangle& r, const Screen& s) {
    bool portrait = true;
    // k is pixels per stage unit. It comes from the width, unless only the display width departs
    // from the design stage; then the height sets it, as with 840 x 1120 on 1536 x 2048, where k
    // is 2048 / 1120.
    double k = s.X / s.Wd;
    if (s.Wd != s.Ws && s.Hd == s.Hs) {
        portrait = false;
        k = s.Y / s.Hd;
    }
    rt::Rectangle out{r.x * k, r.y * k, r.width * k, r.height * k};
    // Centres the design stage on the screen, then takes off half the difference between screen
    // and drawing area. With a 1080 x 2340 screen, SH 2200 and r.y 80, y is 225 + 135 - 70 = 290.
    if (s.android) {
        if (portrait)
            out.y = (s.Y - s.Hs * s.X / s.Ws) / 2 + r.y * k - (s.Y - s.SH) / 2;
        else
            out.x = (s.X - s.Ws * s.Y / s.Hs) / 2 + r.x * k - (s.X - s.SW) / 2;
        return out;
    }
    out.y = r.y * k + (s.Y - s.Hd * k) / 2;
    if (portrait) {
        // Half of the display height beyond the design stage, in pixels. For 1080 x 2340 with Hd
        // 1386, k is 1.6875 and grow 224.4375, so y moves down 224, or 226 when dpi is below 400.
        double grow = (s.Hd - s.Hs) / 2 * k;
        if (s.Y / s.X > 2 && s.dpi < 400) grow += k;
        out.y += std::floor(grow + 0.5);
    } else {
        out.x += std::floor((s.Wd - s.Ws) / 2 * k + 0.5);
    }
    return out;
}

void NativeWebViewPackage::setViewPort(const rt::Rectangle& r) {
    if (!webView) return;
    // Any negative y is a parking order, and the rectangle goes on as it is, in the caller's
    // numbers.
    if (r.y < 0) {
        if (isAndroid) webView->setVisible(false);
        webView->setViewPort(r);
        return;
    }
    rt::Rectangle px = toScreen(r, currentScreen());
    if (view_type == TYPE_AD) {
        const auto m = Main::getInstance();
        const auto& ad = m ? m->adManager : nullptr;
        // While one of these displays is up, an ad view is hidden or moved off screen instead. The
        // requested rectangle is not kept, so the caller has to set it again afterwards.
        if (ad && (ad->_is_disp_interAdMC() || ad->_is_disp_jishaWall() || ad->_is_disp_jishaZengamen())) {
            if (isAndroid) {
                webView->setVisible(false);
            } else {
                px.y = -2000;
                webView->setViewPort(px);
            }
            return;
        }
    }
    if (isAndroid) webView->setVisible(true);
    webView->setViewPort(px);
}

void NativeWebViewPackage::loadURL(const std::string& url) {
    nativeUrl = url;
    // Thrown rather than ignored so that the caller's handling of a refused load covers a released
    // view too.
    if (!webView) throw std::logic_error("web view released");
    webView->loadURL(url);
}

void NativeWebViewPackage::stop() {
    if (webView) webView->stop();
}
std::string NativeWebViewPackage::title() const { return webView ? webView->title() : ""; }
std::string NativeWebViewPackage::location() const { return webView ? webView->location() : ""; }

std::string NativeWebViewPackage::platformEvent(const std::string& kind) {
    if (kind == COMPLETE) return rt::WebViewEvent::COMPLETE;
    if (kind == LOCATION_CHANGE) return rt::WebViewEvent::LOCATION_CHANGE;
    if (kind == LOCATION_CHANGING) return rt::WebViewEvent::LOCATION_CHANGING;
    if (kind == ERROR) return rt::WebViewEvent::ERROR;
    return "";
}

void NativeWebViewPackage::addEventListener(const std::string& kind, const std::string& key,
                                            std::function<void(rt::Event&)> handler) {
    if (webView) webView->addEventListener(platformEvent(kind), key, std::move(handler));
}

void NativeWebViewPackage::removeEventListener(const std::string& kind, const std::string& key) {
    if (webView) webView->removeEventListener(platformEvent(kind), key);
}

void NativeWebViewPackage::dispose() {
    // A repeated call does nothing. Only the constructor creates a view, so the wrapper cannot
    // load pages again after this.
    if (!webView) return;
    webView->setVisible(false);
    webView->dispose();
    webView.reset();
    // The facility goes only with its last view, so no other house ad loses its page.
    if (rt::webview::live().empty()) rt::webview::disposeAll();
}

void NativeWebViewPackage::checkWebViewOptions() const {
    BaseClass::logInfo("NativeWebViewPackage", "checkWebViewOptions() @ the platform's default options");
}

}  // namespace game
