/*
 * Builds the page address once from the app's details, then shows or parks its web view as the
 * clip starts and stops.
 */
#include "common/AdZengamen.h"

#include "common/NativeWebViewPackage.h"

namespace game {

AdZengamen::AdZengamen(HouseAdClip* c, const std::string& domain, int appID, const std::string& vNo, int dispH,
                       int dispW)
    : HouseAdLoader(c, NativeWebViewPackage::TYPE_ZENGAMEN, -1000) {
    adUrl = domain + "/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(appID) + "&d_h=" + std::to_string(dispH) +
            "&d_w=" + std::to_string(dispW) + "&v_no=" + vNo + "&airVer=" + std::to_string(runtimeVersion()) +
            "&platform=native";
}

void AdZengamen::_set(int x, int y) {
    setFlg = 1;
    adX = x;
    adY = y;
    adW = 480;
    adH = 400;
    // The view is created and parked here, before _start, so that only placing or loading is left
    // to do then.
    _createWebView();
    park(-1000);
}

void AdZengamen::_start() {
    startFlg = 1;
    _createWebView();
    if (compFlg == 1) {
        place();
        clip->_complete();
        return;
    }
    loadPage();
}

void AdZengamen::_stop() {
    ngFlg = 99;
    // Clearing this makes a later _start load the page again unless compFlg has been set to 1 in
    // between.
    compFlg = 0;
    startFlg = 0;
    park(-2000);
}

}  // namespace game
