#include "system/MyAnalytics.h"

namespace game {

MyAnalytics::MyAnalytics() = default;
MyAnalytics::~MyAnalytics() = default;
void MyAnalytics::onActivate() {}
void MyAnalytics::onDeactivate() {}
void MyAnalytics::sendEvent(const std::string&) {}
void MyAnalytics::sendEventUnique(const std::string&) {}

}  // namespace game
