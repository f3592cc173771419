/*
 * Turns display objects into push buttons: registration hangs a hit area on the object, hooks
 * press, release and roll-out in the touch input manager and keeps one record per button in a
 * shared State. The touch handlers hold weak references and look the record up again on each
 * event, so an event for a removed button does nothing. An accepted press shrinks the clip, its
 * release restores it, runs the callback and plays the sound, and a roll-out only restores it.
 * Register a button before changing its sound or its shrinking clip, because those calls ignore
 * unknown objects.
 */
#include "system/ButtonManager.h"

#include <algorithm>
#include <vector>

#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/time.h"
#include "system/MyClickManager.h"
#include "system/SeHook.h"

namespace game {

namespace {

double nowMs() { return static_cast<double>(rt::clock::getTimer()); }

// The pixels that take the pointer: the library's hitAreaDummyBmp, or a transparent stand-in.
rt::BitmapDataPtr hitAreaPixels() {
    if (auto d = rt::Library::instance().bitmapData("hitAreaDummyBmp")) return d;
    static rt::BitmapDataPtr standIn = std::make_shared<rt::BitmapData>(4, 4, true, 0x00FFFFFF);
    return standIn;
}

}  // namespace

struct ButtonManager::State {
    struct Record {
        std::weak_ptr<rt::DisplayObject> buttonMC;
        std::weak_ptr<rt::DisplayObject> hitAreaMC;
        Callback function;
        double effectScale = 1;
        // Scale at rest, which a release or roll-out puts back: the button's own or, after
        // setOtherReduction, that of the clip that shrinks in its place.
        double stdScaleX = 1, stdScaleY = 1;
        std::optional<std::string> sound;
        double oldTapTime = 0;
        int oldTapChancelFlg = 0;
        double downTime = 0;
        double downTimeSa = 0;
        std::weak_ptr<rt::DisplayObject> otherReductionMc;
    };

    std::shared_ptr<MyClickManager> clicks;
    std::function<bool()> isSuspended;
    std::string standardSeStr = "SE_BUTTON";
    std::vector<Record> records;

    // Runs only at registration, so records of freed buttons can stay in the list until the next
    // one; find passes over them.
    void prune() {
        records.erase(
            std::remove_if(records.begin(), records.end(), [](const Record& r) { return r.buttonMC.expired(); }),
            records.end());
    }

    // The result points into the records vector, so it must not be used after a registration or
    // removal, which can move or erase the elements.
    Record* find(const std::weak_ptr<rt::DisplayObject>& button) {
        for (auto& r : records)
            if (!r.buttonMC.expired() && sameObject(r.buttonMC, button)) return &r;
        return nullptr;
    }

    void restoreScale(Record& r) {
        if (auto other = r.otherReductionMc.lock()) {
            other->scaleX = r.stdScaleX;
            other->scaleY = r.stdScaleY;
            return;
        }
        if (auto hit = r.hitAreaMC.lock()) hit->scaleX = hit->scaleY = 1;
        if (auto b = r.buttonMC.lock()) {
            b->scaleX = r.stdScaleX;
            b->scaleY = r.stdScaleY;
        }
    }

    void onDown(const std::weak_ptr<rt::DisplayObject>& button) {
        Record* r = find(button);
        if (!r) return;
        const double now = nowMs();
        // A dropped press leaves oldTapTime alone, so fast tapping cannot extend the guard: after
        // an accepted press at 5000, one at 5060 is dropped and one at 5100 is accepted, as 100 is
        // not below 100.
        if (now - r->oldTapTime < RETAP_GUARD_MS) {
            r->oldTapChancelFlg = 1;  // this press and its release or roll-out are dropped
            return;
        }
        // Only the other clip shrinks here, so the hit area inside the button needs no correction.
        if (auto other = r->otherReductionMc.lock()) {
            other->scaleX = r->stdScaleX * r->effectScale;
            other->scaleY = r->stdScaleY * r->effectScale;
        } else {
            // The area that takes the pointer keeps its size on the screen while the button shrinks.
            if (auto hit = r->hitAreaMC.lock(); hit && r->effectScale != 0)
                hit->scaleX = hit->scaleY = 1 / r->effectScale;
            // With a rest scale of 2 and a press scale of 0.8 the button goes to 1.6 while its hit
            // area goes to 1.25; 0.8 times 1.25 is 1, so the touch size is unchanged. A press
            // scale of 0 skips the hit area because it has no inverse.
            if (auto b = r->buttonMC.lock()) {
                b->scaleX = r->stdScaleX * r->effectScale;
                b->scaleY = r->stdScaleY * r->effectScale;
            }
        }
        r->downTime = now;
        r->downTimeSa = 0;
        r->oldTapTime = now;
    }

