#pragma once
// The wrapper of the attribution native extension "jp.kestrelbay.Tenjin": one call of the named native
// function per operation, arguments in the extension's order; results are not read and the extension sends
// no events. Off iOS and Android no context is made and every call does nothing.
#include <memory>
#include <string>

namespace rt {
class ExtensionContext;
}

namespace game {

struct TenjinAppStoreType {
    inline static const char* UNSPECIFIED = "unspecified";
    inline static const char* GOOGLEPLAY = "googleplay";
    inline static const char* AMAZON = "amazon";
    inline static const char* OTHER = "other";
};

class TenjinExtension {
  public:
    inline static const char* EXTENSION_ID = "jp.kestrelbay.Tenjin";

    // The manufacturer text names "iOS" or "Android".
    static bool isSupported();
    // The extension's version, for a log line: the setting "tenjin.extensionVersion" stands for the
    // extension's own descriptor; "ERROR" when absent.
    static std::string extensionVersion();

    // Throws when the extension is missing on a supported system.
    TenjinExtension();
    ~TenjinExtension();
    void dispose();

    void initialize(const std::string& apiKey);
    void setAppStoreType(const std::string& storeType);
    void connect();
    void transaction(const std::string& productId, const std::string& currencyCode, int quantity, double unitPrice);
    void eventWithName(const std::string& name);
    void eventWithNameAndValue(const std::string& name, int value);
    void registerAppForAdNetworkAttribution();
    void updateConversionValue(int value);

    bool hasContext() const { return context_ != nullptr; }

  private:
    std::shared_ptr<rt::ExtensionContext> context_;
};

}  // namespace game
