#pragma once
// The system share sheet and local notifications, as the device profile offers them.
//
// Share sheet: offered on the phone profiles ("ios", "android"), not on "windows" or "desktop". On a phone
// profile this build shows a simulated sheet that closes by itself: open() records the request, tells the
// app it lost the front (a deactivate, as a real sheet does), and after closeAfterMs reports the outcome
// (completed, cancelled or failed), gives the front back (an activate) and reports closed. Settings
// "share.closeAfterMs" (default 400), "share.outcome" (completed, cancelled, failed; default completed),
// "share.failOpen" (the platform call itself fails: open() throws) and "share.appEvents" (default true)
// set the script; tests change script() directly.
//
// Local notifications: offered on the phone profiles only. The fake records what is scheduled and
// cancelled; "notify.authorised" (default true) is the user's answer to the permission question.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class BitmapData;

namespace share {

enum class SheetEvent { Completed, Cancelled, Failed, Closed };
const char* name(SheetEvent e);

struct Request {
    std::string text;
    std::shared_ptr<BitmapData> image;
    std::string url;
};

struct Script {
    double closeAfterMs = 400;
    SheetEvent outcome = SheetEvent::Completed;
    bool failOpen = false;
    bool appEvents = true;
};

bool isSupported();
// The listener gets every event of every sheet, in order; one listener (a new one replaces the old).
void setListener(std::function<void(SheetEvent)> listener);
// Opens the sheet. Throws std::runtime_error when the platform call fails (script().failOpen) or when the
// sheet is not offered.
void open(const Request& request);
// True while a sheet is shown.
bool isOpen();

Script& script();
// Every request handed to open() in this run, in order.
const std::vector<Request>& opened();
// Reads the script from the settings, forgets requests, listener and any open sheet (tests, start-up).
void reset();

}  // namespace share

namespace notify {

struct Scheduled {
    int id = 0;
    std::string alert, title, body;
    int delaySec = 0;
};

bool isSupported();
void initialise(const std::string& channelGroupId, const std::string& channelGroupName, const std::string& channelId,
                const std::string& channelName, bool showWhenActive);
bool initialised();
bool authorised();
void setAuthorised(bool on);
void schedule(const Scheduled& n);
void cancelAll();
void setBadge(int n);
int badge();
bool canOpenSettings();
void openSettings();
int settingsOpened();
void release();

const std::vector<Scheduled>& scheduled();  // pending, in scheduling order
int cancelCount();                          // calls of cancelAll
struct Channel {
    std::string groupId, groupName, id, name;
    bool showWhenActive = false;
};
const Channel& channel();
void reset();

}  // namespace notify
}  // namespace rt
