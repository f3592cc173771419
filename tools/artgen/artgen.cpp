/*
 * Turns the game's text tables and the JSON trait tables into PNGs plus one library file,
 * art.json, that lists them. build drives it: readDataSet collects who is needed in which years,
 * and readTraits then attaches a look and birth year to each of those people, so it has to run
 * second. Every bitmap goes through one Out object, whose name set rejects duplicates and later
 * decides which old PNGs are deleted. art.json is written after all bitmaps, and the optional
 * contact sheets come last, drawn afresh from the same data. Faults surface as exceptions that end
 * the build.
 */
#include "artgen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dish.h"
#include "svg.h"

namespace artgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the bytes unchanged, since the stream is binary. That is why rows has to strip carriage
// returns itself.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error(p.string() + ": cannot read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Rows of a tab-separated data file without its header row.
std::vector<std::vector<std::string>> rows(const fs::path& p) {
    std::vector<std::vector<std::string>> out;
    std::stringstream ss(readText(p));
    std::string line;
    bool header = true;
    while (std::getline(ss, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The header test comes before the blank-line test, so the first line is dropped whatever
        // it holds, even when it is empty.
        if (header) {
            header = false;
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string> cells;
        size_t a = 0;
        // Empty cells are kept, because callers address columns by position: "a", tab, tab, "b"
        // gives three cells with an empty middle one, and a trailing tab adds an empty last cell.
        for (;;) {
            size_t b = line.find('\t', a);
            cells.push_back(line.substr(a, b == std::string::npos ? std::string::npos : b - a));
            if (b == std::string::npos) break;
            a = b + 1;
        }
        out.push_back(std::move(cells));
    }
    return out;
}

// The whole string must be the number: "12" gives 12, while "12a" stops after two characters and
// gives def. An empty or out-of-range string makes stoi throw and also ends as def, so callers see
// bad cells as 0 unless they pass another default.
int toInt(const std::string& s, int def = 0) {
    try {
        size_t n = 0;
        int v = std::stoi(s, &n);
        return n == s.size() ? v : def;
    } catch (...) { return def; }
}

// Unlike rows, this drops empty pieces: "3,,5" gives "3" and "5". Callers may therefore look at
// the first character of a piece without testing for emptiness.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string x;
    while (std::getline(ss, x, sep))
        if (!x.empty()) out.push_back(x);
    return out;
}

json readJson(const fs::path& p) {
    // Only parse errors are reworded here. The error for an unreadable file passes through, since
    // readText has already put the path in it.
    try {
        return json::parse(readText(p));
    } catch (const json::exception& e) { throw std::runtime_error(p.string() + ": not valid JSON: " + e.what()); }
}

// These names become both file names and library keys, so dots, slashes and spaces are refused.
// The cast matters because isalnum is undefined for negative char values.
bool validName(const std::string& n) {
    return !n.empty() &&
           std::all_of(n.begin(), n.end(), [](char c) { return std::isalnum((unsigned char)c) || c == '_'; });
}

// One clip type. The number of spans is the number of drawings, and the spans must add up to
// frames (4+4+4+4 = 16 for the walk), or the timeline would have frames without a picture or
// pictures beyond its end.
struct Kind {
    const char* suffix;
    Pose pose;
    int frames;              // timeline length
    std::vector<int> spans;  // frames each drawing holds, in order
};
// Clip timelines: the walk is stepped by hand one frame a tick (a step of the cycle every 4 ticks); the seat
// clips hold frame 1 while waiting and loop while eating; the master's clips loop from "ANIM_START".
const std::vector<Kind>& guestKinds() {
    static const std::vector<Kind> k = {{"_WALK", Pose::Walk, 16, {4, 4, 4, 4}},
                                        {"_SEAT_BEFORE", Pose::SeatBefore, 24, {12, 12}},
                                        {"_SEAT_INSIDE", Pose::SeatInside, 24, {8, 8, 8}}};
    return k;
}
const std::vector<Kind>& masterKinds() {
    // Standby shows its first drawing on frames 1 to 42 and its second on 43 to 48.
    static const std::vector<Kind> k = {{"_COOK", Pose::Cook, 24, {6, 6, 6, 6}},
                                        {"_STANDBY", Pose::Standby, 48, {42, 6}}};
    return k;
}

// Collects what one build produces. The JSON members start as objects, so an empty build still
// writes {} and not null.
struct Out {
    fs::path artDir;
    json symbols = json::object(), bitmaps = json::object();
    std::set<std::string> written;
    int pngs = 0;
    void png(const std::string& name, const Image& img) {
        // All picture families share this one set of names, so a render or a static SVG that
        // repeats a clip's bitmap name stops the build before the earlier PNG is overwritten.
        if (!written.insert(name).second) throw std::runtime_error("bitmap \"" + name + "\" is made twice");
        writePng(img, (artDir / (name + ".png")).string());
        bitmaps[name] = "$generated/art/" + name + ".png";
        ++pngs;
    }
};

// Draws one clip of one person and registers its symbol. The year sets the look and the key only
// sets the name, so the two may differ, as they do for the master.
void clip(Out& out, const Person& p, int year, const std::string& key, const Kind& k) {
    std::string sym = "CHAR_ANIM_" + key + k.suffix;
    json children = json::array();
    int from = 1;
    for (size_t i = 0; i < k.spans.size(); ++i) {
        // substr(5) removes "CHAR_": the symbol CHAR_ANIM_2_1985_WALK gets the bitmaps
        // ART_ANIM_2_1985_WALK_1 to _4. Drawings are numbered from 1 in names but from 0 for
        // characterSvg.
        std::string bmp = "ART_" + sym.substr(5) + "_" + std::to_string(i + 1);
        std::string svg = characterSvg(p, year, k.pose, int(i));
        // Cut to the figure, so that the clip's bounds are the figure's own (balloons stand on its head).
        int left = 0, top = 0;
        // This has to run before the child is added, because it sets left and top. Each drawing is
        // cropped differently, and adding its own offset back keeps the figure from jumping
        // between frames.
        out.png(bmp, cropped(rasterise(svg, FIG_W, FIG_H, "person " + p.id + " " + sym), 1, left, top));
        children.push_back({{"kind", "bitmap"},
                            {"symbol", bmp},
                            {"from", from},
                            {"to", from + k.spans[i] - 1},
                            {"x", left - ORIGIN_X},
                            {"y", top - ORIGIN_Y},
                            {"smoothing", true}});
        // Frames count from 1 and both ends are included, so spans of 8, 8, 8 become 1-8, 9-16 and
        // 17-24.
        from += k.spans[i];
    }
    out.symbols[sym] = {{"frames", k.frames}, {"labels", {{"ANIM_START", 1}}}, {"children", children}};
}

}  // namespace

