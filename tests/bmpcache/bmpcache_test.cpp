// The bitmap cache (keys, sharing, scaled sizes, failed names) and the display teardown.
#include <gtest/gtest.h>

#include <memory>

#include "lib/BitmapDataMaster.h"
#include "lib/McInBmpDisposer.h"
#include "rt/bitmap.h"
#include "rt/graphics.h"
#include "rt/library.h"
#include "rt/text.h"

using game::BitmapDataMaster;
using game::McInBmpDisposer;

namespace {

// Fills the picture with one opaque colour whose three channels differ (0x20, 0x40, 0x80), so a
// mixed-up channel shows in a pixel check; the clear corner at (0, 0) lets tests tell visible
// pixels from transparent ones.
std::shared_ptr<rt::BitmapData> picture(int w, int h) {
    auto d = std::make_shared<rt::BitmapData>(w, h, true, 0xFF204080);
    d->setPixel32(0, 0, 0x00000000);  // one transparent pixel
    return d;
}

class BitmapCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The library is a single shared instance, so the name stays registered from test to test,
        // while gtest builds a new fixture, and with it an empty cache, for each one.
        rt::Library::instance().addBitmapGenerator("TEST_COOK_1", [] { return picture(100, 50); });
    }
    BitmapDataMaster cache;
};

// The number in the key is the double product printed as it is, not rounded: 0.55 * 100 gives
// 55.00000000000001, while 0.85 * 100 gives exactly 85. Rounding it would change which requests
// share an entry.
TEST_F(BitmapCacheTest, KeyIsNameAndShortestScaleTimes100) {
    struct Case {
        double scale;
        const char* key;
    } cases[] = {{1, "N_SIZE_100"},   {0.5, "N_SIZE_50"}, {0.85, "N_SIZE_85"}, {0.55, "N_SIZE_55.00000000000001"},
                 {0.15, "N_SIZE_15"}, {2.5, "N_SIZE_250"}};
    for (const auto& c : cases) EXPECT_EQ(BitmapDataMaster::sizeKey("N", c.scale), c.key) << c.scale;
}

TEST_F(BitmapCacheTest, SameNameAndScaleShareOneBitmap) {
    auto a = cache.getGameBmp("TEST_COOK_1", 0.5);
    auto b = cache.getGameBmp("TEST_COOK_1", 0.5);
    auto full = cache.getGameBmp("TEST_COOK_1", 1);
    ASSERT_TRUE(a && full);
    // Compares the pointers, not the pixels: the second request has to return the very object the
    // first one made.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, full);
    EXPECT_EQ(full->width(), 100) << "scale 1 is the library's pixels, unscaled";
    EXPECT_EQ(full->height(), 50);
    EXPECT_EQ(full->getPixel32(0, 0), 0x00000000u);
    EXPECT_EQ(full->getPixel32(5, 5), 0xFF204080u);
    // Three requests but two entries, one for 0.5 and one for 1; the repeat adds nothing.
    EXPECT_EQ(cache.cacheSize(), 2u);
}

// Width and height are scaled separately from 100 x 50. At 0.33 the height is 16.5 and becomes 17;
// at 0.85 it is 42.5 and becomes 43.
TEST_F(BitmapCacheTest, ScaledSizesRoundUp) {
    struct Case {
        double scale;
        int w, h;
    } cases[] = {{0.3, 30, 15}, {0.33, 33, 17}, {0.5, 50, 25}, {0.85, 85, 43}};
    for (const auto& c : cases) {
        auto d = cache.getGameBmp("TEST_COOK_1", c.scale);
        ASSERT_TRUE(d) << c.scale;
        EXPECT_EQ(d->width(), c.w) << c.scale;
        EXPECT_EQ(d->height(), c.h) << c.scale;
    }
    // A scale that gives no pixels makes nothing.
    EXPECT_EQ(cache.getGameBmp("TEST_COOK_1", 0), nullptr);
}

