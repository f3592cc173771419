#include "system/MyOptIn.h"

#include "lib/OSInfo.h"
#include "rt/platform.h"
#include "rt/time.h"

namespace game {

// The dialogs and the tracking question come with the consent service. Until then the advertising id is
// fetched at once on every system with ads: on Windows the fixed "Dummy_IDFA" after 1000 ms, on a phone the
// device's id (the setting "device.advertisingId", "" when the device gives none) on the next tick. It is
// always delivered later than the constructor, so the ad facade made after this service receives it.
MyOptIn::MyOptIn(IdfaCallback cb) : idfaCallback(std::move(cb)) {
    if (!OSInfo::isIos() && !OSInfo::isAndroid() && !OSInfo::isWindows()) return;
    const bool windows = OSInfo::isWindows();
    const std::string id = windows ? "Dummy_IDFA" : rt::Settings::instance().get("device.advertisingId");
    fetch_ = rt::setTimeout(windows ? 1000 : 1, alive_, [this, id] {
        if (idfaCallback) idfaCallback(id);
    });
}

MyOptIn::~MyOptIn() {
    if (fetch_) fetch_->stop();
}

bool MyOptIn::shouldShowOptInDialogs() const { return false; }
void MyOptIn::showOptInDialogs() {}

}  // namespace game
