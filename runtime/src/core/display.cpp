// Display objects and containers: transforms, bounds, hit tests, bubbling dispatch, child lists.
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "rt/display.h"
#include "rt/stage.h"
#include "rt/text.h"

namespace rt {

namespace {

// The drawn-shape test, after the cheap rejection of a point outside the content's own bounds.
bool selfHit(const DisplayObject& o, double lx, double ly) {
    Rectangle b = o.selfBounds();
    // The four edges still count as inside here, and an object that draws nothing fails at once;
    // hitTestSelf decides the rest.
    if (b.isEmpty() || lx < b.x || ly < b.y || lx > b.right() || ly > b.bottom()) return false;
    return o.hitTestSelf(lx, ly, true);
}

// Bounds of o's content (self and children, visible or not) under the matrix m.
bool boundsUnder(const DisplayObject& o, const Matrix& m, Rectangle& out) {
    // `out` is written only when the result is true. An empty subtree leaves it untouched, so
    // callers must test the result before reading it.
    bool any = false;
    Rectangle self = o.selfBounds();
    if (!self.isEmpty()) {
        out = m.applyRect(self);
        any = true;
    }
    if (o.isContainer()) {
        auto& c = static_cast<const DisplayObjectContainer&>(o);
        for (auto& ch : c.children()) {
            Rectangle r;
            // The parent matrix stands on the left, so a point goes through the child's transform
            // first. Empty children are skipped, because uniting their blank rectangle would
            // stretch the box to a place where nothing is drawn.
            if (!boundsUnder(*ch, m * ch->localMatrix(), r)) continue;
            out = any ? out.unite(r) : r;
            any = true;
        }
    }
    return any;
}

// An object without content still has a place: an empty container at x 30, y 40 measured under its
// local matrix gives {30, 40, 0, 0}.
Rectangle boundsOrOrigin(const DisplayObject& o, const Matrix& m) {
    Rectangle r;
    if (boundsUnder(o, m, r)) return r;
    Point p = m.apply(0, 0);
    return {p.x, p.y, 0, 0};
}

// Drawn-shape test of a subtree, visibility ignored (the hit test of code, not of the pointer).
bool shapeUnder(const DisplayObject& o, const Matrix& m, double sx, double sy) {
    // The point stays in stage coordinates on the way down and is brought into each object's own
    // space by inverting that object's full matrix.
    Point l = m.inverted().apply(sx, sy);
    if (selfHit(o, l.x, l.y)) return true;
    if (o.isContainer()) {
        for (auto& ch : static_cast<const DisplayObjectContainer&>(o).children())
            if (shapeUnder(*ch, m * ch->localMatrix(), sx, sy)) return true;
    }
    return false;
}

// Drawn-shape test of the visible parts of a subtree (what the pointer can touch).
bool visibleShapeUnder(const DisplayObject& o, const Matrix& m, double sx, double sy) {
    if (!o.visible || o.isMaskOfOther || o.isHitAreaOfOther) return false;
    // The mask gets stage coordinates, because hitTestPoint applies the mask's own concatenated
    // matrix; the mask need not sit in this subtree.
    if (auto mk = o.mask(); mk && !mk->hitTestPoint(sx, sy, true)) return false;
    Point l = m.inverted().apply(sx, sy);
    if (selfHit(o, l.x, l.y)) return true;
    if (o.isContainer()) {
        for (auto& ch : static_cast<const DisplayObjectContainer&>(o).children())
            if (visibleShapeUnder(*ch, m * ch->localMatrix(), sx, sy)) return true;
    }
    return false;
}

bool onStageOf(const DisplayObject& o) { return o.stage() != nullptr; }

// Parents hear the event before their children. A child that a handler takes out during the walk
// is still in the copied list and still receives the event.
void dispatchTree(DisplayObject& o, const char* type) {
    if (o.hasEventListener(type)) {
        Event e(type);
        o.dispatchEvent(e);
    }
    if (o.isContainer()) {
        auto kids = static_cast<DisplayObjectContainer&>(o).children();  // copy: handlers may change the list
        for (auto& k : kids) dispatchTree(*k, type);
    }
}

bool anyListenerOnPath(const DisplayObject* o, const char* type) {
    for (; o; o = o->parentRaw())
        if (o->hasEventListener(type)) return true;
    return false;
}

}  // namespace

// ---- DisplayObject ----

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setAlpha(double a) {
    // NaN is refused before the clamp, since comparisons with it are false and std::clamp would
    // pass it through.
    if (std::isnan(a)) return;
    alpha_ = std::clamp(a, 0.0, 1.0);
}

double DisplayObject::width() const { return boundsOrOrigin(*this, localMatrix()).width; }
double DisplayObject::height() const { return boundsOrOrigin(*this, localMatrix()).height; }

namespace {
// Extent in the parent along one axis = |cos r|·|s|·own + |sin r|·|s'|·other (own, other: the object's own
// bounds along this axis and the other one; s' the other axis's scale). The scale of this axis that gives
// the extent `want`, keeping its sign (mirroring); nullopt when none does.
std::optional<double> axisScale(double want, double rotation, double scale, double own, double otherScale,
                                double other) {
    double r = rotation * M_PI / 180.0, c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    if (rotation == 0) c = 1, s = 0;
    // Without rotation, own 50 and want 100 give need 100, per 50 and scale 2, or -2 for a
    // mirrored object. A negative `want` counts as 0.
    double need = std::max(0.0, want) - s * std::abs(otherScale) * other, per = c * own;
    // At 90 degrees the cosine is about 6e-17, so this scale hardly moves the extent and the
    // division would give a huge number. A negative `need` means the other axis alone already
    // exceeds the wanted extent.
    if (per <= 1e-12 || need < 0) return std::nullopt;
    return (scale < 0 ? -1 : 1) * need / per;
}
}  // namespace

// Only scaleX changes for a width, only scaleY for a height.
void DisplayObject::setWidth(double w) {
    if (std::isnan(w)) return;
    if (setOwnWidth(w)) return;
    // Bounds under the identity matrix are free of this object's own scale and rotation, as
    // axisScale expects. Without content the width is 0, no scale is found and scaleX keeps its
    // value.
    Rectangle lb = boundsOrOrigin(*this, Matrix{});
    if (auto s = axisScale(w, rotation, scaleX, lb.width, scaleY, lb.height)) scaleX = *s;
}

void DisplayObject::setHeight(double h) {
    if (std::isnan(h)) return;
    if (setOwnHeight(h)) return;
    Rectangle lb = boundsOrOrigin(*this, Matrix{});
    if (auto s = axisScale(h, rotation, scaleY, lb.height, scaleX, lb.width)) scaleY = *s;
}

void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& m) {
    // The old mask is released before the new one is marked. If the same object is set again, its
    // flag goes false and then true; the other order would leave it unmarked. The link is weak, so
    // something else must own the mask.
    if (auto old = mask_.lock()) old->isMaskOfOther = false;
    mask_ = m;
    if (m) m->isMaskOfOther = true;
}

