// Vector drawing records: bounds and hit tests.
#include <gtest/gtest.h>

#include "rt/bitmap.h"
#include "rt/display.h"
#include "rt/graphics.h"

using namespace rt;

namespace {

void expectRect(const Rectangle& r, double x, double y, double w, double h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-9) << what;
    EXPECT_NEAR(r.y, y, 1e-9) << what;
    EXPECT_NEAR(r.width, w, 1e-9) << what;
    EXPECT_NEAR(r.height, h, 1e-9) << what;
}

TEST(Graphics, BoundsAreExactForCurvesAndIncludeLines) {
    Graphics g;
    EXPECT_TRUE(g.empty());
    g.beginFill(0xFF0000);
    g.drawCircle(50, 40, 10);  // control points lie outside the circle; they must not count
    expectRect(g.bounds(), 40, 30, 20, 20, "circle");
    g.endFill();
    g.lineStyle(2, 0);
    g.moveTo(0, 100);
    g.lineTo(10, 100);
    expectRect(g.bounds(), -1, 30, 61, 71, "circle and a 2 px line");
    g.clear();
    EXPECT_TRUE(g.empty());
    expectRect(g.bounds(), 0, 0, 0, 0, "cleared");

    g.beginFill(0);
    g.drawRoundRect(10, 20, 100, 50, 14);
    expectRect(g.bounds(), 10, 20, 100, 50, "round rect");
    g.clear();
    g.beginFill(0);
    g.drawEllipse(0, 0, 30, 10);
    expectRect(g.bounds(), 0, 0, 30, 10, "ellipse");
    g.clear();
    g.moveTo(5, 5);  // a move alone draws nothing
    EXPECT_TRUE(g.empty());
}

// Coordinates far past the pixels an int holds: a shape that covers the target fills it, one placed out
// there draws nothing, and none of it overflows on the way.
TEST(Graphics, ShapesOfAnySizeOrPlaceDrawClipped) {
    struct Case {
        const char* what;
        double x0, y0, w, h, placeX, scale;
        bool covers;
    } cases[] = {
        {"a rectangle 2e23 wide around the target", -1e23, -1e23, 2e23, 2e23, 0, 1, true},
        {"a small rectangle scaled by 1e12", 0, 0, 4, 4, 0, 1e12, true},
        {"a small rectangle placed at 1e23", 0, 0, 4, 4, 1e23, 1, false},
        {"a small rectangle placed at -1e23", 0, 0, 4, 4, -1e23, 1, false},
    };
    for (const auto& c : cases) {
        auto shape = std::make_shared<Shape>();
        shape->graphics().beginFill(0xFF0000);
        shape->graphics().drawRect(c.x0, c.y0, c.w, c.h);
        shape->graphics().endFill();
        BitmapData target(8, 8, false, 0xFFFFFF);
        target.draw(*shape, Matrix{c.scale, 0, 0, c.scale, c.placeX, 0});
        EXPECT_EQ(target.getPixel(3, 3), c.covers ? 0xFF0000u : 0xFFFFFFu) << c.what;
    }
}

TEST(Graphics, HitTestFollowsTheDrawnShape) {
    Graphics g;
    g.beginFill(0);
    g.drawCircle(50, 50, 20);
    g.drawCircle(50, 50, 10);  // a hole
    g.endFill();
    g.beginFill(0);
    g.drawRoundRect(100, 0, 40, 40, 20);
    g.endFill();
    g.lineStyle(4, 0);
    g.moveTo(0, 100);
    g.lineTo(50, 100);
    struct P {
        double x, y;
        bool in;
    } cases[] = {{50, 35, true},    {50, 50, false}, {50, 75, false}, {35, 35, false},  // the ring and its hole
                 {120, 20, true},   {101, 1, false},                                    // round corner cut off
                 {25, 101.5, true}, {25, 103, false}};                                  // the line, 2 px each side
    for (auto& c : cases) EXPECT_EQ(g.hitTest(c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(Graphics, ShapeAndSpriteReportTheirDrawing) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 10, 10);
    s->x = 5;
    EXPECT_DOUBLE_EQ(s->width(), 10);
    EXPECT_TRUE(s->hitTestSelf(5, 5, true));
    EXPECT_FALSE(s->hitTestSelf(15, 5, true));
    auto sp = std::make_shared<Sprite>();
    EXPECT_EQ(sp->graphicsIfAny(), nullptr);
    sp->graphics().beginFill(0);
    sp->graphics().drawCircle(0, 0, 10);
    EXPECT_TRUE(sp->hitTestSelf(0, 0, true));
    EXPECT_TRUE(sp->hitTestSelf(9, 9, false));  // bounding box
    EXPECT_FALSE(sp->hitTestSelf(9, 9, true));  // outside the circle
}

}  // namespace