// Guests and the master share this key format. Only the suffixes keep their symbols apart when one
// person has both in the same year, so guestKinds and masterKinds must not share a suffix.
std::string clipKey(int person, int year) { return std::to_string(person) + "_" + std::to_string(year); }

// Reads the tables by column position. Rows with too few cells are skipped without an error, and a
// number that can't be read becomes 0.
DataSet readDataSet(const std::string& dir) {
    DataSet d;
    fs::path t = dir;
    for (auto& r : rows(t / "KeyPersonProfileData.txt")) {
        if (r.size() < 3) continue;
        int no = toInt(r[0]);
        if (no <= 0) continue;
        // The age column may be missing and then counts as 0. If a person number occurs twice, the
        // later row replaces the earlier one.
        d.persons[no] = {toInt(r[1]), r.size() > 5 ? toInt(r[5]) : 0, r[2]};
    }
    // The year is the first four characters of the first cell, so a cell that begins "198504"
    // counts as 1985.
    for (auto& r : rows(t / "KeyPersonOrderData.txt"))
        if (r.size() >= 2) d.visits[toInt(r[1])].insert(toInt(r[0].substr(0, 4)));
    // One chapter row lists several people in a comma-separated cell, and its year is added for
    // each of them. The sets absorb repeats.
    for (auto& r : rows(t / "ScenarioChronologyData.txt"))
        if (r.size() >= 4)
            for (auto& n : split(r[3], ',')) d.appears[toInt(n)].insert(toInt(r[1]));
    for (auto& r : rows(t / "MasterShiftData.txt"))
        if (r.size() >= 3) {
            // Several café years can share one (person, clip year) pair. The start year comes from
            // the first such row in file order, not from the smallest year, so the order of the
            // table matters.
            auto key = std::make_pair(toInt(r[2]), toInt(r[1]));
            if (!d.masterClips.count(key)) d.masterClips[key] = toInt(r[0]);
            // Years after LAST_YEAR don't count here, so the stored last year can't pass 2017,
            // which masterDrawnYear compares against.
            if (toInt(r[0]) <= LAST_YEAR) d.masterLastYear[key] = std::max(d.masterLastYear[key], toInt(r[0]));
        }
    for (auto& r : rows(t / "MobShiftData.txt"))
        if (r.size() >= 2)
            for (auto& m : split(r[1], ',')) {
                // Numbers with an "A" are moved up by 10000: "A12" becomes 10012. The default of
                // -10000 cancels the offset, so an unreadable "Ax" ends as 0 and is dropped by the
                // next test.
                int no = (m[0] == 'A') ? 10000 + toInt(m.substr(1), -10000) : toInt(m);
                if (no < 1000) continue;
                int year = toInt(r[0]);
                // Takes the smallest year over all rows, so here the order of the table doesn't
                // matter.
                if (!d.mobFirstYear.count(no) || year < d.mobFirstYear[no]) d.mobFirstYear[no] = year;
            }
    for (auto& r : rows(t / "MenuData.txt"))
        if (r.size() >= 2 && toInt(r[0]) > 0) d.menu[toInt(r[0])] = r[1];
    return d;
}

