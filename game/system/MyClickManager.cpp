/*
 * Turns pointer events on display objects into press, release, move, roll-out and roll-over
 * handlers, and brightens or darkens an object while it is pressed. Each registered object has one
 * MyClick entry in the shared Impl list; registrations fill its handler slots and subscribe the
 * reactions they need. A press sets down_flg, which the release, roll-out, move and recovery code
 * then read. Handlers run shortly after the event through schedule(), except the move handler,
 * which a per-frame poll calls directly. Entries hold their objects weakly, so dead entries are
 * pruned when the list is next maintained.
 */
#include "system/MyClickManager.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "system/IFScene.h"

namespace game {

namespace {
// Listener keys on the registered objects: each pointer reaction is subscribed at most once per entry.
constexpr const char* KEY_PRESS = "MyClickManager.press";
constexpr const char* KEY_RELEASE = "MyClickManager.release";
constexpr const char* KEY_ANY_RELEASE = "MyClickManager.anyRelease";
constexpr const char* KEY_ROLL_OUT = "MyClickManager.rollOut";
constexpr const char* KEY_ROLL_OVER = "MyClickManager.rollOver";
constexpr const char* KEY_MOVE_POLL = "MyClickManager.movePoll";

// Stage coordinates, as hitTestPoint() and globalToLocal() take them below.
rt::Point pointerPosition() {
    auto& st = rt::Player::instance().stage();
    return {st.mouseX(), st.mouseY()};
}

}  // namespace

// One entry of the manager. The per-frame poll subscribes the entry itself to the per-frame event.
class MyClick : public rt::EventDispatcher, public std::enable_shared_from_this<MyClick> {
  public:
    using Handler = MyClickManager::Handler;

    std::weak_ptr<rt::DisplayObject> obj;
    // Kept for comparing with the bare pointer in an event. It must not be dereferenced, and means
    // something only while obj is alive, which hasObject() checks.
    const rt::DisplayObject* objRaw = nullptr;
    int key = 0;
    int key_sub = 0;
    Handler func1, func2, func3, func4, func5;  // press, release, move, roll-out, roll-over
    // 1 from an accepted press until a release, a roll-out or downCancel().
    int down_flg = 0;
    // While false, presses are ignored and release handlers do not run; roll-out and roll-over do
    // not look at it.
    bool clickFlg = true;
    // Brightness while pressed, against defMeido at rest. 0 leaves the colours as they are,
    // negative values darken, positive ones go towards white.
    double meido = 0;
    double defMeido = 0;
    // When true, meidoChange() does nothing. Set for the root, for scenes and for objects with a
    // move handler; clear() does not reset it.
    bool meido_change_ng = false;
    int downFrameNextFlg = 0;
    // Copy of the press event, reused with fresh coordinates for each move call.
    rt::Event back_e;
    std::weak_ptr<rt::DisplayObject> back_target;
    int back_eX = 0, back_eY = 0;
    bool movePolling = false;
    // Which pointer reactions are subscribed on the object.
    bool subPress = false, subRelease = false, subAnyRelease = false, subRollOut = false, subRollOver = false;

    bool alive() const { return !obj.expired(); }
    bool hasObject(const rt::DisplayObject* o) const { return o && objRaw == o && alive(); }

    // For a channel of 100, L = 0.2 gives 100 * 0.8 + 51 = 131 and L = -0.3 gives 100 * 0.7 = 70.
    // The transform is built anew rather than added to the last one, so L = 0 takes the tint off
    // again. A fully transparent object is left alone.
    void meidoChange(double L) {
        auto o = obj.lock();
        if (!o || meido_change_ng || o->alpha() == 0) return;
        const double alphaBefore = o->alpha();
        rt::ColorTransform ct;
        if (L < 0) {
            ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 + L;
        } else {
            ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - L;
            ct.redOffset = ct.greenOffset = ct.blueOffset = 255 * L;
        }
        // The opacity is not part of the tint: keep it as it was.
        ct.alphaMultiplier = o->colorTransform().alphaMultiplier;
        ct.alphaOffset = o->colorTransform().alphaOffset;
        o->setColorTransform(ct);
        o->setAlpha(alphaBefore);
    }

    // Frame 1 is the resting look and frame 2 the pressed one. Works only after
    // addEventListener2() set the flag, and only on a clip of at least two frames.
    void showFrame(int frame) {
        if (!downFrameNextFlg) return;
        auto o = obj.lock();
        auto* clip = dynamic_cast<rt::MovieClip*>(o.get());
        if (clip && clip->totalFrames() >= 2) clip->gotoAndStop(frame);
    }

