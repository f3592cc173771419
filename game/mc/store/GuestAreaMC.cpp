/*
 * Runs the café floor: construct() binds the placed art to arrays indexed from 1, and play_loop()
 * moves it all on by one frame. A guest passes from Pro's coming count to an idle walker, then
 * through Pro's seating flags to a seat figure with a balloon, and ends as a leaving message. The
 * play state stays in SaveDataManager and Pro; the figures here show it and report back through
 * one-shot flags. play_loop() relies on the walkers made in construct(), so it must not run before
 * construct() or after remove().
 */
#include "mc/store/GuestAreaMC.h"

#include <algorithm>

#include "Main.h"
#include "Tables.h"
#include "common/MyUtil.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "lib/Tutility.h"
#include "mc/common/CookingMC.h"
#include "mc/store/GuestSeatMC.h"
#include "mc/store/GuestWalkMC.h"
#include "mc/store/KitchenBarMC.h"
#include "mc/store/LeavingMessageMC.h"
#include "mc/store/MasterMC.h"
#include "mc/store/OrderBalloonMC.h"
#include "mc/store/RadioBubbleMC.h"
#include "rt/library.h"
#include "rt/text.h"
#include "system/ButtonManager.h"
#include "system/MyClickManager.h"
#include "system/SeHook.h"

namespace game {

namespace {

// The two tables use the same instance names inside, so a name finds a seat only together with its
// holder: seats 3 and 7 are both "mc_guestInside1", one in desk1, the other in desk2.
struct SeatPlace {
    int holder;  // 0 counter, 1 table 1, 2 table 2
    const char *clip, *hitArea, *menu;
};
// Entry 0 is a filler so that a seat number is the index itself: 1-2 at the counter, 3-6 at table
// 1, 7-10 at table 2.
const SeatPlace SEATS[GuestAreaMC::SEAT_MAX + 1] = {
    {0, "", "", ""},
    {0, "mc_guest1", "mc_guestHitArea1", "mc_menu1"},
    {0, "mc_guest2", "mc_guestHitArea2", "mc_menu2"},
    {1, "mc_guestInside1", "mc_guestInsideHitArea1", "mc_menuInside1"},
    {1, "mc_guestInside2", "mc_guestInsideHitArea2", "mc_menuInside2"},
    {1, "mc_guestBefore1", "mc_guestBeforeHitArea1", "mc_menuBefore1"},
    {1, "mc_guestBefore2", "mc_guestBeforeHitArea2", "mc_menuBefore2"},
    {2, "mc_guestInside1", "mc_guestInsideHitArea1", "mc_menuInside1"},
    {2, "mc_guestInside2", "mc_guestInsideHitArea2", "mc_menuInside2"},
    {2, "mc_guestBefore1", "mc_guestBeforeHitArea1", "mc_menuBefore1"},
    {2, "mc_guestBefore2", "mc_guestBeforeHitArea2", "mc_menuBefore2"},
};

// A borrowed pointer that Main owns; null without a Main or before it has a save manager, so
// callers test it on each use.
SaveDataManager* save() {
    auto m = Main::getInstance();
    return m ? m->saveDataManager.get() : nullptr;
}
Pro* pro() {
    auto m = Main::getInstance();
    return m ? m->pro.get() : nullptr;
}
// Falls back to 24 without a Main, so that the waits computed from it never become zero frames for
// that reason.
int fps() {
    auto m = Main::getInstance();
    return m ? m->fps : 24;
}
void playSE(const char* name) { SeHook::play(name); }
// Accepts null, so optional art can be passed in unchecked. A container needs both switches, as
// mouseEnabled alone leaves its children tappable.
void noInput(const std::shared_ptr<rt::DisplayObject>& d) {
    if (!d) return;
    d->mouseEnabled = false;
    if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(d)) c->mouseChildren = false;
}
// A clip whose art lacks the label stops on frame 1 instead.
void stopAt(const std::shared_ptr<rt::MovieClip>& mc, const char* label) {
    if (!mc) return;
    if (mc->frameOfLabel(label) > 0)
        mc->gotoAndStop(label);
    else
        mc->gotoAndStop(1);
}
void playFrom(const std::shared_ptr<rt::MovieClip>& mc, const char* label) {
    if (!mc) return;
    if (mc->frameOfLabel(label) > 0)
        mc->gotoAndPlay(label);
    else
        mc->gotoAndPlay(1);
}

}  // namespace

