/*
 * Links a scroll bar to a list through a ratio that is 1 at the top of the track and 0 at the
 * bottom. Drags and the two step buttons send a new ratio to the list with OrderDepth, and
 * synchroDepth moves the thumb to a given ratio. The list is held by plain pointer and must
 * outlive this object.
 */
#include "system/DepthManager.h"

#include <algorithm>
#include <cmath>

#include "system/MyClickManager.h"
#include "system/MyScroll.h"

namespace game {

DepthManager::DepthManager(MyScroll& list, const rt::DisplayObjectPtr& thumb, const rt::DisplayObjectPtr& track,
                           std::shared_ptr<MyClickManager> clickManager)
    : myMonitor(&list), myBar(thumb), depthEventArea(track), clicks(std::move(clickManager)) {
    if (!thumb || !track) return;
    rt::Rectangle r = track->getBounds(track->parent());
    const double half = thumb->height() / 2;
    // Thumb and track must share a coordinate space, and the thumb's origin must be at its middle.
    // A track from 100 to 500 with a thumb 40 high gives 120, 480 and a distance of 360.
    MIN_Y = r.top() + half;
    MAX_Y = r.bottom() - half;
    DISTANCE = MAX_Y - MIN_Y;
    // Touches on the thumb fall through to the track, which handles the drag.
    thumb->mouseEnabled = false;
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(thumb.get())) c->mouseChildren = false;
    if (clicks) {
        std::weak_ptr<int> alive = life_;
        clicks->addEventListenerMove(track, [this, alive](rt::Event& e) {
            if (!alive.expired()) dragStep(e);
        });
    }
}

DepthManager::~DepthManager() { _remove(); }

double DepthManager::ratioAt(double thumbY) const {
    // A track no longer than its thumb leaves no travel, and dividing by it would be meaningless.
    if (!(DISTANCE > 0)) return 1;
    return (MAX_Y - thumbY) / DISTANCE;
}

void DepthManager::dragStep(rt::Event& e) {
    auto bar = myBar.lock();
    if (!bar || !e.target) return;
    rt::Point p{e.stageX, e.stageY};
    if (auto parent = e.target->parent()) p = parent->globalToLocal(p);
    // std::clamp needs its upper bound not below the lower, hence the max for a short track. With
    // limits 120 and 480, y 210 gives 270 / 360 = 0.75.
    bar->y = std::clamp(p.y, MIN_Y, std::max(MIN_Y, MAX_Y));
    myMonitor->OrderDepth(ratioAt(bar->y));
}

void DepthManager::synchroDepth(double ratio) {
    if (ratio == memento) return;
    memento = ratio;
    auto bar = myBar.lock();
    if (!bar) return;
    // NaN or infinity puts the thumb at the top.
    if (!std::isfinite(ratio)) ratio = 1;
    bar->y = std::clamp(MAX_Y - DISTANCE * ratio, MIN_Y, std::max(MIN_Y, MAX_Y));
}

void DepthManager::addUpDownBtn(const rt::DisplayObjectPtr& upButton, const rt::DisplayObjectPtr& downButton) {
    if (!upButton || !downButton || !clicks) return;
    myUEbtn = upButton;
    mySHITAbtn = downButton;
    std::weak_ptr<int> alive = life_;
    clicks->addEventListener(upButton, [this, alive](rt::Event& e) {
        if (!alive.expired()) _scrollUp(e);
    });
    clicks->setDownMeido(upButton, 0);
    clicks->addEventListener(downButton, [this, alive](rt::Event& e) {
        if (!alive.expired()) _scrollDown(e);
    });
    clicks->setDownMeido(downButton, 0);
}

void DepthManager::_scrollUp(rt::Event&) {
    myMonitor->OrderDepth(std::clamp(myMonitor->getNowPercent() + 0.05, 0.0, 1.0));
}

void DepthManager::_scrollDown(rt::Event&) {
    myMonitor->OrderDepth(std::clamp(myMonitor->getNowPercent() - 0.05, 0.0, 1.0));
}

// Can be called again, as the destructor does: the references are reset, so a second pass finds
// nothing.
void DepthManager::_remove() {
    if (!clicks) return;
    for (auto* w : {&myUEbtn, &mySHITAbtn, &depthEventArea})
        if (auto o = w->lock()) clicks->removeEventListener(o);
    myUEbtn.reset();
    mySHITAbtn.reset();
    depthEventArea.reset();
}

}  // namespace game