    // Runs fn with a copy of the event 1 ms later, unless the object or the event's target is gone by then.
    void schedule(const Handler& fn, const rt::Event& e) {
        // The handler is copied into the timer, so a call already scheduled still runs if clear()
        // empties the entry meanwhile. clickFlg is likewise read when the event arrives, not when
        // the handler runs.
        if (!fn) return;
        auto o = obj.lock();
        if (!o) return;
        std::weak_ptr<rt::DisplayObject> wo = o;
        std::weak_ptr<rt::DisplayObject> wt =
            e.target ? e.target->weak_from_this() : std::weak_ptr<rt::DisplayObject>();
        // The event carries a bare target pointer, so its life is followed through a weak one. An
        // event without a trackable target gets the entry's own object as target instead.
        const bool targetTracked = e.target && !wt.expired();
        rt::setTimeout(1, std::weak_ptr<void>(wo), [fn, ev = e, wo, wt, targetTracked]() mutable {
            auto self = wo.lock();
            if (!self) return;
            std::shared_ptr<rt::DisplayObject> target;
            if (targetTracked) {
                target = wt.lock();
                if (!target) return;
                ev.target = target.get();
            } else {
                ev.target = self.get();
            }
            ev.currentTarget = self.get();
            fn(ev);
        });
    }

    void startMovePoll() {
        if (movePolling) return;
        movePolling = true;
        // The listener is stored in the entry itself; a strong pointer here would make the entry
        // keep itself alive.
        std::weak_ptr<MyClick> w = weak_from_this();
        addEventListener(rt::Ev::ENTER_FRAME, KEY_MOVE_POLL, [w](rt::Event&) {
            if (auto c = w.lock()) c->move_loop();
        });
    }

    void stopMovePoll() {
        if (!movePolling) return;
        movePolling = false;
        removeEventListener(rt::Ev::ENTER_FRAME, KEY_MOVE_POLL);
    }

    void move_loop() {
        if (!down_flg || !func3) return;
        auto o = obj.lock();
        auto target = back_target.lock();
        if (!o || !target) return;
        rt::Point p = pointerPosition();
        // Compared with the press position, which is not updated during the drag. After a press at
        // (100, 200), holding still at (105, 200) calls the handler every frame, while being back
        // on (100, 200) calls nothing.
        if (p.x == back_eX && p.y == back_eY) return;
        // Local coordinates are relative to the object that was hit by the press, which may be a
        // child of the registered one.
        rt::Point local = target->globalToLocal(p);
        back_e.stageX = p.x;
        back_e.stageY = p.y;
        back_e.localX = local.x;
        back_e.localY = local.y;
        back_e.target = target.get();
        back_e.currentTarget = o.get();
        // A copy, because the handler may remove its own registration and so empty func3 while it
        // runs.
        Handler fn = func3;
        fn(back_e);
    }

    // ---- pointer reactions ----
    void _mouse_down(rt::Event& e) {
        if (!clickFlg) return;
        // The press is remembered only for entries with a move handler; others need no poll.
        if (func3) {
            startMovePoll();
            back_e = e;
            back_target = e.target ? e.target->weak_from_this() : obj;
            back_eX = static_cast<int>(std::trunc(e.stageX));
            back_eY = static_cast<int>(std::trunc(e.stageY));
        }
        down_flg = 1;
        meidoChange(meido);
        showFrame(2);
        if (func1) schedule(func1, e);
    }

    void _mouse_up(rt::Event& e) {
        // Comes before the down_flg test so that a release ends the poll even when the press was
        // already cancelled.
        stopMovePoll();
        if (!down_flg) return;
        // Pressed state and look are restored even if clickFlg was switched off during the press;
        // only the handler is held back.
        down_flg = 0;
        meidoChange(defMeido);
        showFrame(1);
        // With the up kind subscribed too, its any-release reaction runs the release handler: once per release.
        if (func2 && clickFlg && !subAnyRelease) schedule(func2, e);
    }

    // Does not ask for down_flg: a release over the object counts even if the press began
    // elsewhere.
    void _mouse_up2(rt::Event& e) {
        stopMovePoll();
        if (clickFlg && func2) schedule(func2, e);
    }

    void _roll_out(rt::Event& e) {
        stopMovePoll();
        if (!down_flg) return;
        // Sliding off cancels the press, so a later release over the object finds down_flg at 0 in
        // _mouse_up() and runs no handler there.
        down_flg = 0;
        if (!func1 && !func2) return;
        meidoChange(defMeido);
        showFrame(1);
        if (func4) schedule(func4, e);
    }