// The parts are registered along with the floor because construct() looks up the placed children
// by these types.
void GuestAreaMC::registerClasses() {
    auto& lib = rt::Library::instance();
    lib.registerClass<GuestAreaMC>(SYMBOL);
    CookingMC::registerClass();
    GuestWalkMC::registerClass();
    GuestBeforeSeatMC::registerClass();
    GuestInsideSeatMC::registerClass();
    MasterMC::registerClass();
    KitchenBarMC::registerClass();
    SwipeMenuMC::registerClass();
    GaugeMC::registerClass();
    OrderBalloonMC::registerClasses();
    LeavingMessageMC::registerClass();
    RadioBubbleMC::registerClass();
}

// Missing art mostly leaves a null pointer that later code tests. The order of the steps matters:
// the walkers read the walk points before these are deleted, and the music name needs its
// animation helper before it slides.
void GuestAreaMC::construct() {
    auto m = Main::getInstance();
    // 1. Layers and holders.
    guestLayer = getChild<rt::DisplayObjectContainer>("mc_guestLayer");
    // The walkers need a parent even when the art has no layer. Balloons and messages are added
    // later and so still lie above it.
    if (!guestLayer) {
        guestLayer = std::make_shared<rt::Sprite>();
        guestLayer->name = "mc_guestLayer";
        addChild(guestLayer);
    }
    guestLayer->mouseEnabled = false;
    pianos = getChild<rt::DisplayObjectContainer>("mc_pianos");
    counter = getChild<rt::DisplayObjectContainer>("mc_counter");
    desk1 = getChild<rt::DisplayObjectContainer>("mc_desk1");
    desk2 = getChild<rt::DisplayObjectContainer>("mc_desk2");
    if (counter) masterMC = counter->getChild<MasterMC>("mc_master");

    // 2. The walkers, given every walk point; 3. the points go.
    for (int i = 1; i <= GUEST_WALK_MAX; ++i) {
        auto w = GuestWalkMC::create();
        guestLayer->addChild(w);
        // Both arrays hold the same walkers: moveGuests keeps them by fixed number, while sortArr
        // is reordered by depth.
        sortArr.push_back(w);
        moveGuests[size_t(i)] = w;
        // Only the coordinates are handed over, which is why the point clips can go once the last
        // walker has them.
        for (int p = 1; p <= MOVE_POINT_MAX; ++p)
            if (auto pt = getChildByName("mc_walkPoint" + std::to_string(p))) w->setMovePoint(p, pt->x, pt->y);
        w->initDistance();
    }
    for (int p = 1; p <= MOVE_POINT_MAX; ++p)
        if (auto pt = getChildByName("mc_walkPoint" + std::to_string(p))) McInBmpDisposer{}.deleteDisplayObject(pt);

    // 4. Seats, hit areas, table dishes.
    for (int s = 1; s <= SEAT_MAX; ++s) {
        auto holder = SEATS[s].holder == 0 ? counter : (SEATS[s].holder == 1 ? desk1 : desk2);
        // A seat whose holder is missing keeps null entries, and the loops over the seats skip it.
        if (!holder) continue;
        seatingGuests[size_t(s)] = holder->getChild<GuestSeatMC>(SEATS[s].clip);
        seatingGuestHitAreass[size_t(s)] = holder->getChildByName(SEATS[s].hitArea);
        if (auto h = seatingGuestHitAreass[size_t(s)]) {
            // Never seen or tapped, the area still serves checkSeetHitTest(), which tests a dish's
            // position against it.
            h->visible = false;
            noInput(h);
        }
        seatMenus[size_t(s)] = holder->getChild<CookingMC>(SEATS[s].menu);
        if (auto c = seatMenus[size_t(s)]) c->hideBitmap();
    }

    // 5. Balloons, leaving messages, the story balloon: above everything placed in the editor.
    // The balloons are drawn at BALLOON_SCALE so that a guest's balloon in front of a table leaves the faces of
    // the guests behind it free.
    for (int s = 1; s <= SEAT_MAX; ++s) {
        addChild(orderBalloones[size_t(s)] = OrderBalloonMC::create());
        orderBalloones[size_t(s)]->scaleX = orderBalloones[size_t(s)]->scaleY = BALLOON_SCALE;
    }
    for (int s = 1; s <= SEAT_MAX; ++s) addChild(leavingMessages[size_t(s)] = LeavingMessageMC::create());
    addChild(scenarioBalloonMC = ScenarioBalloonMC::create());
    scenarioBalloonMC->scaleX = scenarioBalloonMC->scaleY = BALLOON_SCALE;

    // 6. Doors.
    doorOpened = getChildByName("mc_doorOpened");
    doorClosed = getChildByName("mc_doorClosed");
    if (doorOpened) doorOpened->visible = false;
    noInput(doorOpened);
    noInput(doorClosed);

    // 7. The piano's button and music name.
    if (pianos) {
        musicName = pianos->getChildByName("mc_musicName");
        if (auto mn = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(musicName)) {
            mn->mouseChildren = false;
            mn->mouseEnabled = false;
            if (auto t = mn->getChild<rt::TextField>("txt_musicName")) {
                t->mouseEnabled = false;
                t->embedFonts = true;
            }
        }
        if (auto b = pianos->getChildByName("button_music"); b && m && m->buttonManager) {
            // The listener holds only a weak pointer, so the button manager does not keep a
            // removed floor alive; once the floor is gone, lock() gives null and the tap does
            // nothing.
            std::weak_ptr<GuestAreaMC> self = std::static_pointer_cast<GuestAreaMC>(shared_from_this());
            m->buttonManager->addEventListenerDownStandard(
                b,
                [self](rt::Event&) {
                    if (auto f = self.lock()) f->onMusicChange();
                },
                0.9);
        }
    }
    // Must exist before step 12, as slideMusicName() uses it without a test; play_loop() does so
    // too.
    musicNameAnim = std::make_unique<AnimHelperManager>();

    // 8. Radio, lightning, radio bubbles.
    radioAnim = getChild<rt::MovieClip>("mc_radioAnim");
    radioLightningAnim = getChild<rt::MovieClip>("mc_radioLightningAnim");
    noInput(radioAnim);
    stopAt(radioAnim, "ANIM_START");
    if (radioLightningAnim) {
        noInput(radioLightningAnim);
        radioLightningAnim->visible = false;
        stopAt(radioLightningAnim, "ANIM_START");
    }
    for (int k = 1; k <= RADIO_BUBBLE_MAX; ++k) {
        addChild(radioBubbles[size_t(k)] = RadioBubbleMC::create());
        radioBubblePosDummys[size_t(k)] = getChildByName("mc_radioBubblePos" + std::to_string(k) + "Dummy");
        // The dummy only marks a place: newsShowCountUp() copies its position to the bubble when
        // news is shown.
        if (auto d = radioBubblePosDummys[size_t(k)]) {
            d->visible = false;
            noInput(d);
        }
    }

    // 9. The gauge's icon; 10. the sparkle of a master tap.
    gaugeMC = getChild<GaugeMC>("mc_gauge");
    if (gaugeMC) gaugeMC->updateBmp();
    if (counter) {
        masterTapAnim = counter->getChildByName("mc_masterTapAnim");
        if (masterTapAnim) {
            masterTapAnim->visible = false;
            stopAt(std::dynamic_pointer_cast<rt::MovieClip>(masterTapAnim), "ANIM_START");
            noInput(masterTapAnim);
        }
    }

    // 11. Taps on the master and on the floor.
    masterHitArea = getChildByName("mc_masterHitArea");
    if (m && m->myClickManager) {
        std::weak_ptr<GuestAreaMC> self = std::static_pointer_cast<GuestAreaMC>(shared_from_this());
        if (masterHitArea)
            m->myClickManager->addEventListener(masterHitArea, [self](rt::Event&) {
                if (auto f = self.lock()) f->onMaster();
            });
        m->myClickManager->addEventListener(shared_from_this(), [self](rt::Event& e) {
            if (auto f = self.lock()) f->onTouch(e.stageX, e.stageY);
        });
    }
    // Transparent rather than invisible, since an invisible display object takes no mouse input.
    if (masterHitArea) masterHitArea->setAlpha(0);

    // 12. The music name shows the current track and slides in.
    slideMusicName();

    // 13. Decorations take no input; the pendulum clock plays on.
    pendulumClock = getChildByName("mc_pendulumClock");
    noInput(pendulumClock);
    noInput(guestLayer);
    for (auto holder :
         {std::static_pointer_cast<rt::DisplayObjectContainer>(shared_from_this()), counter, desk1, desk2, pianos}) {
        if (!holder) continue;
        for (int i = 0; i < holder->numChildren(); ++i) {
            auto c = holder->getChildAt(i);
            if (!c || c == masterHitArea || c->name == "button_music" || c == guestLayer) continue;
            // rfind with position 0 is a prefix test: "mc_gauge" matches, "button_music" does not.
            // Guest figures are left out even though their names begin with "mc_" as well.
            if (c->name.rfind("mc_", 0) == 0 && !std::dynamic_pointer_cast<GuestBaseMC>(c)) noInput(c);
        }
    }
    // This shuts off everything inside the counter, the master included; taps on him still arrive
    // because his hit area is a child of the floor itself.
    if (counter) noInput(counter);
    if (desk1) noInput(desk1);
    if (desk2) noInput(desk2);
    if (pianos) {
        // The loop above has treated "mc_pianos" as a child of the floor and switched its children
        // off too. They are switched on again here, or button_music would get no taps.
        pianos->mouseEnabled = false;
        pianos->mouseChildren = true;
    }

    // 14. The layout of the saved year.
    changeStoreLayout();
}

