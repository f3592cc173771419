#pragma once
// The scroll bar of a MyScroll: a thumb that follows the list and can be dragged along its track, with
// optional up and down buttons that step the list by 5 % of its range.
#include <memory>

#include "rt/display.h"
#include "rt/events.h"

namespace game {

class MyClickManager;
class MyScroll;

class DepthManager {
  public:
    DepthManager(MyScroll& list, const rt::DisplayObjectPtr& thumb, const rt::DisplayObjectPtr& track,
                 std::shared_ptr<MyClickManager> clickManager);
    ~DepthManager();
    DepthManager(const DepthManager&) = delete;
    DepthManager& operator=(const DepthManager&) = delete;

    void addUpDownBtn(const rt::DisplayObjectPtr& upButton, const rt::DisplayObjectPtr& downButton);
    // Shows a ratio on the thumb (1 at the top of the track, 0 at the bottom), clamped to the track.
    void synchroDepth(double ratio);
    void _scrollUp(rt::Event& e);
    void _scrollDown(rt::Event& e);
    // Drops the registrations of the track and the buttons.
    void _remove();

    double minY() const { return MIN_Y; }
    double maxY() const { return MAX_Y; }
    double distance() const { return DISTANCE; }
    double getMemento() const { return memento; }

  private:
    void dragStep(rt::Event& e);
    // The ratio a thumb position stands for; a track without travel keeps the start.
    double ratioAt(double thumbY) const;

    MyScroll* myMonitor;
    std::weak_ptr<rt::DisplayObject> myBar, depthEventArea, myUEbtn, mySHITAbtn;
    std::shared_ptr<MyClickManager> clicks;
    double MIN_Y = 0, MAX_Y = 0, DISTANCE = 0;
    double memento = 0;
    // Deferred button handlers check it: a bar torn down before they run does nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