// Joins the data set with the trait tables. The loops run over the data set, so a missing JSON
// entry is an error, while extra entries are ignored.
Traits readTraits(const std::string& artDir, const DataSet& data) {
    Traits t;
    fs::path pf = fs::path(artDir) / "characters" / "people.json";
    json j = readJson(pf);
    const json& humans = j.value("humans", json::object());
    const json& persons = j.value("persons", json::object());
    for (auto& [no, prof] : data.persons) {
        std::string k = std::to_string(no);
        // The contains checks here and below must come before the lookups: operator[] on a const
        // json object has undefined behaviour for a missing key.
        if (!persons.contains(k) || !persons[k].is_string())
            throw std::runtime_error(pf.string() + ": person " + k + " (" + prof.name +
                                     ") has no entry in \"persons\"");
        std::string h = persons[k].get<std::string>();
        if (!humans.contains(h))
            throw std::runtime_error(pf.string() + ": person " + k + ": no human \"" + h + "\" in \"humans\"");
        // Several person rows can name the same human and then share its look and id, which is how
        // appearances groups them. The birth year makes the age follow the drawn year: first seen
        // in 1985 aged 30 gives 1955, so a 1995 drawing is 40.
        t.persons[no] = {humans[h], prof.firstYear - prof.age, h};
    }
    const json& mobs = j.value("mobs", json::object());
    for (auto& [no, first] : data.mobFirstYear) {
        std::string k = std::to_string(no);
        if (!mobs.contains(k)) throw std::runtime_error(pf.string() + ": mob " + k + " has no entry in \"mobs\"");
        const json& m = mobs[k];
        // A mob without an age counts as 30 in its first year.
        int age = m.value("age", 30);
        t.mobs[no] = {m, first - age, "mob" + k};
    }
    fs::path df = fs::path(artDir) / "dishes" / "dishes.json";
    json dj = readJson(df);
    for (auto& [no, name] : data.menu) {
        std::string k = std::to_string(no);
        if (!dj.contains(k)) throw std::runtime_error(df.string() + ": dish " + k + " (" + name + ") has no entry");
        t.dishes[no] = dj[k];
    }
    return t;
}