// This and the four lookups below answer null for a number out of range, so a caller may pass 0
// for "none".
std::shared_ptr<GuestWalkMC> GuestAreaMC::walker(int i) const {
    return (i >= 1 && i <= GUEST_WALK_MAX) ? moveGuests[size_t(i)] : nullptr;
}
std::shared_ptr<GuestSeatMC> GuestAreaMC::seat(int s) const {
    return (s >= 1 && s <= SEAT_MAX) ? seatingGuests[size_t(s)] : nullptr;
}
std::shared_ptr<rt::DisplayObject> GuestAreaMC::seatHitArea(int s) const {
    return (s >= 1 && s <= SEAT_MAX) ? seatingGuestHitAreass[size_t(s)] : nullptr;
}
std::shared_ptr<CookingMC> GuestAreaMC::seatMenu(int s) const {
    return (s >= 1 && s <= SEAT_MAX) ? seatMenus[size_t(s)] : nullptr;
}
std::shared_ptr<OrderBalloonMC> GuestAreaMC::orderBalloon(int s) const {
    return (s >= 1 && s <= SEAT_MAX) ? orderBalloones[size_t(s)] : nullptr;
}

// ---- the frame ----

void GuestAreaMC::play_loop() {
    // Comes before the walkers' step, so a guest who arrives now starts walking in this same
    // frame.
    checkComingGuest();
    for (int k = 1; k <= RADIO_BUBBLE_MAX; ++k)
        if (radioBubbles[size_t(k)]) radioBubbles[size_t(k)]->play_loop();
    newsShowCountUp();

    // The flags are copied and cleared before anything acts on them, so each tap is handled in one
    // frame only.
    int masterTap = masterTouchFlg, pianoTap = pianoTouchFlg;
    masterTouchFlg = pianoTouchFlg = 0;
    if (masterTap || pianoTap) touchFlg = 0;  // a tap on the master or the piano never hurries a walker

    if (masterMC) masterMC->play_loop();

    int floorTap = touchFlg;
    touchFlg = 0;
    int moving = 0;
    for (int i = 1; i <= GUEST_WALK_MAX; ++i) {
        // No null test: construct() fills all these places and only remove() empties them.
        moveGuests[size_t(i)]->play_loop();
        if (moveGuests[size_t(i)]->isMove()) ++moving;
    }
    // A single moving walker has no other to pass in front of or behind, so the order can stay.
    if (moving > 1) sortWalkers();
    // Comes before the seat loop, so a figure seated now already gets its first step in this
    // frame.
    checkEnteringWalk();
    for (int s = 1; s <= seatMax_; ++s) {
        auto g = seatingGuests[size_t(s)];
        if (!g) continue;
        g->play_loop();
        if (g->parentNotifySeatingEnd > 0) {
            // Cleared at once, so that one departure shows one message.
            g->parentNotifySeatingEnd = 0;
            dispLeavingMessage(s);
        }
    }
    // Checked after the walkers have moved, so the tap is compared with their new positions.
    if (floorTap) checkGuestTouch();

    if (gaugeMC) gaugeMC->play_loop();
    if (masterTap) masterTouch();
    if (pianoTap) pianoTouch();

    musicNameAnim->play_loop();
    // A maximum of 0 means that no name is waiting to leave. Otherwise, at 24 frames a second, the
    // name stays for 96 frames, then slides out to the left by its own width.
    if (pianoNameDispMax > 0 && ++pianoNameDispCnt >= pianoNameDispMax) {
        if (musicName) musicNameAnim->setMoveEasing(musicName, -musicName->width(), musicName->y);
        pianoNameDispCnt = pianoNameDispMax = 0;
    }
    // The short circuit counts only while the door is open. At 24 frames a second it closes on the
    // 48th count, and a new arrival starts the count again.
    if (doorCountFlg_ == 1 && ++doorCloseCnt >= int(fps() * 2)) closeDoor();
}

