// The stage and the player: one tick in a fixed order (docs/ARCHITECTURE.md, "The frame").
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "rt/audio.h"
#include "rt/http.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/text.h"
#include "rt/time.h"

namespace rt {

namespace {
// Pictures, rasters and sounds are large buffers that come and go as scenes do. With the allocator's threshold
// fixed, each one from 1 MB up is mapped on its own and given back to the system when freed; otherwise the
// threshold rises after each such free, later buffers come from the heap, and their holes stay resident (10 to
// 20 MB of free heap over a long play, more every year).
[[maybe_unused]] const bool kLargeBuffersMapped = [] {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    return true;
}();
}  // namespace

// ---- Stage ----

Stage::Stage() { name = "stage"; }

void Stage::setFrameRate(double fps) {
    if (!(fps >= 0)) fps = 0;
    fps = std::min(fps, 1000.0);
    frameRate_ = fps;
    if (fps > 0) runningRate_ = fps;
}

Matrix Stage::stageToDevice() const {
    double sw = stageWidth > 0 ? stageWidth : 1, sh = stageHeight > 0 ? stageHeight : 1;
    double fw = fullScreenWidth, fh = fullScreenHeight;
    switch (scaleMode) {
        case StageScaleMode::NoScale: return Matrix::translate((fw - sw) / 2, (fh - sh) / 2);
        case StageScaleMode::ExactFit: return Matrix::scale(fw / sw, fh / sh);
        case StageScaleMode::NoBorder: {
            double s = std::max(fw / sw, fh / sh);
            return {s, 0, 0, s, (fw - sw * s) / 2, (fh - sh * s) / 2};
        }
        case StageScaleMode::ShowAll:
        default: {
            double s = std::min(fw / sw, fh / sh);
            return {s, 0, 0, s, (fw - sw * s) / 2, (fh - sh * s) / 2};
        }
    }
}

Stage* Stage::current() { return &Player::instance().stage(); }

// ---- Player ----

struct Player::Impl {
    std::vector<InputEvent> input;
    std::vector<std::function<void()>> posted;
    // Pointer state: the objects the pointer is over (innermost first), the object pressed.
    std::vector<std::weak_ptr<DisplayObject>> over;
    std::weak_ptr<DisplayObject> downTarget;
    std::weak_ptr<Sprite> drag;
    bool dragLockCenter = false;
    Point dragOffset;
    bool deactivated = false;
    // Scratch lists of the timeline step, reused from tick to tick.
    struct Item {
        std::shared_ptr<DisplayObject> o;
        DisplayObject* parent;
    };
    std::vector<Item> stack;
    std::vector<std::weak_ptr<MovieClip>> entered;
    std::vector<std::weak_ptr<DisplayObjectContainer>> suspendedLayers;
};

Player& Player::instance() {
    static Player p;
    return p;
}

Player::Player() : impl_(std::make_shared<Impl>()), stage_(std::make_shared<Stage>()) {}

Stage& Player::stage() { return *stage_; }
std::shared_ptr<Stage> Player::stagePtr() { return stage_; }

void Player::queueInput(const InputEvent& e) { impl_->input.push_back(e); }
void Player::post(std::function<void()> fn) {
    if (fn) impl_->posted.push_back(std::move(fn));
}

void Player::requestExit(int code) {
    if (exitRequested_) return;
    exitRequested_ = true;
    exitCode_ = code;
    if (exitHook) exitHook(code);
}

bool Player::active() const { return !impl_->deactivated; }

void Player::closeApp(int code) {
    if (exitRequested_) return;
    if (!impl_->deactivated) {
        impl_->deactivated = true;
        Event d(Ev::DEACTIVATE);
        stage_->dispatchEvent(d);
    }
    Event x(Ev::EXITING);
    stage_->dispatchEvent(x);
    requestExit(code);
}

void Player::startDrag(const std::shared_ptr<Sprite>& s, bool lockCenter) {
    impl_->drag = s;
    impl_->dragLockCenter = lockCenter;
    impl_->dragOffset = {};
    if (!s || lockCenter) return;
    Point p{stage_->mouseX_, stage_->mouseY_};
    if (auto* par = s->parentRaw()) p = par->globalToLocal(p);
    impl_->dragOffset = {s->x - p.x, s->y - p.y};
}

void Player::stopDrag(const Sprite* s) {
    if (impl_->drag.lock().get() == s) impl_->drag.reset();
}

Point Player::deviceToStage(double x, double y) const { return stage_->stageToDevice().inverted().apply(x, y); }

void Player::drawWhileSuspendedWith(const std::shared_ptr<DisplayObjectContainer>& layer) {
    auto& v = impl_->suspendedLayers;
    std::erase_if(v, [](const std::weak_ptr<DisplayObjectContainer>& w) { return w.expired(); });
    for (auto& w : v)
        if (w.lock() == layer) return;
    v.push_back(layer);
}

bool Player::drawsWhileSuspended() const {
    for (auto& w : impl_->suspendedLayers) {
        auto l = w.lock();
        if (!l || !l->visible || l->numChildren() == 0) continue;
        if (l->parentRaw() == stage_.get()) return true;
    }
    return false;
}

void Player::reset() {
    clearAllTimers();
    FrameBroadcaster::clear();
    impl_ = std::make_shared<Impl>();
    stage_ = std::make_shared<Stage>();
    ticks_ = 0;
    exitRequested_ = false;
    exitCode_ = 0;
    renderHook = nullptr;
    exitHook = nullptr;
    clock::reset();
}

namespace {

std::shared_ptr<DisplayObject> lockOf(DisplayObject* o) { return o ? o->weak_from_this().lock() : nullptr; }

void sendPointer(DisplayObject* target, const char* type, bool bubbles, Point sp, bool down) {
    auto keep = lockOf(target);
    Event e(type, bubbles);
    e.stageX = sp.x;
    e.stageY = sp.y;
    Point l = target->globalToLocal(sp);
    e.localX = l.x;
    e.localY = l.y;
    e.buttonDown = down;
    target->dispatchEvent(e);
}

}  // namespace

namespace {
// Input dispatch of step 1, as a friend-free helper over the player's state.
struct InputRouter {
    Player& p;
    Stage& st;
    Player::Impl& im;
    double& mouseX;
    double& mouseY;
    bool& pointerDown;

