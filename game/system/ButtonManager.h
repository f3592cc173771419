#pragma once
// Standard buttons: a clip gets a rectangular hit area of its own size, shrinks to its press scale while
// pressed, ignores a press that comes within 100 ms of the last accepted one (or of its registration)
// together with that press's release, and on release runs the owner's callback and then plays its button
// sound ("SE_BUTTON" unless changed). A press whose pointer slides off the button is cancelled.
//
// Built on the touch input manager, which delivers press, release and roll-out 1 ms after the pointer
// events. Records hold their buttons weakly; a freed button's record goes with it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "rt/display.h"
#include "rt/events.h"

namespace game {

class MyClickManager;

class ButtonManager {
  public:
    using Callback = std::function<void(rt::Event&)>;
    static constexpr int NO_KEY = 99999;
    static constexpr double RETAP_GUARD_MS = 100;

    // isSuspended tells whether the app is suspended (no button sound then); without it, never.
    explicit ButtonManager(std::shared_ptr<MyClickManager> clickManager, std::function<bool()> isSuspended = {});
    ~ButtonManager();
    ButtonManager(const ButtonManager&) = delete;
    ButtonManager& operator=(const ButtonManager&) = delete;

    // Registration; the five differ in where the button's origin lies on the hit area.
    // Origin at the centre.
    void addEventListenerDownUp(const rt::DisplayObjectPtr& targetMC, Callback callBackFunction, double changeScale = 1,
                                int setKey = NO_KEY);
    // Origin at the middle of the bottom edge.
    void addEventListenerDownStandard(const rt::DisplayObjectPtr& targetMC, Callback callBackFunction,
                                      double changeScale = 1, int setKey = NO_KEY);
    // Origin at the middle of the top edge.
    void addEventListenerUpStandard(const rt::DisplayObjectPtr& targetMC, Callback callBackFunction,
                                    double changeScale = 1, int setKey = NO_KEY);
    // Origin at the middle of the right edge.
    void addEventListenerRightStandard(const rt::DisplayObjectPtr& targetMC, Callback callBackFunction,
                                       double changeScale = 1, int setKey = NO_KEY);
    // Origin at the middle of the left edge.
    void addEventListenerLeftStandard(const rt::DisplayObjectPtr& targetMC, Callback callBackFunction,
                                      double changeScale = 1, int setKey = NO_KEY);

    // The button's sound becomes seStr, or the current standard sound without one.
    void changeSoundEfect(const rt::DisplayObjectPtr& targetMC, std::optional<std::string> seStr = std::nullopt);
    // The default sound of later registrations; registered buttons keep theirs.
    void setStandardSeStr(const std::string& seStr);
    const std::string& getStandardSeStr() const;
    // From now on reductionMC shrinks in the button's place; its present scale becomes the standard scale.
    void setOtherReduction(const rt::DisplayObjectPtr& targetMC, const rt::DisplayObjectPtr& reductionMC);
    // Duration in ms of the last completed press; 0 between an accepted press and its release; nothing for a
    // button that is not registered.
    std::optional<double> getTimeSa(const rt::DisplayObjectPtr& targetMC) const;
    bool isRegistered(const rt::DisplayObjectPtr& targetMC) const;
    // The hit-area clip made for the button at its last registration.
    rt::DisplayObjectPtr getHitArea(const rt::DisplayObjectPtr& targetMC) const;

    void removeEventListenerSingle(const rt::DisplayObjectPtr& targetMC);
    // Every record goes (each scene calls this in its _remove). A button removed while shrunk stays shrunk.
    void removeEventListenerAll();

  private:
    enum class Anchor { Centre, Bottom, Top, Right, Left };
    void regist(const rt::DisplayObjectPtr& targetMC, Callback cb, double changeScale, int key, Anchor anchor);

    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace game
