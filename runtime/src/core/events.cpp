// Listener lists and the per-frame broadcaster.
#include <algorithm>

#include "rt/display.h"
#include "rt/events.h"
#include "rt/stage.h"

namespace rt {

// One counter serves every dispatcher, so an id is unique across objects; counting starts at 1, so
// 0 is not handed out.
ListenerId EventDispatcher::nextId_ = 1;

// The broadcaster holds a raw pointer to this object; without these calls the next frame would
// reach into freed memory.
EventDispatcher::~EventDispatcher() {
    for (auto& e : listeners_)
        if (!e.removed && e.type == Ev::ENTER_FRAME) FrameBroadcaster::unsubscribe(this, e.id);
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn) {
    return addEventListener(type, std::string(), std::move(fn));
}

// A repeated type and key returns the existing id and drops the new callable, so set-up code may
// run twice without doubling its handler. Listeners without a key are added each time.
ListenerId EventDispatcher::addEventListener(const std::string& type, const std::string& key, Listener fn) {
    if (!key.empty()) {
        for (auto& e : listeners_)
            if (!e.removed && e.type == type && e.key == key) return e.id;
    }
    Entry e{type, key, nextId_++, std::make_shared<Listener>(std::move(fn)), false};
    listeners_.push_back(e);
    if (type == Ev::ENTER_FRAME) FrameBroadcaster::subscribe(this, e.id);
    return e.id;
}

// Erasing in the middle of a dispatch is allowed, because invokeListeners finds its listeners by
// id, not by position.
void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].id == id && listeners_[i].type == type) {
            if (type == Ev::ENTER_FRAME) FrameBroadcaster::unsubscribe(this, id);
            listeners_.erase(listeners_.begin() + static_cast<long>(i));
            return;
        }
    }
}

void EventDispatcher::removeEventListener(const std::string& type, const std::string& key) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].type == type && listeners_[i].key == key) {
            removeEventListener(type, listeners_[i].id);
            return;
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& e : listeners_)
        if (e.type == Ev::ENTER_FRAME) FrameBroadcaster::unsubscribe(this, e.id);
    listeners_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    for (auto& e : listeners_)
        if (e.type == type) return true;
    return false;
}

bool EventDispatcher::hasEventListener(const std::string& type, const std::string& key) const {
    for (auto& e : listeners_)
        if (e.type == type && e.key == key) return true;
    return false;
}

bool EventDispatcher::invokeListeners(Event& e) {
    // Snapshot the ids: a listener removed during this dispatch is skipped, one added is not called now.
    size_t n = 0;
    for (auto& l : listeners_)
        if (l.type == e.type) ++n;
    if (n == 0) return false;
    // Up to eight matching listeners need no heap allocation. Ids are stored rather than entries,
    // because a handler may grow or shrink listeners_.
    ListenerId local[8];
    std::vector<ListenerId> many;
    ListenerId* ids = local;
    if (n > 8) {
        many.resize(n);
        ids = many.data();
    }
    size_t k = 0;
    for (auto& l : listeners_)
        if (l.type == e.type) ids[k++] = l.id;
    bool ran = false;
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Listener> fn;
        for (auto& l : listeners_)
            if (l.id == ids[i]) {
                fn = l.fn;
                break;
            }
        if (!fn) continue;
        ran = true;
        (*fn)(e);  // `fn` keeps the callable alive even if this object goes away inside it
        if (e.immediateStopped) break;
    }
    return ran;
}

bool EventDispatcher::dispatchEvent(Event& e) {
    e.currentTarget = nullptr;
    e.eventPhase = EventPhase::AtTarget;
    return invokeListeners(e);
}

// Runs one listener for the broadcaster. The shared pointer is copied first and nothing of this
// object is read after the call, so the handler may remove itself or destroy its owner.
bool EventDispatcher::invokeListener(ListenerId id, Event& e) {
    std::shared_ptr<Listener> fn;
    for (auto& l : listeners_)
        if (l.id == id) {
            fn = l.fn;
            break;
        }
    if (!fn) return false;
    (*fn)(e);
    return true;
}

// ---- per-frame broadcaster ----

namespace {
// During a broadcast `alive` goes false instead of the entry being erased, which keeps the indexes
// of the running loop valid.
struct Subscription {
    EventDispatcher* d;
    ListenerId id;
    bool alive;
};
// `dispatching` is a depth, since a handler may start another dispatch; `dirty` says that dead
// entries wait to be swept.
struct Broadcast {
    std::vector<Subscription> subs;
    int dispatching = 0;
    bool dirty = false;
};
Broadcast& bc() {
    static Broadcast b;
    return b;
}
}  // namespace

void FrameBroadcaster::subscribe(EventDispatcher* d, ListenerId id) {
    auto& b = bc();
    for (auto& s : b.subs)
        if (s.alive && s.d == d && s.id == id) return;
    b.subs.push_back({d, id, true});
}

void FrameBroadcaster::unsubscribe(EventDispatcher* d, ListenerId id) {
    auto& b = bc();
    for (size_t i = 0; i < b.subs.size(); ++i) {
        auto& s = b.subs[i];
        if (s.alive && s.d == d && s.id == id) {
            if (b.dispatching) {
                s.alive = false;
                b.dirty = true;
            } else {
                b.subs.erase(b.subs.begin() + static_cast<long>(i));
            }
            return;
        }
    }
}

void FrameBroadcaster::unsubscribeAll(EventDispatcher* d) {
    auto& b = bc();
    for (auto& s : b.subs)
        if (s.d == d && s.alive) {
            s.alive = false;
            b.dirty = true;
        }
    if (!b.dispatching && b.dirty) {
        b.subs.erase(std::remove_if(b.subs.begin(), b.subs.end(), [](auto& s) { return !s.alive; }), b.subs.end());
        b.dirty = false;
    }
}

void FrameBroadcaster::dispatch() {
    auto& b = bc();
    ++b.dispatching;
    // Subscribers added during this dispatch hear the next frame's event, not this one.
    size_t n = b.subs.size();
    for (size_t i = 0; i < n && i < b.subs.size(); ++i) {
        if (!b.subs[i].alive) continue;
        // Copied out before the call: a handler that subscribes can make the vector reallocate,
        // and a reference into it would dangle.
        EventDispatcher* d = b.subs[i].d;
        ListenerId id = b.subs[i].id;
        Event e(Ev::ENTER_FRAME);
        // Null for a dispatcher that is not a DisplayObject; its listener then gets an event
        // without a target.
        auto* obj = dynamic_cast<DisplayObject*>(d);
        e.target = e.currentTarget = obj;
        d->invokeListener(id, e);
    }
    // Only the outermost dispatch sweeps, because an inner sweep would shift entries under the
    // outer loop.
    if (--b.dispatching == 0 && b.dirty) {
        b.subs.erase(std::remove_if(b.subs.begin(), b.subs.end(), [](auto& s) { return !s.alive; }), b.subs.end());
        b.dirty = false;
    }
}

size_t FrameBroadcaster::subscriberCount() {
    size_t n = 0;
    for (auto& s : bc().subs)
        if (s.alive) ++n;
    return n;
}

// The listeners stay in their dispatchers but no longer hear the frame event. During a broadcast
// the entries are marked dead, so those still to come in this frame are skipped too.
void FrameBroadcaster::clear() {
    auto& b = bc();
    if (b.dispatching) {
        for (auto& s : b.subs) s.alive = false;
        b.dirty = true;
    } else {
        b.subs.clear();
    }
}

}  // namespace rt
