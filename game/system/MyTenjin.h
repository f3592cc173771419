#pragma once
// The attribution service over the attribution extension (ane/TenjinExtension). On iOS and Android it
// initialises the SDK with the API key at every start (store type "googleplay"), asks the API host whether
// attribution is on ("/tenjin/get_tenjin_stat.php", retried every 10 s), and connects the SDK once, when the
// switch is on and the advertising-id step has finished, in either order. On iOS the first-day step registers
// the app for ad-network attribution on the first start and raises the conversion value at every start
// within 86,400,000 ms of it. Elsewhere it does nothing.
//
// The API key is the setting "tenjin.apiKey" (32 upper-case ASCII letters and digits), never in the source
// and never logged; without a valid key the service stays inert, like on an unsupported system.
#include <memory>
#include <string>

#include "system/BaseClass.h"

namespace game {

class ApiHelper;
class TenjinExtension;

class MyTenjin : public BaseClass {
  public:
    inline static const char* API_KEY_SETTING = "tenjin.apiKey";
    inline static const char* KEY_FIRST_TIME = "tenjinFirstTime";
    inline static const char* KEY_CONVERSION = "conversionValue";
    static constexpr double ONE_DAY_MS = 86'400'000;

    explicit MyTenjin(bool enableDebugLog = false);
    ~MyTenjin() override;

    virtual void registerAppForAdNetworkAttribution();
    virtual void setIDFA(const std::string& idfa);
    void connect();
    void sendEvent(const std::string& eventName);
    void sendEventWithValue(const std::string& eventName, int value);
    void sendTestEvent();
    void dispose();

    // The reply of the switch request (public for tests that hand it over without the API host).
    void onSwitchReply(const std::string& reply);
    // The switch reply: "" or "0" leaves attribution off, anything else switches it on.
    static bool switchedOn(const std::string& reply) { return !reply.empty() && reply != "0"; }
    static bool validApiKey(const std::string& key);

    bool getIsEnabled() const { return isEnabled; }
    bool getIsFinishedIDFA() const { return isFinishedIDFA; }
    bool getIsConnected() const { return isConnected; }
    bool hasExtension() const { return extension != nullptr; }
    const ApiHelper* request() const { return apiHelper.get(); }

  private:
    std::unique_ptr<TenjinExtension> extension;
    std::unique_ptr<ApiHelper> apiHelper;
    bool isEnabled = false;
    bool isFinishedIDFA = false;
    bool isConnected = false;
};

}  // namespace game
