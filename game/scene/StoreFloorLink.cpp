/*
 * Joins the café scene to its floor, kitchen bar and dragged dish through one interface, so the
 * scene need not know their classes. bindStoreFloor finds or makes the three clips and wraps them
 * in a link, which passes each call on to the clip concerned. A link exists only with a floor, so
 * floor calls go through untested; the kitchen and the dish may be missing, and their calls then
 * do nothing or give an empty answer. The link holds shared handles, so the clips live at least as
 * long as it does.
 */
#include "scene/StoreFloorLink.h"

#include "mc/store/GuestAreaMC.h"
#include "mc/store/KitchenBarMC.h"
#include "rt/library.h"
#include "scene/StoreScene.h"

namespace game {

namespace {

// Looks in the scene first, so binding the same scene again finds the clips made the first time,
// by the name given here.
template <typename T>
std::shared_ptr<T> findOrMake(StoreScene& scene, const char* name, const char* symbol) {
    if (auto c = scene.getChild<T>(name)) return c;
    auto c = rt::Library::instance().createAs<T>(symbol);
    if (!c) return nullptr;
    c->name = name;
    scene.addChild(c);
    return c;
}

// Relies on floor_ never being null: bindStoreFloor, which builds the link, turns back without a
// floor.
class FloorLink : public StoreFloorLink {
  public:
    FloorLink(std::shared_ptr<GuestAreaMC> f, std::shared_ptr<KitchenBarMC> k, std::shared_ptr<SwipeMenuMC> s)
        : floor_(std::move(f)), kitchen_(std::move(k)), swipe_(std::move(s)) {}

    rt::DisplayObjectPtr floorClip() const override { return floor_; }
    void play_loop() override { floor_->play_loop(); }
    bool checkSeetHitTest(int menuNo, double x, double y) override { return floor_->checkSeetHitTest(menuNo, x, y); }
    void leavingKeyPerson() override { floor_->leavingKeyPerson(); }
    double getSeatBalloonY(int seatNo) override { return floor_->getSeatBalloonY(seatNo); }
    // These three hand out the floor's own variables, so the caller can both read a notice and
    // clear it. The references hold only as long as the floor exists.
    int& parentNotifyKeyPeason() override { return floor_->parentNotifyKeyPeason; }
    int& parentNotifyUpdateNumberPeople() override { return floor_->parentNotifyUpdateNumberPeople; }
    int& parentNotifyStorySkipButtonCheck() override { return floor_->parentNotifyStorySkipButtonCheck; }
    void changeStoreLayout() override { floor_->changeStoreLayout(); }
    void guestSeatingRestoration() override { floor_->guestSeatingRestoration(); }
    void reloadMasterCookAnim() override { floor_->reloadMasterCookAnim(); }
    void closeDoor() override { floor_->closeDoor(); }
    void hideAllRadioNews() override { floor_->hideAllRadioNews(); }
    void holdRadioNews(bool on) override { floor_->holdRadioNews(on); }
    void updateGauge() override { floor_->updateGauge(); }

    rt::DisplayObjectPtr kitchenClip() const override { return kitchen_; }
    void menuListRestore() override {
        if (kitchen_) kitchen_->menuListRestore();
    }
    // Without a kitchen the answer is 0, the same as for a touch that meets no dish.
    int checkTouch(double x, double y) override { return kitchen_ ? kitchen_->checkTouch(x, y) : 0; }
    void tempMenuHide(int listNo) override {
        if (kitchen_) kitchen_->tempMenuHide(listNo);
    }
    void tempAllMenuDisp() override {
        if (kitchen_) kitchen_->tempAllMenuDisp();
    }
    void kitchenPlayLoop() override {
        if (kitchen_) kitchen_->play_loop();
    }

    void dispMenu(int listNo) override {
        if (swipe_) swipe_->dispMenu(listNo);
    }
    void setPosition(double x, double y) override {
        if (swipe_) swipe_->setPosition(x, y);
    }
    bool isDisp() const override { return swipe_ && swipe_->isDisp(); }
    // 0 stands for no dish here and for no slot below, so a caller that tests for values above 0
    // needs no separate check for a missing clip.
    int dispCookNo() const override { return swipe_ ? swipe_->dispCookNo() : 0; }
    int dispListNo() const override { return swipe_ ? swipe_->dispListNo() : 0; }
    // The clip's x and y count within its parent, so they are converted to stage coordinates. With
    // an unscaled parent at (0, 40) on the stage, a dish at (100, 200) gives (100, 240). Without a
    // parent the position is returned unchanged.
    rt::Point dishStagePoint() const override {
        if (!swipe_) return {};
        rt::Point p{swipe_->x, swipe_->y};
        if (auto parent = swipe_->parent()) p = parent->localToGlobal(p);
        return p;
    }
    void hideMenu() override {
        if (swipe_) swipe_->hideMenu();
    }

    // Takes the clips down but keeps the handles, so the pointers stay valid until the link itself
    // is destroyed.
    void remove() override {
        floor_->remove();
        if (kitchen_) kitchen_->remove();
        if (swipe_) swipe_->remove();
    }

  private:
    std::shared_ptr<GuestAreaMC> floor_;
    std::shared_ptr<KitchenBarMC> kitchen_;
    std::shared_ptr<SwipeMenuMC> swipe_;
};

}  // namespace

std::unique_ptr<StoreFloorLink> bindStoreFloor(StoreScene& scene) {
    // Registered before the lookups, because a clip missing from the scene is made from the
    // library by its symbol.
    GuestAreaMC::registerClasses();
    auto floor = findOrMake<GuestAreaMC>(scene, "mc_guestArea", GuestAreaMC::SYMBOL);
    // Returns before the kitchen and the dish are looked up, so nothing is added to the scene when
    // there is no floor. The caller has to test for null.
    if (!floor) return nullptr;
    auto kitchen = findOrMake<KitchenBarMC>(scene, "mc_kitchenBar", KitchenBarMC::SYMBOL);
    auto swipe = findOrMake<SwipeMenuMC>(scene, "mc_swipeMenu", SwipeMenuMC::SYMBOL);
    return std::make_unique<FloorLink>(std::move(floor), std::move(kitchen), std::move(swipe));
}

}  // namespace game
