/*
 * Prepares the attribution SDK and holds its connect back until two independent events have
 * arrived: a reply that switches it on and the end of the id step. The constructor sets up the
 * extension and sends the switch request; the reply arrives in onSwitchReply(), the id step in
 * setIDFA(). Both end in connect(), which goes ahead for whichever comes second. A null extension
 * marks an inert service, so the methods that use it test it first.
 */
#include "system/MyTenjin.h"

#include <cstdint>

#include <exception>

#include "Main.h"
#include "ane/TenjinExtension.h"
#include "lib/OSInfo.h"
#include "rt/platform.h"
#include "rt/time.h"
#include "system/ApiHelper.h"
#include "system/AppConfig.h"

namespace game {

bool MyTenjin::validApiKey(const std::string& key) {
    if (key.size() != 32) return false;
    for (const char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

MyTenjin::MyTenjin(bool enableDebugLog) : BaseClass("MyTenjin", enableDebugLog) {
    if (!TenjinExtension::isSupported()) {
        isSupportedPlatform = false;
        return;
    }
    const std::string key = rt::Settings::instance().get(API_KEY_SETTING);
    if (!validApiKey(key)) {
        logWarning("MyTenjin() @ the setting " + std::string(API_KEY_SETTING) +
                   " is missing or not 32 upper-case letters and digits: attribution is off");
        isSupportedPlatform = false;
        return;
    }
    try {
        extension = std::make_unique<TenjinExtension>();
    } catch (const std::exception& e) {
        logError(std::string("MyTenjin() @ ") + e.what());
        isSupportedPlatform = false;
        return;
    }
    logDebug("MyTenjin() @ extension " + TenjinExtension::extensionVersion());
    extension->initialize(key);
    extension->setAppStoreType(TenjinAppStoreType::GOOGLEPLAY);

    const auto m = Main::getInstance();
    const std::string host = m ? m->domain : AppConfig::apiHost();
    const int appID = m ? m->appID : 192;
    apiHelper = std::make_unique<ApiHelper>("Tenjin_API", enableDebugLog);
    apiHelper->successHandler = [this](const std::string& reply) {
        // A status outside 200 to 299 is retried and its body never reaches onSwitchReply(), where
        // an error page's text would count as "on".
        const int status = apiHelper->getHttpStatusCode();
        if (status < 200 || status > 299) {
            apiHelper->retryRequest();
            return;
        }
        onSwitchReply(reply);
    };
    apiHelper->setUrl(host + "/tenjin/get_tenjin_stat.php?app_id=" + std::to_string(appID) +
                          "&os=" + (OSInfo::isIos() ? "ios" : "android"),
                      true, 10, 10);
    apiHelper->sendRequest();
}

MyTenjin::~MyTenjin() = default;

void MyTenjin::onSwitchReply(const std::string& reply) {
    try {
        logDebug("completeHandler() @ " + std::string(reply.empty() ? "empty" : reply == "0" ? "off" : "on"));
        if (!switchedOn(reply)) return;  // off for this run
        // Must be set before connect(), which returns at once while it is false.
        isEnabled = true;
        connect();
        // The helper allows its handler to dispose of it and drop it.
        if (apiHelper) apiHelper->dispose();
        apiHelper.reset();
    } catch (const std::exception& e) {
        logError(std::string("completeHandler() @ ") + e.what());
        if (apiHelper) apiHelper->retryRequest();
    }
}

void MyTenjin::registerAppForAdNetworkAttribution() {
    if (!OSInfo::isIos()) return;
    try {
        if (!extension) throw std::runtime_error("no extension");
        const int64_t now = rt::clock::nowMs();
        // -1 stands for "no first start recorded". The time is stored only after the registration
        // call has returned, so a throw there leaves the next start to try again.
        const StoreValue stored = getFromDB(KEY_FIRST_TIME, -1);
        double first = stored.isNullish() ? -1 : stored.toNumber();
        if (first == -1) {
            first = static_cast<double>(now);
            extension->registerAppForAdNetworkAttribution();
            setForDB(KEY_FIRST_TIME, first);
        }
        // Only inside the first day: a clock set back before the first start is not inside it.
        const double since = static_cast<double>(now) - first;
        // On the first start the difference is 0 and a stored count of 0 sends 1; a start
        // 3,600,000 ms later sends 2. At 86,400,001 ms nothing is sent and the count stays.
        if (since >= 0 && since <= ONE_DAY_MS) {
            // The stored count is read back from the save: a damaged one stays where it is rather than overflow.
            const int32_t stored = getFromDB(KEY_CONVERSION, 0).toInt();
            const int value = stored < 0 ? 1 : (stored == INT32_MAX ? stored : stored + 1);
            extension->updateConversionValue(value);
            setForDB(KEY_CONVERSION, value);
        }
    } catch (const std::exception& e) { logError(std::string("registerAppForAdNetworkAttribution() @ ") + e.what()); }
}

void MyTenjin::setIDFA(const std::string&) {
    // The id itself is not used here, nor logged.
    isFinishedIDFA = true;
    connect();
}

void MyTenjin::connect() {
    if (isConnected || !isEnabled || !isFinishedIDFA || !extension) return;
    // Set before the SDK call, so a further setIDFA() or reply stops at the guard above.
    isConnected = true;
    logDebug("connect()");
    extension->connect();
}

// Events sent before the switch is on are dropped, not queued. The id step is not waited for here.
void MyTenjin::sendEvent(const std::string& eventName) {
    if (isEnabled && extension) extension->eventWithName(eventName);
}
void MyTenjin::sendEventWithValue(const std::string& eventName, int value) {
    if (isEnabled && extension) extension->eventWithNameAndValue(eventName, value);
}
void MyTenjin::sendTestEvent() { sendEvent("__test_event"); }

// Can be called again, since both pointers are tested and then emptied. The flags keep their
// values; the null extension is what turns later connects and events into no-ops.
void MyTenjin::dispose() {
    if (apiHelper) apiHelper->dispose();
    apiHelper.reset();
    if (extension) extension->dispose();
    extension.reset();
}

}  // namespace game
