/*
 * Walks one guest from point 1 to its seat, segment by segment, then hands it over to the seat
 * through Pro. setGuestInfo has to come before setGuestWalk, since the seat number picks the path
 * and the hurry flag is cleared there. play_loop then advances the mover once per call and starts
 * the next segment when the current one ends.
 */
#include "mc/store/GuestWalkMC.h"

#include <cmath>

#include "Main.h"
#include "common/Utility.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "mc/store/StoreClip.h"
#include "rt/time.h"

namespace game {

void GuestWalkMC::registerClass() { rt::Library::instance().registerClass<GuestWalkMC>(SYMBOL); }
std::shared_ptr<GuestWalkMC> GuestWalkMC::create() { return createStoreClip<GuestWalkMC>(SYMBOL); }

// Entry 0 of a path is a placeholder: the walk starts at index 1. A seat outside 1 to 10 gets the
// path {0}, which has no segment to walk.
const std::vector<int>& GuestWalkMC::moveOrder(int seatNo) {
    static const std::vector<std::vector<int>> orders = {{0},
                                                         {0, 1, 3, 4, 5},
                                                         {0, 1, 3, 4, 6},
                                                         {0, 1, 3, 4, 7, 8},
                                                         {0, 1, 3, 4, 7, 8},
                                                         {0, 1, 3, 4, 10, 11},
                                                         {0, 1, 3, 4, 10, 11},
                                                         {0, 1, 3, 4, 12, 13},
                                                         {0, 1, 3, 4, 12, 13},
                                                         {0, 1, 3, 4, 14, 15},
                                                         {0, 1, 3, 4, 14, 15}};
    if (seatNo < 1 || seatNo >= int(orders.size())) return orders[0];
    return orders[size_t(seatNo)];
}

void GuestWalkMC::setMovePoint(int pointNo, double px, double py) {
    if (pointNo < 1 || pointNo > MOVE_POINT_MAX) return;
    movePoints[size_t(pointNo)] = {px, py};
    hasPoint[size_t(pointNo)] = true;
}

// Needs points 1 and 3 set beforehand: their distance is the length walked in two seconds, and it
// sets the pace of every segment.
void GuestWalkMC::initDistance() {
    auto m = Main::getInstance();
    referenceFps_ = (m ? m->fps : 24) * 2;
    referenceDistance_ = Utility::_absXY(movePoints[1], movePoints[3]);
}

int GuestWalkMC::segmentFrames(double d) const {
    if (!std::isfinite(d) || d <= 0) return 0;
    // Points 1 and 3 laid on one spot give no reference length: every segment then takes the reference time,
    // rather than an infinite count.
    double ratio = referenceDistance_ > 0.5 ? d / referenceDistance_ : 1.0;
    // At 24 fps a segment half the reference length takes 48 * 0.5 = 24 frames, or 12 when
    // hurried.
    double frames = referenceFps_ * ratio / (hurryFlg ? 2.0 : 1.0);
    if (!std::isfinite(frames) || frames < 0) return 0;
    return int(std::min(frames, 24.0 * 3600));
}

void GuestWalkMC::setGuestWalk() {
    animStat_ = ANIM_WALK;
    pathStep_ = 1;
    lastStep_ = int(moveOrder(guestSeatNo_).size()) - 1;
    x = movePoints[1].x;
    y = movePoints[1].y;
    showGuestClip("_WALK");
    clipShowFrame1();
    setNextWalk();
}

void GuestWalkMC::setNextWalk() {
    const auto& path = moveOrder(guestSeatNo_);
    if (pathStep_ < 1 || pathStep_ + 1 >= int(path.size())) return;
    // A hurried guest may be between two points, so its remaining way is measured from where it
    // stands.
    rt::Point origin = hurryFlg ? rt::Point{x, y} : movePoints[size_t(path[size_t(pathStep_)])];
    ++pathStep_;
    rt::Point target = movePoints[size_t(path[size_t(pathStep_)])];
    // The timing point: the target moved by an offset spread evenly over a disc of 10 px.
    double angle = rt::random::real() * 2 * M_PI;
    // The square root keeps the spread even; a plain random radius would crowd the centre. Only
    // the duration varies, as the move still ends exactly on the target.
    double radius = 10 * std::sqrt(rt::random::real());
    rt::Point timing{target.x + std::cos(angle) * radius, target.y + std::sin(angle) * radius};
    int frames = segmentFrames(Utility::_absXY(origin, timing));
    anim->setMoveGradually(shared_from_this(), target.x, target.y, frames);
}

void GuestWalkMC::play_loop() {
    auto m = Main::getInstance();
    const int fps = m ? m->fps : 24;
    if (animStat_ == ANIM_WALK) {
        double before = x;
        anim->play_loop();
        scaleX = x < before ? -1 : 1;
        clipStep(hurryFlg ? 2 : 1);
        if (!anim->isMove()) {
            if (pathStep_ >= lastStep_) {
                scaleX = guestSeatNo_ >= 3 ? -1 : 1;
                animStat_ = ANIM_SEATING_DELAY;
                frameCnt = 0;
                clipStop();
            } else {
                setNextWalk();
            }
        }
    } else if (animStat_ == ANIM_SEATING_DELAY) {
        ++frameCnt;
        if (frameCnt >= int(fps * 0.5)) {
            if (m && m->pro) m->pro->setSeatingFlgs(guestSeatNo_);
            anim->moveAllStop();
            guestHide();
        }
    }
}

// Counts one tap per visit, as hurryFlg stays set until the next setGuestInfo. Stepping pathStep_
// back makes setNextWalk aim at the same target again, now at double speed.
void GuestWalkMC::changeSpeedMode() {
    if (hurryFlg == 1 || animStat_ == ANIM_NONE) return;
    hurryFlg = 1;
    if (animStat_ == ANIM_WALK) {
        --pathStep_;
        setNextWalk();
    }
    auto m = Main::getInstance();
    if (m && m->saveDataManager) m->saveDataManager->plusCustomerTapNum();
}

// The mover is stopped too, because isMove() also asks it and would otherwise still report a
// hidden walker as moving.
void GuestWalkMC::guestHide() {
    if (anim) anim->moveAllStop();
    GuestBaseMC::guestHide();
}

bool GuestWalkMC::isMove() const { return animStat_ != ANIM_NONE || (anim && anim->isMove()); }

void GuestWalkMC::remove() {
    if (anim) anim->remove();
    GuestBaseMC::remove();
}

// Leaves animStat_ alone, so an idle figure walks on the spot by its clip's own playback and
// play_loop does not move it.
void GuestWalkMC::guestWalkDispOnly(int no, int perios) {
    guestNo_ = no;
    guestYear_ = perios;
    showGuestClip("_WALK");
    guestDisp();
    clipPlayFrom1();
}

}  // namespace game