namespace {

// One clip set serves every café year of its master row: drawn at the middle of those years, and the last set
// (the one that stands in 2017) at its last year, so that the master of the end is the old man he has become.
int masterDrawnYear(const DataSet& d, const std::pair<int, int>& key) {
    int first = d.masterClips.at(key), last = d.masterLastYear.at(key);
    // Rounds the middle up: café years 1985 to 1990 give (1985 + 1990 + 1) / 2 = 1988. A set that
    // reaches LAST_YEAR skips this and is drawn at that year.
    return last >= LAST_YEAR ? last : (first + last + 1) / 2;
}

}  // namespace

// Groups the person rows by human. A row's first year is always included, so each human has at
// least one entry, which the sheets rely on when they take front().
std::map<std::string, std::vector<Appearance>> appearances(const DataSet& data, const Traits& tr) {
    std::map<std::string, std::vector<Appearance>> byHuman;
    for (auto& [no, p] : tr.persons) {
        std::set<int> years = {data.persons.at(no).firstYear};
        if (data.visits.count(no)) years.insert(data.visits.at(no).begin(), data.visits.at(no).end());
        if (data.appears.count(no)) years.insert(data.appears.at(no).begin(), data.appears.at(no).end());
        for (int y : years) byHuman[p.id].push_back({y, no});
    }
    for (auto& [h, v] : byHuman) {
        // Rows were added in ascending person number and the stable sort keeps that order within a
        // year. When persons 5 and 9 are the same human and both appear in 1990, unique therefore
        // keeps 5.
        std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.year < b.year; });
        v.erase(std::unique(v.begin(), v.end(), [](auto& a, auto& b) { return a.year == b.year; }), v.end());
    }
    return byHuman;
}

// Compares only with the last entry kept, so the input must be in year order. 1987, 1989, 1991
// gives 1987 and 1991.
std::vector<Appearance> firstByDecade(const std::vector<Appearance>& all) {
    std::vector<Appearance> out;
    for (auto& a : all)
        if (out.empty() || out.back().year / 10 != a.year / 10) out.push_back(a);
    return out;
}

// Both figures are rendered at the same size, so pixels can be compared by position.
double figureDistance(const std::string& svgA, const std::string& svgB) {
    Image a = rasterise(svgA, FIG_W, FIG_H, "figure"), b = rasterise(svgB, FIG_W, FIG_H, "figure");
    // Luma over white, blurred (a box of AGE_BLUR px each side, twice) so that a line moved by a pixel or two
    // counts little and a new shape much.
    auto blurred = [](const Image& img) {
        std::vector<double> l(size_t(FIG_W) * FIG_H), t(l.size());
        for (int y = 0; y < FIG_H; ++y)
            for (int x = 0; x < FIG_W; ++x) {
                const uint8_t* p = img.at(x, y);
                double al = p[3] / 255.0;
                // Mixes the luma with white by alpha: a fully transparent pixel counts as 255
                // whatever colour it stores, and an opaque black one as 0.
                l[size_t(y) * FIG_W + x] = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * al + 255 * (1 - al);
            }
        // A square box blur splits into a row pass and a column pass, which reads 7 + 7 pixels
        // instead of 49 at a radius of 3. Each pass reads l and writes t, and the swap puts the
        // result back in l for the next pass and the return.
        for (int pass = 0; pass < 4; ++pass) {  // horizontal, vertical, horizontal, vertical
            const bool h = pass % 2 == 0;
            for (int y = 0; y < FIG_H; ++y)
                for (int x = 0; x < FIG_W; ++x) {
                    double sum = 0;
                    for (int d = -AGE_BLUR; d <= AGE_BLUR; ++d) {
                        // Past the border the edge pixel is repeated, so the divisor 2 * AGE_BLUR
                        // + 1 is right at the edges too.
                        int xx = std::clamp(h ? x + d : x, 0, FIG_W - 1), yy = std::clamp(h ? y : y + d, 0, FIG_H - 1);
                        sum += l[size_t(yy) * FIG_W + xx];
                    }
                    t[size_t(y) * FIG_W + x] = sum / (2 * AGE_BLUR + 1);
                }
            l.swap(t);
        }
        return l;
    };
    std::vector<double> la = blurred(a), lb = blurred(b);
    // Only pixels covered by at least one figure enter the mean, otherwise the empty ground would
    // pull it down. Two blank drawings leave n at 0 and give 0.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < FIG_H; ++y)
        for (int x = 0; x < FIG_W; ++x)
            if (a.at(x, y)[3] > 0 || b.at(x, y)[3] > 0) {
                sum += std::abs(la[size_t(y) * FIG_W + x] - lb[size_t(y) * FIG_W + x]);
                ++n;
            }
    return n ? sum / n : 0;
}

