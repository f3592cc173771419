/*
 * Shows dish pictures in three places, each through a CookingMC child named mc_cook: the stock
 * slots, the dish being carried and the cooking gauge. The slots and the carried dish look up
 * their menu number in the save data by slot number. The gauge takes its progress from Pro and its
 * icon from the first queued order. construct() finds or makes the children, so it has to run
 * before the other methods. On removal the CookingMC children go first and the clip itself is
 * disposed of last.
 */
#include "mc/store/KitchenBarMC.h"

#include <algorithm>

#include "Main.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "rt/library.h"

namespace game {

namespace {
SaveDataManager* save() {
    auto m = Main::getInstance();
    return m ? m->saveDataManager.get() : nullptr;
}
// A CookingMC child by name; a placed child of another kind is replaced by a fresh dish picture in its place.
std::shared_ptr<CookingMC> cookChild(rt::DisplayObjectContainer& holder) {
    auto c = holder.getChildByName("mc_cook");
    if (auto cm = std::dynamic_pointer_cast<CookingMC>(c)) return cm;
    auto cm = CookingMC::create();
    cm->name = "mc_cook";
    if (c) {
        cm->x = c->x;
        cm->y = c->y;
        // The new picture goes in at the old child's index before that child is removed, so it
        // keeps the same depth in the holder. Position is carried over, scale is not.
        holder.addChildAt(cm, holder.getChildIndex(c));
        holder.removeChild(c);
    } else {
        holder.addChild(cm);
    }
    return cm;
}
}  // namespace

void KitchenBarMC::registerClass() { rt::Library::instance().registerClass<KitchenBarMC>(SYMBOL); }
void SwipeMenuMC::registerClass() { rt::Library::instance().registerClass<SwipeMenuMC>(SYMBOL); }
void GaugeMC::registerClass() { rt::Library::instance().registerClass<GaugeMC>(SYMBOL); }

// ---- kitchen bar ----

void KitchenBarMC::construct() {
    // Slots count from 1, so element 0 of both arrays stays null. A missing frame leaves its slot
    // null in both arrays, which is why the loops below test for null.
    for (int i = 1; i <= SLOTS; ++i) {
        auto w = getChild<rt::DisplayObjectContainer>("mc_cookWaku" + std::to_string(i));
        if (!w) continue;
        w->mouseEnabled = false;
        w->mouseChildren = false;
        waku[size_t(i)] = w;
        cooks[size_t(i)] = cookChild(*w);
    }
}

std::shared_ptr<CookingMC> KitchenBarMC::slotCook(int i) const {
    return (i >= 1 && i <= SLOTS) ? cooks[size_t(i)] : nullptr;
}
std::shared_ptr<rt::DisplayObject> KitchenBarMC::slotFrame(int i) const {
    return (i >= 1 && i <= SLOTS) ? waku[size_t(i)] : nullptr;
}

void KitchenBarMC::menuListRestore() {
    auto* s = save();
    // Without save data each slot gets menu number 0, the same as an empty slot.
    for (int i = 1; i <= SLOTS; ++i)
        if (cooks[size_t(i)])
            cooks[size_t(i)]->changeCookEdgeBmpCenter(s ? s->getMenuList(i) : 0, COOK_SCALE, SIZE_LIMIT);
}

void KitchenBarMC::tempMenuHide(int i) {
    if (auto c = slotCook(i)) c->tempMenuHide();
}

void KitchenBarMC::tempAllMenuDisp() {
    for (int i = 1; i <= SLOTS; ++i)
        if (cooks[size_t(i)] && cooks[size_t(i)]->isDisp()) cooks[size_t(i)]->tempMenuDisp();
}

int KitchenBarMC::checkTouch(double px, double py) const {
    // Testing the dish is enough to use its frame, as construct() sets both together. Empty slots
    // are passed over, the lowest number wins if frames overlap, and 0 means no slot was hit.
    for (int i = 1; i <= SLOTS; ++i)
        if (cooks[size_t(i)] && cooks[size_t(i)]->isDisp() && waku[size_t(i)]->hitTestPoint(px, py, false)) return i;
    return 0;
}

void KitchenBarMC::remove() {
    for (auto& c : cooks)
        if (c) c->remove();
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

// ---- dragged dish ----

void SwipeMenuMC::construct() {
    mc_cook = cookChild(*this);
    mouseEnabled = false;
    mouseChildren = false;
    hideMenu();
}

void SwipeMenuMC::dispMenu(int listNo) {
    _dispListNo = listNo;
    auto* s = save();
    int no = s ? s->getMenuList(listNo) : 0;
    mc_cook->changeCookEdgeBmpButtom(no, COOK_SCALE);
    // An empty slot gives 0 and leaves the clip hidden, though the slot number is still stored.
    visible = no > 0;
}

void SwipeMenuMC::setPosition(double px, double py) {
    x = px;
    // A finger at y 500 puts the clip at y 420, so the finger does not cover the dish.
    y = py - POS_Y_CORRECTION;
}

void SwipeMenuMC::hideMenu() {
    visible = false;
    if (mc_cook) mc_cook->hideBitmap();
}

void SwipeMenuMC::remove() {
    if (mc_cook) mc_cook->remove();
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

// ---- gauge ----

void GaugeMC::construct() {
    mc_cook = cookChild(*this);
    mc_gaugeBar = getChildByName("mc_gaugeBar");
    mc_mask = getChildByName("mc_mask");
    if (mc_mask) {
        // The laid-out scale is kept because updateGauge() overwrites the mask's scaleX; each
        // width is worked out from this value and not from the last one.
        maskScaleX = mc_mask->scaleX;
        if (mc_gaugeBar) mc_gaugeBar->setMask(mc_mask);
    }
    mouseEnabled = false;
    mouseChildren = false;
}

double GaugeMC::maskWidth() const { return mc_mask ? mc_mask->width() : 0; }

void GaugeMC::updateGauge() {
    auto m = Main::getInstance();
    double ratio = (m && m->pro) ? m->pro->cookingCountPercent() : 0;
    // A ratio of 1.2 counts as 1, so the mask never grows past the full bar; 0.25 gives a quarter
    // of the laid-out scale.
    ratio = std::clamp(ratio, 0.0, 1.0);
    // The bar's width follows the ratio through the mask's scale (a width of 0 is a scale of 0).
    if (mc_mask) mc_mask->scaleX = maskScaleX * ratio;
    if (ratio <= 0) {
        auto* s = save();
        // At zero progress the gauge hides if there is no order or the menu list is full.
        // Otherwise its visibility stays as it was, and a hidden gauge comes back only once the
        // ratio is above 0.
        if (!s || !s->isMenuOrders() || s->isMenuListMax()) visible = false;
        // Makes the next step with progress reload the icon. During a run of progress the icon is
        // set once and not on each frame.
        refreshFlg = 1;
        return;
    }
    if (refreshFlg) updateBmp();
    visible = true;
}

void GaugeMC::updateBmp() {
    refreshFlg = 0;
    auto* s = save();
    int no = s ? s->getFirstMenuOrders() : 0;
    if (no > 0)
        mc_cook->changeCookEdgeBmpCenter(no, COOK_SCALE, SIZE_LIMIT);
    else
        mc_cook->hideBitmap();
}

void GaugeMC::remove() {
    if (mc_cook) mc_cook->remove();
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

}  // namespace game
