#pragma once
// Local notifications. A desktop system has none: set-up and reservations only write a warning line.
#include <string>

namespace game {

class MyNotifications {
  public:
    MyNotifications();
    virtual ~MyNotifications();

    virtual bool isSupported() const;
    virtual bool hasAuthorisation() const;
    virtual void init(bool notificationsWhenActive = false);
    virtual void reserveNotification(const std::string& title, const std::string& message, int delaySec);
    virtual void cancelReservedNotifications();
    virtual bool canOpenDeviceSettings() const;
    virtual void openDeviceSettings();
    virtual void dispose();

  protected:
    bool initialised = false;
};

}  // namespace game