    void _roll_over(rt::Event& e) {
        if (func5) schedule(func5, e);
    }

    // ---- subscriptions on the object ----
    template <void (MyClick::*Reaction)(rt::Event&)>
    void subscribe(bool& flag, const char* type, const char* key) {
        // The flag makes repeated registrations harmless, and clear() uses it to know which
        // listeners to take off. It is raised only when the object still exists.
        if (flag) return;
        auto o = obj.lock();
        if (!o) return;
        flag = true;
        // The object owns this listener, so a weak pointer lets the entry go when the manager
        // drops it.
        std::weak_ptr<MyClick> w = weak_from_this();
        o->addEventListener(type, key, [w](rt::Event& e) {
            if (auto c = w.lock()) ((*c).*Reaction)(e);
        });
    }

    void subscribePress() { subscribe<&MyClick::_mouse_down>(subPress, rt::Ev::MOUSE_DOWN, KEY_PRESS); }
    void subscribeRelease() { subscribe<&MyClick::_mouse_up>(subRelease, rt::Ev::MOUSE_UP, KEY_RELEASE); }
    void subscribeAnyRelease() { subscribe<&MyClick::_mouse_up2>(subAnyRelease, rt::Ev::MOUSE_UP, KEY_ANY_RELEASE); }
    void subscribeRollOut() { subscribe<&MyClick::_roll_out>(subRollOut, rt::Ev::ROLL_OUT, KEY_ROLL_OUT); }
    void subscribeRollOver() { subscribe<&MyClick::_roll_over>(subRollOver, rt::Ev::ROLL_OVER, KEY_ROLL_OVER); }

    // Every handler, subscription and the move poll go; keys, pressed state and brightness stay.
    void clear() {
        // The poll listens on the entry, not on the object, so it is stopped even when the object
        // is already gone.
        stopMovePoll();
        func1 = func2 = func3 = func4 = func5 = nullptr;
        if (auto o = obj.lock()) {
            if (subPress) o->removeEventListener(rt::Ev::MOUSE_DOWN, KEY_PRESS);
            if (subRelease) o->removeEventListener(rt::Ev::MOUSE_UP, KEY_RELEASE);
            if (subAnyRelease) o->removeEventListener(rt::Ev::MOUSE_UP, KEY_ANY_RELEASE);
            if (subRollOut) o->removeEventListener(rt::Ev::ROLL_OUT, KEY_ROLL_OUT);
            if (subRollOver) o->removeEventListener(rt::Ev::ROLL_OVER, KEY_ROLL_OVER);
        }
        // Lowered so that a later registration on a kept entry subscribes again.
        subPress = subRelease = subAnyRelease = subRollOut = subRollOver = false;
    }
};

struct MyClickManager::Impl {
    std::vector<std::shared_ptr<MyClick>> myClickArr;
    double commonDownMeido = 0;

    // Entries of freed objects go first, so that a new object at a reused address never meets them.
    void prune() {
        auto it = std::remove_if(myClickArr.begin(), myClickArr.end(), [](const std::shared_ptr<MyClick>& c) {
            if (c->alive()) return false;
            c->clear();
            return true;
        });
        myClickArr.erase(it, myClickArr.end());
    }

    std::shared_ptr<MyClick> find(const rt::DisplayObjectPtr& obj) const {
        if (!obj) return nullptr;
        std::weak_ptr<rt::DisplayObject> w = obj;
        for (const auto& c : myClickArr)
            if (c->alive() && sameObject(c->obj, w)) return c;
        return nullptr;
    }

    // Looks up by address for events, which carry bare pointers. A dead entry with the same
    // address does not match, as hasObject() requires a living object.
    std::shared_ptr<MyClick> findRaw(const rt::DisplayObject* o) const {
        for (const auto& c : myClickArr)
            if (c->hasObject(o)) return c;
        return nullptr;
    }

