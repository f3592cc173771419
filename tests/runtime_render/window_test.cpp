// Drawing through an accelerated renderer (a hidden window; the test command runs these under Xvfb, elsewhere they
// are skipped): draws batched from atlas pages put the pixels that one texture per image puts.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "rt/graphics.h"
#include "rt/text.h"

using namespace rt;
using rtest::split;

namespace {

// An offscreen target of an accelerated renderer.
class Accelerated {
  public:
    Accelerated(int w, int h) : w_(w), h_(h) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        win_ = SDL_CreateWindow("render test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (!win_) return;
        r_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        SDL_RendererInfo info{};
        if (!r_ || SDL_GetRendererInfo(r_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return;
        target_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    ~Accelerated() {
        setBatchedDrawing(true);
        if (r_) {
            releaseRenderer(r_);
            SDL_DestroyRenderer(r_);
        }
        if (win_) SDL_DestroyWindow(win_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Accelerated(const Accelerated&) = delete;
    Accelerated& operator=(const Accelerated&) = delete;
    bool ok() const { return target_ != nullptr; }

    // The frame's pixels and the number of draw calls it took.
    std::vector<uint32_t> frame(const DisplayObject& root, bool batched, uint64_t* calls = nullptr) {
        setBatchedDrawing(batched);
        SDL_SetRenderTarget(r_, target_);
        SDL_SetRenderDrawColor(r_, 255, 255, 255, 255);
        SDL_RenderClear(r_);
        const uint64_t before = renderStats().drawCalls;
        renderTree(r_, root, {});
        if (calls) *calls = renderStats().drawCalls - before;
        std::vector<uint32_t> px(size_t(w_) * h_);
        SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w_ * 4);
        SDL_SetRenderTarget(r_, nullptr);
        return px;
    }

  private:
    int w_, h_;
    SDL_Window* win_ = nullptr;
    SDL_Renderer* r_ = nullptr;
    SDL_Texture* target_ = nullptr;
};

std::shared_ptr<BitmapData> disc(int size, uint32_t seed) {
    auto bd = std::make_shared<BitmapData>(size, size, true, 0);
    const int c = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) < (c - 1) * (c - 1))
                bd->setPixel32(x, y,
                               0xFF000000u | ((seed * 2654435761u + uint32_t(x * 5) + uint32_t(y << 10)) & 0xFFFFFF));
    return bd;
}

// The largest difference of one channel between two frames.
int largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        auto p = split(a[i]), q = split(b[i]);
        most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
    return most;
}

#define NEED_ACCELERATED(t) \
    if (!(t).ok()) GTEST_SKIP() << "no accelerated renderer here (the test command runs this under Xvfb)"

}  // namespace

// Still, scaled, mirrored, rotated and faded pictures, some in a clipped container, text and vector shapes
// between them; every third picture unsmoothed when `unsmoothed`.
std::shared_ptr<Sprite> mixedScene(bool unsmoothed) {
    auto root = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<BitmapData>> pics;
    for (uint32_t i = 0; i < 6; ++i) pics.push_back(disc(40, i + 1));
    auto clipped = std::make_shared<Sprite>();
    root->addChild(clipped);
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(160, 160, 120, 100);
    root->addChild(mask);
    clipped->setMask(mask);
    for (int i = 0; i < 48; ++i) {
        auto b = std::make_shared<Bitmap>(pics[size_t(i) % pics.size()], !unsmoothed || i % 3 != 0);
        b->x = (i % 7) * 44 + 4;
        b->y = (i / 7) * 44 + 4;
        if (i % 5 == 1) b->scaleX = -1, b->x += 40;
        if (i % 5 == 2) b->rotation = 30 + i;
        if (i % 5 == 3) b->scaleX = b->scaleY = 0.7;
        if (i % 4 == 0) b->setAlpha(0.6);
        (i % 6 == 5 ? clipped : root)->addChild(b);
        if (i % 9 == 0) {
            auto s = std::make_shared<Shape>();
            s->graphics().lineStyle(2, 0x6B4226);
            s->graphics().beginFill(0xF5E6C8);
            s->graphics().drawRoundRect(0, 0, 50, 30, 14);
            s->x = b->x, s->y = b->y + 10;
            root->addChild(s);
            auto t = std::make_shared<TextField>();
            t->setBoxSize(90, 24);
            t->setText("ブレンド 350円");
            t->x = b->x, t->y = b->y + 20;
            root->addChild(t);
        }
    }
    return root;
}

TEST(WindowBatching, BatchedFramesMatchOneTexturePerImage) {
    Accelerated acc(320, 320);
    NEED_ACCELERATED(acc);
    {
        auto root = mixedScene(false);
        uint64_t alone = 0, batched = 0;
        auto one = acc.frame(*root, false, &alone);
        acc.frame(*root, true);  // uploads into the pages
        auto many = acc.frame(*root, true, &batched);
        EXPECT_LE(largestDifference(one, many), 2) << "rotated and scaled smoothed pictures included";
        EXPECT_LT(batched * 4, alone) << "draws from one page go out together";
    }
    {
        // Unsmoothed pictures shown scaled or rotated may read the neighbouring texel at a few edge pixels (the
        // texture coordinates of a page differ from those of a texture of one's own in their last bits).
        auto root = mixedScene(true);
        auto one = acc.frame(*root, false);
        auto many = acc.frame(*root, true);
        size_t off = 0;
        for (size_t i = 0; i < one.size(); ++i) off += one[i] != many[i];
        EXPECT_LT(off * 500, one.size()) << off << " pixels differ";
    }
}

TEST(WindowBatching, FullPagesAreEmptiedAndRefilledWithoutWrongPixels) {
    // More large rasters than the pages hold in one frame: pages are emptied and refilled as the frame goes on.
    Accelerated acc(300, 300);
    NEED_ACCELERATED(acc);
    auto root = std::make_shared<Sprite>();
    for (int i = 0; i < 160; ++i) {
        auto b = std::make_shared<Bitmap>(disc(500, uint32_t(i) + 7), true);
        b->scaleX = b->scaleY = 0.06;
        b->x = (i % 16) * 18, b->y = (i / 16) * 30;
        root->addChild(b);
    }
    auto one = acc.frame(*root, false);
    for (int f = 0; f < 2; ++f) EXPECT_LE(largestDifference(one, acc.frame(*root, true)), 2) << "frame " << f;
}

TEST(WindowBatching, RoomOfImagesThatAreGoneIsTakenByNewOnes) {
    // Most of the pages stay in use from frame to frame while a tenth of the pictures are replaced by new ones
    // each frame: the new ones take the room of those that are gone, so they keep batching (an image that finds
    // no room is drawn on its own, two draw calls more each) and show their own pixels.
    Accelerated acc(300, 300);
    NEED_ACCELERATED(acc);
    auto root = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Bitmap>> shown;
    for (int i = 0; i < 100; ++i) {
        auto b = std::make_shared<Bitmap>(disc(500, uint32_t(i) + 7), true);
        b->scaleX = b->scaleY = 0.06;
        b->x = (i % 10) * 30, b->y = (i / 10) * 30;
        root->addChild(b);
        shown.push_back(b);
    }
    uint64_t first = 0, calls = 0;
    acc.frame(*root, true, &first);
    for (int f = 0; f < 12; ++f) {
        for (int k = 0; k < 10; ++k)
            shown[size_t(f * 10 + k) % shown.size()]->setBitmapData(disc(500, uint32_t(f * 10 + k) + 1000));
        auto batched = acc.frame(*root, true, &calls);
        // Seven pages, and a switch of page where a new picture took room in another one (the first frame,
        // which uploads every picture, takes one call each).
        EXPECT_LE(calls, 24u) << "frame " << f << " (the first took " << first << ")";
        EXPECT_LE(largestDifference(acc.frame(*root, false), batched), 2) << "frame " << f;
    }
}

TEST(WindowBatching, ChangingImagesShowTheirNewPixels) {
    Accelerated acc(64, 32);
    NEED_ACCELERATED(acc);
    auto root = std::make_shared<Sprite>();
    auto bd = std::make_shared<BitmapData>(16, 16, false, 0xFFFF0000);
    auto a = std::make_shared<Bitmap>(bd), b = std::make_shared<Bitmap>(bd);
    b->x = 32;
    root->addChild(a);
    root->addChild(b);
    auto first = acc.frame(*root, true);
    EXPECT_EQ(first[size_t(8) * 64 + 8] & 0xFFFFFF, 0xFF0000u);
    bd->fillRect({0, 0, 16, 16}, 0xFF0000FF);
    auto second = acc.frame(*root, true);
    EXPECT_EQ(second[size_t(8) * 64 + 8] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(second[size_t(8) * 64 + 40] & 0xFFFFFF, 0x0000FFu);
}
