/*
 * Builds web addresses and event names as plain strings, then hands them to the browser, the share
 * sheet or analytics. Each open function pairs with a URL builder, so an address can be had
 * without opening it. Both send functions go through eventName, which keeps their numbering the
 * same. The services sit in one process-wide record of weak pointers, locked anew for each call;
 * attachServices must have filled it before a share or event has any effect.
 */
#include "lib/SysUtil.h"

#include "Main.h"
#include "common/MyUtil.h"
#include "rt/http.h"
#include "rt/platform.h"
#include "system/AppConfig.h"
#include "system/BaseClass.h"
#include "system/MyAnalytics.h"
#include "system/MyShare.h"
#include "system/MySqlLite.h"

namespace game {
namespace {

struct Services {
    std::weak_ptr<MyAnalytics> analytics;
    std::weak_ptr<MyShare> share;
};

// Built on the first call, so the record exists whenever attachServices or a sender first needs
// it.
Services& services() {
    static Services s;
    return s;
}

// The root object's values; its defaults while there is none (tools, tests).
int appID() {
    auto m = Main::getInstance();
    return m ? m->appID : 192;
}

std::string appName() {
    auto m = Main::getInstance();
    return m ? m->appName : std::string("汐見亭");
}

}  // namespace

void SysUtil::attachServices(std::weak_ptr<MyAnalytics> analytics, std::weak_ptr<MyShare> share) {
    services() = {std::move(analytics), std::move(share)};
}

std::string SysUtil::reviewUrl() {
    return AppConfig::apiHost() + "/api_v1/review.php?app_id=" + std::to_string(appID());
}

std::string SysUtil::lineFriendUrl() {
    return AppConfig::apiHost() + "/kb-friend?" + std::to_string(appID()) + "-banner";
}

std::string SysUtil::privacyPolicyUrl() { return AppConfig::siteHost() + "/app_p/privacy.html"; }

std::string SysUtil::contactUrl() {
    // Stays empty when there is no store or the value is nullish; the query then still carries the
    // kb_user_id parameter, with no value.
    std::string userId;
    if (auto so = MySqlLite::getInstance()) {
        const StoreValue& v = so->data.get("kb_user_id");
        if (!v.isNullish()) userId = v.toText();
    }
    return AppConfig::apiHost() + "/api_v1/toiawase.php" + "?app_name=" + rt::http::encode(appName()) +
           "&kb_user_id=" + rt::http::encode(userId);
}

void SysUtil::openReview() { MyUtil::webOpen(reviewUrl()); }
void SysUtil::openLineFriend() { MyUtil::webOpen(lineFriendUrl()); }
void SysUtil::openPrivacyPolicy() { MyUtil::webOpen(privacyPolicyUrl()); }
void SysUtil::openContact() { MyUtil::webOpen(contactUrl()); }

void SysUtil::openShare(const std::string& message, std::shared_ptr<rt::BitmapData> image, const std::string& url) {
    if (auto share = services().share.lock()) share->shareStrImage(message, std::move(image), url);
}

std::string SysUtil::eventName(const std::string& name, int eventNumber, unsigned eventNumberDigit) {
    // -1 is the marker for "no number", so it can't be used as an event number.
    if (eventNumber == -1) return name;
    std::string num = std::to_string(eventNumber);
    if (num.size() > eventNumberDigit) {
        BaseClass::logWarning("SysUtil", "zeroPadding() @ ゼロ埋め前の数字のほうが指定された桁数より大きい。number: " +
                                             num + ", digit: " + std::to_string(eventNumberDigit));
    } else {
        // This branch has num.size() <= eventNumberDigit, so the unsigned subtraction can't wrap.
        // With 3 digits, 7 gets two zeros and yields name-007, while 1234 takes the warning branch
        // and yields name-1234.
        num.insert(0, eventNumberDigit - num.size(), '0');
    }
    return name + "-" + num;
}

void SysUtil::sendEvent(const std::string& name, int eventNumber, unsigned eventNumberDigit) {
    std::string full = eventName(name, eventNumber, eventNumberDigit);
    if (auto a = services().analytics.lock()) a->sendEvent(full);
}

void SysUtil::sendEventUnique(const std::string& name, int eventNumber, unsigned eventNumberDigit) {
    std::string full = eventName(name, eventNumber, eventNumberDigit);
    if (auto a = services().analytics.lock()) a->sendEventUnique(full);
}

}  // namespace game
