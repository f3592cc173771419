/*
 * Shows one dish picture by fetching a named bitmap from the cache and placing it about the clip's
 * origin. The public change methods only choose the name prefix and the anchor; change does the
 * work and fetches a second time when a limit shrinks the picture. The dish number and the
 * temporary hide are kept apart, so a dish changed during a temporary hide is loaded but stays
 * unseen until tempMenuDisp.
 */
#include "mc/common/CookingMC.h"

#include <cmath>

#include "Main.h"
#include "lib/BitmapDataMaster.h"
#include "lib/McInBmpDisposer.h"
#include "mc/store/StoreClip.h"
#include "rt/bitmap.h"

namespace game {

void CookingMC::registerClass() { rt::Library::instance().registerClass<CookingMC>(SYMBOL); }
std::shared_ptr<CookingMC> CookingMC::create() { return createStoreClip<CookingMC>(SYMBOL); }

void CookingMC::construct() {
    // Whatever the editor placed inside stands for the picture; the clip itself stays attached.
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this(), false);
    bmp = std::make_shared<rt::Bitmap>(nullptr, true);
    bmp->pixelSnapping = true;
    addChild(bmp);
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
}

double CookingMC::limitFactor(double w, double h, double limit) {
    if (limit == 0 || (w < limit && h < limit)) return 1;
    double side = w >= h ? w : h;
    if (!(side > 0)) return 1;
    // Cut to hundredths; the small epsilon keeps an exact ratio (85 / 85) from falling to 0.99.
    return std::floor(limit / side * 100 + 1e-9) / 100;
}

void CookingMC::change(const std::string& prefix, int bmpNo, double bmpScale, double limitSize, bool bottom) {
    // A number of 0 or below clears the picture and also ends a temporary hide.
    if (bmpNo <= 0) {
        hideBitmap();
        return;
    }
    _cookNo = bmpNo;
    if (tempHideFlg == 0) visible = true;
    auto m = Main::getInstance();
    BitmapDataMaster* cache = m ? m->bitmapDataMaster.get() : nullptr;
    BitmapDataMaster local;
    if (!cache) cache = &local;
    const std::string name = prefix + std::to_string(bmpNo);
    auto data = cache->getGameBmp(name, bmpScale);
    shownScale_ = bmpScale;
    bmp->setBitmapData(data);
    place(bottom);
    // The limit is tested on the size at the requested scale, so the factor multiplies that scale:
    // 0.5 with a factor of 0.42 is fetched again at 0.21. The second place call is needed because
    // the size has changed.
    if (!bottom && data && limitSize != 0) {
        double factor = limitFactor(data->width(), data->height(), limitSize);
        if (factor != 1) {
            shownScale_ = bmpScale * factor;
            bmp->setBitmapData(cache->getGameBmp(name, shownScale_));
            place(false);
        }
    }
}

// Without data the size counts as 0 x 0. A bottom anchor puts the lower edge on the clip's origin.
void CookingMC::place(bool bottom) {
    auto d = bmp->bitmapData();
    double w = d ? d->width() : 0, h = d ? d->height() : 0;
    bmp->x = -w / 2;
    bmp->y = bottom ? -h : -h / 2;
}

void CookingMC::changeCookBmpCenter(int n, double s, double limit) { change("BMP_COOK_", n, s, limit, false); }
void CookingMC::changeCookBmpButtom(int n, double s) { change("BMP_COOK_", n, s, 0, true); }
void CookingMC::changeCookEdgeBmpCenter(int n, double s, double limit) { change("BMP_COOK_EDGE_", n, s, limit, false); }
void CookingMC::changeCookEdgeBmpButtom(int n, double s) { change("BMP_COOK_EDGE_", n, s, 0, true); }

void CookingMC::hideBitmap() {
    visible = false;
    if (bmp) bmp->setBitmapData(nullptr);
    _cookNo = 0;
    tempHideFlg = 0;
}

void CookingMC::tempMenuHide() {
    visible = false;
    tempHideFlg = 1;
}

void CookingMC::tempMenuDisp() {
    visible = true;
    tempHideFlg = 0;
}

void CookingMC::remove() {
    // The cached data is shared: detach it first so the teardown frees nothing of the cache.
    if (bmp) bmp->setBitmapData(nullptr);
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

}  // namespace game
