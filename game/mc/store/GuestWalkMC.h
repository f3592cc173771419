#pragma once
// A walking guest: comes in at walk point 1 (the door) and walks its seat's path of floor points, then stands
// half a second at the seat and hands over to the seat clip. Also the still or playing portrait figure of a
// person in the lists.
#include <array>
#include <vector>

#include "mc/store/GuestBaseMC.h"
#include "rt/geom.h"

namespace game {

class GuestWalkMC : public GuestBaseMC {
  public:
    static constexpr const char* SYMBOL = "GuestWalkMC";
    static constexpr int MOVE_POINT_MAX = 20;
    static void registerClass();
    static std::shared_ptr<GuestWalkMC> create();

    void play_loop() override;
    void remove() override;
    void changeSpeedMode() override;
    void guestHide() override;
    bool isMove() const override;
    void initDistance() override;
    void setMovePoint(int pointNo, double pointX, double pointY) override;
    void setGuestWalk() override;

    // Portrait figure.
    void guestWalkDispOnly(int no, int perios);
    void dispAnimStart() { clipPlayFrom1(); }
    void dispAnimStop() { clipStop(); }

    // The walk path of each seat (walk point numbers, element 0 unused).
    static const std::vector<int>& moveOrder(int seatNo);
    int referenceFps() const { return referenceFps_; }
    double referenceDistance() const { return referenceDistance_; }
    // Frames for a segment of d px (the hurry halves it); never negative, never beyond a day of frames.
    int segmentFrames(double d) const;
    int pathStep() const { return pathStep_; }

  protected:
    void setNextWalk() override;

  private:
    std::array<rt::Point, MOVE_POINT_MAX + 1> movePoints{};
    std::array<bool, MOVE_POINT_MAX + 1> hasPoint{};
    int referenceFps_ = 48;
    double referenceDistance_ = 0;
    int pathStep_ = 0, lastStep_ = 0;
};

}  // namespace game