    void onUp(const std::weak_ptr<rt::DisplayObject>& button, rt::Event& e) {
        Record* r = find(button);
        if (!r) return;
        if (r->oldTapChancelFlg > 0) {
            r->oldTapChancelFlg = 0;
            return;
        }
        restoreScale(*r);
        // Set before the callback runs, so the callback can already read this press's duration
        // through getTimeSa.
        r->downTimeSa = nowMs() - r->downTime;
        // The callback is copied because it may remove or re-register its own button, which would
        // destroy or replace the stored function while it runs. For the same reason r must not be
        // used after the call.
        Callback cb = r->function;
        if (cb) cb(e);
        // The callback may have changed the sound or unregistered the button: look the sound up only now.
        Record* after = find(button);
        if (!after || !after->sound) return;
        const std::string se = *after->sound;
        if (isSuspended && isSuspended()) return;
        SeHook::play(se);
    }

    // A press that ends here runs no callback and plays no sound, and downTimeSa keeps the 0 that
    // onDown gave it.
    void onOut(const std::weak_ptr<rt::DisplayObject>& button) {
        Record* r = find(button);
        if (!r) return;
        if (r->oldTapChancelFlg > 0) {
            r->oldTapChancelFlg = 0;
            return;
        }
        restoreScale(*r);
    }
};

ButtonManager::ButtonManager(std::shared_ptr<MyClickManager> clickManager, std::function<bool()> isSuspended)
    : state_(std::make_shared<State>()) {
    state_->clicks = std::move(clickManager);
    state_->isSuspended = std::move(isSuspended);
}

// Touch entries are not removed here. Their handlers hold the state weakly, so once it is gone
// they find nothing to lock and return.
ButtonManager::~ButtonManager() = default;

void ButtonManager::addEventListenerDownUp(const rt::DisplayObjectPtr& t, Callback cb, double s, int k) {
    regist(t, std::move(cb), s, k, Anchor::Centre);
}
void ButtonManager::addEventListenerDownStandard(const rt::DisplayObjectPtr& t, Callback cb, double s, int k) {
    regist(t, std::move(cb), s, k, Anchor::Bottom);
}
void ButtonManager::addEventListenerUpStandard(const rt::DisplayObjectPtr& t, Callback cb, double s, int k) {
    regist(t, std::move(cb), s, k, Anchor::Top);
}
void ButtonManager::addEventListenerRightStandard(const rt::DisplayObjectPtr& t, Callback cb, double s, int k) {
    regist(t, std::move(cb), s, k, Anchor::Right);
}
void ButtonManager::addEventListenerLeftStandard(const rt::DisplayObjectPtr& t, Callback cb, double s, int k) {
    regist(t, std::move(cb), s, k, Anchor::Left);
}

void ButtonManager::regist(const rt::DisplayObjectPtr& targetMC, Callback cb, double changeScale, int key,
                           Anchor anchor) {
    if (!targetMC) return;
    State& st = *state_;
    st.prune();

    // 1-2. The hit area: one bitmap stretched over the button's size as measured in its parent.
    const double w = targetMC->width(), h = targetMC->height();
    auto hitMC = std::make_shared<rt::Sprite>();
    auto bmp = std::make_shared<rt::Bitmap>(hitAreaPixels(), true);
    bmp->pixelSnapping = true;
    hitMC->addChild(bmp);
    bmp->setWidth(w);
    bmp->setHeight(h);
    // The offsets are in the button's own coordinates, where its origin is 0,0. For a size of 200
    // by 80, Centre covers x -100 to 100 and y -40 to 40, while Bottom covers the same x and y -80
    // to 0.
    switch (anchor) {
        case Anchor::Centre: bmp->x = -w / 2, bmp->y = -h / 2; break;
        case Anchor::Bottom: bmp->x = -w / 2, bmp->y = -h; break;
        case Anchor::Top: bmp->x = -w / 2, bmp->y = 0; break;
        case Anchor::Right: bmp->x = -w, bmp->y = -h / 2; break;
        case Anchor::Left: bmp->x = 0, bmp->y = -h / 2; break;
    }
    hitMC->mouseEnabled = false;
    hitMC->mouseChildren = false;
    // Only a container can own the hit area. For another kind of object nothing keeps hitMC alive
    // after this method, so the weak reference in the record expires and getHitArea returns null.
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(targetMC.get())) {
        container->addChild(hitMC);
        // Every touch on the button or its hit area is aimed at the button itself.
        container->mouseChildren = false;
    }

