#pragma once
// A vertical list that the player drags: a content clip under a mask. The drag begins after more than
// 10 px of vertical movement, the list glides on after the release and slows down (x 0.92 per frame),
// springs back when it was pulled past an end, hides the rows that lie wholly outside the mask and can
// drive a scroll bar (DepthManager). Its owner calls play_loop once per frame.
//
// The scroll position is a ratio: 1 with the content at MAX_Y (the beginning of the list shown), 0 at MIN_Y
// (its end shown). Content that is not taller than its mask cannot scroll; its ratio reads 1 and a scroll
// bar's thumb stays at the start of its track.
#include <memory>
#include <string>
#include <vector>

#include "rt/display.h"
#include "rt/events.h"

namespace game {

class DepthManager;
class DummySprite;
class MyClickManager;

class MyScroll {
  public:
    explicit MyScroll(const std::shared_ptr<rt::DisplayObjectContainer>& content);
    ~MyScroll();
    MyScroll(const MyScroll&) = delete;
    MyScroll& operator=(const MyScroll&) = delete;

    void _start() { startFlg = true; }
    void _stop() { startFlg = false; }
    void play_loop();
    // Measures the content and the mask again; call after every change of the content.
    void checkMySize();
    // Puts the content at MIN_Y + DISTANCE x ratio (unclamped, motion not stopped) and shows the ratio on
    // the scroll bar.
    void OrderDepth(double ratio);
    double getNowPercent() const;
    void movementReset();
    bool isMoving() const;

    // Attaches a scroll bar; the up and down buttons only when both are given. The bar registers its
    // track and buttons with the touch input manager (the root object's unless one is given).
    void toUseDepthMeter(const rt::DisplayObjectPtr& thumb, const rt::DisplayObjectPtr& track,
                         const rt::DisplayObjectPtr& upButton = nullptr,
                         const rt::DisplayObjectPtr& downButton = nullptr,
                         std::shared_ptr<MyClickManager> clickManager = nullptr);
    void toEjectDepthMeter();
    // A further object that drives the list like the content; one already added is ignored.
    void addRegistHandler(const std::shared_ptr<rt::DisplayObject>& clip);
    void _noTouch() { mouseDownFlg = 0; }
    void _mouseLeave() { mouseDownFlg = 0; }
    void _remove();

    // Public tuning and the last press.
    double MIN_HIT_SIZE = 0;
    bool isMinimum = false;
    double mX = 0, mY = 0, down = 0, downT = 0;

    // State, read-only.
    bool isStarted() const { return startFlg; }
    double minY() const { return MIN_Y; }
    double maxY() const { return MAX_Y; }
    double distance() const { return DISTANCE; }
    double viewAreaMinY() const { return VIEW_AREA_MIN_Y; }
    double viewAreaMaxY() const { return VIEW_AREA_MAX_Y; }
    int getMouseDownFlg() const { return mouseDownFlg; }
    double getMovementY() const { return movementY; }
    double getLoopMovementY() const { return loopMovementY; }
    int getZeroFlg() const { return zeroFlg; }
    DepthManager* depthMeter() const { return depthManager.get(); }
    std::shared_ptr<rt::DisplayObject> hitArea() const;
    std::shared_ptr<rt::DisplayObjectContainer> content() const { return TargetContainer; }

  private:
    struct Subscription {
        std::weak_ptr<rt::EventDispatcher> on;
        std::string type;
        rt::ListenerId id;
    };
    void listen(const std::shared_ptr<rt::EventDispatcher>& on, const char* type, rt::Listener fn);
    void dropSubscriptions();
    void subscribeDriver(const std::shared_ptr<rt::DisplayObject>& obj);
    void onPress(rt::Event& e);
    void onDrag(rt::Event& e);
    void _visibleCheck();
    void removeHitArea();

    std::shared_ptr<rt::DisplayObjectContainer> TargetContainer;
    std::shared_ptr<DummySprite> tgHitArea;
    bool startFlg = false;
    double MIN_Y = 0, MAX_Y = 0, DISTANCE = 0;
    double VIEW_AREA_MIN_Y = 0, VIEW_AREA_MAX_Y = 0;
    int mouseDownFlg = 0;
    double click_Y = 0, def_click_Y = 0;
    double movementY = 0, loopMovementY = 0;
    int zeroFlg = 0;
    double TargetMementoY = 0;
    // The rows with their heights, measured when the rows change (or checkMySize runs), not every frame.
    struct Row {
        std::weak_ptr<rt::DisplayObject> row;
        rt::DisplayObject* raw = nullptr;  // the same object while `row` has not expired
        double height = 0;
    };
    std::vector<Row> containsMcs;
    std::vector<std::weak_ptr<rt::DisplayObject>> handlers;
    std::weak_ptr<rt::DisplayObject> scene;
    std::unique_ptr<DepthManager> depthManager;
    std::vector<Subscription> subscriptions;
};

}  // namespace game
