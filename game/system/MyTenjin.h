#pragma once
// Attribution service. Its work (the attribution switch from the API host, the attribution SDK through its
// native extension, the first-day conversion value on iOS) comes with the ad subsystem; here it only keeps
// its state.
#include <string>

namespace game {

class MyTenjin {
  public:
    explicit MyTenjin(bool enableDebugLog = false);
    virtual ~MyTenjin();

    virtual void registerAppForAdNetworkAttribution();
    virtual void onActivate();
    virtual void onDeactivate();
    virtual void setIDFA(const std::string& idfa);

  protected:
    bool isEnabledDebugLog = false;
    bool isActive = true;
    bool idfaKnown = false;
    std::string idfa;
};

}  // namespace game
