// The art build: its errors name the file and what is wrong, and the generated figures follow the person's age.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <cmath>
#include <cstdio>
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

namespace {
// A picture at balloon size reduced to blocks of 6 x 6 px, each block's mean red, green, blue and luma.
std::vector<double> blocks(const artgen::Image& img) {
    const int n = 6, bw = img.width / n, bh = img.height / n;
    std::vector<double> out;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            double c[4] = {0, 0, 0, 0};
            for (int y = by * n; y < by * n + n; ++y)
                for (int x = bx * n; x < bx * n + n; ++x) {
                    const uint8_t* p = img.at(x, y);
                    for (int k = 0; k < 3; ++k) c[k] += p[k];
                    c[3] += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                }
            for (double v : c) out.push_back(v / (n * n));
        }
    return out;
}
}  // namespace

// Every dish of the menu is told apart from every other at the size its order balloon shows it: the mean
// absolute difference of the two pictures, in blocks of 6 x 6 px over red, green, blue and luma (0..255), is
// above DISH_APART. Near-identical pictures (one dish drawn twice, or two that differ only in a small garnish)
// fall below it.
TEST(ArtBuild, EveryDishIsToldApartAtBalloonSize) {
    constexpr double DISH_APART = 6;
    auto data = artgen::readDataSet(std::string(CAFE_SOURCE_DIR) + "/textfile");
    auto tr = artgen::readTraits(std::string(CAFE_SOURCE_DIR) + "/assets/art", data);
    ASSERT_EQ(tr.dishes.size(), 41u);
    std::vector<std::pair<int, std::vector<double>>> pics;
    for (auto& [no, row] : tr.dishes) pics.push_back({no, blocks(artgen::dishInBalloon(no, row))});
    auto distance = [](const std::vector<double>& a, const std::vector<double>& b) {
        double s = 0;
        for (size_t i = 0; i < a.size(); ++i) s += std::abs(a[i] - b[i]);
        return s / double(a.size());
    };
    std::vector<std::tuple<double, int, int>> near;
    for (size_t i = 0; i < pics.size(); ++i)
        for (size_t j = i + 1; j < pics.size(); ++j)
            near.push_back({distance(pics[i].second, pics[j].second), pics[i].first, pics[j].first});
    std::sort(near.begin(), near.end());
    for (size_t k = 0; k < 3; ++k)  // the nearest pairs, for the log
        std::printf("dishes %d and %d: %.1f\n", std::get<1>(near[k]), std::get<2>(near[k]), std::get<0>(near[k]));
    for (auto& [d, a, b] : near) EXPECT_GT(d, DISH_APART) << "dishes " << a << " and " << b;
    // The measure sees a dish drawn twice, and a garnish alone does not part two dishes.
    EXPECT_EQ(distance(pics[0].second, pics[0].second), 0);
    EXPECT_LT(distance(blocks(artgen::dishInBalloon(1, {{"kind", "pancakes"}})),
                       blocks(artgen::dishInBalloon(2, {{"kind", "pancakes"}, {"variant", "forest"}}))),
              DISH_APART);
}
