// The display tree: child lists, transforms, bounds, sizes, hit tests, masks and hit areas.
#include <cmath>
#include <stdexcept>

#include "helpers.h"

using namespace rt;
using rtt::RuntimeTest;

// Builds small trees of sprites, boxes and clips, changes them step by step and checks what the
// objects then report. The steps of a test build on the state the earlier ones left, so moving or
// dropping one changes the numbers expected further down. Tests that need global coordinates or
// stage events attach their tree to the fixture's stage(); the others work on loose objects.
// Results that come out of transforms are compared within a small tolerance, stored values
// exactly.
class Display : public RuntimeTest {};

namespace {
// The four parts are checked separately with non-fatal expectations, so one wrong rectangle
// reports each part that is off. The tolerance absorbs the rounding that scales and rotations
// bring in.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}
}  // namespace

TEST_F(Display, ChildListOperationsKeepOrderAndParents) {
    auto p = std::make_shared<Sprite>();
    auto a = rtt::box(0, 0, 1, 1, "a"), b = rtt::box(0, 0, 1, 1, "b"), c = rtt::box(0, 0, 1, 1, "c");
    p->addChild(a);
    p->addChild(b);
    p->addChildAt(c, 0);  // bottom
    EXPECT_EQ(p->getChildAt(0), c);
    EXPECT_EQ(p->getChildIndex(b), 2);
    // The list runs from bottom to top: it was c, a, b and becomes a, b, c. Re-adding a below then
    // gives b, c, a, with no second entry for a.
    p->setChildIndex(c, 99);  // raise to the top (out-of-range indexes clamp)
    EXPECT_EQ(p->getChildAt(2), c);
    p->addChild(a);  // re-adding moves to the top
    EXPECT_EQ(p->getChildAt(2), a);
    EXPECT_EQ(p->getChildByName("b"), b);
    EXPECT_EQ(p->getChildByName("nobody"), nullptr);
    EXPECT_EQ(p->getChildAt(7), nullptr);
    EXPECT_EQ(p->addChild(nullptr), nullptr);  // a missing optional child is skipped

    auto q = std::make_shared<Sprite>();
    q->addChild(b);  // moving to another parent takes it out of the first
    // Of b, c, a only c and a are left, although p was never told to remove b: addChild on the new
    // parent did it.
    EXPECT_EQ(p->numChildren(), 2);
    EXPECT_EQ(b->parent(), q);
    EXPECT_EQ(p->removeChild(b), nullptr);  // not a child: nothing happens
    EXPECT_EQ(q->removeChild(b), b);
    EXPECT_EQ(b->parent(), nullptr);

    q->addChild(p);
    EXPECT_TRUE(q->contains(a.get()));
    // q already holds p, so putting q into p would close a loop in the tree. An object as its own
    // child is the shortest such loop, and both are refused with an exception.
    EXPECT_THROW(p->addChild(q), std::invalid_argument);
    EXPECT_THROW(p->addChild(p), std::invalid_argument);
}

