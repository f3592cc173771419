#pragma once
// The art build: static SVG pictures under assets/art/ and the generated families (every character clip the
// data set needs, every dish picture) rasterised into PNGs, with a symbol-library file that lists them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "character.h"

namespace artgen {

constexpr int LAST_YEAR = 2017;

// What the data set asks of the art, read from the textfile/ folder.
struct DataSet {
    struct Profile {
        int firstYear = 0, age = 0;
        std::string name;
    };
    std::map<int, Profile> persons;                     // person number -> profile row
    std::map<int, std::set<int>> visits;                // person -> years of the chapters that bring them
    std::map<int, std::set<int>> appears;               // person -> years of the chapters they appear in
    std::map<std::pair<int, int>, int> masterClips;     // (person, clip year) -> first café year it stands
    std::map<std::pair<int, int>, int> masterLastYear;  // ... and the last café year (to 2017)
    std::map<int, int> mobFirstYear;                    // mob guest number -> first year in the mob table
    std::map<int, std::string> menu;                    // menu number -> dish name
};
DataSet readDataSet(const std::string& textfileDir);

// The trait tables of assets/art/: people.json (humans, persons, mobs) and dishes.json.
struct Traits {
    std::map<int, Person> persons;  // key persons by number (born from their profile row)
    std::map<int, Person> mobs;     // mobs by guest number
    std::map<int, nlohmann::json> dishes;
};
Traits readTraits(const std::string& artDir, const DataSet& data);

// Where a human is drawn by year: every year each of its person rows appears (the row's first year, the years
// a chapter brings it, the chapters it is in), one person row a year, in year order.
struct Appearance {
    int year = 0, person = 0;
};
std::map<std::string, std::vector<Appearance>> appearances(const DataSet& data, const Traits& tr);
// The first appearance in each decade the human is drawn in (the drawing that stands for that decade).
std::vector<Appearance> firstByDecade(const std::vector<Appearance>& all);

// How far apart two looks of one person are without colour, both standing at scale 1 on one white ground with
// the feet at one place: the mean absolute difference of their luma (0..255), blurred by a box of AGE_BLUR px
// each side twice, over the pixels where either figure is drawn. greyDistance compares the drawings as they
// are; shapeDistance their line drawings (every fill white, every line ink), which no change of colour moves.
constexpr int AGE_BLUR = 3;
double greyDistance(const Person& a, int yearA, const Person& b, int yearB);
double shapeDistance(const Person& a, int yearA, const Person& b, int yearB);
double figureDistance(const std::string& svgA, const std::string& svgB);

struct Options {
    std::string artDir, textfileDir, outDir;
    std::string sheetsDir;  // contact sheets, when set
};
struct Result {
    int pngs = 0, symbols = 0;
};
// Throws std::runtime_error naming the file (and the person, dish or field) on any fault.
Result build(const Options& o);

// The key a key person's clips carry: "<person>_<year>"; a mob's: "<number>".
std::string clipKey(int person, int year);

}  // namespace artgen
