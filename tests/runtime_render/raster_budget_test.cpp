// The budget of cached shape and text rasters: what is dropped first, what is never dropped, and that a dropped
// raster comes back the same.
#include <functional>

#include "fixture.h"
#include "rt/graphics.h"
#include "rt/platform.h"
#include "rt/text.h"

using namespace rt;
using namespace rtest;

namespace {

constexpr int kSide = 480;  // one shape's raster: 482 x 482 pixels, about 0.9 MB

// The budget for one test, in MB.
struct Budget {
    explicit Budget(int mb) { Settings::instance().set("render.rasterBudgetMB", std::to_string(mb)); }
    ~Budget() { Settings::instance().set("render.rasterBudgetMB", std::to_string(kDefaultRasterBudgetMB)); }
};

std::shared_ptr<Shape> disc(uint32_t rgb) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb, 0.8);
    s->graphics().drawEllipse(0, 0, kSide, kSide);
    s->graphics().endFill();
    return s;
}

std::shared_ptr<TextField> label(const std::string& text) {
    auto tf = std::make_shared<TextField>();
    TextFormat f;
    f.font = "IPAGothic";
    f.size = 40;
    f.color = 0x225588;
    tf->setDefaultTextFormat(f);
    tf->setWidth(kSide);
    tf->setHeight(kSide);
    tf->multiline = true;
    tf->wordWrap = true;
    tf->setText(text);
    return tf;
}

// A stage-like root whose children are shown one set at a time.
struct Scene {
    Screen screen{kSide + 20, kSide + 20};
    Sprite root;
    std::vector<std::shared_ptr<DisplayObject>> items;
    void add(std::shared_ptr<DisplayObject> o) {
        o->x = o->y = 10;
        root.addChild(o);
        items.push_back(std::move(o));
    }
    // Draws a frame that shows only the items given.
    std::shared_ptr<BitmapData> show(std::initializer_list<size_t> which) {
        for (auto& o : items) o->visible = false;
        for (size_t i : which) items[i]->visible = true;
        return screen.frame(root);
    }
    uint64_t made() const { return renderStats().shapeRasters + renderStats().textRasters; }
};

}  // namespace

TEST(RasterBudget, DropsTheRastersDrawnLeastRecentlyFirst) {
    Budget budget(2);  // two shapes' rasters fit, three do not
    Scene sc;
    for (uint32_t c : {0xCC2222u, 0x22CC22u, 0x2222CCu}) sc.add(disc(c));
    sc.show({0});
    sc.show({1});
    sc.show({0});  // the first is drawn again: the second is now the least recent
    sc.show({2});  // over budget: the second goes
    sc.show({});
    sc.show({});
    uint64_t before = sc.made();
    sc.show({0});
    sc.show({2});
    EXPECT_EQ(sc.made(), before) << "the rasters drawn most recently are kept";
    sc.show({1});
    EXPECT_EQ(sc.made(), before + 1) << "the raster drawn least recently was dropped and is made again";
    EXPECT_LE(rasterBytes(), size_t(2) << 20);
}

TEST(RasterBudget, BudgetZeroKeepsOnlyWhatTheCurrentAndLastFrameShow) {
    Budget budget(0);
    Scene sc;
    for (uint32_t c : {0xCC2222u, 0x22CC22u, 0x2222CCu}) sc.add(disc(c));
    const size_t base = rasterBytes();
    sc.show({0, 1});
    const size_t one = (rasterBytes() - base) / 2;
    EXPECT_GE(one, size_t(kSide) * kSide * 4);
    sc.show({2});
    EXPECT_EQ(rasterBytes() - base, 3 * one) << "the last frame's rasters stay, over budget";
    sc.show({2});
    EXPECT_EQ(rasterBytes() - base, one) << "only what is shown";
    sc.show({});
    sc.show({});
    EXPECT_EQ(rasterBytes(), base);
}

// A frame collected and then drawn after the next frame was collected (as a window compares the two) still finds
// its rasters' pixels, even with no budget at all (the sanitizers catch a read of freed pixels).
TEST(RasterBudget, AListCollectedLastFrameStillDrawsItsPixels) {
    Budget budget(0);
    Scene sc;
    sc.add(disc(0xCC2222u));
    sc.add(label("ナポリタン and coffee"));
    const auto expected = sc.show({0, 1});
    for (auto& o : sc.items) o->visible = false;
    sc.show({});
    sc.show({});  // both dropped

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide + 20, kSide + 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    sc.items[0]->visible = sc.items[1]->visible = true;
    DrawList first = collectTree(r, sc.root, {});
    sc.items[0]->visible = sc.items[1]->visible = false;
    auto other = disc(0x2222CCu);
    DrawList second = collectTree(r, *other, {});  // a new raster, over budget
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    drawList(r, first);
    SDL_RenderPresent(r);
    SDL_LockSurface(s);
    int differing = 0;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) differing += (row[x] | 0xFF000000u) != expected->getPixel32(x, y);
    }
    SDL_UnlockSurface(s);
    EXPECT_EQ(differing, 0);
    first = {};
    second = {};
    releaseRenderer(r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

TEST(RasterBudget, ADroppedRasterIsMadeAgainWithTheSamePixels) {
    Budget budget(0);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DisplayObject>()> make;
    };
    const Case cases[] = {
        {"shape", [] { return disc(0x22AA66u); }},
        {"text", [] { return label("ナポリタン and coffee, twice as sweet"); }},
    };
    for (const Case& c : cases) {
        Scene sc;
        sc.add(c.make());
        const auto first = sc.show({0});
        sc.show({});
        sc.show({});
        const uint64_t before = sc.made();
        const auto again = sc.show({0});
        EXPECT_EQ(sc.made(), before + 1) << c.name << ": dropped, then made again";
        EXPECT_EQ(first->pixels(), again->pixels()) << c.name;
    }
}

// An owner destroyed takes its rasters off the budget's list; trimming afterwards walks a list without it.
TEST(RasterBudget, AnOwnerDestroyedLeavesNoEntry) {
    Budget budget(1);
    Scene sc;
    const size_t base = rasterBytes();
    {
        Scene gone;
        gone.add(disc(0xCC2222u));
        gone.add(label("ナポリタン"));
        gone.items[0]->rotation = 10;
        gone.show({0, 1});
        gone.items[0]->rotation = 20;  // moving: a raster for motion as well
        gone.show({0, 1});
        EXPECT_GT(rasterBytes(), base);
    }
    EXPECT_EQ(rasterBytes(), base);
    for (uint32_t c : {0x22CC22u, 0x2222CCu, 0xCCCC22u}) sc.add(disc(c));
    for (size_t i = 0; i < 3; ++i) sc.show({i});  // over budget: the list is walked and trimmed
    sc.show({});
    sc.show({});
    EXPECT_LE(rasterBytes() - base, size_t(1) << 20);
}
