// Pixels of the display tree, drawn through SDL's software renderer and into bitmap data.
#include <cmath>

#include "fixture.h"
#include "rt/graphics.h"

using namespace rt;
using namespace rtest;

namespace {

// Ties the TEST_P cases below to a Path. Each of them runs once for every value listed at the end
// of the file and hands GetParam() to render, so both ways of drawing must meet the same
// expectations.
class Draw : public testing::TestWithParam<Path> {};

constexpr uint32_t RED = 0xFFFF0000, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;

// Compares red, green and blue and leaves alpha out. A tolerance of 0 asks for the exact colour;
// where goes into the failure message to tell probes in a loop apart.
void expectNear(uint32_t got, uint32_t want, int tol, const std::string& where) {
    Rgba g = split(got), w = split(want);
    EXPECT_NEAR(g.r, w.r, tol) << where;
    EXPECT_NEAR(g.g, w.g, tol) << where;
    EXPECT_NEAR(g.b, w.b, tol) << where;
}

std::shared_ptr<Bitmap> redBlue() { return std::make_shared<Bitmap>(pixels(2, 1, {RED, BLUE})); }

// One transform and the pixels to check under it. The white probes sit just outside the picture,
// so a picture that is too large or shifted fails as well as a missing one.
struct Placement {
    const char* name;
    double scaleX, scaleY, rotation;
    struct Probe {
        int x, y;
        uint32_t color;
    };
    std::vector<Probe> probes;
};

TEST_P(Draw, TransformsPlaceBitmapPixels) {
    // A 2x1 bitmap (red, blue) placed at (10, 10) under each transform.
    const std::vector<Placement> cases = {
        {"scale2", 2, 2, 0, {{10, 10, RED}, {11, 11, RED}, {12, 10, BLUE}, {13, 11, BLUE}, {14, 10, WHITE}}},
        {"mirrorX", -1, 1, 0, {{9, 10, RED}, {8, 10, BLUE}, {10, 10, WHITE}}},
        {"mirrorY", 1, -1, 0, {{10, 9, RED}, {11, 9, BLUE}, {10, 10, WHITE}}},
        {"rotate90", 1, 1, 90, {{9, 10, RED}, {9, 11, BLUE}, {10, 10, WHITE}}},
        {"rotate180", 1, 1, 180, {{9, 9, RED}, {8, 9, BLUE}, {10, 10, WHITE}}},
        {"mirrorAndScale", -3, 1, 0, {{9, 10, RED}, {7, 10, RED}, {6, 10, BLUE}, {4, 10, BLUE}, {3, 10, WHITE}}},
    };
    for (const auto& c : cases) {
        auto root = std::make_shared<Sprite>();
        auto b = redBlue();
        // Scaling and turning happen about the bitmap's own top left corner, which lands at (10,
        // 10). At 90 degrees a local point (x, y) goes to (-y, x), so red covers device pixel (9,
        // 10), blue (9, 11), and (10, 10) is left empty. With scaleX -3, red covers columns 7 to 9
        // and blue 4 to 6.
        b->x = 10, b->y = 10, b->scaleX = c.scaleX, b->scaleY = c.scaleY, b->rotation = c.rotation;
        root->addChild(b);
        auto out = render(GetParam(), *root, 24, 24);
        for (auto& p : c.probes)
            expectNear(out->getPixel32(p.x, p.y), p.color, 0,
                       std::string(c.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
}

TEST_P(Draw, NestedTransformsConcatenate) {
    auto root = std::make_shared<Sprite>();
    auto parent = std::make_shared<Sprite>();
    parent->x = 4, parent->scaleX = parent->scaleY = 2;
    auto b = redBlue();
    b->x = 3, b->y = 1;  // device (4 + 2*3, 2*1) = (10, 2), each pixel 2x2
    parent->addChild(b);
    root->addChild(parent);
    auto out = render(GetParam(), *root, 20, 8);
    EXPECT_EQ(out->getPixel32(10, 2), RED);
    // (13, 3) is the far corner of the blue 2x2 block, so this checks the size of the pixels as
    // well as their place.
    EXPECT_EQ(out->getPixel32(13, 3), BLUE);
    EXPECT_EQ(out->getPixel32(9, 2), WHITE);
}

TEST_P(Draw, AlphaMultipliesDownTheTree) {
    auto root = std::make_shared<Sprite>();
    auto parent = std::make_shared<Sprite>();
    auto a = std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4, false, RED));
    auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4, false, RED));
    a->setAlpha(0.5);
    b->x = 8;
    b->setAlpha(0.5);
    // b ends up at 0.5 * 0.5 = 0.25. Over white, green and blue keep 255 * 0.75 = 191 (BF); for a
    // alone at 0.5 they keep 128 (80).
    parent->setAlpha(0.5);
    parent->addChild(b);
    root->addChild(a);
    root->addChild(parent);
    auto out = render(GetParam(), *root, 12, 4);
    expectNear(out->getPixel32(1, 1), 0xFFFF8080, 3, "alpha 0.5");
    expectNear(out->getPixel32(9, 1), 0xFFFFBFBF, 3, "alpha 0.25");
}