// Pro answers the seat number of a guest who arrives in this frame, or 0 or less when nobody does.
// The first walker that is not moving takes the guest, and the break keeps the others out of it.
void GuestAreaMC::checkComingGuest() {
    auto* p = pro();
    if (!p) return;
    int seat = p->guestComingCountUp();
    if (seat <= 0) return;
    for (int i = 1; i <= GUEST_WALK_MAX; ++i) {
        auto w = moveGuests[size_t(i)];
        if (w->isMove()) continue;
        w->setGuestInfo(seat);
        w->setGuestWalk();
        break;
    }
    parentNotifyStorySkipButtonCheck = 1;
    // The flag is passed before it is set, so Pro learns whether the door was already open when
    // this guest came.
    p->playDoorSe(doorCountFlg_);
    doorCountFlg_ = 1;
    doorCloseCnt = 0;
    if (doorOpened) doorOpened->visible = true;
    if (doorClosed) doorClosed->visible = false;
}

void GuestAreaMC::sortWalkers() {
    // The largest y, lowest on the screen, comes first. The sort is stable, so walkers at the same
    // height keep their order and do not flicker.
    std::stable_sort(sortArr.begin(), sortArr.end(), [](const auto& a, const auto& b) { return a->y > b->y; });
    // The first entry gets the top index: with three walkers at y 300, 250 and 200 and n = 3, they
    // go to 2, 1 and 0, so the nearest is drawn over the others.
    const int n = guestLayer->numChildren();
    for (size_t i = 0; i < sortArr.size(); ++i)
        if (guestLayer->getChildIndex(sortArr[i]) >= 0)
            guestLayer->setChildIndex(sortArr[i], std::max(0, n - 1 - int(i)));
}

