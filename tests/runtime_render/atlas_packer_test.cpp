// The atlas packer: places never overlap, and the room of rectangles that are gone is taken again.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "atlas_packer.h"

namespace {

using rt::detail::AtlasPacker;

struct Placed {
    int x, y, w, h;
};

bool overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void expectApart(const std::vector<Placed>& live, int side) {
    for (size_t i = 0; i < live.size(); ++i) {
        const Placed& a = live[i];
        ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= side && a.y + a.h <= side) << i;
        for (size_t j = i + 1; j < live.size(); ++j) ASSERT_FALSE(overlap(a, live[j])) << i << " and " << j;
    }
}

TEST(AtlasPacker, FullPageTakesNoMoreUntilRoomIsGivenBack) {
    AtlasPacker p(64);
    std::vector<Placed> live;
    int x = 0, y = 0;
    while (p.place(16, 16, x, y)) live.push_back({x, y, 16, 16});
    ASSERT_EQ(live.size(), 16u);
    expectApart(live, 64);
    EXPECT_FALSE(p.place(1, 1, x, y));
    EXPECT_FALSE(p.place(65, 4, x, y));
    // A place in the middle of a shelf, then a whole shelf, come back for rectangles that fit them.
    p.release(16, 16, 16, 16);
    ASSERT_TRUE(p.place(12, 14, x, y));
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 16);
    for (int i = 0; i < 4; ++i) p.release(i * 16, 32, 16, 16);
    ASSERT_TRUE(p.place(60, 10, x, y));
    EXPECT_EQ(y, 32);
    EXPECT_EQ(p.livePixels(), (16 - 5) * 16 * 16 + 12 * 14 + 60 * 10);
}

TEST(AtlasPacker, PageEmptiedByReleasesStartsAfresh) {
    AtlasPacker p(64);
    int x = 0, y = 0;
    std::vector<Placed> live;
    while (p.place(20, 12, x, y)) live.push_back({x, y, 20, 12});
    for (const Placed& r : live) p.release(r.x, r.y, r.w, r.h);
    EXPECT_EQ(p.livePixels(), 0);
    ASSERT_TRUE(p.place(64, 64, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(AtlasPacker, ChurnOfMixedSizesNeverOverlapsAndKeepsServing) {
    // Rasters that come and go at random, as a scene's texts and shapes do: no two live places overlap, and
    // with a steady live share far below the page the packer never runs out of room.
    constexpr int kSide = 512;
    AtlasPacker p(kSide);
    std::mt19937 rng(7);
    std::vector<Placed> live;
    int64_t area = 0;
    for (int step = 0; step < 20000; ++step) {
        if (!live.empty() && (area > kSide * kSide / 3 || rng() % 2)) {
            size_t i = rng() % live.size();
            p.release(live[i].x, live[i].y, live[i].w, live[i].h);
            area -= int64_t(live[i].w) * live[i].h;
            live[i] = live.back();
            live.pop_back();
            continue;
        }
        const int w = 8 + int(rng() % 120), h = 8 + int(rng() % 40);
        int x = 0, y = 0;
        ASSERT_TRUE(p.place(w, h, x, y)) << "step " << step << ", live share " << double(area) / (kSide * kSide);
        live.push_back({x, y, w, h});
        area += int64_t(w) * h;
        if (step % 1000 == 0) expectApart(live, kSide);
    }
    expectApart(live, kSide);
    EXPECT_EQ(p.livePixels(), area);
}

}  // namespace
