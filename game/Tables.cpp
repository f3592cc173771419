// GCC 12 reports false maybe-uninitialized warnings inside <regex>'s pattern compiler in sanitizer builds.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "Tables.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>

#include "common/MyUtil.h"
#include "system/BaseClass.h"

namespace game {

// replaceNewLine() spells out the same "##" mark itself, so a change of the mark has to be made in
// both places.
const std::regex Tables::newLineRegExp{"##"};

// A File value is used directly as the index into this list and into the parsed tables, so the
// order here has to match the order of the enum. A swapped pair would parse one file under the
// rules of another.
const std::array<const char*, Tables::FILE_COUNT> Tables::FILE_NAMES = {
    "ScenarioData.txt",           "MenuData.txt",
    "MobShiftData.txt",           "KeyPersonTimingData.txt",
    "ConversionEraName.txt",      "KeyPersonOrderData.txt",
    "MasterShiftData.txt",        "RadioNewsData.txt",
    "KeyPersonProfileData.txt",   "ScenarioChronologyData.txt",
    "CharacterColorCodeData.txt", "ObjectiveData.txt",
};

namespace {

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece. The
// result therefore has at least one element, which getRandMobShift() relies on when it draws an
// index.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        if (p == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// A whole number from lo to hi, both included (an empty range gives lo).
int randomInt(int lo, int hi) { return hi < lo ? lo : MyUtil::xGetRandom(lo, hi); }

}  // namespace

// ---------------------------------------------------------------- parsing

std::string Tables::trim(const std::string& text) { return MyUtil::trim(text); }

// Cuts a text into rows at line ends and into cells at the separator. Rows may differ in length,
// since a row stops at its first empty cell: with a tab as separator, "a, tab, b, tab, tab, c"
// gives only a and b. A file therefore needs a filler such as "+" wherever a later cell in the
// line still matters.
Tables::Table Tables::textToTwoDimensionalArray(const std::string& text, char separator) {
    // Views into the text; each cell is copied once.
    auto trimmed = [](std::string_view v) {
        // Tab must stay out of this set. A line that starts with a tab has an empty first cell and
        // becomes an empty row; stripping the tab would move its second cell into column 0, where
        // most lookups search for their key.
        auto strip = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
        while (!v.empty() && strip(v.front())) v.remove_prefix(1);
        while (!v.empty() && strip(v.back())) v.remove_suffix(1);
        return v;
    };
    Table rows;
    std::string_view all = trimmed(text);
    if (all.empty()) return rows;
    size_t start = 0;
    for (;;) {
        // A line ends at CR; an LF (or CR LF) that a caller left in ends it the same way.
        size_t p = all.find_first_of("\r\n", start);
        size_t end = p == std::string_view::npos ? all.size() : p;
        // Whatever follows the empty line is dropped. A line holding only spaces is not empty
        // here: it adds a row without cells and reading goes on, so the positions of later rows
        // still count it.
        if (end == start && p != std::string_view::npos) break;  // an empty line ends the table
        std::string_view line = trimmed(all.substr(start, end - start));
        Row row;
        size_t cs = 0;
        for (;;) {
            size_t t = line.find(separator, cs);
            std::string_view piece = line.substr(cs, t == std::string_view::npos ? std::string_view::npos : t - cs);
            if (piece.empty()) break;  // the first empty cell ends the row
            row.emplace_back(piece);
            if (t == std::string_view::npos) break;
            cs = t + 1;
        }
        rows.push_back(std::move(row));
        if (p == std::string_view::npos) break;
        start = p + 1;
        // CR LF has to count as one line end. If the LF were left, the next pass would see an
        // empty line and end the table after its first row.
        if (all[p] == '\r' && start < all.size() && all[start] == '\n') ++start;
    }
    return rows;
}

// Scans from left to right without overlap, so "###" becomes one replacement followed by a single
// "#". A lone "#" at the end of the text is kept, because compare() then sees only one character.
std::string Tables::replaceNewLine(const std::string& text, const std::string& with) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "##") == 0) {
            out += with;
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The whole cell must be a number once outer blanks are removed: " 7 " gives 7, while "12a",
// "3.5", an empty cell or a value beyond int gives 0. Callers cannot tell a written 0 from a bad
// cell, which is why 0 serves as "none" in the lookups below.
int Tables::toInt(const std::string& cell) {
    size_t b = 0, e = cell.size();
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (b < e && ws(cell[b])) ++b;
    while (e > b && ws(cell[e - 1])) --e;
    if (b == e) return 0;
    if (cell[b] == '+') ++b;  // "+5" reads as 5; the filler "+" alone reads as 0
    long long v = 0;
    auto [ptr, ec] = std::from_chars(cell.data() + b, cell.data() + e, v);
    if (ec != std::errc() || ptr != cell.data() + e || v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int>(v);
}

// ---------------------------------------------------------------- table state

void Tables::load(File f) {
    // A file is parsed at most once. Later changes in the source's text are not seen, and pointers
    // handed out by rowAt() stay valid because a filled table is not replaced here.
    if (loadFlg_[f] != 0) return;
    std::optional<std::string> text;
    if (source_) text = source_(FILE_NAMES[f]);
    if (!text) {
        // Not arrived yet: answer from an empty table this time and parse once the text is there, instead of
        // keeping an empty table for the whole run.
        if (!warnedEarly_[f]) {
            warnedEarly_[f] = true;
            BaseClass::logWarning("Tables",
                                  "load() @ " + std::string(FILE_NAMES[f]) + " looked up before it was loaded");
        }
        return;
    }
    // Marked before the menu sink below is called, so a lookup made from inside the sink reads the
    // stored table instead of parsing the file a second time.
    loadFlg_[f] = 1;
    // Every file is split at tabs, whatever its kind; only the radio news gets a second split, at
    // commas.
    Table rows = textToTwoDimensionalArray(*text, '\t');
    if (f == RADIO_NEWS) {
        // Each news row is rebuilt as key, number of items, then the items. For example the cells
        // "1950" and "x,y##z" become "1950", "2", "x" and "y", line break, "z". getRadioNews() and
        // getRadioNewsNum() read this layout, not the file's. A row without a second cell gets the
        // count 0.
        for (Row& r : rows) {
            Row rebuilt;
            rebuilt.push_back(r.empty() ? std::string() : r[0]);
            std::vector<std::string> items;
            if (r.size() > 1) items = split(r[1], ',');
            rebuilt.push_back(std::to_string(items.size()));
            for (auto& it : items) rebuilt.push_back(replaceNewLine(it, "\n"));
            r = std::move(rebuilt);
        }
    }
    datas_[f] = std::move(rows);
    if (f == MENU) {
        // The header row is not a dish: 21 rows give 20. An empty table gives -1, which the clamp
        // raises to 0.
        int n = static_cast<int>(datas_[f].size()) - 1;
        // Rows past MENU_MAX have no record in the play state: the game ignores them.
        menuDispMax_ = std::clamp(n, 0, MENU_MAX);
        if (menuDispMaxSink_) menuDispMaxSink_(menuDispMax_);
    }
}

const Tables::Table& Tables::table(File f) {
    load(f);
    return datas_[f];
}

// Forces every table through load() and collects at most one message per file, so that one run
// names all bad files. Call it once the texts have arrived, since a text still missing is reported
// as "not loaded". Parsing the menu here also triggers its sink.
std::vector<std::string> Tables::parseAll() {
    std::vector<std::string> errors;
    for (int i = 0; i < FILE_COUNT; ++i) {
        File f = static_cast<File>(i);
        std::string name = std::string("textfile/") + FILE_NAMES[f];
        load(f);
        if (!loadFlg_[f]) {
            errors.push_back(name + ": not loaded");
            continue;
        }
        const Table& t = datas_[f];
        if (t.empty()) {
            errors.push_back(name + ": empty");
            continue;
        }
        if (t.size() < 2) {
            errors.push_back(name + ": no data rows under the header");
            continue;
        }
        if (f == SCENARIO) {
            size_t w0 = t[0].size(), w1 = t[1].size();
            // Two scenarios need six cells in both lines. Equal widths matter because the tag
            // search looks only at columns that both lines have.
            if (w0 == 0 || w0 % SCENARIO_WIDTH_LENGTH != 0 || w0 != w1) {
                errors.push_back(name + ": the header has " + std::to_string(w0) + " cells and line 2 has " +
                                 std::to_string(w1) + "; both need three cells per scenario");
                continue;
            }
            // A shorter line cuts off every block to the right of its first missing cell (their story lines,
            // "end" or closing "+" rows would read as empty).
            for (size_t r = 2; r < t.size(); ++r) {
                if (t[r].size() >= w0) continue;
                errors.push_back(name + ": line " + std::to_string(r + 1) + " has " + std::to_string(t[r].size()) +
                                 " cells; every line needs " + std::to_string(w0) + " (three per scenario)");
                break;
            }
        }
    }
    return errors;
}

// Position 0 is the header line, so data starts at 1. A position outside the table gives null,
// which cell() accepts, so lookups can chain the two without a check of their own.
const Tables::Row* Tables::rowAt(File f, int position) {
    load(f);
    const Table& t = datas_[f];
    if (position < 0 || position >= static_cast<int>(t.size())) return nullptr;
    return &t[static_cast<size_t>(position)];
}

// Returns a reference, so the answer for a missing cell has to be an object that outlives the
// call; hence the static empty string. Passed on to toInt(), a missing cell reads as 0.
const std::string& Tables::cell(const Row* row, int col) {
    static const std::string empty;
    if (!row || col < 0 || col >= static_cast<int>(row->size())) return empty;
    return (*row)[static_cast<size_t>(col)];
}

// Compares whole cells as text, so "01950" does not match the key "1950". With Match::Last the
// scan runs to the end and the lowest of several equal rows in the file wins; with Match::First
// the uppermost does. Rows too short to have the column compare as empty.
int Tables::findRow(File f, int col, const std::string& key, Match m, int from) {
    load(f);
    const Table& t = datas_[f];
    int found = NOT_FOUND;
    for (int r = from; r < static_cast<int>(t.size()); ++r) {
        if (cell(&t[static_cast<size_t>(r)], col) == key) {
            found = r;
            if (m == Match::First) break;
        }
    }
    return found;
}

// Tags stand in the second line of the file, and the result is a cell column, not a scenario
// count: a tag in the third block gives 6. The callers add their offsets within the block to it.
int Tables::findScenarioColumn(const std::string& tag, Match m) {
    load(SCENARIO);
    const Table& t = datas_[SCENARIO];
    if (t.size() < 2) return NOT_FOUND;
    int width = static_cast<int>(std::min(t[0].size(), t[1].size()));
    int found = NOT_FOUND;
    for (int c = 0; c < width; ++c) {
        if (t[1][static_cast<size_t>(c)] == tag) {
            found = c;
            if (m == Match::First) break;
        }
    }
    return found;
}

// ---------------------------------------------------------------- scenario

Tables::Table Tables::getStageScenario(const std::string& tag) {
    load(SCENARIO);
    const Table& t = datas_[SCENARIO];
    Table out;
    int c = scenarioColumnOrFirst(tag);
    for (const Row& r : t) {
        // Takes the three columns of one scenario from every row, header included, so index 0 is
        // the header and index 1 the tag line. Copying ends with the row of three "+", which is
        // part of the result; without such a row it runs to the end of the table.
        Row row{cell(&r, c), cell(&r, c + 1), cell(&r, c + 2)};
        bool closing = row[0] == "+" && row[1] == "+" && row[2] == "+";
        out.push_back(std::move(row));
        if (closing) break;
    }
    return out;
}

std::string Tables::getStageScenarioTitle(const std::string& tag) {
    int c = scenarioColumnOrFirst(tag);
    return cell(rowAt(SCENARIO, 1), c + SCENARIO_TITLE);
}

std::string Tables::getStageScenarioType(const std::string& tag) {
    int c = scenarioColumnOrFirst(tag);
    return cell(rowAt(SCENARIO, 1), c + SCENARIO_TYPE);
}

// The column, used as a yes/no answer: 0 when the tag stands nowhere (column 0 is the prologue's, never a sub story).
int Tables::isSubStory(const std::string& tag) { return std::max(findScenarioColumn(tag, Match::First), 0); }

int Tables::getYearlyProgressMax(int year) {
    load(SCENARIO);
    const Table& t = datas_[SCENARIO];
    if (t.size() < 2) return 0;
    // Tags have the form year, underscore, number. For 1950 the tag "1950_3" loses "1950_" and
    // leaves 3. If what is left is not a number it counts as 0 and cannot raise the maximum.
    const std::string s = std::to_string(year) + "_";
    size_t width = std::min(t[0].size(), t[1].size());
    int best = 0;
    for (size_t c = 0; c < width; ++c) {
        std::string v = t[1][c];
        size_t p = v.find(s);
        if (p == std::string::npos) continue;
        v.erase(p, s.size());
        best = std::max(best, toInt(v));
    }
    return best;
}

// ---------------------------------------------------------------- menu

int Tables::menuDispMax() {
    load(MENU);
    return menuDispMax_;
}

// Goes from a row position to the dish number in that row. Positions beyond menuDispMax_ give 0,
// even if the file has more rows, in keeping with the limit set in load().
int Tables::getMenuNo(int position) {
    load(MENU);
    if (position < 0 || position > menuDispMax_) return 0;
    return inRange(toInt(cell(rowAt(MENU, position), MENU_NO)), 1, MENU_MAX);
}

// The reverse of getMenuNo(): finds the row position of a dish number. An unknown number gives 0,
// the header's position.
int Tables::getkanriNoToMenuNo(int menuNo) {
    int r = findRow(MENU, MENU_NO, std::to_string(menuNo), Match::Last, 0);
    return r < 0 ? 0 : r;
}

std::string Tables::getMenuName(int menuNo) {
    int r = findRow(MENU, MENU_NO, std::to_string(menuNo), Match::Last, 0);
    // An unknown number falls back to row 0 and so answers with the header's text, not with an
    // empty string.
    return cell(rowAt(MENU, r < 0 ? 0 : r), MENU_NAME);
}

// Takes a row position, unlike getMenuName(), which takes a dish number. getkanriNoToMenuNo()
// converts from the number to the position.
std::string Tables::getMenuDetail(int position) {
    return replaceNewLine(cell(rowAt(MENU, position), MENU_DETAIL), "\n");
}

// ---------------------------------------------------------------- mobs and key persons

int Tables::getRandMobShift(int year) {
    int r = findRow(MOB_SHIFT, 0, std::to_string(year), Match::Last);
    if (r < 0) return 0;
    // The second cell lists the year's candidates, and an entry repeated in the list is drawn more
    // often. A row without that cell splits into one empty entry, which reads as 0.
    std::vector<std::string> entries = split(cell(rowAt(MOB_SHIFT, r), 1), ',');
    int i = randomInt(1, static_cast<int>(entries.size())) - 1;
    std::string e = entries[static_cast<size_t>(i)];
    size_t a = e.find('A');
    if (a != std::string::npos) e.erase(a, 1);
    // A number outside the mobs' range would index past the visit counts: no mob comes instead. The marked
    // kind's number is checked before the border is added, so that no number of the file can overflow.
    const int n = toInt(e);
    if (a == std::string::npos) return inRange(n, MOB_BORDER, GUEST_NO_MAX);
    // The bounds are the allowed range shifted down by MOB_ALLWAIS_BORDER, so the sum returned
    // below lies from MOB_BORDER to GUEST_NO_MAX. An entry "A12" gives 12 plus that border.
    if (n < MOB_BORDER - MOB_ALLWAIS_BORDER || n > GUEST_NO_MAX - MOB_ALLWAIS_BORDER) return 0;
    return n + MOB_ALLWAIS_BORDER;
}

int Tables::getKeyPersonTiming(int year) {
    // Without a source the progress counts as 0, which selects the first value after the year.
    return getKeyPersonTiming(year, yearlyProgressSource_ ? yearlyProgressSource_() : 0);
}

int Tables::getKeyPersonTiming(int year, int yearlyProgress) {
    int r = findRow(KEY_PERSON_TIMING, 0, std::to_string(year), Match::Last);
    if (r < 0 || yearlyProgress < 0) return 0;
    // Column 0 holds the year, so progress 0 reads column 1 and progress 2 reads column 3.
    // Progress past the end of the row gives 0.
    return toInt(cell(rowAt(KEY_PERSON_TIMING, r), yearlyProgress + 1));
}

int Tables::getPeriodMax() {
    load(KEY_PERSON_TIMING);
    // Counts the rows under the header; the lower bound turns the -1 of a table not loaded yet
    // into 0.
    return std::max(static_cast<int>(datas_[KEY_PERSON_TIMING].size()) - 1, 0);
}

std::string Tables::getAdToEraName(int year) {
    int r = findRow(ERA_NAME, 0, std::to_string(year), Match::Last);
    return r < 0 ? std::string() : cell(rowAt(ERA_NAME, r), AD_TO_ERANAME);
}

bool Tables::isAdToEra(int year) { return findRow(ERA_NAME, 0, std::to_string(year), Match::First) >= 0; }

int Tables::getMaxEra() {
    load(ERA_NAME);
    const Table& t = datas_[ERA_NAME];
    // Reads the last row instead of searching for the largest year, so the file has to keep its
    // latest year at the bottom.
    return t.empty() ? 0 : toInt(cell(&t.back(), 0));
}

int Tables::getKeyPersonNo(const std::string& tag) {
    int r = findRow(KEY_PERSON_ORDER, 0, tag, Match::Last);
    return r < 0 ? 0 : inRange(toInt(cell(rowAt(KEY_PERSON_ORDER, r), KEYPERSON_ORDER_NO)), 1, PERSON_NO_MAX);
}

int Tables::getKeyPersonCookNo(const std::string& tag) {
    int r = findRow(KEY_PERSON_ORDER, 0, tag, Match::Last);
    return r < 0 ? 0 : inRange(toInt(cell(rowAt(KEY_PERSON_ORDER, r), KEYPERSON_ORDER_COOK_NO)), 1, MENU_MAX);
}

int Tables::getKeyPersonReleaseCookNo(const std::string& tag) {
    int r = findRow(KEY_PERSON_ORDER, 0, tag, Match::Last);
    return r < 0 ? 0 : inRange(toInt(cell(rowAt(KEY_PERSON_ORDER, r), KEYPERSON_ORDER_RELEASE_COOK_NO)), 1, MENU_MAX);
}

int Tables::getMasterShiftYear(int year) {
    int r = findRow(MASTER_SHIFT, 0, std::to_string(year), Match::Last);
    return r < 0 ? 0 : toInt(cell(rowAt(MASTER_SHIFT, r), MASTER_SHIFT_ANIM_YEAR));
}

int Tables::getMasterShiftCharNo(int year) {
    int r = findRow(MASTER_SHIFT, 0, std::to_string(year), Match::Last);
    return r < 0 ? 0 : inRange(toInt(cell(rowAt(MASTER_SHIFT, r), MASTER_SHIFT_ANIM_CHARA_NO)), 1, PERSON_NO_MAX);
}

// ---------------------------------------------------------------- radio news

std::string Tables::getRadioNews(int year) {
    int r = findRow(RADIO_NEWS, 0, std::to_string(year), Match::Last);
    if (r < 0) return "";
    const Row* row = rowAt(RADIO_NEWS, r);
    int n = toInt(cell(row, 1));
    if (n < 1) return "";
    // The items start at column 2, behind the key and the count. With two items the draw gives 1
    // or 2, which reads column 2 or 3.
    return cell(row, randomInt(1, n) + 1);
}

int Tables::getRadioNewsNum(int year) {
    int r = findRow(RADIO_NEWS, 0, std::to_string(year), Match::Last);
    return r < 0 ? 0 : toInt(cell(rowAt(RADIO_NEWS, r), 1));
}

// ---------------------------------------------------------------- persons

int Tables::getPersonReferenceNumber(int position) {
    // Turns a list position, from 1 to getPersonProfileMax(), into the person number that the
    // lookups below take. Position 0 is the header and gives 0.
    if (position < 1) return 0;
    return inRange(toInt(cell(rowAt(PROFILE, position), PROFILE_PERSON_NO)), 1, PERSON_NO_MAX);
}

int Tables::getPersonYear(int personNo) {
    int r = findRow(PROFILE, PROFILE_PERSON_NO, std::to_string(personNo), Match::Last);
    return r < 0 ? 0 : toInt(cell(rowAt(PROFILE, r), PROFILE_YEAR));
}

std::string Tables::getPersonName(int personNo) {
    int r = findRow(PROFILE, PROFILE_PERSON_NO, std::to_string(personNo), Match::Last);
    return r < 0 ? std::string() : cell(rowAt(PROFILE, r), PROFILE_NAME);
}

std::string Tables::getPersonProfile(int personNo) {
    int r = findRow(PROFILE, PROFILE_PERSON_NO, std::to_string(personNo), Match::Last);
    return r < 0 ? std::string() : replaceNewLine(cell(rowAt(PROFILE, r), PROFILE_PROFILE), "\n");
}

std::string Tables::getPersonStory(int personNo) {
    int r = findRow(PROFILE, PROFILE_PERSON_NO, std::to_string(personNo), Match::Last);
    return r < 0 ? std::string() : cell(rowAt(PROFILE, r), PROFILE_STORY);
}

int Tables::getPersonAge(int personNo) {
    int r = findRow(PROFILE, PROFILE_PERSON_NO, std::to_string(personNo), Match::Last);
    return r < 0 ? 0 : toInt(cell(rowAt(PROFILE, r), PROFILE_AGE));
}

int Tables::getPersonProfileMax() {
    load(PROFILE);
    return std::max(static_cast<int>(datas_[PROFILE].size()) - 1, 0);
}

// Row-position lookups that nothing in the game calls; the header row answers nothing.
int Tables::getDirectPersonYear(int position) {
    return position < 1 ? 0 : toInt(cell(rowAt(PROFILE, position), PROFILE_YEAR));
}
std::string Tables::getDirectPersonName(int position) {
    return position < 1 ? std::string() : cell(rowAt(PROFILE, position), PROFILE_NAME);
}
std::string Tables::getDirectPersonProfile(int position) {
    return position < 1 ? std::string() : replaceNewLine(cell(rowAt(PROFILE, position), PROFILE_PROFILE), "\n");
}
std::string Tables::getDirectPersonStory(int position) {
    return position < 1 ? std::string() : cell(rowAt(PROFILE, position), PROFILE_STORY);
}
int Tables::getDirectPersonAge(int position) {
    return position < 1 ? 0 : toInt(cell(rowAt(PROFILE, position), PROFILE_AGE));
}

// ---------------------------------------------------------------- chronology

int Tables::getScenarioChronologyNo(int position) {
    if (position < 1) return 0;
    return inRange(toInt(cell(rowAt(CHRONOLOGY, position), CHRONOLOGY_NO)), 1, SCENARIO_WATCHED_MAX);
}

int Tables::getScenarioChronologyYear(int position) {
    return position < 1 ? 0 : toInt(cell(rowAt(CHRONOLOGY, position), CHRONOLOGY_YEAR));
}

std::string Tables::getScenarioChronologyShortcut(int position) {
    return position < 1 ? std::string() : cell(rowAt(CHRONOLOGY, position), CHRONOLOGY_SHORTCUT);
}

int Tables::getScenarioChronologyShortcutToNo(const std::string& tag) {
    // The first row with the tag counts here and in getScenarioAppearanceCharactor(), so both
    // describe the same row if a tag is listed twice.
    int r = findRow(CHRONOLOGY, CHRONOLOGY_SHORTCUT, tag, Match::First);
    return r < 0 ? 0 : inRange(toInt(cell(rowAt(CHRONOLOGY, r), CHRONOLOGY_NO)), 1, SCENARIO_WATCHED_MAX);
}

int Tables::getScenarioChronologyMax() {
    load(CHRONOLOGY);
    int n = std::max(static_cast<int>(datas_[CHRONOLOGY].size()) - 1, 0);
    // The cap matches the range applied to the numbers in getScenarioChronologyNo(); rows past it
    // are not counted.
    return std::min(n, SCENARIO_WATCHED_MAX);
}

std::string Tables::getScenarioAppearanceCharactor(const std::string& tag) {
    int r = findRow(CHRONOLOGY, CHRONOLOGY_SHORTCUT, tag, Match::First);
    // The default "1" applies only to an unknown tag. A known tag whose row lacks the cell gives
    // an empty string.
    return r < 0 ? std::string("1") : cell(rowAt(CHRONOLOGY, r), CHRONOLOGY_APPEARANCE);
}

// ---------------------------------------------------------------- colours and achievements

std::string Tables::getCharacterColorCode(const std::string& name) {
    int r = findRow(COLOR_CODE, CHARA_NAME, name, Match::First);
    // An unknown name gets a default code, so callers receive an empty string only when a listed
    // name has no code cell.
    return r < 0 ? std::string("000000") : cell(rowAt(COLOR_CODE, r), CHARA_COLOR_CODE);
}

std::string Tables::getObjectiveName(int number) {
    return number < 1 ? std::string() : cell(rowAt(OBJECTIVE, number), OBJECTIVE_NAME);
}

std::string Tables::getObjectiveConditions(int number) {
    // Breaks become CR here and in getObjectiveExplanation(), while the menu, news and profile
    // texts get LF. Code that splits or compares these texts has to look for the right one.
    return number < 1 ? std::string() : replaceNewLine(cell(rowAt(OBJECTIVE, number), OBJECTIVE_CONDITIONS), "\r");
}

std::string Tables::getObjectiveExplanation(int number) {
    return number < 1 ? std::string() : replaceNewLine(cell(rowAt(OBJECTIVE, number), OBJECTIVE_EXPLANATION), "\r");
}

}  // namespace game