    static void trace(const char* what, Point sp, DisplayObject* t) {
        if (!log::enabled(LogLevel::Debug)) return;
        std::string who = t->name.empty() ? "(unnamed)" : t->name;
        log::write(LogLevel::Debug, "Player",
                   std::string("input() @ ") + what + " " + std::to_string(int(sp.x)) + "," +
                       std::to_string(int(sp.y)) + " -> " + who);
    }

    DisplayObject* targetAt(Point sp) {
        DisplayObject* t = st.hitTestInput(sp.x, sp.y);
        return t ? t : &st;
    }

    void followDrag() {
        auto s = im.drag.lock();
        if (!s) return;
        Point q{mouseX, mouseY};
        if (auto* par = s->parentRaw()) q = par->globalToLocal(q);
        s->x = q.x + im.dragOffset.x;
        s->y = q.y + im.dragOffset.y;
    }

    // Roll-out / roll-over by difference of the chains: moving onto a descendant leaves nothing.
    void updateOver(DisplayObject* target, Point sp) {
        std::vector<DisplayObject*> now;
        for (DisplayObject* o = target; o && o != &st; o = o->parentRaw()) now.push_back(o);
        std::vector<std::shared_ptr<DisplayObject>> before;
        for (auto& w : im.over)
            if (auto s = w.lock()) before.push_back(std::move(s));
        auto inNow = [&](DisplayObject* o) { return std::find(now.begin(), now.end(), o) != now.end(); };
        auto inBefore = [&](DisplayObject* o) {
            for (auto& b : before)
                if (b.get() == o) return true;
            return false;
        };
        DisplayObject* oldInner = before.empty() ? nullptr : before.front().get();
        DisplayObject* newInner = now.empty() ? nullptr : now.front();
        if (oldInner != newInner && oldInner && oldInner->stage())
            sendPointer(oldInner, Ev::MOUSE_OUT, true, sp, pointerDown);
        for (auto& b : before)  // innermost first
            if (!inNow(b.get()) && b->stage()) sendPointer(b.get(), Ev::ROLL_OUT, false, sp, pointerDown);
        if (oldInner != newInner && newInner) sendPointer(newInner, Ev::MOUSE_OVER, true, sp, pointerDown);
        // Keep the new chain alive while its roll-overs run, outermost first.
        std::vector<std::shared_ptr<DisplayObject>> keep;
        for (auto* o : now) keep.push_back(lockOf(o));
        for (size_t i = now.size(); i-- > 0;)
            if (!inBefore(now[i]) && now[i]->stage()) sendPointer(now[i], Ev::ROLL_OVER, false, sp, pointerDown);
        im.over.clear();
        for (auto& k : keep) im.over.push_back(k);
    }

