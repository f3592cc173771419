/*
 * Decides at construction which steps are pending and chains what follows. When the tracking
 * question is pending, control runs from showOptInDialogs through the status listener to fetchIDFA
 * and onIDFA, which reports the identifier and then makes the push offer itself. Otherwise the
 * constructor starts the fetch and the offer waits for showOptInDialogs. The platform callbacks
 * hold alive_ weakly, so an answer that comes after destruction is dropped.
 */
#include "system/MyOptIn.h"

#include "Main.h"
#include "lib/OSInfo.h"
#include "rt/privacy.h"
#include "rt/time.h"
#include "system/AppConfig.h"
#include "system/KbPushIOS.h"

namespace game {

MyOptIn::MyOptIn(IdfaCallback cb, bool enableDebugLog)
    : BaseClass("OptIn", enableDebugLog), idfaCallback(std::move(cb)) {
    logDebug(std::string("MyOptIn() @ version ") + VERSION);
    if (OSInfo::isIos()) {
        if (OSInfo::compCurrentOSVer("14.5") >= 0 && rt::tracking::status() == rt::tracking::Status::NotDetermined) {
            step = STEP_IDFA;
            idfaPending = true;
        } else {
            step = STEP_PUSH;
        }
        pushDialogPending = getFromDB("pushFlg", 0).toInt() == 0;
        if (!idfaPending) fetchIDFA();
    } else {
        fetchIDFA();
    }
}

MyOptIn::~MyOptIn() {
    *alive_ = false;
    if (fetch_) fetch_->stop();
}

const std::string& MyOptIn::idfa() const {
    static const std::string none;
    // A reference is returned even before the identifier has arrived, so the empty fallback must
    // outlive the call.
    return identifier ? *identifier : none;
}

bool MyOptIn::shouldShowOptInDialogs() const { return idfaPending || pushDialogPending; }

void MyOptIn::showOptInDialogs() {
    if (idfaPending) {
        // Cleared before the request, so a second call goes on to the push offer instead of asking
        // again.
        idfaPending = false;
        dialogDisplayed = true;
        std::weak_ptr<bool> alive = alive_;
        rt::tracking::setStatusListener([this, alive](rt::tracking::Status) {
            if (alive.expired()) return;
            rt::tracking::setStatusListener(nullptr);
            fetchIDFA();
        });
        rt::tracking::requestAuthorization();
        return;
    }
    if (pushDialogPending) {
        pushDialogPending = false;
        showPushDialog();
    }
}

void MyOptIn::fetchIDFA() {
    // The flag is not reset, so one object requests the identifier once, whichever path comes here
    // first.
    if (fetching) return;
    fetching = true;
    std::weak_ptr<bool> alive = alive_;
    if (OSInfo::isWindows()) {
        fetch_ = rt::setTimeout(1000, alive_, [this] { onIDFA("Dummy_IDFA"); });
        return;
    }
    rt::tracking::requestAdvertisingId([this, alive](bool ok, const std::string& idOrError) {
        if (alive.expired()) return;
        if (!ok) logDebug("getIDFA() @ error: " + idOrError);
        onIDFA(ok ? idOrError : "");
    });
}

void MyOptIn::onIDFA(const std::string& id) {
    identifier = id;
    // The id itself is never logged.
    logDebug(std::string("onIDFA() @ ") + (hasValidIDFA() ? "a valid id" : "no valid id"));
    if (idfaCallback) idfaCallback(id);
    // Only the chain that began with the tracking question goes straight on; with STEP_PUSH the
    // offer stays pending for showOptInDialogs.
    if (pushDialogPending && step == STEP_IDFA) {
        pushDialogPending = false;
        showPushDialog();
    }
}

void MyOptIn::showPushDialog() {
    if (!OSInfo::isIos() || getFromDB("pushFlg", 0).toInt() == 1) return;
    const auto m = Main::getInstance();
    const std::string appId = m ? m->push_app_id : "kb-suz";
    const std::string clientId = m ? m->push_client_id : "1";
    const std::string host = m ? m->push_domain : AppConfig::pushHost();
    KbPushIOS::create(appId, clientId, host)->_regist();
    setForDB("pushFlg", 1, true);
    dialogDisplayed = true;
}

}  // namespace game
