#pragma once
// Local notifications on one channel ("info_channel" in the group "info_group", both named "お知らせ").
// Nothing in this build switches the service on (init has no caller in the game), so scheduling and
// cancelling do nothing and no notification event reaches the game; a device without local notifications
// (the desktop) stays off even after init.
#include <string>

#include "system/BaseClass.h"

namespace game {

class MyNotifications : public BaseClass {
  public:
    static constexpr const char* GROUP_ID = "info_group";
    static constexpr const char* GROUP_NAME = "お知らせ";
    static constexpr const char* CHANNEL_ID = "info_channel";
    static constexpr const char* CHANNEL_NAME = "お知らせ";

    explicit MyNotifications(bool enableDebugLog = false);
    ~MyNotifications() override;

    virtual bool isSupported() const { return isSupportedPlatform; }
    bool useNotification() const { return _useNotification; }
    bool notificationsWhenActive() const { return _notificationsWhenActive; }
    virtual bool hasAuthorisation() const;
    virtual void init(bool notificationsWhenActive = false);
    // One notification after delaySec seconds (id a random 0..999); dropped with a warning when the service
    // is off, not authorised, the title or message is empty or the delay is not positive.
    virtual void reserveNotification(const std::string& title, const std::string& message, int delaySec);
    virtual void cancelReservedNotifications();
    virtual bool canOpenDeviceSettings() const;
    virtual void openDeviceSettings();
    virtual void dispose();

    // A notification was received or selected; startedApp: the app was started by it.
    void onNotification(bool startedApp);

  protected:
    bool _useNotification = false;
    bool _notificationsWhenActive = false;
};

}  // namespace game