void DisplayObject::setHitArea(const std::shared_ptr<DisplayObject>& h) {
    if (auto old = hitArea_.lock()) old->isHitAreaOfOther = false;
    hitArea_ = h;
    if (h) h->isHitAreaOfOther = true;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parentRaw_) o = o->parentRaw_;
    // A detached tree gives null, because its topmost object is not a Stage. A Stage returns
    // itself.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

std::shared_ptr<DisplayObject> DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parentRaw_) o = o->parentRaw_;
    return const_cast<DisplayObject*>(o)->weak_from_this().lock();
}

Matrix DisplayObject::localMatrix() const {
    if (rotation == 0) return {scaleX, 0, 0, scaleY, x, y};
    double r = rotation * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
    // With rotation 90, scaleX 2 and scaleY 3 this is about {0, 2, -3, 0, x, y}.
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parentRaw_; p; p = p->parentRaw_) m = p->localMatrix() * m;
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix m = concatenatedMatrix();
    // Goes up to global space and back down into `space`; a null `space` leaves the bounds global.
    if (space) m = space->concatenatedMatrix().inverted() * m;
    return boundsOrOrigin(*this, m);
}

Rectangle DisplayObject::localBounds() const { return boundsOrOrigin(*this, Matrix{}); }

bool DisplayObject::hitTestSelf(double lx, double ly, bool) const { return selfBounds().contains(lx, ly); }

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) {
        Rectangle b = getBounds(nullptr);
        return stageX >= b.x && stageX <= b.right() && stageY >= b.y && stageY <= b.bottom() && !b.isEmpty();
    }
    return shapeUnder(*this, concatenatedMatrix(), stageX, stageY);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return !getBounds(nullptr).intersection(other.getBounds(nullptr)).isEmpty();
}

