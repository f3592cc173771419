#pragma once
// The figures of the café: one base that shows one character clip at a time, chosen from the library by class
// name ("CHAR_ANIM_" + guest + kind) and kept for reuse; the walker, the two seat kinds and the master derive
// from it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "lib/AnimHelper/AnimHelperManager.h"
#include "rt/display.h"

namespace game {

class GuestBaseMC : public rt::MovieClip {
  public:
    static constexpr int ANIM_NONE = 0, ANIM_WALK = 1, ANIM_SEATING_DELAY = 2, ANIM_SEATING = 3, ANIM_EAT = 4;
    static constexpr int MOB_BORDER = 1000;

    void construct() override;

    virtual void play_loop() {}
    virtual void remove();
    virtual void setGuestInfo(int seatNo);
    virtual void changeSpeedMode() { hurryFlg = 1; }
    virtual void guestHide();
    virtual bool isMove() const { return false; }
    virtual void initDistance() {}
    virtual void setMovePoint(int, double, double) {}
    virtual void setGuestWalk() {}
    virtual void startGuestSeating() {}

    // Clears the seat in the save data (only while it still holds this figure's guest, served), plays the
    // leaving sound and hides the figure.
    void leavingSeat();
    void guestDisp();
    double getBallooneDispPosY() const;
    void startEat();
    void startEatKeyPerson();

    bool isSpeedMode() const { return hurryFlg == 1; }
    bool isKeyPerson() const { return guestNo_ > 0 && guestNo_ < MOB_BORDER; }
    int animStat() const { return animStat_; }
    int guestSeatNo() const { return guestSeatNo_; }
    int guestNo() const { return guestNo_; }
    int guestYear() const { return guestYear_; }
    int frameCount() const { return frameCnt; }
    const std::string& shownClipName() const { return shownName; }
    std::shared_ptr<rt::MovieClip> shownClip() const;

    // 1 when the sitting clip ends (the seat figure sets it); the floor reads and clears it.
    int parentNotifySeatingEnd = 0;

    // The class name shown for a guest and a kind ("_WALK", "_SEAT_BEFORE", ...): a mob's own clip, a key
    // person's clip of the guest year or the nearest earlier year down to 1982, else "CHAR_ANIM_2_1982" + kind;
    // "" when even that is missing.
    static std::string characterClipName(int guestNo, int guestYear, const std::string& kind,
                                         const std::function<bool(const std::string&)>& exists);

  protected:
    // Shows the clip of that class (made once and cached, at most CLIP_CACHE_MAX clips); false, and nothing
    // changed, when it is missing.
    static constexpr size_t CLIP_CACHE_MAX = 8;
    bool showClip(const std::string& name);
    bool showGuestClip(const std::string& kind);
    void clipPlayFrom1();
    void clipShowFrame1();
    void clipStep(int n = 1);
    void clipPlayLabel(const std::string& label);
    void clipStop();
    void hideAllClips();
    virtual void setNextWalk() {}

    std::unique_ptr<AnimHelperManager> anim;
    std::map<std::string, std::shared_ptr<rt::MovieClip>> animCharactars;
    std::string shownName;
    int guestSeatNo_ = 0, guestNo_ = 0, guestYear_ = 0, orderCook_ = 0;
    int animStat_ = ANIM_NONE;
    int frameCnt = 0;
    int hurryFlg = 0;
};

}  // namespace game
