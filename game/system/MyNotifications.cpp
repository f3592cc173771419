/*
 * Gates local notifications behind two flags: platform support, read once in the constructor, and
 * use, switched on by init() and off by dispose(). Scheduling, cancelling and the start-up event
 * have no effect until init() has run on a supported platform. Opening the device settings does
 * not depend on init(). The notification layer is released in dispose(), not in the destructor.
 */
#include "system/MyNotifications.h"

#include "common/MyUtil.h"
#include "lib/SysUtil.h"
#include "rt/platform.h"
#include "rt/share.h"

namespace game {

MyNotifications::MyNotifications(bool enableDebugLog) : BaseClass("MyNotifications", enableDebugLog) {
    isSupportedPlatform = rt::notify::isSupported();
}

MyNotifications::~MyNotifications() = default;

bool MyNotifications::hasAuthorisation() const {
    if (!_useNotification || !isSupportedPlatform) return false;
    // Asked afresh on each call, since the user can change the permission while the app runs.
    return rt::notify::authorised();
}

void MyNotifications::init(bool notificationsWhenActive) {
    if (!isSupportedPlatform) {
        logWarning("init() @ この端末はローカル通知に対応していません。");
        return;
    }
    _useNotification = true;
    _notificationsWhenActive = notificationsWhenActive;
    rt::notify::initialise(GROUP_ID, GROUP_NAME, CHANNEL_ID, CHANNEL_NAME, notificationsWhenActive);
}

void MyNotifications::reserveNotification(const std::string& title, const std::string& message, int delaySec) {
    if (!_useNotification || !isSupportedPlatform || !rt::notify::authorised()) {
        logWarning("reserveNotification() @ 通知を予約できません。");
        return;
    }
    // A delay of 0 is refused too; the shortest accepted is 1 second.
    if (title.empty() || message.empty() || delaySec <= 0) {
        logWarning("reserveNotification() @ タイトル、本文、遅延時間のいずれかが不正です。");
        return;
    }
    rt::notify::schedule({MyUtil::xGetRandom(0, 999), title, title, message, delaySec});
}

void MyNotifications::cancelReservedNotifications() {
    if (!_useNotification || !isSupportedPlatform) return;
    rt::notify::cancelAll();
    if (rt::DeviceProfile::current().platform == "android") rt::notify::setBadge(0);
}

bool MyNotifications::canOpenDeviceSettings() const { return isSupportedPlatform && rt::notify::canOpenSettings(); }

void MyNotifications::openDeviceSettings() {
    if (canOpenDeviceSettings()) rt::notify::openSettings();
}

void MyNotifications::onNotification(bool startedApp) {
    if (!_useNotification) return;
    // With startedApp false nothing is sent.
    if (startedApp) SysUtil::sendEvent("SYS_StartupFromNotification");
}

void MyNotifications::dispose() {
    // A second call skips the release but still runs BaseClass::exit().
    if (_useNotification) {
        rt::notify::release();
        _useNotification = false;
    }
    BaseClass::exit();
}

}  // namespace game
