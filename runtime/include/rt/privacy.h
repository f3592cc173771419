#pragma once
// Tracking authorisation, the advertising identifier and remote (push) notification subscription, as the
// device profile offers them.
//
// Tracking authorisation: offered on the "ios" profile. Its status starts as the profile's trackingStatus
// ("notDetermined" by default). requestAuthorization() shows the question as a dialog drawn on the native
// view layer, tells the app it lost the front (a deactivate, as the system dialog does), and after
// script().answerAfterMs answers with the profile's trackingAnswer ("authorized" by default), gives the front
// back (an activate) and sends the status change to the listener. A request while the status is already
// decided, or while the dialog is open, shows nothing.
//
// Advertising identifier: requestAdvertisingId() answers exactly once, on a later tick (script().idAfterMs),
// never inside the call: the setting "device.advertisingId" or else the profile's advertisingId; on iOS the
// all-zero id unless tracking is authorised; an error when script().idFails (setting "device.advertisingIdFails")
// or on a profile that is not a phone.
//
// Push: offered on the phone profiles. supportedStyles() lists "alert", "badge" and "sound" (setting
// "push.styles", comma-separated; "none" lists none). subscribe() shows the permission dialog the first time
// (with the same app events), then sends the device token (setting "push.token", else 64 hex digits from the
// seeded random source, kept for the run) to the token listener; a later subscribe() sends the token again.
#include <functional>
#include <string>
#include <vector>

namespace rt {

namespace tracking {

enum class Status { NotDetermined, Restricted, Denied, Authorized };
const char* name(Status s);
// "notDetermined", "restricted", "denied", "authorized"; false for anything else.
bool parse(const std::string& text, Status& out);

struct Script {
    Status status = Status::NotDetermined;  // the current status
    Status answer = Status::Authorized;     // what the player answers
    double answerAfterMs = 600;
    double idAfterMs = 50;
    bool idFails = false;
    bool appEvents = true;
};

bool isSupported();
Status status();
void requestAuthorization();
// One listener (a new one replaces the old); nullptr removes it.
void setStatusListener(std::function<void(Status)> listener);
bool dialogOpen();
int dialogsShown();

// ok true: idOrError is the identifier; false: the error's text.
void requestAdvertisingId(std::function<void(bool ok, const std::string& idOrError)> callback);
int idRequests();

Script& script();
// Reads the script from the profile and the settings, closes a dialog, forgets the listener and the counts.
void reset();

}  // namespace tracking

namespace push {

bool isSupported();
std::vector<std::string> supportedStyles();
void setTokenListener(std::function<void(const std::string& token)> listener);
void subscribe();
int subscriptions();
bool permissionAsked();
// The token this run hands out.
std::string token();
void reset();

}  // namespace push

}  // namespace rt
