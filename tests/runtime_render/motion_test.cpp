// Moving content: shapes and text rasterised once and then moved, turned, scaled down and faded by the renderer;
// rasterised again when they change or grow; exact again once they stand still.
#include <cmath>
#include <functional>

#include "fixture.h"
#include "rt/graphics.h"
#include "rt/text.h"

using namespace rt;
using namespace rtest;

namespace {

std::shared_ptr<Shape> badge() {
    auto s = std::make_shared<Shape>();
    Graphics& g = s->graphics();
    g.lineStyle(2, 0x6B4226);
    g.beginFill(0xF5C842);
    g.drawRoundRect(-30, -18, 60, 36, 14);
    g.endFill();
    g.beginFill(0x3366CC);
    g.drawCircle(0, 0, 9);
    g.endFill();
    return s;
}

std::shared_ptr<TextField> label() {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.size = 20;
    f.color = 0x402010;
    t->setDefaultTextFormat(f);
    t->setBoxSize(160, 30);
    t->setText("ブレンド 350円");
    return t;
}

// A badge and a label on a 240 x 200 screen.
struct Scene {
    Screen screen{240, 200};
    Sprite root;
    std::shared_ptr<Shape> shape = badge();
    std::shared_ptr<TextField> text = label();
    Scene() {
        shape->x = 100, shape->y = 90;
        text->y = 150;
        root.addChild(shape);
        root.addChild(text);
    }
};

// How one frame of a motion places the object (frame i of 20).
struct Motion {
    const char* name;
    std::function<void(DisplayObject&, int)> step;
};

const std::vector<Motion>& motions() {
    static const std::vector<Motion> m = {
        {"rotating", [](DisplayObject& o, int i) { o.rotation = i * 7.0; }},
        {"shrinking", [](DisplayObject& o, int i) { o.scaleX = o.scaleY = 1 - i * 0.04; }},
        {"moving by fractions", [](DisplayObject& o, int i) { o.x = 100 + i * 1.37, o.y = 90 + i * 0.61; }},
        {"fading", [](DisplayObject& o, int i) { o.setAlpha(1 - i * 0.045); }},
        {"mirrored and turning",
         [](DisplayObject& o, int i) {
             o.scaleX = -1;
             o.rotation = 10 + i * 3.0;
         }},
        {"squashing", [](DisplayObject& o, int i) { o.scaleY = 1 - i * 0.03; }},
    };
    return m;
}

TEST(Motion, MovingShapesAndTextAreRasterisedOnce) {
    for (const Motion& mo : motions()) {
        Scene sc;
        const RenderStats before = renderStats();
        for (int i = 0; i < 20; ++i) {
            mo.step(*sc.shape, i);
            mo.step(*sc.text, i);
            sc.screen.frame(sc.root);
        }
        const RenderStats after = renderStats();
        // The first frame is exact; a moving one adds at most one raster made for motion.
        EXPECT_LE(after.shapeRasters - before.shapeRasters, 2u) << mo.name;
        EXPECT_LE(after.textRasters - before.textRasters, 2u) << mo.name;
    }
}

TEST(Motion, ContentIsRasterisedAgainWhenItGrowsOrChanges) {
    Screen screen(300, 300);
    Sprite root;
    auto shape = badge();
    auto text = label();
    shape->x = shape->y = 150;
    root.addChild(shape);
    root.addChild(text);
    RenderStats before = renderStats();
    // Growing to twice the size: never drawn from a raster more than 10 % smaller, each new raster made with 10 %
    // to spare.
    for (int i = 0; i <= 50; ++i) {
        shape->scaleX = shape->scaleY = 1 + i * 0.02;
        text->scaleX = text->scaleY = 1 + i * 0.02;
        screen.frame(root);
    }
    RenderStats after = renderStats();
    EXPECT_GE(after.shapeRasters - before.shapeRasters, 4u);
    EXPECT_LE(after.shapeRasters - before.shapeRasters, 6u);
    EXPECT_GE(after.textRasters - before.textRasters, 4u);
    EXPECT_LE(after.textRasters - before.textRasters, 6u);

    before = renderStats();
    shape->rotation = 5;
    text->rotation = 5;
    screen.frame(root);
    shape->graphics().drawCircle(0, 0, 3);  // new graphics while moving
    text->setText("ナポリタン");            // new text while moving
    shape->rotation = 10;
    text->rotation = 10;
    screen.frame(root);
    after = renderStats();
    EXPECT_EQ(after.shapeRasters - before.shapeRasters, 1u);
    EXPECT_EQ(after.textRasters - before.textRasters, 1u);
}

// A frame in motion looks like the exact frame of the same placement (within the resampling's blur), and a
// frame that holds the placement again is the exact frame, pixel for pixel.
TEST(Motion, MovingFramesAreCloseAndStillFramesExact) {
    for (const Motion& mo : motions()) {
        Scene sc;
        std::shared_ptr<BitmapData> moving;
        for (int i = 0; i <= 12; ++i) {
            mo.step(*sc.shape, i);
            mo.step(*sc.text, i);
            moving = sc.screen.frame(sc.root);
        }
        auto exact = render(Path::Sdl, sc.root, 240, 200);
        Ink a = inkOf(*moving), b = inkOf(*exact);
        EXPECT_LE(std::abs(a.x0 - b.x0), 1) << mo.name;
        EXPECT_LE(std::abs(a.x1 - b.x1), 1) << mo.name;
        EXPECT_LE(std::abs(a.y0 - b.y0), 1) << mo.name;
        EXPECT_LE(std::abs(a.y1 - b.y1), 1) << mo.name;
        double diff = 0;
        int inked = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 240; ++x) {
                Rgba p = split(moving->getPixel32(x, y)), q = split(exact->getPixel32(x, y));
                if (exact->getPixel32(x, y) == 0xFFFFFFFFu && moving->getPixel32(x, y) == 0xFFFFFFFFu) continue;
                ++inked;
                diff += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0;
            }
        ASSERT_GT(inked, 0);
        EXPECT_LT(diff / inked, 32) << mo.name << ": mean difference per inked pixel";

        auto still = sc.screen.frame(sc.root);  // the same placement again: exact
        EXPECT_EQ(still->pixels(), exact->pixels()) << mo.name;
    }
}

}  // namespace
