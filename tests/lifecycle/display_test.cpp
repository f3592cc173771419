// The display size from the screen, the set-up as the start-up runs it on phones, tablets and Windows,
// and the application descriptor.
#include "lifecycle_fixture.h"
#include "system/StorageErrorPage.h"

using namespace lifetest;
using game::MainShori;

namespace {
// The descriptor is filled in because the start-up reads the runtime and application versions from
// it; other fields keep their defaults.
rt::DeviceProfile profileOf(const std::string& platform, int w, int h) {
    rt::DeviceProfile p;
    p.platform = platform;
    p.screenWidth = w;
    p.screenHeight = h;
    p.descriptor = rt::DeviceProfile::defaultDescriptor();
    return p;
}
}  // namespace

TEST(DisplaySize, FromTheScreenAspectWithTheHeightCapped) {
    struct Case {
        int w, h;
        int dispW, dispH;
        double origW, origH, scale;
    };
    // Tall screens keep a width of 640 and derive the height, cut down to a whole number: 1080 x
    // 1920 gives 1920 * 640 / 1080 = 1137.8, so 1137. At 1080 x 2340 the result 1386 is capped to
    // 1270, but the original height keeps 1386. Screens with an aspect below 1.75 keep a height of
    // 1120 and derive the width: 1920 x 1080 gives 1991.1, so 1991, and the scale comes from the
    // heights, 1080 / 1120. At exactly 1.75 both ways agree.
    for (const Case& c :
         {Case{640, 1120, 640, 1120, 640, 1120, 1}, Case{750, 1334, 640, 1138, 640, 1138, 1.171875},
          Case{1080, 1920, 640, 1137, 640, 1137, 1.6875}, Case{1080, 2340, 640, 1270, 640, 1386, 1.6875},
          Case{1536, 2048, 840, 1120, 840, 1120, 1536.0 / 840}, Case{1920, 1080, 1991, 1120, 1991, 1120, 1080.0 / 1120},
          Case{1280, 2240, 640, 1120, 640, 1120, 2}}) {  // exactly 1.75
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const auto d = MainShori::computeDisplay(c.w, c.h, c.w, c.h, false);
        EXPECT_EQ(d.displayWidth, c.dispW);
        EXPECT_EQ(d.displayHeight, c.dispH);
        EXPECT_EQ(d.originalDisplayWidth, c.origW);
        EXPECT_EQ(d.originalDisplayHeight, c.origH);
        EXPECT_NEAR(d.screenScale, c.scale, 1e-9);
    }
}

TEST(DisplaySize, TheStartUpSetsTheStageTheDisplayAndTheSharedValues) {
    struct Case {
        const char* platform;
        int w, h;
        int dispW, dispH;
        double origH, scale, resX, resY;
    };
    // On Windows the original height still follows the screen, 1386 in the last row, although the
    // display stays 640 x 1120. The resolution is the screen size on the phone and tablet rows but
    // the display size on the Windows ones.
    for (const Case& c : {Case{"android", 1080, 2340, 640, 1270, 1386, 1.6875, 1080, 2340},
                          Case{"ios", 1536, 2048, 840, 1120, 1120, 1536.0 / 840, 1536, 2048},
                          // Windows: always the design size at scale 1, whatever the window.
                          Case{"windows", 1920, 1080, 640, 1120, 1120, 1, 640, 1120},
                          Case{"windows", 1080, 2340, 640, 1120, 1386, 1, 640, 1120}}) {
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.w) + " x " + std::to_string(c.h));
        // Each pass boots and tears down a whole game. The rate of 48 differs from the default of
        // 30 in Life, so the fps check below proves that the stage's rate was taken over.
        Life life(profileOf(c.platform, c.w, c.h), 48);
        auto& m = *life.main;
        EXPECT_EQ(m.displayWidth, c.dispW);
        EXPECT_EQ(m.displayHeight, c.dispH);
        EXPECT_EQ(m.fps, 48);
        EXPECT_EQ(MainShori::STAGE_WIDTH, c.w);
        EXPECT_EQ(MainShori::STAGE_HEIGHT, c.h);
        EXPECT_EQ(MainShori::originalDisplayHeight, c.origH);
        EXPECT_NEAR(MainShori::screenScale, c.scale, 1e-9);
        EXPECT_EQ(MainShori::screenResolutionX, c.resX);
        EXPECT_EQ(MainShori::screenResolutionY, c.resY);
        EXPECT_FALSE(MainShori::kuroobiFlg);
        auto& stage = rt::Player::instance().stage();
        EXPECT_EQ(stage.scaleMode, rt::StageScaleMode::ShowAll);
        EXPECT_EQ(stage.quality, "low");
        EXPECT_EQ(rt::sys::keepAwake(), std::string(c.platform) == "ios");
        EXPECT_EQ(rt::sys::ambientAudio(), std::string(c.platform) == "ios");
        // Storage error pages are laid out for the display size from now on.
        auto size = game::StorageErrorPage::host().displaySize();
        // Stops here when no size was set, since the next lines dereference the optional.
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->x, c.dispW);
        EXPECT_EQ(size->y, c.dispH);
        // The shared pointer must be the very object the root owns, not a second one.
        EXPECT_EQ(MainShori::instance(), life.main->mainShori.get());
        for (bool made :
             {life.shori().tenjin != nullptr, life.shori().analytics != nullptr, life.shori().optIn != nullptr,
              life.shori().share != nullptr, life.shori().notification != nullptr})
            EXPECT_TRUE(made);
    }
}

TEST(Descriptor, RuntimeVersionAndApplicationVersion) {
    struct Case {
        std::string descriptor, airVer, vNo;
    };
    // The runtime version is the number that ends the namespace; with no namespace, or one without
    // a number at its end, it is "0". A missing version number gives an empty text instead. The
    // last row has no closing application tag and its version is still read, so the descriptor
    // need not be complete XML.
    for (const Case& c : {Case{rt::DeviceProfile::defaultDescriptor(), "33.1", "1.0.0"},
                          Case{"<application xmlns=\"http://ns.example/air/application/50.2\">\n"
                               "<versionNumber>2.3.4</versionNumber>\n</application>",
                               "50.2", "2.3.4"},
                          Case{"<application>\n</application>", "0", ""}, Case{"", "0", ""},
                          Case{"<application xmlns=\"http://x/\"><versionNumber>1</versionNumber>", "0", "1"}}) {
        SCOPED_TRACE(c.descriptor);
        EXPECT_EQ(MainShori::airVerOf(c.descriptor), c.airVer);
        EXPECT_EQ(MainShori::appVerOf(c.descriptor), c.vNo);
    }
    // The same parsing through a real start-up, which must leave both results in the shared
    // values.
    Life life(profileOf("android", 1080, 1920));
    EXPECT_EQ(MainShori::airVer, "33.1");
    EXPECT_EQ(MainShori::vNo, "1.0.0");
}
