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