void GuestAreaMC::checkEnteringWalk() {
    auto* p = pro();
    if (!p) return;
    for (int s = 1; s <= seatMax_; ++s) {
        if (!p->isSeatingFlgs(s)) continue;
        // Reset before seating, so one arrival seats its guest once.
        p->resetSeatingFlgs(s);
        seatGuest(s, true);
    }
}

// Reached in two ways: from checkEnteringWalk() when a walker has arrived, and from
// guestSeatingRestoration(), which rebuilds the figures from the save without the tutorial notice
// or the order sound.
void GuestAreaMC::seatGuest(int s, bool fromWalker) {
    auto g = seatingGuests[size_t(s)];
    auto* sv = save();
    // Nobody to show: a seat record without a guest never gets a figure.
    if (!g || !sv || sv->getSeatingGuestNo(s) <= 0) return;
    g->setGuestInfo(s);
    g->startGuestSeating();
    if (g->isKeyPerson()) {
        if (scenarioBalloonMC) {
            scenarioBalloonMC->x = g->x;
            // Up by the figure's height from its origin; the leaving message is placed in the same
            // way.
            scenarioBalloonMC->y = g->y - g->height();
            scenarioBalloonMC->startAnim(s);
        }
    } else if (auto b = orderBalloones[size_t(s)]) {
        // True only for a table seat whose figure is not a GuestInsideSeatMC, so seats 5, 6, 9 and
        // 10 by the table above. Counter seats never get the shift.
        const bool frontOfTable = SEATS[s].holder != 0 && !std::dynamic_pointer_cast<GuestInsideSeatMC>(g);
        b->x = g->x;
        b->y = g->getBallooneDispPosY() + (frontOfTable ? FRONT_BALLOON_DROP : 0);
        b->startAnim(s);
        if (fromWalker)
            if (auto* p = pro()) p->parentNotifyTutorialWindow = Tables::TUTORIAL_COOK;
    }
    if (fromWalker && sv->newMenuFlg() == 0) playSE("SE_ORDER");
}

