// The art build: its errors name the file and what is wrong, and the generated figures follow the person's age.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "artgen.h"
#include "dish.h"
#include "svg.h"

namespace fs = std::filesystem;

namespace {

std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) { return e.what(); }
    return "";
}

// The figure's painted rows: the top row that holds a pixel, counted from the top.
int topRow(const artgen::Image& img) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y)[3] > 128) return y;
    return img.height;
}

}  // namespace

TEST(ArtBuild, FaultsNameTheFileAndTheField) {
    fs::path root = fs::temp_directory_path() / ("cafe_artgen_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "art" / "characters");
    fs::create_directories(root / "art" / "dishes");
    fs::copy(fs::path(CAFE_SOURCE_DIR) / "textfile", root / "text");
    fs::copy(fs::path(CAFE_SOURCE_DIR) / "assets/art/dishes/dishes.json", root / "art/dishes/dishes.json");
    std::ofstream(root / "art/characters/people.json") << R"({"humans": {}, "persons": {}, "mobs": {}})";
    artgen::Options o{(root / "art").string(), (root / "text").string(), (root / "out").string(), ""};
    std::string e = errorOf([&] { artgen::build(o); });
    EXPECT_NE(e.find("people.json"), std::string::npos) << e;
    EXPECT_NE(e.find("person 1 "), std::string::npos) << e;

    fs::copy(fs::path(CAFE_SOURCE_DIR) / "assets/art/characters/people.json", root / "art/characters/people.json",
             fs::copy_options::overwrite_existing);
    std::ofstream(root / "art/BROKEN_PIC.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"";
    e = errorOf([&] { artgen::build(o); });
    EXPECT_NE(e.find("BROKEN_PIC.svg"), std::string::npos) << e;
    fs::remove(root / "art/BROKEN_PIC.svg");

    // A render of a figure without a person row brings its look and its age.
    std::ofstream(root / "art/renders.json")
        << R"({"renders": [{"name": "TALK_LOOK_x_1990", "look": {"sex": "f"}, "year": 1990, "pose": "stand"}]})";
    e = errorOf([&] { artgen::build(o); });
    EXPECT_NE(e.find("TALK_LOOK_x_1990"), std::string::npos) << e;
    EXPECT_NE(e.find("\"look\""), std::string::npos) << e;
    fs::remove(root / "art/renders.json");

    EXPECT_NE(errorOf([] {
                  artgen::dishSvg(7, {{"kind", "teapot"}});
              }).find("dish 7: field \"kind\""),
              std::string::npos);
    fs::remove_all(root);
}

TEST(ArtBuild, ChildrenGrowAndEveryDishKindDraws) {
    artgen::Person p{{{"sex", "m"}, {"hair", "short"}}, 1989, "minato"};
    auto height = [&](int year) {
        return artgen::FIG_H - topRow(artgen::rasterise(artgen::characterSvg(p, year, artgen::Pose::Stand, 0),
                                                        artgen::FIG_W, artgen::FIG_H, "test"));
    };
    EXPECT_LT(height(1996), height(2006));  // 7 and 17 years old
    EXPECT_LE(height(2006), height(2014) + 2);
    for (const auto& k : artgen::dishKinds()) {
        auto img = artgen::rasterise(artgen::dishSvg(1, {{"kind", k}}), artgen::DISH_W, artgen::DISH_H, k);
        EXPECT_LT(topRow(img), artgen::DISH_H / 2) << k;  // something drawn, standing on the plate
    }
}