// An opaque source colour, what is applied to it, and the colour expected after blending onto the
// background.
struct ColorCase {
    const char* name;
    uint32_t source, background;
    double alpha;
    ColorTransform ct;
    uint32_t want;
};

TEST_P(Draw, ColorTransformsWithOffsets) {
    // Sets one multiplier for the three colours and an offset for each; the alpha members keep
    // their defaults.
    auto ct = [](double m, double r, double g, double b) {
        ColorTransform c;
        c.redMultiplier = c.greenMultiplier = c.blueMultiplier = m;
        c.redOffset = r, c.greenOffset = g, c.blueOffset = b;
        return c;
    };
    // Only red is doubled: 0x64 is 100, so red becomes 200 (C8) while green and blue stay at 64.
    ColorTransform boost;
    boost.redMultiplier = 2;
    // A channel is multiplied, then offset, and only then blended by alpha. "brighten half" gives
    // 0 * 0.5 + 127.5, about 0x80. "negative offset" takes red from 255 to 0 and leaves cyan. In
    // "offset under alpha" black first becomes white, and half of that over black is 0x80.
    const std::vector<ColorCase> cases = {
        {"brighten half", BLACK, WHITE, 1, ct(0.5, 127.5, 127.5, 127.5), 0xFF808080},
        {"flash white", 0xFF204060, WHITE, 1, ct(0, 255, 255, 255), WHITE},
        {"darken half", WHITE, BLACK, 1, ct(0.5, 0, 0, 0), 0xFF808080},
        {"negative offset", WHITE, BLACK, 1, ct(1, -255, 0, 0), 0xFF00FFFF},
        {"multiplier above one", 0xFF646464, BLACK, 1, boost, 0xFFC86464},
        {"offset under alpha", BLACK, BLACK, 0.5, ct(0, 255, 255, 255), 0xFF808080},
    };
    for (const auto& c : cases) {
        auto root = std::make_shared<Sprite>();
        auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(6, 6, false, c.source));
        b->setAlpha(c.alpha);
        b->setColorTransform(c.ct);
        root->addChild(b);
        auto out = render(GetParam(), *root, 8, 8, c.background);
        expectNear(out->getPixel32(2, 2), c.want, 3, c.name);
        // The bitmap covers 0 to 5 on both axes, so (7, 7) must still be background. Both sides
        // get alpha FF, which leaves only the colour to compare.
        EXPECT_EQ(out->getPixel32(7, 7) | 0xFF000000u, c.background | 0xFF000000u) << c.name << ": outside touched";
    }
}

TEST_P(Draw, ParentColorTransformReachesChildren) {
    auto root = std::make_shared<Sprite>();
    auto parent = std::make_shared<Sprite>();
    ColorTransform dark;
    dark.redMultiplier = dark.greenMultiplier = dark.blueMultiplier = 0.5;
    // The transform is set on a container that draws nothing itself, so the grey can only come
    // from passing it down to the child: 255 * 0.5 is about 0x80.
    parent->setColorTransform(dark);
    parent->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4, false, WHITE)));
    root->addChild(parent);
    auto out = render(GetParam(), *root, 4, 4, BLACK);
    expectNear(out->getPixel32(1, 1), 0xFF808080, 3, "darkened child");
}