// The messages are a pool and not tied to seats: the first idle one is moved to the guest. If seat
// 4 empties while message 1 is still playing, message 2 appears at seat 4.
void GuestAreaMC::dispLeavingMessage(int s) {
    auto g = seatingGuests[size_t(s)];
    for (int i = 1; i <= seatMax_; ++i) {
        auto msg = leavingMessages[size_t(i)];
        if (!msg || msg->isPlaying()) continue;
        if (g) {
            msg->x = g->x;
            msg->y = g->y - g->height();
        }
        if (auto c = seatMenus[size_t(s)]) c->hideBitmap();
        msg->startAnim();
        parentNotifyUpdateNumberPeople = 1;
        return;
    }
}

// Offers a dish at a point to the guests and answers whether one took it. Seats are tried from the
// highest number down, so where two areas overlap the higher seat wins.
bool GuestAreaMC::checkSeetHitTest(int menuNo, double posX, double posY) {
    auto* sv = save();
    if (!sv || menuNo <= 0) return false;
    for (int s = seatMax_; s >= 1; --s) {
        auto hit = seatingGuestHitAreass[size_t(s)];
        // A seat takes the dish only if its guest is present, sitting, has ordered exactly this
        // menu and has not eaten yet, and the point lies in its area. A mismatch moves on to the
        // next seat.
        if (!sv->isGuestSpecSeating(s) || !sv->isGuestSitting(s) || sv->getSeatingGuestOrderCooking(s) != menuNo ||
            sv->getSeatingGuestEatedCooking(s) || !hit || !hit->hitTestPoint(posX, posY, false))
            continue;
        auto g = seatingGuests[size_t(s)];
        // startEat and startEatKeyPerson mark the seat eating in the play state themselves (through Main).
        if (sv->isSeatingGuestKeyPerson(s)) {
            parentNotifyKeyPeason = 1;
            // Only made invisible here, because leavingKeyPerson() still asks this balloon for the
            // seat number before hiding it for good.
            if (scenarioBalloonMC) scenarioBalloonMC->visible = false;
            if (g)
                g->startEatKeyPerson();
            else
                sv->setGuestEat(s);
        } else {
            // Without a figure nothing else would mark the seat as eating, so the save is told
            // directly; with one, the figure does it.
            if (g)
                g->startEat();
            else
                sv->setGuestEat(s);
            if (auto c = seatMenus[size_t(s)]) c->changeCookEdgeBmpButtom(menuNo, 0.25);
            if (auto b = orderBalloones[size_t(s)]) b->ballooneHide();
            if (auto* p = pro()) p->parentNotifyTutorialWindow = Tables::TUTORIAL_CLOSE;
        }
        return true;
    }
    return false;
}

void GuestAreaMC::leavingKeyPerson() {
    // Read before ballooneHide() at the end. Without a balloon the number is 0 and the loop does
    // not run.
    int seatNo = scenarioBalloonMC ? scenarioBalloonMC->orderSeatNo() : 0;
    for (int s = 1; s <= seatMax_ && seatNo > 0; ++s) {
        auto g = seatingGuests[size_t(s)];
        if (!g || g->guestSeatNo() != seatNo) continue;
        g->leavingSeat();
        dispLeavingMessage(s);
    }
    if (scenarioBalloonMC) scenarioBalloonMC->ballooneHide();
}

void GuestAreaMC::checkGuestTouch() {
    // sortArr runs from front to back, so where walkers overlap the front one is hurried. One tap
    // speeds up one walker, and those already fast are passed over, so a second tap can reach the
    // one behind.
    for (auto& w : sortArr) {
        if (!w->isMove() || w->isSpeedMode() || !w->hitTestPoint(touchPoint.x, touchPoint.y, false)) continue;
        w->changeSpeedMode();
        return;
    }
}

void GuestAreaMC::masterTouch() {
    auto* p = pro();
    // Outside menu creation the tap has no effect at all: no sparkle, no sound and no count in the
    // save.
    if (!p || !p->isCreateMenu()) return;
    p->tapMenuCreateSpeedUp(10);
    if (auto a = std::dynamic_pointer_cast<rt::MovieClip>(masterTapAnim)) {
        a->visible = true;
        playFrom(a, "ANIM_START");
    }
    playSE("SE_MASTER_TAP");
    if (auto* sv = save()) sv->plusMasterTapNum();
}

