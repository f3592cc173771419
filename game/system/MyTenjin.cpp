#include "system/MyTenjin.h"

namespace game {

MyTenjin::MyTenjin(bool enableDebugLog) : isEnabledDebugLog(enableDebugLog) {}
MyTenjin::~MyTenjin() = default;

void MyTenjin::registerAppForAdNetworkAttribution() {}
void MyTenjin::onActivate() { isActive = true; }
void MyTenjin::onDeactivate() { isActive = false; }

void MyTenjin::setIDFA(const std::string& id) {
    idfa = id;
    idfaKnown = true;
}

}  // namespace game
