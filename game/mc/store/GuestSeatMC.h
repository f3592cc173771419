#pragma once
// The seated guest at one seat: sits and waits for its dish, eats for five seconds and leaves. Seats in front
// of a table or the counter show the guest from behind ("_SEAT_BEFORE"), seats behind a table facing the room
// ("_SEAT_INSIDE").
#include "mc/store/GuestBaseMC.h"

namespace game {

class GuestSeatMC : public GuestBaseMC {
  public:
    void play_loop() override;
    void startGuestSeating() override;

  protected:
    virtual const char* kind() const = 0;
    virtual void afterLeaving() {}
};

class GuestBeforeSeatMC : public GuestSeatMC {
  public:
    static constexpr const char* SYMBOL = "GuestBeforeSeatMC";
    static void registerClass();

  protected:
    const char* kind() const override { return "_SEAT_BEFORE"; }
    void afterLeaving() override;  // the third tutorial hint
};

class GuestInsideSeatMC : public GuestSeatMC {
  public:
    static constexpr const char* SYMBOL = "GuestInsideSeatMC";
    static void registerClass();

  protected:
    const char* kind() const override { return "_SEAT_INSIDE"; }
};

}  // namespace game
