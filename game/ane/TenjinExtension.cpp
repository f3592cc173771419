/*
 * Forwards attribution calls to a native extension context that exists only when the device's
 * manufacturer text passes the platform test. The constructor creates the context, and each
 * operation checks it before calling out. After dispose the same check turns the remaining
 * operations into no-ops, so callers need no platform test of their own.
 */
#include "ane/TenjinExtension.h"

#include "rt/extension.h"
#include "rt/platform.h"

namespace game {

bool TenjinExtension::isSupported() {
    // The search is case-sensitive and matches anywhere in the text, so extra words around the
    // system name do no harm.
    const std::string& m = rt::DeviceProfile::current().manufacturer;
    return m.find("iOS") != std::string::npos || m.find("Android") != std::string::npos;
}

std::string TenjinExtension::extensionVersion() {
    const std::string v = rt::Settings::instance().get("tenjin.extensionVersion");
    return v.empty() ? "ERROR" : v;
}

TenjinExtension::TenjinExtension() {
    if (isSupported()) context_ = rt::ExtensionContext::createContext(EXTENSION_ID, "");
}

TenjinExtension::~TenjinExtension() { dispose(); }

// Dropping the pointer after the native dispose lets this run twice: the destructor calls it again
// after an explicit dispose and then finds nothing to do.
void TenjinExtension::dispose() {
    if (context_) context_->dispose();
    context_.reset();
}

void TenjinExtension::initialize(const std::string& apiKey) {
    if (context_) context_->call("KBYTenjinInitialize", apiKey);
}
void TenjinExtension::setAppStoreType(const std::string& storeType) {
    if (context_) context_->call("KBYTenjinSetAppStoreType", storeType);
}
void TenjinExtension::connect() {
    if (context_) context_->call("KBYTenjinConnect");
}
void TenjinExtension::transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                                  double unitPrice) {
    if (context_) context_->call("KBYTenjinTransaction", productId, currencyCode, quantity, unitPrice);
}
void TenjinExtension::eventWithName(const std::string& name) {
    if (context_) context_->call("KBYTenjinEventWithValue", name);
}
void TenjinExtension::eventWithNameAndValue(const std::string& name, int value) {
    // The value is passed as decimal text, so 5 goes out as "5", while updateConversionValue
    // passes its int unchanged.
    if (context_) context_->call("KBYTenjinEventWithNameAndValue", name, std::to_string(value));
}
void TenjinExtension::registerAppForAdNetworkAttribution() {
    if (context_) context_->call("KBYTenjinRegisterAppForAdNetworkAttribution");
}
void TenjinExtension::updateConversionValue(int value) {
    if (context_) context_->call("KBYTenjinUpdateConversionValue", value);
}

}  // namespace game