// A failed lookup must leave no entry behind, or the second call would return the remembered null
// even though the name now exists. The name must be unknown to the library when the test starts.
TEST_F(BitmapCacheTest, MissingNameIsLookedUpAgainLater) {
    EXPECT_EQ(cache.getGameBmp("TEST_COOK_LATE", 0.5), nullptr);
    rt::Library::instance().addBitmapGenerator("TEST_COOK_LATE", [] { return picture(10, 10); });
    auto d = cache.getGameBmp("TEST_COOK_LATE", 0.5);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->width(), 5);
}

TEST_F(BitmapCacheTest, VariantsColourOnlyVisiblePixels) {
    auto sil = cache.getGameBmpSilhouette("TEST_COOK_1", 0xFF0000);
    ASSERT_TRUE(sil);
    EXPECT_EQ(sil->getPixel32(3, 3), 0xFFFF0000u);
    // Only the alpha is compared, so the colour bits under a transparent pixel are left open.
    EXPECT_EQ(sil->getPixel32(0, 0) >> 24, 0u);
    EXPECT_EQ(cache.getGameBmpSilhouette("TEST_COOK_1", 0xFF0000), sil);
    auto grey = cache.getGameBmpColorFilter("TEST_COOK_1");
    ASSERT_TRUE(grey);
    // Integer mean of the three channels: 224 / 3 gives 74 (0x4A), so the expected pixel is
    // 0xFF4A4A4A.
    const uint32_t g = (0x20 + 0x40 + 0x80) / 3;
    EXPECT_EQ(grey->getPixel32(3, 3), 0xFF000000u | g << 16 | g << 8 | g);
    EXPECT_EQ(cache.getGameBmp("TEST_COOK_1")->getPixel32(3, 3), 0xFF204080u) << "the plain bitmap is untouched";
}

// ---- teardown ----

struct Tree {
    std::shared_ptr<rt::Sprite> stageLike = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::MovieClip> root = std::make_shared<rt::MovieClip>();
    std::shared_ptr<rt::MovieClip> inner = std::make_shared<rt::MovieClip>();
    std::shared_ptr<rt::Bitmap> bmpA = std::make_shared<rt::Bitmap>(picture(8, 8));
    std::shared_ptr<rt::Bitmap> bmpB = std::make_shared<rt::Bitmap>(picture(4, 4));
    std::shared_ptr<rt::Shape> shape = std::make_shared<rt::Shape>();
    // Builds stageLike > root > (bmpA, inner > (bmpB, shape)). The outer sprite gives root a
    // parent to be detached from, and both clips are started so that a stopped one afterwards is
    // the teardown's doing.
    Tree() {
        root->setTimeline(5);
        inner->setTimeline(5);
        root->play();
        inner->play();
        stageLike->addChild(root);
        root->addChild(bmpA);
        root->addChild(inner);
        inner->addChild(bmpB);
        inner->addChild(shape);
    }
};

TEST(TeardownTest, StopsClipsFreesBitmapsEmptiesAndDetaches) {
    Tree t;
    // A weak pointer watches the pixels without keeping them alive. The tree still holds the
    // Bitmap object, so they can only expire if the teardown clears its bitmapData.
    std::weak_ptr<rt::BitmapData> pixelsA = t.bmpA->bitmapData();
    McInBmpDisposer().deleteDisplayObject(t.root);
    EXPECT_FALSE(t.root->isPlaying());
    EXPECT_FALSE(t.inner->isPlaying());
    EXPECT_EQ(t.bmpA->bitmapData(), nullptr);
    EXPECT_EQ(t.bmpB->bitmapData(), nullptr);
    EXPECT_TRUE(pixelsA.expired()) << "pixels nobody else holds are freed at once";
    EXPECT_EQ(t.root->numChildren(), 0);
    EXPECT_EQ(t.inner->numChildren(), 0);
    EXPECT_EQ(t.shape->parent(), nullptr);
    EXPECT_EQ(t.root->parent(), nullptr);
}