double greyDistance(const Person& a, int yearA, const Person& b, int yearB) {
    return figureDistance(characterSvg(a, yearA, Pose::Stand, 0), characterSvg(b, yearB, Pose::Stand, 0));
}

double shapeDistance(const Person& a, int yearA, const Person& b, int yearB) {
    return figureDistance(lineArt(characterSvg(a, yearA, Pose::Stand, 0)),
                          lineArt(characterSvg(b, yearB, Pose::Stand, 0)));
}

namespace {

// Renders everything again and saves straight to sheetsDir, without Out, so the sheets appear
// neither in art.json nor in the PNG count.
void sheets(const Options& o, const DataSet& data, const Traits& tr) {
    fs::create_directories(o.sheetsDir);
    // Every person in every year he or she appears: one row per human, the person number in each cell.
    auto byHuman = appearances(data, tr);
    // byHuman is sorted by the text of the id, so the order by person number has to be built
    // separately.
    std::vector<std::string> order;  // humans in the order of their first person number
    for (auto& [no, p] : tr.persons)
        if (std::find(order.begin(), order.end(), p.id) == order.end()) order.push_back(p.id);
    size_t cols = 0;
    for (auto& [h, v] : byHuman) cols = std::max(cols, v.size());
    // The factor goes both into the SVG and into the raster size. Changing one without the other
    // would cut the figure or leave empty space.
    const double sc = 0.6;
    const int cw = 96, ch = 150, left = 150;
    Sheet s(left + int(cols) * cw + 10, int(order.size()) * ch + 20, 0xf8ecd6);
    int row = 0;
    for (auto& h : order) {
        auto& v = byHuman[h];
        s.label(data.persons.at(v.front().person).name, 8, row * ch + 80, 16);
        s.label(h, 8, row * ch + 100, 12, 0x8b5a3c);
        for (size_t i = 0; i < v.size(); ++i) {
            auto [year, no] = v[i];
            const Person& p = tr.persons.at(no);
            Image img = rasterise(characterSvg(p, year, Pose::Stand, 0, sc), int(FIG_W * sc), int(FIG_H * sc), p.id);
            s.paste(img, left + double(i) * cw, row * ch + 8);
            s.label(std::to_string(year) + " #" + std::to_string(no) + " " + std::to_string(year - p.born) + "歳",
                    left + double(i) * cw, row * ch + 146, 11);
        }
        ++row;
    }
    s.save((fs::path(o.sheetsDir) / "people.png").string());

    // Every human seen in two decades or more, a column per decade (its first drawing of that decade) at the
    // size of the floor, with the distances to the decade before; in colour and in grey.
    {
        const int dcw = 170, dch = 250, dleft = 150;
        std::vector<std::string> aging;
        for (auto& h : order)
            if (firstByDecade(byHuman[h]).size() > 1) aging.push_back(h);
        Sheet as(dleft + 4 * dcw + 10, int(aging.size()) * dch + 20, 0xf8ecd6);
        for (size_t r = 0; r < aging.size(); ++r) {
            auto dec = firstByDecade(byHuman[aging[r]]);
            double y0 = double(r) * dch + 8;
            as.label(data.persons.at(dec.front().person).name, 8, y0 + 110, 16);
            as.label(aging[r], 8, y0 + 130, 12, 0x8b5a3c);
            for (size_t i = 0; i < dec.size(); ++i) {
                const Person& p = tr.persons.at(dec[i].person);
                // Integer division picks the column: 1987 / 10 - 198 = 0 and 2017 / 10 - 198 = 3.
                // Years outside the four decades go to the first or last column.
                int col = std::clamp(dec[i].year / 10 - 198, 0, 3);
                double x0 = dleft + double(col) * dcw;
                as.paste(rasterise(characterSvg(p, dec[i].year, Pose::Stand, 0), FIG_W, FIG_H, p.id), x0, y0);
                as.label(std::to_string(dec[i].year) + " #" + std::to_string(dec[i].person) + " " +
                             std::to_string(dec[i].year - p.born) + "歳",
                         x0, y0 + 222, 12);
                // The comparison is with the previous decade that has a drawing, which may lie
                // more than ten years back. The two can be different person rows of the same
                // human, so each figure is built from its own row.
                if (i > 0) {
                    const Person& q = tr.persons.at(dec[i - 1].person);
                    as.label(format("shape %.1f grey %.1f", shapeDistance(q, dec[i - 1].year, p, dec[i].year),
                                    greyDistance(q, dec[i - 1].year, p, dec[i].year)),
                             x0, y0 + 238, 11, 0x8b5a3c);
                }
            }
        }
        as.save((fs::path(o.sheetsDir) / "decades.png").string());
        as.saveGrey((fs::path(o.sheetsDir) / "decades_grey.png").string());
    }

    // Every pose and frame of a few persons, and every mob.
    auto poseSheet = [&](const std::vector<std::tuple<const Person*, int, std::string>>& who, const std::string& file) {
        std::vector<std::pair<Pose, int>> cells;
        for (Pose p : {Pose::Walk, Pose::SeatBefore, Pose::SeatInside, Pose::Cook, Pose::Standby})
            for (int fr = 0; fr < poseFrames(p); ++fr) cells.push_back({p, fr});
        Sheet ps(left + int(cells.size()) * cw, int(who.size()) * ch + 20, 0xf8ecd6);
        int r = 0;
        for (auto& [p, year, label] : who) {
            ps.label(label, 8, r * ch + 80, 14);
            for (size_t i = 0; i < cells.size(); ++i) {
                Image img = rasterise(characterSvg(*p, year, cells[i].first, cells[i].second, sc), int(FIG_W * sc),
                                      int(FIG_H * sc), p->id);
                ps.paste(img, left + double(i) * cw, r * ch + 8);
                if (r == 0)
                    ps.label(std::string(poseName(cells[i].first)) + std::to_string(cells[i].second + 1),
                             left + double(i) * cw, 14, 10);
            }
            ++r;
        }
        ps.save((fs::path(o.sheetsDir) / file).string());
    };
    std::vector<std::tuple<const Person*, int, std::string>> who;
    for (auto& [key, first] : data.masterClips)
        if (tr.persons.count(key.first))
            who.push_back({&tr.persons.at(key.first), masterDrawnYear(data, key),
                           "master " + std::to_string(key.first) + " " + std::to_string(first)});
    // A fixed sample of persons; numbers that the data set doesn't have are left out.
    for (int no : {2, 4, 24, 12})
        if (tr.persons.count(no))
            who.push_back({&tr.persons.at(no), data.persons.at(no).firstYear, "#" + std::to_string(no)});
    poseSheet(who, "poses.png");
    who.clear();
    for (auto& [no, p] : tr.mobs)
        who.push_back({&p, data.mobFirstYear.at(no),
                       "mob " + std::to_string(no) + " " + std::to_string(data.mobFirstYear.at(no))});
    poseSheet(who, "mobs.png");

    // Every dish, plain and outlined.
    const int dw = 210, dh = 220, per = 6;
    int n = int(tr.dishes.size());
    // Rounds the number of rows up: 13 dishes at 6 a row give (13 + 5) / 6 = 3.
    Sheet ds(per * dw + 10, ((n + per - 1) / per) * dh + 10, 0xf3e3c7);
    int i = 0;
    for (auto& [no, row] : tr.dishes) {
        Image img = outlined(rasterise(dishSvg(no, row), DISH_W, DISH_H, "dish"), 3, 0xfffaf0);
        double x = (i % per) * dw + 5, y = (i / per) * dh + 5;
        ds.paste(img, x, y);
        ds.label(std::to_string(no) + " " + data.menu.at(no), x + 4, y + 196, 15);
        ++i;
    }
    ds.save((fs::path(o.sheetsDir) / "dishes.png").string());

    // Every dish as its order balloon shows it on the floor: at stage size, and at twice that (about a phone's
    // pixels), in colour and without.
    const int bw = 3 * BALLOON_W + 24, bh = BALLOON_H * 2 + 30, bper = 6;
    Sheet bs(bper * bw + 10, ((n + bper - 1) / bper) * bh + 10, 0xf3e3c7);
    i = 0;
    for (auto& [no, row] : tr.dishes) {
        Image img = dishInBalloon(no, row);
        double x = (i % bper) * bw + 10, y = (i / bper) * bh + 10;
        // The half-height offset centres the small picture beside the double-size one.
        bs.paste(img, x, y + BALLOON_H / 2.0);
        bs.paste(img, x + BALLOON_W + 8, y, 2.0);
        bs.label(std::to_string(no) + " " + data.menu.at(no), x, y + BALLOON_H * 2 + 18, 13);
        ++i;
    }
    bs.save((fs::path(o.sheetsDir) / "dishes_balloon.png").string());
    bs.saveGrey((fs::path(o.sheetsDir) / "dishes_balloon_grey.png").string());
}

}  // namespace

