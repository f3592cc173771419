#include "system/MyNotifications.h"

#include "system/BaseClass.h"

namespace game {

namespace {
constexpr const char* NAME = "MyNotifications";
}

MyNotifications::MyNotifications() = default;
MyNotifications::~MyNotifications() = default;

bool MyNotifications::isSupported() const { return false; }
bool MyNotifications::hasAuthorisation() const { return false; }

void MyNotifications::init(bool) { BaseClass::logWarning(NAME, "init() @ この端末はローカル通知に対応していません。"); }

void MyNotifications::reserveNotification(const std::string&, const std::string&, int) {
    BaseClass::logWarning(NAME, "reserveNotification() @ 通知を予約できません。");
}

void MyNotifications::cancelReservedNotifications() {}
bool MyNotifications::canOpenDeviceSettings() const { return false; }
void MyNotifications::openDeviceSettings() {}
void MyNotifications::dispose() {}

}  // namespace game