TEST(TeardownTest, WithoutParentDeleteTheRootStaysEmpty) {
    Tree t;
    // With false the contents are still removed, but root keeps its place in its parent.
    McInBmpDisposer().deleteDisplayObject(t.root, false);
    EXPECT_EQ(t.root->parent(), t.stageLike);
    EXPECT_EQ(t.root->numChildren(), 0);
    EXPECT_EQ(t.inner->parent(), nullptr);
}

TEST(TeardownTest, LeafObjectsLeaveTheirParentWhateverParentDeleteSays) {
    auto holder = std::make_shared<rt::Sprite>();
    auto text = std::make_shared<rt::TextField>();
    auto shape = std::make_shared<rt::Shape>();
    holder->addChild(text);
    holder->addChild(shape);
    McInBmpDisposer d;
    d.deleteDisplayObject(text, false);
    d.deleteDisplayObject(shape, false);
    // A null object is accepted and does nothing.
    d.deleteDisplayObject(nullptr);
    EXPECT_EQ(holder->numChildren(), 0);
}

TEST(TeardownTest, At500ChildrenPerContainerTheEmptyingStops) {
    auto holder = std::make_shared<rt::Sprite>();
    auto box = std::make_shared<rt::Sprite>();
    holder->addChild(box);
    // Keeps the removed shapes alive so that their parent can still be asked for. Children go from
    // the front: of 600, indexes 0 to 499 are taken out and 500 to 599 remain.
    std::vector<std::shared_ptr<rt::Shape>> kids;
    for (int i = 0; i < 600; ++i)
        kids.push_back(std::static_pointer_cast<rt::Shape>(box->addChild(std::make_shared<rt::Shape>())));
    McInBmpDisposer().deleteDisplayObject(box);
    EXPECT_EQ(box->numChildren(), 100);
    EXPECT_EQ(kids[499]->parent(), nullptr);
    EXPECT_EQ(kids[500]->parent(), box) << "the last 100 stay inside";
    EXPECT_EQ(box->parent(), nullptr) << "the container itself is still detached";
}

TEST_F(BitmapCacheTest, TeardownNeverFreesACachedBitmapAnotherOwnerShows) {
    auto shared = cache.getGameBmp("TEST_COOK_1", 0.5);
    ASSERT_TRUE(shared);
    // Two dish pictures show the cached bitmap; one is torn down without unhooking it first.
    auto careless = std::make_shared<rt::Sprite>();
    auto other = std::make_shared<rt::Sprite>();
    auto bmpCareless = std::make_shared<rt::Bitmap>(shared);
    auto bmpOther = std::make_shared<rt::Bitmap>(shared);
    careless->addChild(bmpCareless);
    other->addChild(bmpOther);
    McInBmpDisposer().deleteDisplayObject(careless);
    EXPECT_EQ(bmpCareless->bitmapData(), nullptr);
    // Teardown may drop the Bitmap's reference but must not dispose the data, which the cache and
    // the other Bitmap still use.
    EXPECT_FALSE(shared->disposed());
    EXPECT_EQ(bmpOther->bitmapData()->width(), 50);
    auto again = cache.getGameBmp("TEST_COOK_1", 0.5);
    // The same pointer shows that the cache kept its entry instead of building a new bitmap.
    EXPECT_EQ(again, shared);
    EXPECT_FALSE(again->disposed());
    EXPECT_EQ(again->getPixel32(10, 10) >> 24, 0xFFu) << "the pixels are still there";

    // The careful owner unhooks first; its teardown leaves the data usable as well.
    bmpOther->setBitmapData(nullptr);
    McInBmpDisposer().deleteDisplayObject(other);
    EXPECT_FALSE(shared->disposed());
}

}  // namespace