    // 3. Press, release and roll-out through the touch input manager.
    std::weak_ptr<State> ws = state_;
    // A handler that holds the button strongly could keep it alive through its own touch entry;
    // the weak pointer leaves its lifetime to the display tree and the owner. The lock inside each
    // handler keeps the state alive until the handler returns, even if the callback destroys the
    // manager.
    std::weak_ptr<rt::DisplayObject> wb = targetMC;
    if (st.clicks) {
        st.clicks->addEventListenerDownUp(
            targetMC,
            [ws, wb](rt::Event&) {
                if (auto s = ws.lock()) s->onDown(wb);
            },
            [ws, wb](rt::Event& e) {
                if (auto s = ws.lock()) s->onUp(wb, e);
            });
        st.clicks->addEventListenerOut(targetMC, [ws, wb](rt::Event&) {
            if (auto s = ws.lock()) s->onOut(wb);
        });
    }

    // 4. The record (a repeated registration replaces it; its touch entry keeps the first handlers).
    State::Record* r = st.find(wb);
    if (!r) {
        st.records.emplace_back();
        r = &st.records.back();
    }
    r->buttonMC = targetMC;
    r->hitAreaMC = hitMC;
    r->function = std::move(cb);
    r->effectScale = changeScale;
    // The scale at this moment is what each release returns to, so a button has to be at its rest
    // scale when it is registered.
    r->stdScaleX = targetMC->scaleX;
    r->stdScaleY = targetMC->scaleY;
    r->oldTapTime = nowMs();
    r->oldTapChancelFlg = 0;
    // Has to follow the assignment of buttonMC, by which the record is found. Without a sound
    // argument it copies the current standard sound, so registering a button again also discards a
    // sound set for it earlier.
    changeSoundEfect(targetMC);

    // 5. The key.
    if (key != NO_KEY && st.clicks) st.clicks->setKey(targetMC, key);
}

void ButtonManager::changeSoundEfect(const rt::DisplayObjectPtr& targetMC, std::optional<std::string> seStr) {
    if (!targetMC) return;
    if (auto* r = state_->find(targetMC)) r->sound = seStr ? *seStr : state_->standardSeStr;
}

void ButtonManager::setStandardSeStr(const std::string& seStr) { state_->standardSeStr = seStr; }

const std::string& ButtonManager::getStandardSeStr() const { return state_->standardSeStr; }

// Call it while reductionMC is at rest, since its present scale is the one restored later. The
// clip is held weakly, so the caller keeps it alive.
void ButtonManager::setOtherReduction(const rt::DisplayObjectPtr& targetMC, const rt::DisplayObjectPtr& reductionMC) {
    if (!targetMC || !reductionMC) return;
    auto* r = state_->find(targetMC);
    if (!r) return;
    r->otherReductionMc = reductionMC;
    r->stdScaleX = reductionMC->scaleX;
    r->stdScaleY = reductionMC->scaleY;
}

// Also 0 before the first press and after a press that ended in a roll-out, since only onUp stores
// a duration.
std::optional<double> ButtonManager::getTimeSa(const rt::DisplayObjectPtr& targetMC) const {
    if (!targetMC) return std::nullopt;
    if (auto* r = state_->find(targetMC)) return r->downTimeSa;
    return std::nullopt;
}

bool ButtonManager::isRegistered(const rt::DisplayObjectPtr& targetMC) const {
    return targetMC && state_->find(targetMC) != nullptr;
}

rt::DisplayObjectPtr ButtonManager::getHitArea(const rt::DisplayObjectPtr& targetMC) const {
    if (!targetMC) return nullptr;
    auto* r = state_->find(targetMC);
    return r ? r->hitAreaMC.lock() : nullptr;
}

void ButtonManager::removeEventListenerSingle(const rt::DisplayObjectPtr& targetMC) {
    if (!targetMC) return;
    try {
        auto& recs = state_->records;
        std::weak_ptr<rt::DisplayObject> w = targetMC;
        recs.erase(
            std::remove_if(recs.begin(), recs.end(), [&](const State::Record& r) { return sameObject(r.buttonMC, w); }),
            recs.end());
        if (state_->clicks) state_->clicks->removeEventListenerAll(targetMC);
    } catch (...) {
        // Removal reports nothing.
    }
}

void ButtonManager::removeEventListenerAll() {
    // The buttons are collected first because removeEventListenerSingle erases from records, which
    // would break a loop running over it. The strong pointers also keep each button alive until
    // its touch entry is removed.
    std::vector<rt::DisplayObjectPtr> buttons;
    for (auto& r : state_->records)
        if (auto b = r.buttonMC.lock()) buttons.push_back(b);
    for (auto& b : buttons) removeEventListenerSingle(b);
    // Drops what the loop could not reach: records whose buttons are already freed.
    state_->records.clear();
}

}  // namespace game
