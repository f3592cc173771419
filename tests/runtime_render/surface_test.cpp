// Pictures drawn straight into the headless surface against the same pictures drawn by SDL's software renderer:
// unscaled draws give the same pixels; turned, mirrored and turned-and-scaled draws stay within the tolerance
// stated below.
#include <algorithm>
#include <cmath>

#include "fixture.h"

using namespace rt;
using namespace rtest;

namespace {

// A w x h picture of varied colours and alphas: opaque, clear and translucent pixels side by side.
std::shared_ptr<BitmapData> varied(int w, int h, uint32_t seed) {
    auto bd = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ seed;
            v ^= v >> 13;
            v *= 0x5bd1e995u;
            const uint32_t alphas[] = {0, 255, 255, 128, 37, 255, 200, 255};
            const uint32_t a = alphas[(x / 3 + y / 2 + seed) % 8];
            bd->setPixel32(x, y, (a << 24) | (v & 0xFFFFFF));
        }
    return bd;
}

// A w x h picture like the game's art: colour gradients, a translucent band and a clear corner.
std::shared_ptr<BitmapData> art(int w, int h) {
    auto bd = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = x + y < 6 ? 0 : y > h * 2 / 3 ? 140 : 255;
            const uint32_t r = uint32_t(255 * x / std::max(1, w - 1)), g = uint32_t(255 * y / std::max(1, h - 1));
            bd->setPixel32(x, y, (a << 24) | (r << 16) | (g << 8) | (x < w / 2 ? 40u : 220u));
        }
    return bd;
}

struct Case {
    const char* name;
    int w, h;
    double x, y, scaleX, scaleY, rotation;
    bool smooth = true;
    double alpha = 1;
    double red = 1, green = 1, blue = 1;
    bool masked = false;
    bool art = false;  // drawn from art() instead of varied()
};

// How two frames of the same picture differ: inside the picture (pixels whose neighbours both frames cover
// too) and at its edge (the pixels of its outline in either frame).
struct Difference {
    int inner = 0, innerMost = 0;  // pixels inside that differ, and their largest difference of a channel
    int innerFar = 0;              // pixels inside that differ by more than 8 in a channel
    int edge = 0, edgeMost = 0;    // the same at the edge
    int covered = 0;               // pixels both frames draw the picture on
};

Difference compare(const BitmapData& a, const BitmapData& b, const BitmapData& background) {
    const int w = a.width(), h = a.height();
    auto covered = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const uint32_t bg = background.getPixel32(x, y);
        return a.getPixel32(x, y) != bg && b.getPixel32(x, y) != bg;
    };
    Difference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba p = split(a.getPixel32(x, y)), q = split(b.getPixel32(x, y));
            const int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            d.covered += covered(x, y);
            if (m == 0) continue;
            if (m > 8) d.innerFar++;
            bool inside = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) inside = inside && covered(x + dx, y + dy);
            (inside ? d.inner : d.edge)++;
            if (!inside && m > 8) d.innerFar--;
            int& most = inside ? d.innerMost : d.edgeMost;
            most = std::max(most, m);
        }
    return d;
}

// Draws the case over a background of varied opaque colours, into the surface itself and through SDL.
Difference drawBothWays(const Case& c) {
    constexpr int W = 120, H = 100;
    Sprite root;
    auto back = varied(W, H, 7);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) back->setPixel32(x, y, back->getPixel32(x, y) | 0xFF000000u);
    root.addChild(std::make_shared<Bitmap>(back));
    auto pic = std::make_shared<Bitmap>(c.art ? art(c.w, c.h) : varied(c.w, c.h, 3), c.smooth);
    pic->x = c.x, pic->y = c.y, pic->scaleX = c.scaleX, pic->scaleY = c.scaleY, pic->rotation = c.rotation;
    pic->setAlpha(c.alpha);
    ColorTransform ct;
    ct.redMultiplier = c.red, ct.greenMultiplier = c.green, ct.blueMultiplier = c.blue;
    pic->setColorTransform(ct);
    root.addChild(pic);
    if (c.masked) maskByRect(root, *pic, 30, 25, 50, 40);
    std::shared_ptr<BitmapData> got[2];
    for (int direct : {0, 1}) {
        Screen screen(W, H);
        if (direct) screen.shareSurface();
        got[direct] = screen.frame(root);
    }
    pic->visible = false;
    return compare(*got[0], *got[1], *Screen(W, H).frame(root));
}

