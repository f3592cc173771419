#pragma once
// The figure behind the counter: cooks while a queued dish can be cooked, else stands by, in the clip of the
// year's master (the master shift table).
#include "mc/store/GuestBaseMC.h"

namespace game {

class MasterMC : public GuestBaseMC {
  public:
    static constexpr const char* SYMBOL = "MasterMC";
    static void registerClass();

    void play_loop() override;
    void setCookAnim(int year);
    void setStandbyAnim(int year);
    bool isCooking() const { return cookFlg == 1; }
    int shownYear() const { return year_; }

  private:
    void setAnim(int year, const char* kind, int cooking);
    int cookFlg = 0;
    int year_ = 0;
};

}  // namespace game