bool DisplayObject::dispatchEvent(Event& e) {
    // Keep the whole path alive while handlers run: one of them may remove or drop an ancestor.
    std::vector<DisplayObject*> path;
    std::vector<std::shared_ptr<DisplayObject>> keep;
    for (DisplayObject* o = this; o; o = o->parentRaw_) {
        path.push_back(o);
        if (!e.bubbles) break;
    }
    keep.reserve(path.size());
    for (auto* o : path)
        if (auto sp = o->weak_from_this().lock()) keep.push_back(std::move(sp));
    const size_t n = path.size();

    e.target = this;
    if (e.targetRef.expired()) e.targetRef = weak_from_this();
    e.propagationStopped = e.immediateStopped = false;
    bool ran = false;
    // The path was fixed before the first handler ran, so re-parenting inside a handler does not
    // change who hears this event. A stop takes effect after the current object's listeners
    // return.
    for (size_t i = 0; i < n; ++i) {
        e.currentTarget = path[i];
        e.eventPhase = i == 0 ? EventPhase::AtTarget : EventPhase::Bubbling;
        ran |= path[i]->invokeListeners(e);
        if (e.propagationStopped) break;
    }
    e.currentTarget = nullptr;
    return ran;
}

// ---- DisplayObjectContainer ----

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may have other owners and outlive the container; their raw parent pointer would
    // then dangle.
    for (auto& c : children_) {
        c->parentRaw_ = nullptr;
        c->parent_.reset();
    }
}

DisplayObjectPtr DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    // A child that is already here is taken out before it is put back, so its last possible index
    // is one lower: 2 in a list of three.
    return addChildAt(child, numChildren() - (child && child->parentRaw_ == this ? 1 : 0));
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child) return nullptr;
    // The contains test catches a child that is an ancestor of this container. Such a loop would
    // make walks up the parents, as in stage(), run forever.
    if (child.get() == this || (child->isContainer() && static_cast<DisplayObjectContainer&>(*child).contains(this)))
        throw std::invalid_argument("addChild: an object cannot contain itself");
    if (child->parentRaw_ == this) {
        setChildIndex(child, index);
        return child;
    }
    DisplayObjectPtr keep = child;  // the old parent may hold the only other reference
    if (child->parentRaw_) child->parentRaw_->removeChild(child.get());
    if (child->parentRaw_) return child;  // a removal handler re-parented it; leave it there
    // Clamped after the removal handlers have run, because they may have changed this list.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    // The links are set before the events go out, so that ADDED can climb through the new
    // ancestors and handlers can find the stage.
    child->parentRaw_ = this;
    child->parent_ = std::static_pointer_cast<DisplayObjectContainer>(weak_from_this().lock());
    if (anyListenerOnPath(child.get(), Ev::ADDED)) {
        Event e(Ev::ADDED, true);
        child->dispatchEvent(e);
    }
    // An ADDED handler may have moved the child away again, so its parent is checked once more.
    if (child->parentRaw_ == this && onStageOf(*this)) dispatchTree(*child, Ev::ADDED_TO_STAGE);
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }

// Both events go out while the child is still attached, so REMOVED can bubble and handlers still
// find the stage; detaching comes last. `keep` holds the child alive when the list had the last
// reference.
DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (!child || child->parentRaw_ != this) return nullptr;
    DisplayObjectPtr keep;
    for (auto& c : children_)
        if (c.get() == child) keep = c;
    if (!keep) return nullptr;
    if (anyListenerOnPath(child, Ev::REMOVED)) {
        Event e(Ev::REMOVED, true);
        child->dispatchEvent(e);
    }
    if (child->parentRaw_ == this && onStageOf(*this)) dispatchTree(*child, Ev::REMOVED_FROM_STAGE);
    if (child->parentRaw_ != this) return keep;  // moved by a handler
    // Looked up again, because handlers may have shifted the list.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    child->parentRaw_ = nullptr;
    child->parent_.reset();
    return keep;
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    return removeChild(children_[static_cast<size_t>(index)]);
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) {
        size_t before = children_.size();
        removeChild(children_.back());
        if (children_.size() >= before) break;  // a handler keeps re-adding; give up rather than spin
    }
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    DisplayObjectPtr keep = *it;
    children_.erase(it);
    // Clamped against the list without the child, so the index is the final position: in A, B, C,
    // moving A to 1 gives B, A, C.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c;
    return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    for (; o; o = o->parentRaw())
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    // Stable, so children that compare equal keep their order. `less` must return false for equal
    // objects.
    std::stable_sort(children_.begin(), children_.end(),
                     [&](const DisplayObjectPtr& a, const DisplayObjectPtr& b) { return less(*a, *b); });
}

