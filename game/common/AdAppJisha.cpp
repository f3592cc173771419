/*
 * Shows one wall page in a web view and, on a restart, chooses between the view it already has and
 * a new load.
 */
#include "common/AdAppJisha.h"

#include "common/NativeWebViewPackage.h"

namespace game {

AdAppJisha::AdAppJisha(HouseAdClip* c, int, int, const std::string& url)
    : HouseAdLoader(c, NativeWebViewPackage::TYPE_WALL, -2000) {
    adUrl = url;
    _createWebView();
}

void AdAppJisha::_set(int x, int y, int w, int h) {
    setFlg = 1;
    adX = x;
    adY = y;
    adW = w;
    adH = h;
}

void AdAppJisha::_start() {
    startFlg = 1;
    _createWebView();
    // With ngFlg at 0 the page is placed and completion reported at once; any other value leads to
    // loadPage.
    if (ngFlg == 0) {
        place();
        clip->_complete();
        return;
    }
    loadPage();
}

void AdAppJisha::_stop() {
    startFlg = 0;
    park(-2000);
}

}  // namespace game