void GuestAreaMC::slideMusicName() {
    auto mn = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(musicName);
    if (!mn) return;
    auto m = Main::getInstance();
    if (auto t = mn->getChild<rt::TextField>("txt_musicName"); t && m && m->soundMaster && m->saveDataManager)
        t->setText(m->soundMaster->getMainMusicName(m->saveDataManager->musicNo()));
    // The new title is already written, so width() covers it and the name starts fully outside the
    // left edge, then eases to x = 0. A call while the name is showing restarts both slide and
    // wait.
    mn->x = -mn->width();
    musicNameAnim->setMoveEasing(mn, 0, mn->y);
    pianoNameDispCnt = 0;
    pianoNameDispMax = fps() * 4;
}

void GuestAreaMC::pianoTouch() {
    auto* sv = save();
    if (!sv) return;
    // The track number moves on first, because slideMusicName() reads it from the save for the
    // title.
    sv->nextMusicNo();
    slideMusicName();
    sv->objectiveEnable(Tables::OBJECTIVE_PIANO);
}

void GuestAreaMC::newsShowCountUp() {
    auto* p = pro();
    // While the tutorial runs or the news is held, the count pauses and keeps its value.
    if (!p || p->tutorialFlg > 0 || radioHeld_) return;
    if (++newsCnt < newsCntMax) return;
    newsCnt = 0;
    // The next wait is drawn before the tests below, so a turn that is skipped waits a full new
    // interval. At 24 frames a second, a draw of 3 gives 72 frames and 6 gives 144.
    newsCntMax = MyUtil::xGetRandom(3, 6) * fps();
    int k = MyUtil::xGetRandom(1, 2);
    auto b = radioBubbles[size_t(k)];
    if (!b || b->isMove()) return;
    // One bubble at a time: the two places overlap, so a second bubble would cover the first one's text.
    for (const auto& other : radioBubbles)
        if (other && other->isMove()) return;
    playFrom(radioAnim, "ANIM_START");
    if (radioLightningAnim) {
        playFrom(radioLightningAnim, "ANIM_START");
        radioLightningAnim->visible = true;
    }
    if (auto* sv = save()) b->dispShow(sv->getPeriod());
    // Without a dummy the bubble stays where it is.
    if (auto d = radioBubblePosDummys[size_t(k)]) {
        b->x = d->x;
        b->y = d->y;
    }
}

double GuestAreaMC::getSeatBalloonY(int s) const {
    auto g = seat(s);
    // Also 0 for a bad seat number or a seat without a figure.
    return g ? g->getBallooneDispPosY() - BALLOON_ZURE_LENGTH : 0;
}

// The parts are told to clean up while the pointers still exist, then the pointers are dropped,
// and the floor itself goes last.
void GuestAreaMC::remove() {
    if (masterMC) masterMC->remove();
    if (scenarioBalloonMC) scenarioBalloonMC->remove();
    for (auto& w : moveGuests)
        if (w) w->remove();
    for (int s = 1; s <= SEAT_MAX; ++s) {
        if (seatingGuests[size_t(s)]) seatingGuests[size_t(s)]->remove();
        if (seatMenus[size_t(s)]) seatMenus[size_t(s)]->remove();
        if (leavingMessages[size_t(s)]) leavingMessages[size_t(s)]->remove();
        if (orderBalloones[size_t(s)]) orderBalloones[size_t(s)]->remove();
    }
    for (auto& b : radioBubbles)
        if (b) b->remove();
    moveGuests = {};
    seatingGuests = {};
    seatMenus = {};
    leavingMessages = {};
    orderBalloones = {};
    radioBubbles = {};
    // This array is the second owner of the walkers; emptying moveGuests alone would keep them
    // alive.
    sortArr.clear();
    masterMC.reset();
    scenarioBalloonMC.reset();
    if (auto mn = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(musicName))
        if (auto t = mn->getChild<rt::TextField>("txt_musicName")) t->setText("");
    if (musicNameAnim) musicNameAnim->remove();
    if (gaugeMC) gaugeMC->remove();
    gaugeMC.reset();
    if (auto pc = std::dynamic_pointer_cast<rt::MovieClip>(pendulumClock)) pc->stop();
    Tutility::_stopAllClips(shared_from_this());
    // The temporary shared pointer keeps this object alive until the call has returned.
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

}  // namespace game
