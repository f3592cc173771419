#pragma once
// What leaves the game: pages opened in the system browser, the share sheet and analytics events with
// their numbered names. Addresses are built from the API host (AppConfig) and the root object's app id and
// name; the services are the lifecycle object's, handed over with attachServices() when it creates them
// (until then events and shares go nowhere).
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

namespace game {

class MyAnalytics;
class MyShare;

class SysUtil {
  public:
    static void attachServices(std::weak_ptr<MyAnalytics> analytics, std::weak_ptr<MyShare> share);

    // Links, opened in the browser; a failure to open is ignored.
    static void openReview();
    static void openLineFriend();
    static void openPrivacyPolicy();
    static void openContact();
    static std::string reviewUrl();
    static std::string lineFriendUrl();
    static std::string privacyPolicyUrl();
    // With the app name and the player's server id (store key "kb_user_id"), both percent-encoded.
    static std::string contactUrl();

    static void openShare(const std::string& message, std::shared_ptr<rt::BitmapData> image = nullptr,
                          const std::string& url = "");

    // eventNumber -1: the name alone; otherwise name, "-" and the number zero-padded to eventNumberDigit
    // digits (a wider number is kept whole, with a warning line).
    static std::string eventName(const std::string& eventName, int eventNumber = -1, unsigned eventNumberDigit = 3);
    static void sendEvent(const std::string& eventName, int eventNumber = -1, unsigned eventNumberDigit = 3);
    static void sendEventUnique(const std::string& eventName, int eventNumber = -1, unsigned eventNumberDigit = 3);
};

}  // namespace game
