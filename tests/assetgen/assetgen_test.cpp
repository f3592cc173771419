// Bitmap recipes: drawing, families made by rule, errors that name the place, and the generated folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "recipe.h"
#include "rt/bitmap.h"
#include "rt/library.h"

using nlohmann::json;

namespace {

TEST(Recipe, DrawsShapesAndFamilies) {
    json r = json::parse(R"({
      "bitmaps": [{"name": "Box", "width": 10, "height": 8, "background": "#FF000000",
                   "shapes": [{"type": "rect", "x": 2, "y": 2, "w": 4, "h": 4, "fill": "#FF0000"}]}],
      "families": [{"names": "Dot{n}", "from": 3, "to": 5, "vars": {"c": ["#00FF00", "#0000FF"]},
                    "bitmap": {"width": 4, "height": 4, "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4,
                                                                    "fill": "{c}"}]}}]
    })");
    auto out = assetgen::drawRecipe(r, "t.json");
    // One single bitmap plus the family's members for n = 3, 4 and 5; the single one comes first
    // in the result.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].name, "Box");
    // The rectangle covers 2 to 5 both ways, so (3, 3) shows its fill and (8, 6) the background. A
    // six-digit colour comes out fully opaque.
    EXPECT_EQ(out[0].bitmap->getPixel32(3, 3), 0xFFFF0000u);
    EXPECT_EQ(out[0].bitmap->getPixel32(8, 6), 0xFF000000u);
    EXPECT_EQ(out[1].name, "Dot3");
    EXPECT_EQ(out[3].name, "Dot5");
    // Two colours serve three members: Dot3 takes the first, Dot4 the second and Dot5 starts again
    // at the first.
    EXPECT_EQ(out[1].bitmap->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(out[2].bitmap->getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_EQ(out[3].bitmap->getPixel32(1, 1), 0xFF00FF00u) << "vars cycle";
}

// Each recipe has a single fault, so the field named in the message can only come from that one.
// The quotes are part of the text searched for.
TEST(Recipe, ErrorsNameTheFileTheBitmapAndTheField) {
    struct Case {
        const char* recipe;
        const char* field;
    } cases[] = {
        {R"({"bitmaps": [{"name": "A", "height": 4, "shapes": []}]})", "\"width\""},
        {R"({"bitmaps": [{"name": "A", "width": 0, "height": 4, "shapes": []}]})", "\"width\""},
        {R"({"bitmaps": [{"name": "../evil", "width": 4, "height": 4, "shapes": []}]})", "\"name\""},
        {R"({"bitmaps": [{"name": "A", "width": 4, "height": 4, "shapes": [{"type": "star"}]}]})", "\"type\""},
        {R"({"bitmaps": [{"name": "A", "width": 4, "height": 4,
             "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": "red"}]}]})",
         "\"fill\""},
        {R"({"families": [{"names": "X", "from": 1, "to": 2, "bitmap": {}}]})", "\"names\""},
    };
    for (auto& c : cases) {
        try {
            assetgen::drawRecipe(json::parse(c.recipe), "assets/recipes/bad.json");
            ADD_FAILURE() << c.recipe;
        } catch (const std::runtime_error& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("assets/recipes/bad.json"), std::string::npos) << m;
            EXPECT_NE(m.find(c.field), std::string::npos) << m;
        }
    }
}

TEST(Recipe, GenerateWritesPicturesAndAManifestTheLibraryLoads) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart, and the removal below clears what a run
    // that stopped early left behind.
    fs::path root = fs::temp_directory_path() / ("assetgen_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "recipes" / "more");
    fs::create_directories(root / "out");
    // No recipe makes this picture, so generate has to delete it from the output folder.
    std::ofstream(root / "out" / "Stale.png") << "x";
    // The temporary stream closes at the end of the statement, so the recipe is fully on disk
    // before generate reads it.
    std::ofstream(root / "recipes" / "a.json")
        << R"({"bitmaps": [{"name": "GenA", "width": 2, "height": 2, "background": "#FF112233", "shapes": []}]})";
    std::ofstream(root / "recipes" / "more" / "b.json")
        << R"({"bitmaps": [{"name": "GenB", "width": 3, "height": 1, "shapes": []}]})";
    // The count of 2 includes b.json from the subfolder, so recipes are found below the top folder
    // as well.
    EXPECT_EQ(assetgen::generate((root / "recipes").string(), (root / "out").string()), 2);
    EXPECT_FALSE(fs::exists(root / "out" / "Stale.png"));
    EXPECT_EQ(rt::loadBitmapManifest((root / "out" / "manifest.json").string()), 2);
    auto a = rt::Library::instance().bitmapData("GenA");
    ASSERT_TRUE(a);
    // GenA has no shapes, so its background fills every pixel.
    EXPECT_EQ(a->getPixel32(1, 1), 0xFF112233u);

    // a.json still makes GenA, so this second file repeats the name. Names must be unique across
    // the whole recipe folder, not just within one file.
    std::ofstream(root / "recipes" / "dup.json")
        << R"({"bitmaps": [{"name": "GenA", "width": 2, "height": 2, "shapes": []}]})";
    try {
        assetgen::generate((root / "recipes").string(), (root / "out").string());
        ADD_FAILURE() << "a name made twice must be an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("GenA"), std::string::npos) << e.what();
    }
    fs::remove_all(root);
}

}  // namespace
