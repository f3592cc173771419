/*
 * Shows the dish ordered at a seat in a balloon. startAnim() looks up the seat's menu number in
 * the save data, and showDish() passes it to the mc_cook nested in mc_anim. ScenarioBalloonMC
 * inherits all of this and differs in its symbol and its size limit.
 */
#include "mc/store/OrderBalloonMC.h"

#include "Main.h"
#include "lib/McInBmpDisposer.h"
#include "lib/SaveDataManager.h"
#include "mc/common/CookingMC.h"
#include "mc/store/StoreClip.h"
#include "rt/library.h"

namespace game {

void OrderBalloonMC::registerClasses() {
    auto& lib = rt::Library::instance();
    lib.registerClass<OrderBalloonMC>(SYMBOL);
    lib.registerClass<ScenarioBalloonMC>(ScenarioBalloonMC::SYMBOL);
}

std::shared_ptr<OrderBalloonMC> OrderBalloonMC::create() { return createStoreClip<OrderBalloonMC>(SYMBOL); }
std::shared_ptr<ScenarioBalloonMC> ScenarioBalloonMC::create() { return createStoreClip<ScenarioBalloonMC>(SYMBOL); }

void OrderBalloonMC::construct() {
    mouseEnabled = false;
    mouseChildren = false;
    // Ensures that the hold frame and the ANIM_START label exist before the script and the jumps
    // use them.
    if (totalFrames() < HOLD_FRAME) setTimeline(HOLD_FRAME, {{1, "ANIM_START"}});
    addFrameScript(HOLD_FRAME, [this] { stop(); });
    mc_anim = getChild<rt::DisplayObjectContainer>("mc_anim");
    if (mc_anim) mc_cook = mc_anim->getChildByName("mc_cook");
    ballooneHide();
}

void OrderBalloonMC::startAnim(int seatNo) {
    visible = true;
    gotoAndPlay("ANIM_START");
    _orderSeatNo = seatNo;
    auto m = Main::getInstance();
    // Without save data the number is 0, so the balloon opens without a dish.
    showDish((m && m->saveDataManager) ? m->saveDataManager->getSeatingGuestOrderCooking(seatNo) : 0);
}

void OrderBalloonMC::ballooneHide() {
    visible = false;
    gotoAndStop("ANIM_START");
    _orderSeatNo = 0;
}

void OrderBalloonMC::showDish(int menuNo) {
    shownMenuNo_ = menuNo;
    // The child may be a plain display object with no picture to change; it is then only shown or
    // hidden.
    if (auto cook = std::dynamic_pointer_cast<CookingMC>(mc_cook))
        cook->changeCookEdgeBmpCenter(menuNo, COOK_SCALE, sizeLimit());  // 0 hides it
    else if (mc_cook)
        mc_cook->visible = menuNo > 0;
}

void OrderBalloonMC::remove() {
    stop();
    if (auto cook = std::dynamic_pointer_cast<CookingMC>(mc_cook))
        cook->remove();  // detaches the cached picture first
    else if (mc_cook)
        McInBmpDisposer{}.deleteDisplayObject(mc_cook);
    // Dropped after disposal, so a later showDish() finds null and leaves the removed child alone.
    mc_cook.reset();
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

}  // namespace game