    // Returns the existing entry if there is one, so handlers, keys and settings of an object
    // gather in one place. Null only for a null object.
    std::shared_ptr<MyClick> findOrCreate(const rt::DisplayObjectPtr& obj) {
        if (!obj) return nullptr;
        prune();
        if (auto c = find(obj)) return c;
        auto c = std::make_shared<MyClick>();
        c->obj = obj;
        c->objRaw = obj.get();
        // The root object and the scenes are never tinted.
        c->meido_change_ng =
            dynamic_cast<const Main*>(obj.get()) != nullptr || dynamic_cast<const IFScene*>(obj.get()) != nullptr;
        myClickArr.push_back(c);
        return c;
    }
};

MyClickManager::MyClickManager(double commonDownMeido)
    : impl_(std::make_shared<Impl>()), commonDownMeido_(commonDownMeido) {
    impl_->commonDownMeido = commonDownMeido;
}

MyClickManager::~MyClickManager() {
    // The objects may outlive the manager; their listeners are taken off here.
    for (auto& c : impl_->myClickArr) c->clear();
}

size_t MyClickManager::entryCount() const {
    // Dead entries are removed first, so the count covers living objects only. The const method
    // can do this because the list sits behind a pointer.
    impl_->prune();
    return impl_->myClickArr.size();
}

// ---- registrations ----

void MyClickManager::addEventListener(const rt::DisplayObjectPtr& obj, Handler fn) {
    auto c = impl_->findOrCreate(obj);
    if (!c) return;
    // Set before the test for existing handlers, so even a registration that is then refused
    // resets the pressed brightness. Call setDownMeido() after registering.
    c->meido = commonDownMeido_;
    // The first press or release handler stays; a second registration does not replace it.
    if (c->func1 || c->func2) return;
    c->func2 = std::move(fn);
    c->subscribePress();
    c->subscribeRelease();
    c->subscribeRollOut();
}

void MyClickManager::addEventListener2(const rt::DisplayObjectPtr& obj, Handler fn) {
    addEventListener(obj, std::move(fn));
    auto c = impl_->find(obj);
    if (!c) return;
    // The flag has to be set before showFrame(), which does nothing without it. This also happens
    // when the object was registered before and the new handler was refused.
    c->downFrameNextFlg = 1;
    c->showFrame(1);
}

void MyClickManager::addEventListenerDown(const rt::DisplayObjectPtr& obj, Handler fn) {
    auto c = impl_->findOrCreate(obj);
    if (!c) return;
    c->meido = commonDownMeido_;
    if (c->func1 || c->func2) return;
    c->func1 = std::move(fn);
    c->subscribePress();
    c->subscribeRelease();
    c->subscribeRollOut();
}

void MyClickManager::addEventListenerUP(const rt::DisplayObjectPtr& obj, Handler fn) {
    auto c = impl_->findOrCreate(obj);
    // Only func2 is tested, so a release handler can join an earlier addEventListenerDown(). The
    // other order fails: with func2 set, addEventListenerDown() returns without storing its
    // handler.
    if (!c || c->func2) return;
    c->func2 = std::move(fn);
    // Uses the release reaction that needs no press. If the ordinary one is subscribed too, it
    // leaves func2 to this one.
    c->subscribeAnyRelease();
    c->subscribeRollOut();
}

void MyClickManager::addEventListenerDownUp(const rt::DisplayObjectPtr& obj, Handler down, Handler up) {
    auto c = impl_->findOrCreate(obj);
    if (!c) return;
    c->meido = commonDownMeido_;
    if (c->func1 || c->func2) return;
    c->func1 = std::move(down);
    c->func2 = std::move(up);
    c->subscribePress();
    c->subscribeRelease();
    c->subscribeRollOut();
}

void MyClickManager::addEventListenerMove(const rt::DisplayObjectPtr& obj, Handler fn) {
    auto c = impl_->findOrCreate(obj);
    if (!c || c->func3) return;
    c->func3 = std::move(fn);
    // A draggable object keeps its colours; from here on setDownMeido() and setDefaultMeido() have
    // no visible effect on it.
    c->meido_change_ng = true;
    // The press starts the poll, and release and roll-out end it, so all three are needed although
    // only a move handler was given.
    c->subscribePress();
    c->subscribeRelease();
    c->subscribeRollOut();
}

void MyClickManager::addEventListenerOut(const rt::DisplayObjectPtr& obj, Handler fn) {
    auto c = impl_->findOrCreate(obj);
    if (!c || c->func4) return;
    c->func4 = std::move(fn);
    c->subscribeRollOut();
}

void MyClickManager::addEventListenerOver(const rt::DisplayObjectPtr& obj, Handler fn) {
    auto c = impl_->findOrCreate(obj);
    if (!c || c->func5) return;
    c->func5 = std::move(fn);
    c->subscribeRollOver();
}

// ---- keys and settings ----

void MyClickManager::setKey(const rt::DisplayObjectPtr& obj, int key) {
    // Creates an entry if needed, so a key can be set before any handler. hitCheck() then reports
    // the object as known.
    if (auto c = impl_->findOrCreate(obj)) c->key = key;
}

void MyClickManager::setKeySUB(const rt::DisplayObjectPtr& obj, int key) {
    if (auto c = impl_->findOrCreate(obj)) c->key_sub = key;
}

int MyClickManager::getKey(const rt::Event& e) const {
    // Looks at the target, not at currentTarget: if a child without an entry was hit, the result
    // is 0, the same as for a key never set.
    auto c = impl_->findRaw(e.target);
    return c ? c->key : 0;
}

int MyClickManager::getKeySUB(const rt::Event& e) const {
    auto c = impl_->findRaw(e.target);
    return c ? c->key_sub : 0;
}

void MyClickManager::setDownMeido(const rt::DisplayObjectPtr& obj, double L) {
    // Does not create an entry, so it has no effect on an unregistered object. The value shows
    // from the next press.
    if (auto c = impl_->find(obj)) c->meido = L;
}

void MyClickManager::setDefaultMeido(const rt::DisplayObjectPtr& obj, double L) {
    if (auto c = impl_->find(obj)) {
        c->defMeido = L;
        // Applied at once, even during a press; the release then returns to this same value.
        c->meidoChange(L);
    }
}

void MyClickManager::setClickFlg(const rt::DisplayObjectPtr& obj, bool flag) {
    if (auto c = impl_->find(obj)) c->clickFlg = flag;
}

std::optional<bool> MyClickManager::getClickFlg(const rt::DisplayObjectPtr& obj) const {
    // No value means that the object has no entry, which differs from false, a disabled one.
    if (auto c = impl_->find(obj)) return c->clickFlg;
    return std::nullopt;
}

// ---- state queries and recovery ----

bool MyClickManager::hitCheck(const rt::DisplayObjectPtr& obj) const { return impl_->find(obj) != nullptr; }

bool MyClickManager::is_down(const rt::DisplayObjectPtr& obj) const {
    auto c = impl_->find(obj);
    if (!c || !c->down_flg) return false;
    rt::Point p = pointerPosition();
    // The flag alone is not enough: the pointer must still be over the object's shape.
    return obj->hitTestPoint(p.x, p.y, true);
}

bool MyClickManager::downCancel(const rt::DisplayObjectPtr& obj) {
    auto c = impl_->find(obj);
    if (!c || !c->down_flg) return false;
    // With the flag at 0, the release that follows does not run the handler through _mouse_up().
    c->down_flg = 0;
    c->meidoChange(c->defMeido);
    c->showFrame(1);
    return true;
}

// Finds the first entry, in order of registration, that still counts as pressed although the
// pointer is no longer over its shape. It changes nothing; the result can be passed to
// downCancel().
rt::DisplayObjectPtr MyClickManager::searchUpErrorMC() const {
    rt::Point p = pointerPosition();
    for (const auto& c : impl_->myClickArr) {
        if (!c->down_flg) continue;
        auto o = c->obj.lock();
        if (o && !o->hitTestPoint(p.x, p.y, true)) return o;
    }
    return nullptr;
}

void MyClickManager::moveTimerStopAll() {
    // Stops the polls but leaves down_flg and the handlers; the next accepted press starts polling
    // again.
    for (auto& c : impl_->myClickArr) c->stopMovePoll();
}

// ---- removal ----

void MyClickManager::removeEventListener(const rt::DisplayObjectPtr& obj) {
    impl_->prune();
    auto c = impl_->find(obj);
    if (!c) return;
    c->clear();
    auto& arr = impl_->myClickArr;
    // The local pointer c keeps the entry alive while its slot is erased.
    arr.erase(std::remove(arr.begin(), arr.end(), c), arr.end());
}

void MyClickManager::removeEventListenerAll(const rt::DisplayObjectPtr& target, bool dropOwnEntry) {
    if (!target) return;
    impl_->prune();
    auto& arr = impl_->myClickArr;
    if (auto own = impl_->find(target)) {
        own->clear();
        // Without dropOwnEntry the emptied entry stays with its keys and resting brightness, ready
        // for new handlers.
        if (dropOwnEntry) arr.erase(std::remove(arr.begin(), arr.end(), own), arr.end());
    }
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(target.get());
    if (!container) return;
    // Entries of everything below the target at this moment (handlers may have been anywhere below).
    std::vector<std::shared_ptr<MyClick>> below;
    for (const auto& c : arr) {
        auto o = c->obj.lock();
        // The target is left out because its own entry was handled above and may have to stay.
        if (o && o.get() != target.get() && container->contains(o.get())) below.push_back(c);
    }
    // A second pass, since erasing from the list while iterating over it would invalidate the
    // loop.
    for (const auto& c : below) {
        c->clear();
        arr.erase(std::remove(arr.begin(), arr.end(), c), arr.end());
    }
}

}  // namespace game