TEST_P(Draw, RectangleMaskClipsAndIsNotDrawn) {
    auto root = std::make_shared<Sprite>();
    auto content = std::make_shared<Bitmap>(std::make_shared<BitmapData>(40, 40, false, RED));
    auto holder = std::make_shared<Sprite>();  // the mask sits in a scaled container
    holder->scaleX = holder->scaleY = 2;
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0x00FF00);
    mask->graphics().drawRect(5, 5, 5, 5);  // device (10, 10) - (20, 20)
    holder->addChild(mask);
    root->addChild(content);
    root->addChild(holder);
    // The mask lives in another branch of the tree than the content, so its place must come from
    // its own parents: 5 * 2 = 10 up to 20.
    content->setMask(mask);
    auto out = render(GetParam(), *root, 40, 40);
    EXPECT_EQ(out->getPixel32(15, 15), RED);
    EXPECT_EQ(out->getPixel32(10, 10), RED);
    // (5, 5) would be red if the holder's scale were left out, and green if the mask itself were
    // drawn.
    EXPECT_EQ(out->getPixel32(5, 5), WHITE);
    EXPECT_EQ(out->getPixel32(20, 15), WHITE);
    EXPECT_EQ(out->getPixel32(25, 25), WHITE);

    mask->graphics().clear();  // resized
    mask->graphics().beginFill(0x00FF00);
    // Now 30x10 on the device. setMask isn't called again, so the next frame has to follow the
    // mask's new drawing: (25, 5) was outside before and is inside now.
    mask->graphics().drawRect(0, 0, 15, 5);
    out = render(GetParam(), *root, 40, 40);
    EXPECT_EQ(out->getPixel32(25, 5), RED);
    EXPECT_EQ(out->getPixel32(25, 15), WHITE);

    content->setMask(nullptr);  // cleared: the content shows whole, the former mask draws again
    out = render(GetParam(), *root, 40, 40);
    EXPECT_EQ(out->getPixel32(35, 35), RED);
    // The holder comes after the content in the root, so the green rectangle lies on top of the
    // red one here, while (35, 35) is beyond its 30x10.
    EXPECT_EQ(out->getPixel32(5, 5), 0xFF00FF00);
}

TEST_P(Draw, InvisibleSubtreesAreSkipped) {
    auto root = std::make_shared<Sprite>();
    auto parent = std::make_shared<Sprite>();
    parent->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4, false, RED)));
    // Only the parent is hidden. The child's own flag is untouched, so the skip has to cover the
    // whole subtree.
    parent->visible = false;
    root->addChild(parent);
    auto out = render(GetParam(), *root, 4, 4);
    EXPECT_EQ(out->getPixel32(1, 1), WHITE);
}

TEST_P(Draw, VectorEdgesAreAntiAliased) {
    auto root = std::make_shared<Sprite>();
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x000000);
    s->graphics().drawRect(10.5, 2, 10, 10);  // half of columns 10 and 20 covered
    s->graphics().drawCircle(40, 20, 8);
    root->addChild(s);
    auto out = render(GetParam(), *root, 60, 40);
    EXPECT_NEAR(split(out->getPixel32(10, 6)).r, 128, 8);
    EXPECT_EQ(out->getPixel32(11, 6), BLACK);
    EXPECT_EQ(out->getPixel32(19, 6), BLACK);
    EXPECT_NEAR(split(out->getPixel32(20, 6)).r, 128, 8);
    EXPECT_EQ(out->getPixel32(21, 6), WHITE);
    // The circle: solid inside, empty outside, partial on the rim somewhere along a row through it.
    EXPECT_EQ(out->getPixel32(40, 20), BLACK);
    // The rim ends at 40 + 8 = 48, so column 49 is clear of any soft edge.
    EXPECT_EQ(out->getPixel32(49, 20), WHITE);
    int partial = 0;
    // The scan goes down column 34, about 5.5 from the centre. The rim crosses it near y = 14 and
    // y = 26, so each crossing should give at least one grey pixel; the limits 20 and 235 leave
    // out those that are nearly solid or nearly empty.
    for (int y = 12; y < 29; ++y) {
        int r = split(out->getPixel32(34, y)).r;
        if (r > 20 && r < 235) ++partial;
    }
    EXPECT_GE(partial, 2);
}

TEST_P(Draw, FillsGradientsOutlinesAndHoles) {
    auto root = std::make_shared<Sprite>();
    auto s = std::make_shared<Shape>();
    Graphics& g = s->graphics();
    // The ratios 0 and 255 are the two ends of the 100 px box. At x = 2 the blue share is about
    // 2.5 %, some 6 of 255, and in the middle both colours are near 128.
    g.beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                        Graphics::createGradientBox(100, 10, 0, 0, 0));
    g.drawRect(0, 0, 100, 10);
    g.endFill();
    g.beginFill(0x000000);  // a ring: the inner circle cuts a hole
    // Both circles belong to one fill; an endFill between them would make two solid discs and no
    // hole.
    g.drawCircle(30, 50, 20);
    g.drawCircle(30, 50, 10);
    g.endFill();
    g.lineStyle(2, 0x000000);  // an outline without a fill
    g.drawRect(70, 40, 20, 20);
    root->addChild(s);
    auto out = render(GetParam(), *root, 100, 80);
    Rgba left = split(out->getPixel32(2, 5)), mid = split(out->getPixel32(50, 5)),
         right = split(out->getPixel32(97, 5));
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_GT(right.b, 240);
    EXPECT_LT(right.r, 15);
    EXPECT_NEAR(mid.r, 128, 10);
    EXPECT_NEAR(mid.b, 128, 10);
    EXPECT_EQ(out->getPixel32(30, 50), WHITE);  // hole
    // (30, 35) is about 15 from the centre, between the radii 10 and 20.
    EXPECT_EQ(out->getPixel32(30, 35), BLACK);  // ring
    // The 2 px line covers x 69 to 71, so column 70 is covered whole and comes out fully black.
    EXPECT_EQ(out->getPixel32(70, 50), BLACK);  // outline straddles x = 70
    EXPECT_EQ(out->getPixel32(80, 50), WHITE);  // inside the outline
}

