#pragma once
// The analytics service: named events of the game, one HTTP GET each to "/api_v1/send_event.php" on the
// API host. Events wait in a queue of at most 30 (the oldest goes when it is full), leave it one per frame
// while the app is active, one request at a time, retried every 30 s until a 2xx reply comes. A unique event
// is sent at most once per installation; the names sent are kept in "System.SentUniqueEvents".
//
// The queue is kept in the store ("System.SendWaitingEvents", in-flight event first) every time it changes,
// so events survive an exit without a suspension and an event is taken out of it only once its reply came.
// Off iOS and Android nothing is sent: each event counts as sent when its turn comes.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "system/BaseClass.h"

namespace rt {
class Sprite;
}

namespace game {

class ApiHelper;

struct MyAnalyticsEvent {
    std::string eventName;
    bool isUnique = false;
    // The name, with "*" in front for a unique event.
    std::string toString() const { return isUnique ? "*" + eventName : eventName; }
    // A text holding "*" anywhere: a unique event named by the text without its first "*".
    static MyAnalyticsEvent createFrom(const std::string& text);
};

class MyAnalytics : public BaseClass {
  public:
    static constexpr size_t QUEUE_MAX = 30;
    static constexpr int TIMEOUT_SEC = 30;
    static constexpr int RETRY_SEC = 30;
    inline static const char* KEY_WAITING = "System.SendWaitingEvents";
    inline static const char* KEY_SENT_UNIQUE = "System.SentUniqueEvents";

    explicit MyAnalytics(bool enableDebugLog = false);
    ~MyAnalytics() override;

    // Every "_" becomes "-"; a name that then is not one or more ASCII letters, digits or hyphens is dropped.
    virtual void sendEvent(const std::string& eventName);
    virtual void sendEventUnique(const std::string& eventName);
    void onActivate() override;
    void onDeactivate() override;
    void exit() override;

    // The name rules: the normalised name, or "" when it fails them.
    static std::string normalise(const std::string& eventName);
    // The stored waiting queue ("System.SendWaitingEvents") read back through the rules of new events;
    // dropped counts the pieces that failed them or fell beyond the queue size.
    static std::deque<MyAnalyticsEvent> readWaitingQueue(const std::string& stored, size_t* dropped = nullptr);

    // State for owners and tests.
    const std::string& getUrl() const { return url; }
    bool getIsProduction() const { return isProduction; }
    const std::deque<MyAnalyticsEvent>& getWaitingQueue() const { return waitingQueue; }
    const std::vector<std::string>& getSentUniqueEventList() const { return sentUniqueEventList; }
    const MyAnalyticsEvent* getCurrentSendingEvent() const { return sending_ ? &currentSendingEvent : nullptr; }
    // The send loop's step (the per-frame handler; public for tests that drive it without a player).
    void play_loop();

  private:
    void loadWaitingQueue(const std::string& stored);
    void add(const std::string& eventName, bool unique);
    void enqueue(MyAnalyticsEvent e);
    void onSent();
    void storeQueue();
    void storeSentList();

    std::string url;
    std::unique_ptr<ApiHelper> apiHelper;
    MyAnalyticsEvent currentSendingEvent;
    bool sending_ = false;
    bool isProduction = false;
    std::deque<MyAnalyticsEvent> waitingQueue;
    std::vector<std::string> sentUniqueEventList;
    std::shared_ptr<rt::Sprite> loopObject;
};

}  // namespace game
