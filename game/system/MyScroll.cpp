/*
 * Turns pointer events into the vertical position of a content clip and brings it back between two
 * limits. The handlers record the press in mouseDownFlg (0 up, 1 pressed, 3 dragging) and move the
 * content directly during a drag; after the release play_loop adds the glide and the spring back,
 * and it also refreshes row visibility and the scroll bar. The limits MIN_Y and MAX_Y come from
 * checkMySize, which derives them from the content and its mask. The listeners capture this
 * object, so the destructor and _remove take them off again.
 */
#include "system/MyScroll.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "system/DepthManager.h"
#include "system/DummySprite.h"
#include "system/IFScene.h"
#include "system/MyClickManager.h"

namespace game {

MyScroll::MyScroll(const std::shared_ptr<rt::DisplayObjectContainer>& content) : TargetContainer(content) {
    tgHitArea = std::make_shared<DummySprite>();
    if (!content) return;

    // The first scene above the content ends the press when the pointer is lifted or leaves it.
    for (auto p = content->parent(); p; p = p->parent()) {
        if (dynamic_cast<IFScene*>(p.get())) {
            scene = p;
            listen(p, rt::Ev::MOUSE_UP, [this](rt::Event&) { mouseDownFlg = 0; });
            listen(p, rt::Ev::ROLL_OUT, [this](rt::Event&) { mouseDownFlg = 0; });
            break;
        }
    }
    subscribeDriver(content);
    listen(rt::Player::instance().stagePtr(), rt::Ev::MOUSE_LEAVE, [this](rt::Event&) { _mouseLeave(); });
    checkMySize();
}

MyScroll::~MyScroll() {
    dropSubscriptions();
    // Released while the other members still exist, as the bar was built with a reference to this
    // list.
    depthManager.reset();
}

void MyScroll::listen(const std::shared_ptr<rt::EventDispatcher>& on, const char* type, rt::Listener fn) {
    if (!on) return;
    rt::ListenerId id = on->addEventListener(type, std::move(fn));
    subscriptions.push_back({on, type, id});
}

void MyScroll::dropSubscriptions() {
    for (auto& s : subscriptions)
        if (auto on = s.on.lock()) on->removeEventListener(s.type, s.id);
    subscriptions.clear();
}

void MyScroll::subscribeDriver(const std::shared_ptr<rt::DisplayObject>& obj) {
    listen(obj, rt::Ev::MOUSE_MOVE, [this](rt::Event& e) { onDrag(e); });
    listen(obj, rt::Ev::MOUSE_DOWN, [this](rt::Event& e) { onPress(e); });
    listen(obj, rt::Ev::MOUSE_UP, [this](rt::Event&) { _noTouch(); });
    listen(obj, rt::Ev::ROLL_OUT, [this](rt::Event&) { _noTouch(); });
}

void MyScroll::addRegistHandler(const std::shared_ptr<rt::DisplayObject>& clip) {
    if (!clip || clip == TargetContainer) return;
    // A second subscription on the same object would run onDrag twice per move, the second time
    // with a step of 0 that wipes the glide.
    for (auto& h : handlers)
        if (h.lock() == clip) return;
    handlers.push_back(clip);
    subscribeDriver(clip);
}

std::shared_ptr<rt::DisplayObject> MyScroll::hitArea() const { return tgHitArea; }

// ---- pointer ----

void MyScroll::onPress(rt::Event& e) {
    // The content and a handler object may both report one press.
    if (mouseDownFlg == 1) return;
    down = downT = static_cast<double>(rt::clock::getTimer());
    mX = e.stageX;
    mY = e.stageY;
    zeroFlg = 0;
    movementY = 0;
    loopMovementY = 0;
    click_Y = def_click_Y = e.stageY;
    mouseDownFlg = 1;
}

void MyScroll::onDrag(rt::Event& e) {
    if (!TargetContainer || mouseDownFlg == 0) return;
    if (mouseDownFlg == 1) {
        double d = def_click_Y - e.stageY;
        // The distance is cut to whole pixels first: 10.9 counts as 10 and leaves the press
        // undecided, 11 starts the drag. The first step then covers the whole distance: pressed at
        // 300 and moved to 289, the content rises by 11 at once.
        if (std::trunc(std::fabs(d)) <= 10) return;
        mouseDownFlg = 3;
    }
    movementY = click_Y - e.stageY;
    TargetContainer->y -= movementY;
    click_Y = def_click_Y = e.stageY;
    if (zeroFlg == 0) loopMovementY = -movementY;
}

// ---- frame step ----

void MyScroll::play_loop() {
    if (!startFlg || !TargetContainer) return;
    double& y = TargetContainer->y;
    const bool pressed = mouseDownFlg != 0;

    if (!pressed && zeroFlg == 0) {
        if (y < MIN_Y) {
            // An eighth of the overshoot: 80 px past MIN_Y gives 10, and the damping below makes
            // the first step 9.2. zeroFlg remembers the end being returned to, 1 for MIN_Y and 2
            // for MAX_Y.
            loopMovementY = (MIN_Y - y) / 8;
            zeroFlg = 1;
        } else if (y > MAX_Y) {
            loopMovementY = (MAX_Y - y) / 8;
            zeroFlg = 2;
        }
    }

    if (loopMovementY != 0 && !pressed) {
        double a = std::fabs(std::trunc(movementY));
        loopMovementY *= 0.92;
        // movementY still holds the last drag step. If that is under one pixel, zeroFlg is cleared
        // and the next frame computes the pull afresh from the remaining distance; otherwise the
        // first pull runs on, slowed each frame, until one of the checks below ends it.
        if (a < 0.5) {
            movementY = 0;
            zeroFlg = 0;
        }
        if (loopMovementY > -0.2 && loopMovementY < 0.2) {
            loopMovementY = 0;
            zeroFlg = 0;
        }
        y += loopMovementY;
        if (zeroFlg == 2 && y <= MAX_Y) {
            y = MAX_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        } else if (zeroFlg == 1 && y >= MIN_Y) {
            y = MIN_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        }
    }

    _visibleCheck();

    // A list pulled past an end passes on a ratio outside 0 to 1; a DISTANCE of 0 gives 1 instead
    // of a division by zero.
    if (depthManager) depthManager->synchroDepth(DISTANCE > 0 ? (y - MIN_Y) / DISTANCE : 1);
}

void MyScroll::_visibleCheck() {
    const double y = TargetContainer->y;
    if (y == TargetMementoY) return;
    if (VIEW_AREA_MIN_Y == 0 && VIEW_AREA_MAX_Y == 0) return;
    TargetMementoY = y;

    // The rows are every child but the hit rectangle. The cache is rebuilt whenever they differ from it,
    // also when an owner replaced rows by the same number of new ones; the rows' heights are kept with it.
    const auto& kids = TargetContainer->children();
    bool same = true;
    size_t n = 0;
    for (const auto& k : kids) {
        if (!k || k == tgHitArea) continue;
        // A new row can be allocated at the address of a freed one, so an equal pointer counts
        // only while the stored weak reference is alive.
        if (n >= containsMcs.size() || containsMcs[n].raw != k.get() || containsMcs[n].row.expired()) {
            same = false;
            break;
        }
        ++n;
    }
    if (!same || n != containsMcs.size()) {
        containsMcs.clear();
        for (const auto& k : kids)
            if (k && k != tgHitArea) containsMcs.push_back({k, k.get(), k->height()});
    }

    // Every row matches a live child here, so the raw pointers are safe.
    for (const Row& r : containsMcs) {
        rt::DisplayObject* c = r.raw;
        const double top = c->y + y, h = r.height;
        // With a view of 0 to 300 and a row height of 40, a row is hidden when its top is above
        // -40 or below 340, so one at 320 stays visible.
        c->visible = !(top + h < VIEW_AREA_MIN_Y || top - h > VIEW_AREA_MAX_Y);
    }
}

// ---- measuring and position ----

void MyScroll::removeHitArea() {
    if (tgHitArea) tgHitArea->_remove();
}

void MyScroll::checkMySize() {
    if (!TargetContainer) return;
    auto& content = *TargetContainer;
    // Taken out first, so that the old rectangle does not count towards the new bounds.
    removeHitArea();
    containsMcs.clear();  // the rows are measured again at the next check

    rt::Rectangle b = content.getBounds(&content);
    isMinimum = b.height < MIN_HIT_SIZE;
    tgHitArea->_start(TargetContainer, b.x, b.y, b.width, isMinimum ? MIN_HIT_SIZE : b.height, 0);

    auto parent = content.parent();
    rt::Rectangle b2 = content.getBounds(parent.get());
    const double y0 = content.y;
    // Signed: how far the content reaches above and below its origin. A content whose top lies below its origin
    // (rows that start lower than y 0) reaches above it by a negative amount, so its top still rests on the mask's.
    const double overH = y0 - b2.top(), underH = b2.bottom() - y0;

    if (auto m = content.mask()) {
        rt::Rectangle mb = m->getBounds(m->parent().get());
        VIEW_AREA_MIN_Y = mb.top();
        VIEW_AREA_MAX_Y = mb.bottom();
        // The lower limit rests the content's bottom on the mask's bottom, the upper one its top
        // on the mask's top. For a mask from 0 to 300 and content 500 high that starts at its
        // origin, MIN_Y is -200, MAX_Y is 0 and DISTANCE is 200.
        MIN_Y = mb.bottom() - underH;
        MAX_Y = mb.top() + overH;
    } else {
        MIN_Y = y0 - underH;
        MAX_Y = y0 + overH;
    }
    if (MAX_Y < MIN_Y) MIN_Y = MAX_Y = y0;  // shorter than the mask: no scrolling
    DISTANCE = MAX_Y - MIN_Y;
}

void MyScroll::OrderDepth(double ratio) {
    if (!TargetContainer || !std::isfinite(ratio)) return;
    TargetContainer->y = MIN_Y + DISTANCE * ratio;
    if (depthManager) depthManager->synchroDepth(DISTANCE > 0 ? ratio : 1);
}

double MyScroll::getNowPercent() const {
    if (!TargetContainer || !(DISTANCE > 0)) return 1;
    return std::clamp((TargetContainer->y - MIN_Y) / DISTANCE, 0.0, 1.0);
}

void MyScroll::movementReset() {
    movementY = 0;
    loopMovementY = 0;
    zeroFlg = 0;
}

bool MyScroll::isMoving() const { return std::fabs(loopMovementY) > 5 || std::fabs(movementY) > 5; }

// ---- scroll bar ----

void MyScroll::toUseDepthMeter(const rt::DisplayObjectPtr& thumb, const rt::DisplayObjectPtr& track,
                               const rt::DisplayObjectPtr& upButton, const rt::DisplayObjectPtr& downButton,
                               std::shared_ptr<MyClickManager> clickManager) {
    toEjectDepthMeter();
    if (!clickManager)
        if (auto m = Main::getInstance()) clickManager = m->myClickManager;
    depthManager = std::make_unique<DepthManager>(*this, thumb, track, std::move(clickManager));
    if (upButton && downButton) depthManager->addUpDownBtn(upButton, downButton);
}

void MyScroll::toEjectDepthMeter() {
    if (!depthManager) return;
    depthManager->_remove();
    depthManager.reset();
}

// ---- teardown ----

void MyScroll::_remove() {
    removeHitArea();
    mouseDownFlg = 0;
    movementReset();
    TargetMementoY = DISTANCE = MAX_Y = MIN_Y = 0;
    toEjectDepthMeter();
    containsMcs.clear();
    dropSubscriptions();
    handlers.clear();
    scene.reset();
    // The list stays inert from here: no method sets a new content, and play_loop, onDrag and
    // checkMySize return at once without one.
    TargetContainer.reset();
}

}  // namespace game