    void leave(Point sp) {
        std::vector<std::shared_ptr<DisplayObject>> before;
        for (auto& w : im.over)
            if (auto s = w.lock()) before.push_back(std::move(s));
        im.over.clear();
        if (!before.empty() && before.front()->stage())
            sendPointer(before.front().get(), Ev::MOUSE_OUT, true, sp, pointerDown);
        for (auto& b : before)
            if (b->stage()) sendPointer(b.get(), Ev::ROLL_OUT, false, sp, pointerDown);
        Event e(Ev::MOUSE_LEAVE);
        st.dispatchEvent(e);
    }

    void key(const InputEvent& in, bool down) {
        uint32_t code = in.keyCode == Keyboard::ESCAPE ? Keyboard::BACK : in.keyCode;  // Escape is Back here
        auto focus = st.focus.lock();
        DisplayObject* target = &st;
        if (focus && focus->stage()) target = focus.get();
        Event e(down ? Ev::KEY_DOWN : Ev::KEY_UP, true);
        e.keyCode = code;
        e.charCode = in.text.empty() ? 0 : static_cast<unsigned char>(in.text[0]);
        target->dispatchEvent(e);
        if (!down || e.isDefaultPrevented()) return;
        // Default actions.
        if (code == Keyboard::BACK) {
            p.closeApp(0);  // Back leaves the app unless a handler prevents it
        } else if (focus && focus->stage() && focus->type() == TextFieldType::Input) {
            if (code == 8) focus->backspace();
            if (code == Keyboard::ENTER && focus->multiline) focus->insertText("\n");
        }
    }

    void text(const InputEvent& in) {
        auto focus = st.focus.lock();
        if (!focus || !focus->stage() || focus->type() != TextFieldType::Input || in.text.empty()) return;
        Event e(Ev::TEXT_INPUT, true);
        e.text = in.text;
        focus->dispatchEvent(e);
        if (!e.isDefaultPrevented()) focus->insertText(in.text);
    }