TEST_P(Draw, BitmapFillsRepeatOrClamp) {
    auto checker = pixels(2, 2, {RED, BLUE, BLUE, RED});
    auto root = std::make_shared<Sprite>();
    auto s = std::make_shared<Shape>();
    // One tile is 4x4 pixels. x = 5 falls in texel column 2, which wraps round to 0 and gives red
    // again.
    s->graphics().beginBitmapFill(checker, Matrix::scale(2, 2), true);  // each texel 2x2 pixels, tiled
    s->graphics().drawRect(0, 0, 12, 4);
    // The matrix counts from the shape's origin and not from the rectangle. A rectangle starting
    // at y = 6 is already three texels down, past the two rows of the bitmap, and x = 11 is past
    // its last column too.
    s->graphics().beginBitmapFill(checker, Matrix::scale(2, 2), false);  // not tiled: the edge texels extend
    s->graphics().drawRect(0, 6, 12, 4);
    root->addChild(s);
    auto out = render(GetParam(), *root, 12, 10);
    EXPECT_EQ(out->getPixel32(1, 1), RED);
    EXPECT_EQ(out->getPixel32(3, 1), BLUE);
    EXPECT_EQ(out->getPixel32(5, 1), RED);
    EXPECT_EQ(out->getPixel32(9, 3), BLUE);  // tile 3, texel (0, 1)
    EXPECT_EQ(out->getPixel32(0, 7), BLUE);  // below the bitmap: its last row extended
    EXPECT_EQ(out->getPixel32(11, 7), RED);
}

TEST_P(Draw, BitmapSmoothing) {
    for (bool smooth : {false, true}) {
        auto root = std::make_shared<Sprite>();
        auto b = std::make_shared<Bitmap>(pixels(2, 1, {BLACK, WHITE}), smooth);
        b->scaleX = b->scaleY = 8;
        root->addChild(b);
        // The grey background differs from both texels, so the 0 and 255 expected at the outer
        // ends can't come from it, nor from an edge blended with it.
        auto out = render(GetParam(), *root, 16, 8, 0xFF808080);
        // The texels meet at x = 8. A linear blend between texel centres gives about 0.44 * 255 =
        // 112 in column 7 and 143 in column 8, so the limits 40 and 215 leave wide room for
        // differences between the two paths.
        int at7 = split(out->getPixel32(7, 4)).r, at8 = split(out->getPixel32(8, 4)).r;
        if (!smooth) {
            EXPECT_EQ(at7, 0);
            EXPECT_EQ(at8, 255);
        } else {
            EXPECT_GT(at7, 40) << "a smoothed edge blends its neighbours";
            EXPECT_LT(at8, 215);
            EXPECT_LT(at7, at8);
        }
        EXPECT_EQ(split(out->getPixel32(0, 4)).r, 0);
        EXPECT_EQ(split(out->getPixel32(15, 4)).r, 255);
    }
}

