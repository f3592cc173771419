/*
 * Runs the café floor, the kitchen bar and the dragged dish from one frame step. The pointer
 * handlers only store positions and flags; step deals with a served key person, then a change of
 * year, then the floor and the cooking, and dragStep uses up the stored input last. The save data
 * is the common state: the code changes it first and then has the floor and the kitchen restore
 * themselves. remove lets go of the clips, while the destructor takes the stage listeners away.
 */
#include "scene/StoreFloorHost.h"

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "mc/store/GuestAreaMC.h"
#include "mc/store/KitchenBarMC.h"
#include "rt/library.h"
#include "rt/stage.h"
#include "system/MyClickManager.h"

namespace game {

namespace {
constexpr const char* UP_KEY = "StoreFloorHost.up";
constexpr const char* MOVE_KEY = "StoreFloorHost.move";

// A child already in the scene is used as it is. A new one gets the name, so the next lookup finds
// it; null comes back when the library cannot make it, and the callers test for that.
template <typename T>
std::shared_ptr<T> findOrMake(rt::DisplayObjectContainer& scene, const char* name, const char* symbol) {
    if (auto c = scene.getChild<T>(name)) return c;
    auto c = rt::Library::instance().createAs<T>(symbol);
    if (!c) return nullptr;
    c->name = name;
    scene.addChild(c);
    return c;
}
}  // namespace

StoreFloorHost::StoreFloorHost(rt::DisplayObjectContainer& scene) : scene_(scene) {
    GuestAreaMC::registerClasses();
    auto m = Main::getInstance();
    floor_ = findOrMake<GuestAreaMC>(scene, "mc_guestArea", GuestAreaMC::SYMBOL);
    kitchen_ = findOrMake<KitchenBarMC>(scene, "mc_kitchenBar", KitchenBarMC::SYMBOL);
    if (kitchen_ && m && m->pro) kitchen_->y = 950 + m->pro->dispCorrectionY();
    swipe_ = findOrMake<SwipeMenuMC>(scene, "mc_swipeMenu", SwipeMenuMC::SYMBOL);
    // On top, so the dish is drawn over the floor and the kitchen while it is dragged.
    if (swipe_) scene.setChildIndex(swipe_, scene.numChildren() - 1);
    if (kitchen_ && m && m->myClickManager)
        m->myClickManager->addEventListenerDown(kitchen_, [this](rt::Event& e) { onDown(e.stageX, e.stageY); });
    // The release and the moves of a drag may happen anywhere on the stage.
    auto& stage = rt::Player::instance().stage();
    stage.addEventListener(rt::Ev::MOUSE_UP, UP_KEY, [this](rt::Event& e) { onUp(e.stageX, e.stageY); });
    stage.addEventListener(rt::Ev::MOUSE_MOVE, MOVE_KEY, [this](rt::Event& e) { onMove(e.stageX, e.stageY); });
}

// The stage outlives this host and its two handlers hold a bare this, so they must be gone before
// the object is.
StoreFloorHost::~StoreFloorHost() {
    auto& stage = rt::Player::instance().stage();
    stage.removeEventListener(rt::Ev::MOUSE_UP, UP_KEY);
    stage.removeEventListener(rt::Ev::MOUSE_MOVE, MOVE_KEY);
}

void StoreFloorHost::onDown(double x, double y) {
    downFlg = 1;
    downX = x;
    downY = y;
}
// Only the latest position is kept: several moves between two steps become one.
void StoreFloorHost::onMove(double x, double y) {
    moveFlg = 1;
    moveX = x;
    moveY = y;
}
void StoreFloorHost::onUp(double x, double y) {
    upFlg = 1;
    upX = x;
    upY = y;
}

// Brings the save to rest before the floor is laid out and its guests are seated again, so no
// half-finished state is carried into the figures.
void StoreFloorHost::start() {
    auto m = Main::getInstance();
    if (!m || !m->saveDataManager || !m->pro) return;
    auto& s = *m->saveDataManager;
    s.setGuestAllSitting();
    s.setGuestAllEatingEnd();
    s.abandonedProcessing();
    m->pro->changeMenuCookSpeed(MENU_COOK_FRAMES);
    if (floor_) {
        floor_->changeStoreLayout();
        floor_->guestSeatingRestoration();
        floor_->reloadMasterCookAnim();
    }
    if (kitchen_) kitchen_->menuListRestore();
    // A stored number of 0 or less plays BGM_MAIN1; 3 plays BGM_MAIN3.
    m->pro->playBGM("BGM_MAIN" + std::to_string(std::max(1, s.musicNo())));
}

void StoreFloorHost::changeYear() {
    auto m = Main::getInstance();
    if (!m || !m->saveDataManager) return;
    auto& s = *m->saveDataManager;
    // A dish in the finger is put back: the kitchen is matched to the new year's orders below.
    if (swipe_ && swipe_->isDisp()) {
        // Undoes what dragStep did when the dish was lifted. With dragging off, the release that
        // follows serves nothing.
        swipe_->hideMenu();
        if (kitchen_) kitchen_->tempAllMenuDisp();
        dragging = false;
    }
    s.nextPeriodProgress();
    s.setGuestAllSitting();
    s.setGuestAllEatingEnd();
    s.abandonedProcessing();
    // The save has moved on by now, so a missing floor skips only the redrawing.
    if (!floor_) return;
    floor_->changeStoreLayout();
    floor_->guestSeatingRestoration();
    floor_->reloadMasterCookAnim();
    floor_->closeDoor();
    floor_->hideAllRadioNews();
    floor_->updateGauge();
    if (kitchen_) kitchen_->menuListRestore();
}

void StoreFloorHost::step() {
    auto m = Main::getInstance();
    if (!m || !m->saveDataManager || !m->pro || !floor_) return;
    auto& s = *m->saveDataManager;
    // A key person served: the chapter is counted and its dish released; the story itself is the story
    // popup's, so the guest leaves at once here.
    if (floor_->parentNotifyKeyPeason) {
        // Cleared first, so one served key person is counted once.
        floor_->parentNotifyKeyPeason = 0;
        s.nextYearlyProgress();
        int period = s.getPeriod();
        // Built after nextYearlyProgress, so it carries the progress that call leaves: period 3
        // with progress 2 gives "3_2".
        std::string tag = std::to_string(period) + "_" + std::to_string(s.yearlyProgress());
        if (m->dataTable) {
            s.scenarioWatched(tag);
            // A number of 0 or less means that this chapter releases no dish.
            if (int release = m->dataTable->getKeyPersonReleaseCookNo(tag); release > 0) s.menuRelease(release);
        }
        floor_->leavingKeyPerson();
        if (s.newMenuFlg() > 0) s.menuReleaseEnd();
    }
    // Checked after the key person, so a year change already due is carried out before the floor
    // plays this frame.
    if (s.nextYearAnimFlg() == 1) changeYear();
    // Both notices are dropped before the floor plays, so whatever stands in them afterwards comes
    // from this frame.
    floor_->parentNotifyUpdateNumberPeople = 0;
    floor_->parentNotifyStorySkipButtonCheck = 0;

    floor_->play_loop();
    m->pro->checkGuestSitting();
    // Several dishes done in one frame still cause one redraw and one bell.
    if (m->pro->menuCookingCountUp() > 0) {
        if (kitchen_) kitchen_->menuListRestore();
        if (m->soundMaster) m->soundMaster->playSE("SE_DEKIAGARI_BELL");
    }
    dragStep();
}

void StoreFloorHost::dragStep() {
    auto m = Main::getInstance();
    if (!kitchen_ || !swipe_ || !m || !m->saveDataManager) return;
    auto& s = *m->saveDataManager;
    if (downFlg) {
        downFlg = 0;
        // A result of 0 means that no dish was touched, and no drag begins.
        int slot = kitchen_->checkTouch(downX, downY);
        if (slot > 0) {
            swipe_->dispMenu(slot);
            kitchen_->tempMenuHide(slot);
            swipe_->setPosition(downX, downY);
            dragging = true;
            upFlg = 0;
        }
    }
    if (!dragging) {
        // Moves and releases arrive from the whole stage; without a drag they are thrown away, so
        // an old one cannot end the next drag.
        upFlg = moveFlg = 0;
        return;
    }
    if (moveFlg) {
        moveFlg = 0;
        swipe_->setPosition(moveX, moveY);
    }
    if (upFlg) {
        upFlg = 0;
        dragging = false;
        swipe_->setPosition(upX, upY);
        // Read while the dish is still shown, since it is hidden below. The floor is asked last in
        // the test, so no guest is offered a dish whose slot has changed.
        int slot = swipe_->dispListNo(), menuNo = swipe_->dispCookNo();
        // The kitchen may have changed under the finger (a chapter or a year change in between): serve only
        // the dish that still lies in the slot it was lifted from.
        if (slot > 0 && menuNo > 0 && s.getMenuList(slot) == menuNo &&
            floor_->checkSeetHitTest(menuNo, swipe_->x, swipe_->y)) {
            s.deleateMenuList(slot);
            kitchen_->menuListRestore();
            if (m->soundMaster) m->soundMaster->playSE("SE_PLACE_PLATE");
        }
        // Reached whether or not the dish was served: one that was not appears again in its slot.
        swipe_->hideMenu();
        kitchen_->tempAllMenuDisp();
    }
}

// With the handles gone, step and dragStep return at their first tests, so a late frame does
// nothing.
void StoreFloorHost::remove() {
    if (floor_) floor_->remove();
    if (kitchen_) kitchen_->remove();
    if (swipe_) swipe_->remove();
    floor_.reset();
    kitchen_.reset();
    swipe_.reset();
}

}  // namespace game