// Unscaled pictures, and scaled and smoothed ones that SDL stretches whole, give SDL's pixels (its blend's
// roundings; its own stretch).
TEST(SurfaceDraw, UprightPicturesGiveSdlsPixels) {
    const Case cases[] = {
        {"whole pixels", 40, 30, 10, 12, 1, 1, 0},
        {"fractions (cut as SDL cuts them)", 40, 30, 10.7, 12.3, 1, 1, 0},
        {"half off the top left", 40, 30, -20.5, -11, 1, 1, 0},
        {"off the bottom right", 40, 30, 100, 85, 1, 1, 0},
        {"translucent", 40, 30, 10, 12, 1, 1, 0, true, 0.6},
        {"colour multipliers", 40, 30, 10, 12, 1, 1, 0, false, 1, 0.8, 0.5, 0.3},
        {"both, clipped by a mask", 40, 30, 20, 20, 1, 1, 0, true, 0.45, 0.2, 1, 0.7, true},
        {"1x1", 1, 1, 5, 5, 1, 1, 0},
        {"2x2", 2, 2, 5, 5, 1, 1, 0, true, 0.5},
        {"odd widths", 37, 3, 3, 90, 1, 1, 0},
        {"scaled down, smoothed", 40, 30, 10.4, 12.6, 0.8, 0.7, 0},
        {"scaled up, smoothed, translucent and tinted", 40, 30, 10, 12, 1.6, 1.3, 0, true, 0.7, 0.5, 0.9, 1},
        {"scaled, smoothed, across the surface's edge", 40, 30, 95, -8, 1.5, 1.5, 0},
        {"scaled, smoothed, across a mask (left to SDL)", 40, 30, 20, 20, 1.5, 1.5, 0, true, 1, 1, 1, 1, true},
        {"scaled, nearest (left to SDL)", 40, 30, 10, 12, 1.5, 0.5, 0, false},
    };
    for (const Case& c : cases) {
        const Difference d = drawBothWays(c);
        EXPECT_EQ(d.inner + d.edge, 0) << c.name << ": largest difference " << std::max(d.innerMost, d.edgeMost);
    }
}

// Turned and mirrored pictures, smoothed or not, and scaled ones drawn nearest, give SDL's pixels: the same
// samples, weights and roundings, found span by span instead of in a turned copy of the picture.
TEST(SurfaceDraw, TurnedPicturesGiveSdlsPixels) {
    const Case cases[] = {
        {"90", 40, 30, 60, 20, 1, 1, 90},
        {"180", 40, 30, 60, 50, 1, 1, 180},
        {"270", 40, 30, 30, 60, 1, 1, 270},
        {"-90 nearest", 40, 30, 30, 60, 1, 1, -90, false},
        {"7.3 at fractions", 40, 30, 40.4, 20.6, 1, 1, 7.3},
        {"33 nearest", 40, 30, 50, 20, 1, 1, 33, false},
        {"-61", 40, 30, 30, 60, 1, 1, -61},
        {"123.4", 40, 30, 70, 50, 1, 1, 123.4},
        {"mirrored", 40, 30, 20, 20, 1, -1, 0},
        {"mirrored across", 40, 30, 60, 20, -1, 1, 0},
        {"mirrored, turned 20", 40, 30, 40, 30, 1, -1, 20},
        {"mirrored, turned 20, nearest", 40, 30, 40, 30, -1, 1, 20, false},
        {"translucent, tinted, turned", 40, 30, 50, 10, 1, 1, 25, true, 0.55, 0.9, 0.4, 0.7},
        {"clipped by a mask", 40, 30, 40, 10, 1, 1, 40, true, 1, 1, 1, 1, true},
        {"partly off the surface", 60, 50, -20, -15, 1, 1, 30},
        {"off the far corner", 60, 50, 100, 80, 1, 1, -30},
        {"scaled, turned, nearest", 40, 30, 30, 10, 1.7, 0.6, 15, false},
        {"mirrored, scaled, turned, nearest", 40, 30, 60, 60, 1.3, -0.8, 70, false},
        {"1x1 scaled, turned", 1, 1, 5, 5, 3, 3, 45},
        {"2x2 scaled, turned, nearest", 2, 2, 5, 5, 4, 4, 30, false},
    };
    for (const Case& c : cases) {
        const Difference d = drawBothWays(c);
        EXPECT_EQ(d.inner + d.edge, 0) << c.name << ": largest difference " << std::max(d.innerMost, d.edgeMost);
    }
}

// Scaled, turned and smoothed, SDL filters twice (stretching the picture, then turning the stretch); the surface
// samples the picture once. Most pixels then differ, 95 % of them by at most 2 a channel; along hard steps of
// colour or alpha inside the picture by up to 67 (halved: a sample from the other side of the step), and along
// the outline by up to 32.
TEST(SurfaceDraw, ScaledTurnedSmoothedPicturesStayCloseToSdls) {
    const Case cases[] = {
        {"scaled up, turned", 40, 30, 30, 10, 1.7, 1.7, 15, true, 1, 1, 1, 1, false, true},
        {"scaled down, turned", 90, 70, 30, 10, 0.5, 0.6, -40, true, 1, 1, 1, 1, false, true},
        {"mirrored, scaled, turned", 40, 30, 60, 60, 1.3, -0.8, 70, true, 1, 1, 1, 1, false, true},
        {"2x2 scaled, turned", 2, 2, 5, 5, 2, 2, 30},
    };
    for (const Case& c : cases) {
        const Difference d = drawBothWays(c);
        EXPECT_LE(d.innerMost, 80) << c.name;
        EXPECT_LE(d.edgeMost, 48) << c.name;
        EXPECT_LE(d.innerFar * 10, d.covered) << c.name << ": more than 10 % of the picture differs by more than 8";
    }
}

}  // namespace