TEST_P(Draw, ImagesTallerThanOneTextureAreDrawnWhole) {
    // 9,000 rows (past the largest texture side, 8,192): red above row 8,192, blue from it on, as one picture
    // and mirrored; the rows around the seam of the tiles are all drawn.
    auto tall = std::make_shared<BitmapData>(3, 9000, false, 0xFFFF0000);
    // 808 rows from 8,192 on reach the end at 9,000, so the colour changes exactly at the seam.
    tall->fillRect({0, 8192, 3, 808}, BLUE);
    for (double sy : {1.0, -1.0}) {
        auto root = std::make_shared<Sprite>();
        auto b = std::make_shared<Bitmap>(tall);
        b->scaleY = sy;
        // Mirrored, image row r lands on target row 8201 - r, so the view starts with row 8,201
        // and the seam falls between target rows 9 and 10 rather than 1 and 2.
        b->y = sy > 0 ? -8190 : 8202;  // rows 8,190 to 8,201 in view
        root->addChild(b);
        auto out = render(GetParam(), *root, 4, 12);
        const std::string where = sy > 0 ? "upright" : "mirrored";
        for (int y = 0; y < 12; ++y) {
            const int row = sy > 0 ? 8190 + y : 8201 - y;
            expectNear(out->getPixel32(1, y), row < 8192 ? RED : BLUE, 0, where + " row " + std::to_string(row));
        }
        // Column 3 is the first one past a picture 3 wide.
        expectNear(out->getPixel32(3, 5), WHITE, 0, where + " right of the picture");
    }
}

// Solid rectangles on whole pixels are drawn as fills, not rasters, when the drawing writes into the headless
// surface itself (otherwise SDL's software renderer draws them from rasters). The pixels are those of the raster
// drawn exactly: within 2 of 255 a channel (SDL's own blit of the raster, which rounds down, within 4), over
// varied colours, under alpha, colour offsets and a mask, beside a rectangle on fractions of a pixel.
TEST(SolidFill, TranslucentRectanglesMatchTheirRasters) {
    constexpr int W = 97, H = 61;
    Sprite root;
    // The colour depends on x alone, which makes upright stripes, so the blends below meet a
    // different backdrop in neighbouring columns. The product can set bits above the 24 of the
    // colour; the OR with FF000000 covers them.
    auto stripes = std::make_shared<BitmapData>(W, H, false, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) stripes->setPixel32(x, y, 0xFF000000u | uint32_t(x * 2654435761u >> 8));
    root.addChild(std::make_shared<Bitmap>(stripes));
    // Adds the rectangle on top of what the root already holds, so the order of these calls is the
    // stacking order. The shape is returned for the caller to fade, tint or mask.
    auto rect = [&](double x, double y, double w, double h, uint32_t rgb, double alpha) {
        auto s = std::make_shared<Shape>();
        s->graphics().beginFill(rgb, alpha);
        s->graphics().drawRect(x, y, w, h);
        s->graphics().endFill();
        root.addChild(s);
        return s;
    };
    rect(10, 10, 40, 30, 0x1D140E, 0.62);
    // Spans x -200 to 400 and y -100 to 300, so none of its edges is in view. With the alpha set
    // next, it counts for 0.45 * 0.5 = 0.225.
    auto faded = rect(-200, -100, 600, 400, 0x336699, 0.45);  // beyond the target on every side
    faded->setAlpha(0.5);
    ColorTransform ct;
    ct.redOffset = 40;
    ct.greenMultiplier = 0.5;
    faded->setColorTransform(ct);
    auto masked = rect(0, 0, W, H, 0xF0C040, 0.8);
    // Leaves columns 30 to 54 and rows 20 to 36 of a rectangle that otherwise fills the target.
    maskByRect(root, *masked, 30, 20, 25, 17);
    rect(60.5, 10.25, 20, 20, 0x20A040, 0.7);  // fractions: a raster with soft edges

    std::shared_ptr<BitmapData> got[2];
    // The same tree is drawn twice, each time on a new Screen. The flag is also the index: got[1]
    // is drawn into the surface, got[0] is not.
    for (int shared : {1, 0}) {
        Screen screen(W, H);
        if (shared) screen.shareSurface();
        // The counter runs on through the whole process, so only the difference across this one
        // frame means anything.
        const uint64_t before = renderStats().shapeRasters;
        got[shared] = screen.frame(root);
        if (shared) { EXPECT_EQ(renderStats().shapeRasters - before, 1u) << "only the rectangle on fractions"; }
    }
    // The reference comes from BitmapData::draw, and both frames are held to it with their own
    // tolerance.
    auto raster = render(Path::Software, root, W, H);
    for (int shared : {1, 0})
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                expectNear(got[shared]->getPixel32(x, y), raster->getPixel32(x, y), shared ? 2 : 4,
                           std::string(shared ? "into the surface" : "from rasters") + " at " + std::to_string(x) +
                               "," + std::to_string(y));
}

// Runs every TEST_P above for both paths, with pathName supplying the ending of the test's name,
// such as "Sdl". SolidFill is a plain TEST and picks its paths itself.
INSTANTIATE_TEST_SUITE_P(Paths, Draw, testing::Values(Path::Sdl, Path::Software), pathName);

}  // namespace