    void dispatch(const InputEvent& in) {
        switch (in.kind) {
            case InputEvent::PointerMove:
            case InputEvent::PointerDown:
            case InputEvent::PointerUp: {
                Point sp = p.deviceToStage(in.x, in.y);
                mouseX = sp.x;
                mouseY = sp.y;
                followDrag();
                DisplayObject* t = targetAt(sp);
                auto keep = lockOf(t);
                if (in.kind == InputEvent::PointerMove) {
                    updateOver(t, sp);
                    sendPointer(t, Ev::MOUSE_MOVE, true, sp, pointerDown);
                } else if (in.kind == InputEvent::PointerDown) {
                    updateOver(t, sp);
                    pointerDown = true;
                    im.downTarget = keep;
                    auto* tf = dynamic_cast<TextField*>(t);
                    if (tf && tf->type() == TextFieldType::Input)
                        st.focus = std::static_pointer_cast<TextField>(keep);
                    else
                        st.focus.reset();
                    trace("pointerDown", sp, t);
                    sendPointer(t, Ev::MOUSE_DOWN, true, sp, true);
                } else {
                    // The finger lifts: up (and click) first, roll-outs after.
                    pointerDown = false;
                    auto pressed = im.downTarget.lock();
                    im.downTarget.reset();
                    trace("pointerUp", sp, t);
                    sendPointer(t, Ev::MOUSE_UP, true, sp, false);
                    if (pressed && pressed.get() == t && t->stage()) {
                        trace("click", sp, t);
                        sendPointer(t, Ev::CLICK, true, sp, false);
                    }
                    updateOver(targetAt(sp), sp);
                }
                break;
            }
            case InputEvent::PointerLeave: leave({mouseX, mouseY}); break;
            case InputEvent::KeyDown: key(in, true); break;
            case InputEvent::KeyUp: key(in, false); break;
            case InputEvent::Text: text(in); break;
            case InputEvent::Activate:
                if (im.deactivated) {
                    im.deactivated = false;
                    Event e(Ev::ACTIVATE);
                    st.dispatchEvent(e);
                }
                break;
            case InputEvent::Deactivate:
                if (!im.deactivated) {
                    im.deactivated = true;
                    Event e(Ev::DEACTIVATE);
                    st.dispatchEvent(e);
                }
                break;
            case InputEvent::Close: p.closeApp(0); break;
        }
    }
};
}  // namespace

void Player::tick() {
    ++ticks_;
    auto impl = impl_;  // a handler may reset the player; finish this tick on the old state
    auto stage = stage_;
    Stage& st = *stage;

    // 1. Input of the interval before this tick.
    {
        auto q = std::move(impl->input);
        impl->input.clear();
        InputRouter r{*this, st, *impl, st.mouseX_, st.mouseY_, st.pointerDown_};
        for (auto& e : q) {
            if (exitRequested_) break;
            r.dispatch(e);
        }
    }

    // 2. The clock moves on; due timers in due order; then completions from outside.
    const double step = 1000.0 / st.tickRate();
    const int64_t before = clock::getTimer();
    if (clock::isVirtual())
        clock::advanceVirtual(step);
    else
        clock::sampleReal();
    runDueTimers();
    http::poll();
    audio::advance(static_cast<double>(clock::getTimer() - before));
    {
        auto done = std::move(impl->posted);
        impl->posted.clear();
        for (auto& fn : done) fn();
    }

    if (st.frameRate() <= 0) {
        // Suspended: timelines, the per-frame event and drawing wait, except for views over the app.
        if (drawsWhileSuspended() && renderHook) renderHook();
        return;
    }

    // 3. Every playing clip on the display list advances one frame (display-list order, parents first).
    auto& stack = impl->stack;
    auto& entered = impl->entered;
    entered.clear();
    stack.clear();
    stack.push_back({stage, nullptr});
    while (!stack.empty()) {
        Impl::Item item = std::move(stack.back());
        stack.pop_back();
        DisplayObject* o = item.o.get();
        if (item.parent && o->parentRaw() != item.parent) continue;  // taken off meanwhile
        if (!o->isContainer()) continue;
        auto& c = static_cast<DisplayObjectContainer&>(*o);
        // Children as they are before the clip moves: those its new frame brings in start next tick.
        const auto& kids = c.children();
        for (size_t i = kids.size(); i-- > 0;)
            if (kids[i]->isContainer()) stack.push_back({kids[i], o});
        if (auto* mc = dynamic_cast<MovieClip*>(o)) {
            int before = mc->currentFrame();
            mc->advanceFrame();
            if (mc->currentFrame() != before) entered.push_back(std::static_pointer_cast<MovieClip>(item.o));
        }
    }
    stack.clear();

    // 4. The per-frame event, in subscription order.
    FrameBroadcaster::dispatch();

    // 5. Scripts of the frames entered in step 3, in display-list order.
    auto scripts = std::move(entered);
    entered.clear();
    for (auto& w : scripts)
        if (auto mc = w.lock()) mc->runPendingScript();

    // 6. Drawing.
    if (renderHook) renderHook();
}

}  // namespace rt
