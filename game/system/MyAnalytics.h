#pragma once
// The analytics service. Sending (queue, unique list, the request to the API host) comes with the outside
// services; until then events go nowhere.
#include <string>

namespace game {

class MyAnalytics {
  public:
    MyAnalytics();
    virtual ~MyAnalytics();

    virtual void onActivate();
    virtual void onDeactivate();
    // An ordinary event.
    virtual void sendEvent(const std::string& eventName);
    // An event sent at most once per installation.
    virtual void sendEventUnique(const std::string& eventName);
};

}  // namespace game
