/*
 * Takes named events through a stored waiting queue to a web request, one at a time. A new name
 * passes normalise() and enqueue(); the frame callback play_loop() later moves the front event
 * into currentSendingEvent and raises sending_, and onSent() lowers it and records the name of a
 * unique event. storeQueue() writes the in-flight event as well as the queue, so sending_ must
 * hold its new value before that call. onDeactivate() returns an unfinished event to the queue.
 */
#include "system/MyAnalytics.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "lib/OSInfo.h"
#include "rt/display.h"
#include "rt/events.h"
#include "system/ApiHelper.h"
#include "system/AppConfig.h"

namespace game {

namespace {
constexpr const char* LOOP = "MyAnalytics.play_loop";

// Empty text gives no pieces, while an empty piece inside the text is kept: "a,,b" gives "a", ""
// and "b".
std::vector<std::string> splitComma(const std::string& s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        // For the last piece comma is npos; the huge count is cut by substr to the end of the
        // text.
        out.push_back(s.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string joinComma(const std::vector<std::string>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + v[i];
    return out;
}
}  // namespace

MyAnalyticsEvent MyAnalyticsEvent::createFrom(const std::string& text) {
    const size_t star = text.find('*');
    if (star == std::string::npos) return {text, false};
    // Only the first "*" goes: "*first-play" becomes the unique event "first-play", but "a*b*c"
    // becomes "ab*c", which normalise() then rejects.
    return {text.substr(0, star) + text.substr(star + 1), true};
}

std::string MyAnalytics::normalise(const std::string& eventName) {
    std::string n = eventName;
    // The replacement comes before the check, so "stage_clear" passes as "stage-clear". The check
    // also keeps "," and "*" out of names, which the stored text uses as separator and unique
    // mark.
    std::replace(n.begin(), n.end(), '_', '-');
    if (n.empty()) return "";
    for (const unsigned char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return "";
    return n;
}

MyAnalytics::MyAnalytics(bool enableDebugLog) : BaseClass("MyAnalytics", enableDebugLog) {
    isProduction = OSInfo::isIos() || OSInfo::isAndroid();
    const auto m = Main::getInstance();
    const std::string host = m ? m->domain : AppConfig::apiHost();
    const int appID = m ? m->appID : 192;
    // The address ends in an open "prefix=" so that play_loop() can append the event name;
    // normalised names need no URL escaping.
    url = host + "/api_v1/send_event.php?app_id=" + std::to_string(appID) + "&os=" + (OSInfo::isIos() ? "1" : "2") +
          "&prefix=";
    apiHelper = std::make_unique<ApiHelper>("MyAnalytics_API", enableDebugLog);
    apiHelper->successHandler = [this](const std::string&) {
        // Only a 2xx reply counts; anything else is retried like a lost connection.
        const int status = apiHelper->getHttpStatusCode();
        if (status < 200 || status > 299) {
            logWarning("completeHandler() @ HTTP status " + std::to_string(status) + ", retried");
            apiHelper->retryRequest();
            return;
        }
        onSent();
    };

    sentUniqueEventList = splitComma(getFromDB(KEY_SENT_UNIQUE, std::string()).toText());
    loadWaitingQueue(getFromDB(KEY_WAITING, std::string()).toText());

    loopObject = std::make_shared<rt::Sprite>();
    loopObject->addEventListener(rt::Ev::ENTER_FRAME, LOOP, [this](rt::Event&) { play_loop(); });
}

std::deque<MyAnalyticsEvent> MyAnalytics::readWaitingQueue(const std::string& stored, size_t* dropped) {
    // The stored text passes the rules of a new event: each name normalised (a piece that fails is
    // dropped), and the queue kept to its size, the oldest going first.
    std::deque<MyAnalyticsEvent> queue;
    size_t bad = 0;
    for (const auto& piece : splitComma(stored)) {
        MyAnalyticsEvent e = MyAnalyticsEvent::createFrom(piece);
        e.eventName = normalise(e.eventName);
        if (e.eventName.empty()) {
            ++bad;
            continue;
        }
        // With 32 valid stored names the first two leave from the front, 30 stay and the count is
        // 2.
        if (queue.size() >= QUEUE_MAX) {
            queue.pop_front();
            ++bad;
        }
        queue.push_back(std::move(e));
    }
    if (dropped) *dropped = bad;
    return queue;
}

void MyAnalytics::loadWaitingQueue(const std::string& stored) {
    size_t dropped = 0;
    waitingQueue = readWaitingQueue(stored, &dropped);
    if (dropped)
        logWarning("MyAnalytics() @ " + std::to_string(dropped) +
                   " stored waiting events were dropped (invalid name or beyond the queue size)");
}

MyAnalytics::~MyAnalytics() {
    // The frame listener holds a bare this, so it has to go before the object does.
    if (loopObject) loopObject->removeEventListener(rt::Ev::ENTER_FRAME, LOOP);
}

void MyAnalytics::sendEvent(const std::string& eventName) { add(eventName, false); }
void MyAnalytics::sendEventUnique(const std::string& eventName) { add(eventName, true); }

void MyAnalytics::add(const std::string& eventName, bool unique) {
    const std::string n = normalise(eventName);
    if (n.empty()) {
        logWarning(std::string(unique ? "sendEventUnique" : "sendEvent") + "() @ invalid event name: " + eventName);
        return;
    }
    enqueue({n, unique});
}

void MyAnalytics::enqueue(MyAnalyticsEvent e) {
    // A loop rather than a single test, because onDeactivate() can leave 31 events; the next new
    // event then drops two and the queue is back at 30.
    while (waitingQueue.size() >= QUEUE_MAX) {
        logWarning("addEvent() @ the queue is full, dropped: " + waitingQueue.front().toString());
        waitingQueue.pop_front();
    }
    waitingQueue.push_back(std::move(e));
    storeQueue();
}

void MyAnalytics::play_loop() {
    if (!isActive || sending_ || waitingQueue.empty()) return;
    MyAnalyticsEvent e = waitingQueue.front();
    waitingQueue.pop_front();
    // Uniqueness is tested when the event's turn comes, not when it is queued. Two copies of a
    // unique event may wait together; the second is discarded here once the first was sent.
    if (e.isUnique &&
        std::find(sentUniqueEventList.begin(), sentUniqueEventList.end(), e.eventName) != sentUniqueEventList.end()) {
        logDebug("play_loop() @ already sent: " + e.eventName);
        storeQueue();
        return;
    }
    currentSendingEvent = e;
    // Raised before onSent(), which ignores calls while it is false, and before storeQueue(),
    // which would otherwise lose the event just taken from the queue.
    sending_ = true;
    if (!isProduction) {
        onSent();
        return;
    }
    storeQueue();
    apiHelper->setUrl(url + e.eventName, true, TIMEOUT_SEC, RETRY_SEC, true);
    apiHelper->sendRequest();
}

void MyAnalytics::onSent() {
    // A completion that comes after onDeactivate() took the event back must not count it as sent.
    if (!sending_) return;
    sending_ = false;
    const MyAnalyticsEvent e = currentSendingEvent;
    if (e.isUnique &&
        std::find(sentUniqueEventList.begin(), sentUniqueEventList.end(), e.eventName) == sentUniqueEventList.end()) {
        sentUniqueEventList.push_back(e.eventName);
        // The sent list is written before the queue. If the run stops between the two, the event
        // is still in the stored queue but play_loop() finds its name in the list and skips it.
        storeSentList();
    }
    storeQueue();
}

void MyAnalytics::onActivate() { BaseClass::onActivate(); }

void MyAnalytics::onDeactivate() {
    BaseClass::onDeactivate();
    if (apiHelper) apiHelper->abortRequest();
    if (sending_) {
        // Back at the end of the queue, beyond the size rule.
        waitingQueue.push_back(currentSendingEvent);
        // Cleared before storeQueue(), or the event would be written twice, as in flight and as
        // waiting.
        sending_ = false;
    }
    storeQueue();
}

// Nothing is stored here, since each change of the queue has already been written.
void MyAnalytics::exit() {
    if (loopObject) loopObject->removeEventListener(rt::Ev::ENTER_FRAME, LOOP);
    if (apiHelper) apiHelper->dispose();
    BaseClass::exit();
}

void MyAnalytics::storeQueue() {
    std::vector<std::string> texts;
    if (sending_) texts.push_back(currentSendingEvent.toString());
    for (const auto& e : waitingQueue) texts.push_back(e.toString());
    setForDB(KEY_WAITING, joinComma(texts), true);
}

void MyAnalytics::storeSentList() { setForDB(KEY_SENT_UNIQUE, joinComma(sentUniqueEventList), true); }

}  // namespace game