TEST_F(Display, ChildrenOutlivingTheirParentForgetIt) {
    auto child = rtt::box(0, 0, 1, 1);
    {
        // p is the sole owner of the sprite and goes at the end of this block, while child is
        // still held outside. The link back to the parent has to be cleared by then, or it would
        // point at a destroyed object.
        auto p = std::make_shared<Sprite>();
        p->addChild(child);
    }
    EXPECT_EQ(child->parentRaw(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
}

TEST_F(Display, PropertiesReadBackAsWrittenAndAlphaIsClamped) {
    Sprite s;
    s.x = 10.123456789;
    s.scaleX = -0.5;
    s.rotation = 33.3;
    // Compared exactly on purpose: a value recomputed from a matrix of scale and rotation could
    // come back slightly changed, and a negative scale could come back as a rotation.
    EXPECT_EQ(s.x, 10.123456789);
    EXPECT_EQ(s.scaleX, -0.5);
    EXPECT_EQ(s.rotation, 33.3);
    s.setAlpha(1.7);
    EXPECT_EQ(s.alpha(), 1.0);
    s.setAlpha(-3);
    EXPECT_EQ(s.alpha(), 0.0);
    s.setAlpha(0.25);
    EXPECT_EQ(s.alpha(), 0.25);
}

TEST_F(Display, BoundsInAnySpaceCountInvisibleChildrenAndNestedTransforms) {
    auto root = std::make_shared<Sprite>();
    root->x = 100;
    root->y = 50;
    auto inner = std::make_shared<Sprite>();
    inner->x = 10;
    inner->scaleX = 2;
    auto hidden = rtt::box(0, 0, 10, 20);
    hidden->visible = false;
    auto shown = rtt::box(-5, -5, 5, 5);
    inner->addChild(hidden);
    inner->addChild(shown);
    root->addChild(inner);
    stage().addChild(root);
    // In inner's own space hidden covers 0..10 by 0..20 and shown covers -5..0 by -5..0, so the
    // union starts at -5, -5 and is 15 by 25. Without the invisible box it would be 5 by 5.
    expectRect(inner->getBounds(inner.get()), -5, -5, 15, 25);
    // One level up, inner's scale and offset apply: x is 10 + 2 * -5 = 0 and the width 2 * 15 =
    // 30, while y and height stay.
    expectRect(inner->getBounds(root.get()), 0, -5, 30, 25);
    // A null space means global coordinates, which adds root's own offset of 100, 50.
    expectRect(inner->getBounds(nullptr), 100, 45, 30, 25);
    // The space asked for may also lie below the object: the transforms of root and inner are
    // undone, giving inner's local numbers again.
    expectRect(root->getBounds(hidden.get()), -5, -5, 15, 25);
    // width() is measured in the parent's space, so it includes the object's own scale: 30, not
    // 15.
    EXPECT_NEAR(inner->width(), 30, 1e-9);
    EXPECT_NEAR(inner->height(), 25, 1e-9);
    auto empty = std::make_shared<Sprite>();
    empty->x = 7;
    root->addChild(empty);
    // With nothing inside, the bounds are a rectangle of no size at the object's origin, not at 0,
    // 0 of the space asked for.
    expectRect(empty->getBounds(root.get()), 7, 0, 0, 0);
}

TEST_F(Display, RotatedBoundsAndCoordinateConversionsAgree) {
    auto s = rtt::box(0, 0, 100, 50);
    s->x = 200;
    s->y = 100;
    s->rotation = 90;
    stage().addChild(s);
    // Turned by 90 degrees, a local point x, y lands at 200 - y, 100 + x. The 100 by 50 box
    // therefore covers 150..200 by 100..200, and the point 10, 20 below goes to 180, 110.
    expectRect(s->getBounds(nullptr), 150, 100, 50, 100);
    Point g = s->localToGlobal({10, 20});
    EXPECT_NEAR(g.x, 180, 1e-9);
    EXPECT_NEAR(g.y, 110, 1e-9);
    Point l = s->globalToLocal(g);
    EXPECT_NEAR(l.x, 10, 1e-9);
    EXPECT_NEAR(l.y, 20, 1e-9);
}

TEST_F(Display, SettingWidthAndHeightRescalesToMatchTheBoundsInTheParent) {
    auto s = rtt::box(0, 0, 40, 10);
    s->scaleX = -1;  // mirrored: the sign stays
    s->setWidth(120);
    // The width was 40 and 120 is asked for, so the scale grows by 3 and keeps its sign: -1
    // becomes -3.
    EXPECT_NEAR(s->scaleX, -3, 1e-12);
    EXPECT_NEAR(s->width(), 120, 1e-9);
    s->setHeight(5);
    EXPECT_NEAR(s->scaleY, 0.5, 1e-12);
    s->rotation = 30;
    // Once turned, the width in the parent depends on both scales, so dividing 130 by the unscaled
    // width would not do. Each size is read right after it is set, because setting the other one
    // may change it.
    s->setWidth(130);  // rotated: the bounds in the parent still come out as asked
    EXPECT_NEAR(s->width(), 130, 1e-9);
    s->setHeight(100);
    EXPECT_NEAR(s->height(), 100, 1e-9);
    auto empty = std::make_shared<Sprite>();
    // The current width is 0, so no factor can reach 50; the scale must stay 1 rather than become
    // infinite.
    empty->setWidth(50);  // nothing to scale
    EXPECT_EQ(empty->scaleX, 1);
}

TEST_F(Display, HitTestPointByBoxOrShapeIgnoresVisibility) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0);
    s->graphics().drawCircle(50, 50, 50);
    s->graphics().endFill();
    s->x = 100;
    stage().addChild(s);
    s->visible = false;
    // The circle's centre is at 150, 50 on the stage. This point is 45 away on both axes, about
    // 63.6 in all, which is beyond the radius of 50 but within the box 100..200 by 0..100.
    EXPECT_TRUE(s->hitTestPoint(105, 5, false));  // inside the box, outside the circle
    EXPECT_FALSE(s->hitTestPoint(105, 5, true));
    EXPECT_TRUE(s->hitTestPoint(150, 50, true));
    EXPECT_FALSE(s->hitTestPoint(99, 50, false));
}

