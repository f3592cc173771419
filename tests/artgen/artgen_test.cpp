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

// A person's looks by decade: each entry of "decades" holds from its year on, later entries over earlier ones.
TEST(ArtBuild, ALookHoldsFromItsDecadeOn) {
    artgen::Person p{
        {{"hair", "short"}, {"decades", {{"2000", {{"glasses", true}}}, {"1990", {{"hair", "bob"}}}}}}, 1960, "t"};
    EXPECT_EQ(artgen::lookOf(p, 1985).value("hair", ""), "short");
    EXPECT_FALSE(artgen::lookOf(p, 1985).contains("glasses"));
    EXPECT_EQ(artgen::lookOf(p, 1995).value("hair", ""), "bob");
    EXPECT_EQ(artgen::lookOf(p, 2005).value("hair", ""), "bob");
    EXPECT_TRUE(artgen::lookOf(p, 2005).value("glasses", false));
    EXPECT_FALSE(artgen::lookOf(p, 2005).contains("decades"));
    for (const char* bad : {R"({"199x": {}})", R"({"1990": "bob"})", R"([1990])"}) {
        artgen::Person q{{{"decades", nlohmann::json::parse(bad)}}, 1960, "q7"};
        EXPECT_NE(errorOf([&] { artgen::lookOf(q, 2000); }).find("person q7: "), std::string::npos) << bad;
    }
    artgen::Person q{{{"jacket", "poncho"}}, 1960, "q8"};
    EXPECT_NE(errorOf([&] { artgen::characterSvg(q, 2000, artgen::Pose::Stand, 0); }).find("\"jacket\""),
              std::string::npos);
}

// Two decades of one person are told apart without colour, in every place that draws a person by year. For
// every human, its first drawing of each decade (each in a look of its own) and the first year of each of its
// person rows (the picture book's and the list of characters' drawing), taken two by two across decades and
// looks, differ by more than SHAPE_APART in their line drawings and by more than GREY_APART in grey (the
// measures of artgen::shapeDistance and greyDistance: mean absolute luma difference, 0..255, blurred by 3 px).
// A person row that begins a look a year before a decade (the wedding of 1989) is not held apart from the
// first year of the next decade in that same look.
TEST(ArtBuild, EveryDecadeOfAPersonIsToldApartWithoutColour) {
    constexpr double SHAPE_APART = 7, GREY_APART = 8;
    auto data = artgen::readDataSet(std::string(CAFE_SOURCE_DIR) + "/textfile");
    auto tr = artgen::readTraits(std::string(CAFE_SOURCE_DIR) + "/assets/art", data);
    std::vector<std::pair<double, std::string>> near;
    for (auto& [human, all] : artgen::appearances(data, tr)) {
        auto decades = artgen::firstByDecade(all);
        auto shown = decades;
        for (auto& a : all)
            if (a.year == data.persons.at(a.person).firstYear &&
                std::none_of(shown.begin(), shown.end(), [&](auto& s) { return s.year == a.year; }))
                shown.push_back(a);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                auto &a = shown[i], &b = shown[j];
                if (a.year / 10 == b.year / 10) continue;
                const auto &pa = tr.persons.at(a.person), &pb = tr.persons.at(b.person);
                std::string what = human + " " + std::to_string(a.year) + " #" + std::to_string(a.person) + " and " +
                                   std::to_string(b.year) + " #" + std::to_string(b.person);
                if (artgen::lookOf(pa, a.year) == artgen::lookOf(pb, b.year)) {
                    EXPECT_FALSE(i < decades.size() && j < decades.size()) << what << ": one look for two decades";
                    continue;
                }
                double shape = artgen::shapeDistance(pa, a.year, pb, b.year);
                EXPECT_GT(shape, SHAPE_APART) << what;
                EXPECT_GT(artgen::greyDistance(pa, a.year, pb, b.year), GREY_APART) << what;
                near.push_back({shape, what});
            }
    }
    std::sort(near.begin(), near.end());
    std::printf("%zu pairs across decades; the nearest in shape:\n", near.size());
    for (size_t k = 0; k < std::min<size_t>(15, near.size()); ++k)
        std::printf("  %s: %.1f\n", near[k].second.c_str(), near[k].first);
    EXPECT_GT(near.size(), 100u);

    // The measure: a change of colour alone does not move the line drawing, a year of age alone stays under it,
    // and the master of 1982 beside 1992 and 2002 without his looks by decade (one drawing that only aged) falls
    // under it, as 千夏 of 1982 and 1991 did when only her sweater changed colour.
    const artgen::Person& master = tr.persons.at(1);
    artgen::Person recoloured = master;
    recoloured.traits["decades"]["1980"]["top"] = "#2f5fb3";
    EXPECT_EQ(artgen::shapeDistance(master, 1982, recoloured, 1982), 0);
    EXPECT_GT(artgen::greyDistance(master, 1982, recoloured, 1982), 0);
    EXPECT_LT(artgen::shapeDistance(master, 1983, master, 1984), SHAPE_APART);
    artgen::Person undressed = master;
    undressed.traits.erase("decades");
    EXPECT_LT(artgen::shapeDistance(undressed, 1982, undressed, 1992), SHAPE_APART);
    EXPECT_LT(artgen::shapeDistance(undressed, 1982, undressed, 2002), SHAPE_APART);
    artgen::Person chinatsu = tr.persons.at(2);
    chinatsu.traits["decades"] = {{"1980", {{"top", "#e8b422"}}}, {"1990", {{"top", "#cfe6d2"}}}};
    EXPECT_LT(artgen::shapeDistance(chinatsu, 1982, chinatsu, 1991), SHAPE_APART);
}