Rectangle DisplayObjectContainer::localBounds() const { return boundsOrOrigin(*this, Matrix{}); }

// Pointer hit: found=false means nothing here; found with target=nullptr means content without input of its
// own was hit (a shape, a bitmap) and the nearest container that takes input owns it.
namespace {
struct Hit {
    bool found = false;
    DisplayObject* target = nullptr;
};

Hit hitInput(DisplayObject& o, const Matrix& m, double sx, double sy) {
    if (!o.visible || o.isMaskOfOther || o.isHitAreaOfOther) return {};
    if (auto mk = o.mask(); mk && !mk->hitTestPoint(sx, sy, true)) return {};
    if (!o.isContainer()) {
        Point l = m.inverted().apply(sx, sy);
        if (!selfHit(o, l.x, l.y)) return {};
        if (!o.isInteractive()) return {true, nullptr};
        return o.mouseEnabled ? Hit{true, &o} : Hit{};  // input off: the pointer passes through
    }
    auto& c = static_cast<DisplayObjectContainer&>(o);
    auto hitArea = o.hitArea();
    // A point outside the hit area rejects the container together with its children, whatever they
    // draw.
    if (hitArea && !hitArea->hitTestPoint(sx, sy, true)) return {};
    // The container answers as one piece here: children are asked for visible shapes, not for
    // their own input settings.
    if (!c.mouseChildren) {
        if (!o.mouseEnabled) return {};
        if (hitArea) return {true, &o};
        return visibleShapeUnder(o, m, sx, sy) ? Hit{true, &o} : Hit{};
    }
    auto& kids = c.children();
    // Runs from the end of the list, so later children get the pointer before earlier ones.
    for (size_t i = kids.size(); i-- > 0;) {
        DisplayObject& k = *kids[i];
        Hit h = hitInput(k, m * k.localMatrix(), sx, sy);
        if (!h.found) continue;
        if (h.target) return h;
        // For a shape in container A inside container B, A becomes the target. With A's input off,
        // A reports nothing for that shape, so B does not get the pointer through it either.
        if (o.mouseEnabled) return {true, &o};
        // Input off here: what lies below may still take it.
    }
    if (hitArea) return o.mouseEnabled ? Hit{true, &o} : Hit{};
    Point l = m.inverted().apply(sx, sy);
    if (selfHit(o, l.x, l.y)) return o.mouseEnabled ? Hit{true, &o} : Hit{};
    return {};
}
}  // namespace

DisplayObject* DisplayObjectContainer::hitTestInput(double stageX, double stageY) {
    Hit h = hitInput(*this, concatenatedMatrix(), stageX, stageY);
    return h.found ? h.target : nullptr;
}

// ---- Sprite: dragging (the drawing members live with the renderer) ----

void Sprite::startDrag(bool lockCenter) {
    // The sprite must be owned by a shared_ptr; otherwise the player receives a null pointer.
    Player::instance().startDrag(std::static_pointer_cast<Sprite>(weak_from_this().lock()), lockCenter);
}

void Sprite::stopDrag() { Player::instance().stopDrag(this); }

// ---- subtree switches ----

void playAll(DisplayObject& root) {
    if (auto* mc = dynamic_cast<MovieClip*>(&root)) mc->play();
    if (root.isContainer()) {
        auto kids = static_cast<DisplayObjectContainer&>(root).children();
        for (auto& k : kids) playAll(*k);
    }
}

void stopAll(DisplayObject& root) {
    if (auto* mc = dynamic_cast<MovieClip*>(&root)) mc->stop();
    if (root.isContainer()) {
        auto kids = static_cast<DisplayObjectContainer&>(root).children();
        for (auto& k : kids) stopAll(*k);
    }
}

// Overwrites the switches of the whole subtree. Turning input off and on again does not bring back
// a child that was off before.
void setMouseEnabledAll(DisplayObject& root, bool on) {
    root.mouseEnabled = on;
    if (auto* s = dynamic_cast<Sprite*>(&root)) s->enabled = on;
    if (root.isContainer()) {
        auto& c = static_cast<DisplayObjectContainer&>(root);
        c.mouseChildren = on;
        auto kids = c.children();
        for (auto& k : kids) setMouseEnabledAll(*k, on);
    }
}

}  // namespace rt