TEST_F(Display, MaskAndHitAreaBookkeeping) {
    auto content = rtt::box(0, 0, 100, 100);
    auto m1 = rtt::box(0, 0, 10, 10), m2 = rtt::box(0, 0, 10, 10);
    content->setMask(m1);
    EXPECT_TRUE(m1->isMaskOfOther);
    content->setMask(m2);
    // The flag sits on the mask, not on the content, so replacing or clearing a mask has to reset
    // it on the old one as well.
    EXPECT_FALSE(m1->isMaskOfOther);
    EXPECT_TRUE(m2->isMaskOfOther);
    content->setMask(nullptr);
    EXPECT_FALSE(m2->isMaskOfOther);
    EXPECT_EQ(content->mask(), nullptr);
    auto area = rtt::box(0, 0, 10, 10);
    content->setHitArea(area);
    EXPECT_TRUE(area->isHitAreaOfOther);
    content->setHitArea(nullptr);
    EXPECT_FALSE(area->isHitAreaOfOther);
}

TEST_F(Display, SortChildrenIsStable) {
    auto layer = std::make_shared<Sprite>();
    double ys[] = {30, 10, 30, 20, 10};
    for (int i = 0; i < 5; ++i) {
        auto w = rtt::box(0, ys[i], 1, 1, std::string(1, char('a' + i)));
        layer->addChild(w);
    }
    // The comparison says whether a belongs before b, so the largest y ends up at the bottom of
    // the list. Equal values keep their order: a and c share 30, b and e share 10, which gives a,
    // c, d, b, e.
    layer->sortChildren([](const DisplayObject& a, const DisplayObject& b) { return a.y > b.y; });
    std::string order;
    for (auto& c : layer->children()) order += c->name;
    EXPECT_EQ(order, "acdbe");
}

TEST_F(Display, SubtreeSwitches) {
    auto root = rtt::clip(3);
    auto child = rtt::clip(3);
    // A plain sprite between the two clips shows that the walk goes on through objects that have
    // no playback of their own.
    auto plain = std::make_shared<Sprite>();
    root->addChild(plain);
    plain->addChild(child);
    stopAll(*root);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    playAll(*root);
    EXPECT_TRUE(child->isPlaying());
    // One call clears three flags through the subtree: mouseEnabled, mouseChildren and enabled.
    setMouseEnabledAll(*root, false);
    EXPECT_FALSE(child->mouseEnabled);
    EXPECT_FALSE(plain->mouseChildren);
    EXPECT_FALSE(child->enabled);
}

TEST_F(Display, AddedAndRemovedEventsReachTheSubtree) {
    auto parent = std::make_shared<Sprite>();
    auto kid = std::make_shared<Sprite>();
    auto grandkid = std::make_shared<Sprite>();
    // Attached before the listeners are registered, so this step is not in the counts.
    kid->addChild(grandkid);
    int added = 0, toStage = 0, fromStage = 0;
    kid->addEventListener(Ev::ADDED, [&](Event&) { ++added; });
    grandkid->addEventListener(Ev::ADDED_TO_STAGE, [&](Event&) { ++toStage; });
    grandkid->addEventListener(Ev::REMOVED_FROM_STAGE, [&](Event&) { ++fromStage; });
    parent->addChild(kid);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(toStage, 0);  // not on the stage yet
    // Only parent is attached here, yet grandkid, two levels down, is told. Taking kid off below
    // notifies it in the same way.
    stage().addChild(parent);
    EXPECT_EQ(toStage, 1);
    parent->removeChild(kid);
    EXPECT_EQ(fromStage, 1);
    EXPECT_EQ(grandkid->stage(), nullptr);
}