// Writes bitmaps as it goes, so a fault halfway can leave new PNGs beside the previous art.json.
Result build(const Options& o) {
    DataSet data = readDataSet(o.textfileDir);
    Traits tr = readTraits(o.artDir, data);
    Out out;
    out.artDir = fs::path(o.outDir) / "art";
    fs::create_directories(out.artDir);
    fs::create_directories(fs::path(o.outDir) / "library");

    // Key persons: their clips in their first year and in every year a chapter brings them.
    for (auto& [no, p] : tr.persons) {
        // Uses the first year and the visits but not the years in appears. Those only add figures
        // to the contact sheets, not clips.
        std::set<int> years = {data.persons.at(no).firstYear};
        if (data.visits.count(no)) years.insert(data.visits.at(no).begin(), data.visits.at(no).end());
        for (int y : years)
            for (const Kind& k : guestKinds()) clip(out, p, y, clipKey(no, y), k);
    }
    // The figure behind the counter, in the clip years of the master table.
    for (auto& [key, firstYear] : data.masterClips) {
        auto it = tr.persons.find(key.first);
        if (it == tr.persons.end()) continue;  // the data checker reports a master without a profile
        int drawn = masterDrawnYear(data, key);
        // The look comes from the drawn year but the name from the table's clip year: a set for
        // clip year 1985 that is drawn as of 1988 is still named with 1985.
        for (const Kind& k : masterKinds()) clip(out, it->second, drawn, clipKey(key.first, key.second), k);
    }
    // A mob gets one set of clips in its first year, so its key is the bare number without a year.
    for (auto& [no, p] : tr.mobs)
        for (const Kind& k : guestKinds()) clip(out, p, data.mobFirstYear.at(no), std::to_string(no), k);
    // Dishes: the plain picture and the same with a light rim.
    for (auto& [no, row] : tr.dishes) {
        Image img = rasterise(dishSvg(no, row), DISH_W, DISH_H, "dish " + std::to_string(no));
        out.png("BMP_COOK_" + std::to_string(no), img);
        out.png("BMP_COOK_EDGE_" + std::to_string(no), outlined(img, 3, 0xfffaf0));
    }
    // Extra renders other pictures ask for (chapter pictures at a larger scale).
    fs::path rf = fs::path(o.artDir) / "renders.json";
    if (fs::exists(rf)) {
        json r = readJson(rf);
        // renders.json is optional, and so is its list. Missing fields take the defaults below,
        // and a missing name becomes empty and fails validName.
        for (auto& e : r.value("renders", json::array())) {
            std::string name = e.value("name", "");
            if (!validName(name))
                throw std::runtime_error(rf.string() + ": render \"" + name +
                                         "\": field \"name\" must be letters, digits and _");
            int person = e.value("person", 0), year = e.value("year", 0), frame = e.value("frame", 1);
            double scale = e.value("scale", 1.0);
            Pose pose;
            if (!parsePose(e.value("pose", "stand"), pose))
                throw std::runtime_error(rf.string() + ": render \"" + name + "\": field \"pose\" unknown");
            // A figure without a person row brings its own look and its age in the render's year.
            Person own;
            // Points either at own or into tr.persons. own is declared outside the branch so that
            // it lives until the render is done.
            const Person* who = nullptr;
            // An entry with a look ignores its person number. The birth year is worked back from
            // the age, so year 2000 and age 40 give 1960.
            if (e.contains("look")) {
                if (!e["look"].is_object() || !e.value("age", json()).is_number())
                    throw std::runtime_error(rf.string() + ": render \"" + name +
                                             "\": field \"look\" must be a trait row, with a number \"age\"");
                own = {e["look"], year - e["age"].get<int>(), name};
                who = &own;
            } else if (auto it = tr.persons.find(person); it != tr.persons.end()) {
                who = &it->second;
            }
            if (!who)
                throw std::runtime_error(rf.string() + ": render \"" + name + "\": field \"person\": no such person");
            if (!(scale > 0 && scale <= 8))
                throw std::runtime_error(rf.string() + ": render \"" + name +
                                         "\": field \"scale\" must be above 0 and at most 8");
            // Frames count from 1 in the JSON and from 0 in characterSvg, hence frame - 1.
            out.png(name, rasterise(characterSvg(*who, year, pose, frame - 1, scale), int(std::lround(FIG_W * scale)),
                                    int(std::lround(FIG_H * scale)), rf.string() + ": render " + name));
        }
    }
    // Static pictures: every *.svg below assets/art/ at its own size, named by its file name.
    std::vector<fs::path> svgs;
    // Folders are not part of the name, so two files with the same stem in different folders
    // collide in Out::png. The extension test is case-sensitive.
    for (auto& e : fs::recursive_directory_iterator(o.artDir))
        if (e.is_regular_file() && e.path().extension() == ".svg") svgs.push_back(e.path());
    // Directory iteration has no fixed order. Sorting makes the order of work repeatable, and with
    // it which of several faulty files is reported.
    std::sort(svgs.begin(), svgs.end());
    for (auto& p : svgs) {
        std::string name = p.stem().string();
        if (!validName(name))
            throw std::runtime_error(p.string() +
                                     ": the file name must be letters, digits and _ (it names the bitmap)");
        std::string text = readText(p);
        double w = 0, h = 0;
        svgSize(text, p.string(), w, h);
        try {
            out.png(name, rasterise(text, int(std::lround(w)), int(std::lround(h)), p.string()));
        } catch (const std::runtime_error& e) {
            // Adds the path unless the message already starts with it. The duplicate-name error
            // from Out::png, for instance, doesn't name the SVG.
            throw std::runtime_error(std::string(e.what()).find(p.string()) == 0 ? e.what()
                                                                                 : p.string() + ": " + e.what());
        }
    }
    // Pictures nothing makes any more.
    for (auto& e : fs::directory_iterator(out.artDir))
        if (e.path().extension() == ".png" && !out.written.count(e.path().stem().string())) fs::remove(e.path());
    // Objects in this JSON type are kept sorted by key, so the same input gives the same file text
    // whatever order the clips were made in.
    json lib = {{"symbols", out.symbols}, {"bitmaps", out.bitmaps}};
    std::ofstream(fs::path(o.outDir) / "library" / "art.json") << lib.dump(1) << "\n";
    if (!o.sheetsDir.empty()) sheets(o, data, tr);
    // The PNG count covers every bitmap, while the symbol count covers the clips alone, since
    // dishes, renders and static pictures add no symbol.
    return {out.pngs, int(out.symbols.size())};
}

}  // namespace artgen
