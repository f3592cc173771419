// Bitmap data: pixels, fills, copies, drawing into it, PNG and the generated-bitmap manifest.
#include <filesystem>
#include <fstream>
#include <utility>

#include "fixture.h"
#include "rt/graphics.h"
#include "rt/library.h"

using namespace rt;
using namespace rtest;

namespace {

// The process id in the name keeps runs that overlap in time out of each other's files, and the
// removal before the create clears anything left under the same name, so the directory starts
// empty. The tests that call this delete it again on their last line.
std::filesystem::path tempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("render_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(BitmapData, PixelsFillsAndCopiesStayInside) {
    BitmapData opaque(4, 3, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u) << "an opaque bitmap has no transparency";
    opaque.setPixel32(1, 1, 0x00ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);
    EXPECT_EQ(opaque.getPixel(1, 1), 0xABCDEFu);
    // Reads outside give 0 even here, where a pixel inside has alpha FF, so the two can't be
    // confused. x = 4 is the first column past a width of 4.
    EXPECT_EQ(opaque.getPixel32(-1, 0), 0u);
    EXPECT_EQ(opaque.getPixel32(4, 0), 0u);
    opaque.setPixel32(9, 9, 0xFFFFFFFF);  // ignored

    BitmapData t(4, 4, true, 0);
    t.fillRect({2, 2, 10, 10}, 0x80FF0000);  // clipped at the edge
    // The rectangle would reach to 12, but only columns and rows 2 and 3 exist, so (3, 3) is the
    // last pixel filled and (1, 1) lies just before the first.
    EXPECT_EQ(t.getPixel32(3, 3), 0x80FF0000u);
    EXPECT_EQ(t.getPixel32(1, 1), 0u);

    BitmapData src(3, 3, true, 0);
    src.setPixel32(0, 0, 0xFF0000FF);
    src.setPixel32(2, 2, 0xFF00FF00);
    BitmapData dst(4, 4, true, 0x11111111);
    dst.copyPixels(src, {-1, -1, 4, 4}, {0, 0});  // the part outside the source is cut off, not shifted
    // The source rectangle starts at (-1, -1), so source pixel (0, 0) sits one in from its corner
    // and lands at (1, 1), and (2, 2) lands at (3, 3). Target (0, 0) would need source (-1, -1),
    // so it keeps its old colour.
    EXPECT_EQ(dst.getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_EQ(dst.getPixel32(3, 3), 0xFF00FF00u);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x11111111u);
    dst.copyPixels(dst, {0, 0, 2, 2}, {2, 2});  // onto itself
    // Target (3, 3) takes the pixel at (1, 1), which the copy before had made blue, in place of
    // the green it held.
    EXPECT_EQ(dst.getPixel32(3, 3), 0xFF0000FFu);
}

TEST(BitmapData, DisposeFreesAndSharedOwnersKeepTheirData) {
    auto shared = std::make_shared<BitmapData>(8, 8, true, 0xFF00FF00);
    auto a = std::make_shared<Bitmap>(shared);
    {
        auto b = std::make_shared<Bitmap>(shared);
        // This drops only b's own reference. The data is shared with a, which must still read and
        // draw it once b is gone.
        b->setBitmapData(nullptr);  // an owner unhooks the cached data before its teardown
    }
    EXPECT_EQ(a->bitmapData()->getPixel32(1, 1), 0xFF00FF00u);
    auto root = std::make_shared<Sprite>();
    root->addChild(a);
    EXPECT_EQ(render(Path::Software, *root, 8, 8)->getPixel32(1, 1), 0xFF00FF00u);

    // Dispose acts on the shared object itself, so a sees the empty bitmap without a call on a.
    shared->dispose();
    EXPECT_TRUE(shared->disposed());
    EXPECT_EQ(shared->width(), 0);
    EXPECT_EQ(shared->height(), 0);
    EXPECT_EQ(shared->getPixel32(1, 1), 0u);
    shared->fillRect({0, 0, 8, 8}, 0xFFFFFFFF);  // harmless after dispose
    EXPECT_EQ(render(Path::Sdl, *root, 8, 8)->getPixel32(1, 1), 0xFFFFFFFFu) << "a disposed bitmap draws nothing";
    EXPECT_DOUBLE_EQ(a->width(), 0);
}

TEST(BitmapData, ScaledDrawIntoTransparentKeepsEdgeColours) {
    // A picture resized into a transparent bitmap filled with transparent white (the bitmap cache does this):
    // the smoothed edge may fade out, but its colour must stay the picture's, not turn whitish.
    BitmapData src(4, 4, true, 0xFFC00000);
    // The alpha is 0 but the colour channels are full, so a blend that counted the hidden white
    // would raise green and blue in the result.
    BitmapData dst(9, 9, true, 0x00FFFFFF);
    dst.draw(src, Matrix::scale(2.2, 2.2), true);
    // The picture ends at 4 * 2.2 = 8.8, so column 8 is only partly covered; 0 and 4 are the near
    // edge and the middle. The alpha is asserted first because a fully transparent pixel has no
    // colour worth comparing.
    for (int x : {0, 4, 8}) {
        uint32_t p = dst.getPixel32(x, 4);
        Rgba c = split(p);
        ASSERT_GT(c.a, 0) << x;
        EXPECT_NEAR(c.r, 0xC0, 2) << x;
        EXPECT_LT(c.g, 3) << x;
    }
    EXPECT_EQ(split(dst.getPixel32(8, 8)).a > 0, true);
}

TEST(BitmapData, WholePixelDrawsReadOnePixelEachAndStayInside) {
    // A picture of varied colour and alpha drawn unscaled at whole pixels (smoothed) gives exactly the pixels of
    // the unsmoothed draw a hair away from them, also where it runs over the target's edges.
    BitmapData src(6, 5, true, 0);
    // Alpha runs 0, 51 up to 255 over the six columns. The largest colour is 0x103050 * 5 =
    // 0x50F190, which stays within 24 bits and so can't spill into the alpha.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) src.setPixel32(x, y, (uint32_t(x * 51) << 24) | uint32_t(0x103050 * (y + 1)));
    // The 6x5 picture fits whole at (2, 3), runs over the left and top at (-3, -1), over the right
    // and bottom at (7, 6), and lies flush in the corner at (0, 0).
    for (auto [ox, oy] : {std::pair{2, 3}, {-3, -1}, {7, 6}, {0, 0}}) {
        BitmapData whole(10, 9, true, 0x80FFFFFF), near(10, 9, true, 0x80FFFFFF);
        whole.draw(src, Matrix::translate(ox, oy), true);
        near.draw(src, Matrix::translate(ox + 1e-7, oy + 1e-7), false);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(whole.getPixel32(x, y), near.getPixel32(x, y)) << ox << "," << oy << " at " << x << "," << y;
    }
}

TEST(BitmapData, DrawRendersASubtreeWithAMatrix) {
    auto root = std::make_shared<Sprite>();
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(0, 0, 4, 4);
    s->x = 2;
    root->addChild(s);
    root->x = 100;  // the source's own transform is not applied
    BitmapData bd(16, 16, true, 0);
    bd.draw(*root, Matrix::scale(2, 2));
    // The square spans x 2 to 6 in the root, so 4 to 12 after scaling, and y 0 to 8. The probes
    // are its first and last pixels and their outer neighbours. With the root's x counted it would
    // start at 204, off the target.
    EXPECT_EQ(bd.getPixel32(4, 0), 0xFF0000FFu);
    EXPECT_EQ(bd.getPixel32(11, 7), 0xFF0000FFu);
    EXPECT_EQ(bd.getPixel32(3, 0), 0u);
    EXPECT_EQ(bd.getPixel32(12, 7), 0u);
}

TEST(BitmapData, PngRoundTripAndErrors) {
    auto dir = tempDir("png");
    BitmapData bd(3, 2, true, 0);
    bd.setPixel32(0, 0, 0xFFFF0000);
    bd.setPixel32(2, 1, 0x8000FF00);
    ASSERT_TRUE(bd.savePNG((dir / "a.png").string()));
    auto back = BitmapData::loadPNG((dir / "a.png").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(back->getPixel32(2, 1), 0x8000FF00u);
    EXPECT_EQ(back->getPixel32(1, 0), 0u);
    EXPECT_EQ(BitmapData::loadPNG((dir / "missing.png").string()), nullptr);
    { std::ofstream((dir / "bad.png").string()) << "not a png"; }
    // The stream above lives in its own block, so the text is written out and the file closed
    // before this read.
    EXPECT_EQ(BitmapData::loadPNG((dir / "bad.png").string()), nullptr);
    EXPECT_FALSE(BitmapData(0, 0).savePNG((dir / "empty.png").string()));
    std::filesystem::remove_all(dir);
}

TEST(BitmapData, ManifestRegistersBitmapsWithTheLibrary) {
    auto dir = tempDir("manifest");
    std::filesystem::create_directories(dir / "sub");
    // The manifest names this file as "sub/pic.png", a path taken from the manifest's own
    // directory.
    BitmapData(2, 2, true, 0xFF336699).savePNG((dir / "sub" / "pic.png").string());
    { std::ofstream(dir / "manifest.json") << R"({"bitmaps": {"RenderTestPic": "sub/pic.png"}})"; }
    EXPECT_EQ(loadBitmapManifest((dir / "manifest.json").string()), 1);
    auto bd = Library::instance().bitmapData("RenderTestPic");
    ASSERT_TRUE(bd);
    EXPECT_EQ(bd->getPixel32(1, 1), 0xFF336699u);

    { std::ofstream(dir / "bad.json") << R"({"bitmaps": {"X": 3}})"; }
    // The message is examined as well as the type, so the exception is caught by hand: it must
    // name both the file and the entry at fault. Without the ADD_FAILURE, a call that returned
    // normally would pass unnoticed.
    try {
        loadBitmapManifest((dir / "bad.json").string());
        ADD_FAILURE() << "a malformed manifest must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"X\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(loadBitmapManifest((dir / "none.json").string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

}  // namespace
