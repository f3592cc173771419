/*
 * Checks the game's text tables and gathers what it finds as a list of errors and warnings instead
 * of stopping at the first. DataCheck::run builds a fresh Impl, loads the sound manifest and the
 * asset lists, reads the tables into rows that remember their physical line, and then runs the
 * checks one after another. The checks share state through Impl: those of scenario, menu and
 * profile record tags, chapters, dishes and persons, and later ones look these up. The order of
 * calls in run is therefore part of the logic, and the asset check comes last because it works on
 * what the others gathered.
 */
#include "DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "SoundNames.h"
#include "Tables.h"
#include "system/TextLoader.h"

namespace fs = std::filesystem;

namespace datacheck {

using game::Tables;
using Row = std::vector<std::string>;

// Gives "file:line:cell: error: text". Lines and cells count from 1; a 0 means that the finding
// belongs to the whole file or the whole line.
std::string Finding::format() const {
    std::string where =
        (file.empty() ? std::string("textfile") : file) + ":" + std::to_string(line) + ":" + std::to_string(cell);
    return where + (error ? ": error: " : ": warning: ") + text;
}

// Warnings are left out of the count.
int DataCheck::errorCount(const std::vector<Finding>& f) {
    return static_cast<int>(std::count_if(f.begin(), f.end(), [](const Finding& x) { return x.error; }));
}

namespace {

// Several messages below write 1982, 2016 and 2017 as plain text, so a change of these limits has
// to be carried over to them by hand.
constexpr int kFirstYear = Tables::BASE_YEAR;
constexpr int kListOfCharactersMax = 10;  // the cards of the story's list of characters
constexpr int kPersonStoryMax = 100;      // the rows of the picture book's person detail
constexpr int kLastYear = Tables::LAST_YEAR;
const char* const kNarrator = "\xE3\x80\x80";  // one full-width space

// False for an empty string, so a caller that goes on to std::stoi has at least one digit.
// Full-width digits do not count.
bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A parsed scenario tag. While valid is false the other members keep their defaults; the prologue
// has op set and no year or number.
struct Tag {
    bool valid = false;
    bool op = false;
    int year = 0;
    int n = 0;
    bool sub = false;
};

Tag parseTag(const std::string& s) {
    Tag t;
    if (s == "OP_1") {
        t.valid = t.op = true;
        return t;
    }
    // YYYY_N or YYYY_N_sub, N without a leading zero.
    std::string rest = s;
    // The suffix is cut off first, so that a sub story and its chapter pass through the same test:
    // "1984_12_sub" is examined as "1984_12".
    bool sub = rest.size() > 4 && rest.compare(rest.size() - 4, 4, "_sub") == 0;
    if (sub) rest.resize(rest.size() - 4);
    // A length of 6 or 7 allows one or two digits for N. The length is tested first, which keeps
    // rest[4] and substr(5) in range. "1982_0" passes with N = 0, while "1984_03" is refused for
    // its leading zero.
    if (rest.size() < 6 || rest.size() > 7 || rest[4] != '_' || !allDigits(rest.substr(0, 4)) ||
        !allDigits(rest.substr(5)) || (rest.size() == 7 && rest[5] == '0'))
        return t;
    t.valid = true;
    t.year = std::stoi(rest.substr(0, 4));
    t.n = std::stoi(rest.substr(5));
    t.sub = sub;
    return t;
}

// Story order: the prologue, then by year, chapter, and each sub story right after its chapter.
bool storyLess(const Tag& a, const Tag& b) {
    // Gives the order OP_1, 1984_1, 1984_1_sub, 1984_2. Equal tags are not less than each other,
    // as std::sort requires of its comparison.
    if (a.op != b.op) return a.op;
    if (a.year != b.year) return a.year < b.year;
    if (a.n != b.n) return a.n < b.n;
    return !a.sub && b.sub;
}

// The reverse of parseTag for a chapter that is no sub story, used to look a year and number up in
// the sets of tags.
std::string chapterTag(int year, int n) { return std::to_string(year) + "_" + std::to_string(n); }

// A decimal integer as the game compares keys: no sign but "-", no leading zero, no spaces, at most 9 digits.
bool isPlainInt(const std::string& s) {
    // Nine digits at most keep a later std::stoi within a 32-bit int (999999999 is below
    // 2147483647). "0" and "-5" pass; "+5", "007" and " 5" do not.
    std::string d = !s.empty() && s[0] == '-' ? s.substr(1) : s;
    return allDigits(d) && d.size() <= 9 && (d.size() == 1 || d[0] != '0');
}

bool isHex6Lower(const std::string& s) {
    // The size is tested first, so the first character and the range behind it exist. Upper-case
    // digits are refused: "#ff8000" passes, "#FF8000" does not.
    return s.size() == 7 && s[0] == '#' &&
           std::all_of(s.begin() + 1, s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Empty pieces are kept, so callers can report them: "a,,b" gives three pieces and an empty string
// gives one empty piece. The result therefore has at least one element.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// "##" is the line break inside a cell. The search steps over both characters, so "####" counts as
// two breaks and gives 3 lines; text without a break is one line.
int lineCount(const std::string& text) {
    int n = 1;
    for (size_t p = text.find("##"); p != std::string::npos; p = text.find("##", p + 2)) ++n;
    return n;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a Japanese character of
// three bytes counts once.
size_t codepoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Offset of the first byte that breaks UTF-8, or npos.
size_t badUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length: 0xE3 >> 4 is 14, so three bytes. A continuation byte in
        // the lead position matches no case and gives 0, which is reported as broken.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text is reported at its lead byte, before the loop
        // below could read past the end.
        if (len == 0 || i + len > s.size()) return i;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
        i += len;
    }
    return std::string::npos;
}

std::string fullWidthDigits(int n) {
    std::string out;
    for (char d : std::to_string(n)) {
        // The full-width digits are the bytes EF BC 90 to EF BC 99, so 12 becomes EF BC 91 EF BC
        // 92.
        out += "\xEF\xBC";
        out += static_cast<char>(0x90 + (d - '0'));
    }
    return out;
}

std::string removeSpaces(std::string s) {
    // Removes the ASCII space alone. A full-width space is a different sequence of bytes and
    // stays.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

bool isNarrator(const std::string& name) {
    // The narrator is written as one or more full-width spaces of three bytes each, so an empty
    // name is not the narrator. If the length is no multiple of three, the last comparison sees a
    // shorter piece and fails.
    if (name.empty()) return false;
    for (size_t p = 0; p < name.size(); p += 3)
        if (name.compare(p, 3, kNarrator) != 0) return false;
    return true;
}

}  // namespace

// One table as read. rows holds the cells as Tables splits them, and lineOf keeps for each row the
// line that an editor would show.
struct DataCheck::File {
    std::string name;
    bool present = false;
    std::vector<Row> rows;
    std::vector<int> lineOf;  // physical line of each row
    // A row that does not exist gives 0, which stands for no particular line.
    int line(size_t r) const { return r < lineOf.size() ? lineOf[r] : 0; }
};

// All state of one run. Since run creates it anew, findings and collected names do not carry over
// from one call to the next.
struct DataCheck::Impl {
    Options opt;
    std::vector<Finding> out;
    // Indexed by Tables::File, so the order must be that of Tables::FILE_NAMES, from which run
    // fills it.
    std::vector<File> files;

    // What the other files refer to.
    std::vector<std::pair<Tag, std::string>> scenarioTags;  // in block order
    // The accepted tags as text, for lookups from the other tables; scenarioTags holds the same
    // ones in order.
    std::set<std::string> tagSet;
    // Stays false when the scenario file is absent or its header has the wrong shape. The other
    // checks then skip their tag lookups instead of reporting every reference as wrong.
    bool haveScenario = false;              // tags to check the other files against
    std::map<int, std::set<int>> chapters;  // year -> chapter numbers (no sub stories)
    struct Speaker {
        std::string name;
        // Where the name was used, because a speaker without a colour is reported in the scenario,
        // not in the colour table.
        int line, cell;
    };
    std::vector<Speaker> speakers;
    std::set<int> menuNumbers;
    // Counts the data rows, faulty ones included, whereas menuNumbers holds just the numbers that
    // could be read.
    int menuRows = 0;
    std::set<int> persons;
    std::set<std::string> colourNames;
    std::set<std::string> soundManifest;  // empty: no manifest
    bool haveManifest = false;
    std::set<std::string> assetNames;
    bool checkAssets = false;
    // Entries written with "A" are stored with their offset already added, ready for building clip
    // names.
    std::set<int> mobNumbers;
    std::set<std::pair<int, int>> cooks;   // (person, animation year)
    std::set<std::pair<int, int>> visits;  // (key person, year of the chapter that brings them)

    // Records the finding and returns, so each caller decides whether it can go on with the row.
    void err(const File& f, int line, int cell, std::string text) {
        out.push_back({true, f.name, line, cell, std::move(text)});
    }
    void warn(const File& f, int line, int cell, std::string text) {
        out.push_back({false, f.name, line, cell, std::move(text)});
    }
    File& file(Tables::File id) { return files[static_cast<size_t>(id)]; }

    // ------------------------------------------------------------ reading

    void read(File& f) {
        fs::path p = fs::path(opt.folder) / f.name;
        // Binary mode hands over CR and LF as they are in the file; the line counting below
        // depends on it.
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            err(f, 0, 0, "missing or unreadable (" + p.string() + ")");
            // present stays false, and header or the check itself then leaves quietly, so an
            // absent file brings no further findings about its contents.
            return;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string raw = ss.str();
        f.present = true;
        if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0)
            err(f, 1, 1, "starts with a byte-order mark; save as UTF-8 without one");
        if (size_t bad = badUtf8(raw); bad != std::string::npos) {
            int line = 1 + static_cast<int>(std::count(raw.begin(), raw.begin() + static_cast<long>(bad), '\n'));
            err(f, line, 0, "not valid UTF-8");
        }
        // Lines dropped by the trim at the start of the file shift every row.
        int offset = 0;
        for (size_t i = 0; i < raw.size() && (raw[i] == ' ' || raw[i] == '\r' || raw[i] == '\n'); ++i) {
            if (raw[i] == '\n' || (raw[i] == '\r' && (i + 1 >= raw.size() || raw[i + 1] != '\n'))) ++offset;
        }
        // Text and rows come from the game's own functions, so the checks judge the cells that the
        // game would see and not a second reading of the format.
        std::string text = game::TextLoader::normalise(raw);
        f.rows = Tables::textToTwoDimensionalArray(text);
        for (size_t k = 0; k < f.rows.size(); ++k) f.lineOf.push_back(offset + static_cast<int>(k) + 1);
        if (text.empty()) {
            err(f, 0, 0, "empty");
            return;
        }
        // The text is split a second time because the finished rows no longer show what was
        // dropped. Here the lost lines and cells can still be seen and reported at their place.
        std::vector<std::string> lines = split(text, '\r');
        for (size_t k = 0; k < lines.size(); ++k) {
            int line = offset + static_cast<int>(k) + 1;
            // An empty line ends the table. It is an error when lines with content follow, whose
            // number is counted here; empty lines at the very end are accepted silently. Nothing
            // later is examined, as nothing later is read.
            if (lines[k].empty()) {
                size_t lost = 0;
                for (size_t j = k + 1; j < lines.size(); ++j)
                    if (!Tables::trim(lines[j]).empty()) ++lost;
                if (lost)
                    err(f, line, 0, "empty line: the " + std::to_string(lost) + " line(s) after it are never read");
                break;
            }
            std::string t = Tables::trim(lines[k]);
            if (t.empty()) {
                err(f, line, 0, "a line of spaces only gives a row without cells");
                continue;
            }
            std::vector<std::string> pieces = split(t, '\t');
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (!pieces[i].empty()) continue;
                // The first empty cell decides: with "a", "", "b" the third cell is lost, so cell
                // 2 gets an error. If all that follows is empty too, nothing is lost and a warning
                // is enough.
                bool lost = std::any_of(pieces.begin() + static_cast<long>(i) + 1, pieces.end(),
                                        [](const std::string& s) { return !s.empty(); });
                if (lost)
                    err(f, line, static_cast<int>(i) + 1,
                        "empty cell ends the row: the cells after it are lost (write \"+\" in an empty cell)");
                else
                    warn(f, line, static_cast<int>(i) + 1, "the line ends in a TAB");
                break;
            }
        }
    }

    // The header row: one cell per column; the texts are this data set's own.
    bool header(File& f, const std::vector<std::string>& titles) {
        // An absent or empty file has already been reported by read, so this returns without
        // another finding.
        if (!f.present || f.rows.empty()) return false;
        const Row& h = f.rows[0];
        // A wrong number of titles is an error but does not stop the check, because the data rows
        // are measured against their own column count. The comparison below covers just the titles
        // that both sides have.
        if (h.size() != titles.size()) {
            err(f, f.line(0), 0,
                "the header has " + std::to_string(h.size()) + " cells; it needs " + std::to_string(titles.size()));
        }
        for (size_t i = 0; i < std::min(h.size(), titles.size()); ++i)
            if (h[i] != titles[i])
                warn(f, f.line(0), static_cast<int>(i) + 1,
                     "header title \"" + h[i] + "\", expected \"" + titles[i] + "\"");
        if (f.rows.size() < 2) {
            err(f, f.line(0), 0, "no data rows under the header");
            return false;
        }
        return true;
    }

    // A data row's cells: false (and an error) when it lacks columns.
    bool cells(File& f, size_t r, size_t columns) {
        const Row& row = f.rows[r];
        // Callers skip the row on false. After true they may index every column below the given
        // count.
        if (row.size() < columns) {
            err(f, f.line(r), static_cast<int>(row.size()) + 1,
                "the row has " + std::to_string(row.size()) + " cells; it needs " + std::to_string(columns) +
                    " (the lookups read the missing ones as empty)");
            return false;
        }
        // Surplus cells cost a warning, and the row is still checked.
        if (row.size() > columns)
            warn(f, f.line(r), static_cast<int>(columns) + 1,
                 "cells beyond column " + std::to_string(columns) + " are ignored");
        return true;
    }

    // A number cell: an error unless it is a plain decimal in [lo, hi].
    bool number(File& f, size_t r, size_t c, int lo, int hi, const std::string& what, int* value = nullptr) {
        const std::string& s = f.rows[r][c];
        // This test must come before std::stoi, which would throw on text and could overflow on a
        // long number. The caller's value is written on success alone, so callers set a default or
        // test the result.
        if (!isPlainInt(s)) {
            err(f, f.line(r), static_cast<int>(c) + 1, what + " \"" + s + "\" is not a plain decimal number");
            return false;
        }
        int v = std::stoi(s);
        if (v < lo || v > hi) {
            err(f, f.line(r), static_cast<int>(c) + 1,
                what + " " + s + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return false;
        }
        if (value) *value = v;
        return true;
    }

    bool text(File& f, size_t r, size_t c, const std::string& what) {
        // "+" stands for an empty cell because a really empty one would end the row. In a text
        // that the player reads it would appear as a plus sign.
        if (f.rows[r][c] == "+") {
            err(f, f.line(r), static_cast<int>(c) + 1, what + " is the filler \"+\", which the game would show");
            return false;
        }
        return true;
    }

    void maxLines(File& f, size_t r, size_t c, int max, const std::string& what) {
        // With max 3, a cell holding three "##" has four lines and gets the warning.
        int n = lineCount(f.rows[r][c]);
        if (n > max)
            warn(f, f.line(r), static_cast<int>(c) + 1,
                 what + " has " + std::to_string(n) + " lines; at most " + std::to_string(max) + " fit");
    }

    // Rows keyed by year: each row's year, with duplicates reported (the lower row wins in the game).
    std::map<int, size_t> yearRows(File& f, size_t columns, int lo, int hi) {
        std::map<int, size_t> years;
        for (size_t r = 1; r < f.rows.size(); ++r) {
            // Rows that are too short or whose year cannot be read stay out of the map, so the
            // caller's search for missing years reports that year as well.
            if (!cells(f, r, columns)) continue;
            int y;
            if (!number(f, r, 0, lo, hi, "year", &y)) continue;
            if (years.count(y))
                err(f, f.line(r), 1,
                    "year " + std::to_string(y) + " again (line " + std::to_string(f.line(years[y])) +
                        "); the game reads only the lower row");
            // Overwrites an earlier row of the same year, so the caller goes on with the lower
            // row, the one the game reads.
            years[y] = r;
        }
        return years;
    }

    // ------------------------------------------------------------ the files

    void checkScenario() {
        File& f = file(Tables::SCENARIO);
        if (!f.present || f.rows.empty()) return;
        const Row& h = f.rows[0];
        size_t w = h.size();
        if (w == 0 || w % 3 != 0) {
            err(f, f.line(0), 0, "the header has " + std::to_string(w) + " cells; it needs three per scenario");
            // Leaving here keeps haveScenario false, because without whole blocks the columns have
            // no reliable meaning.
            return;
        }
        static const char* titles[3] = {"タグ", "話者", "本文"};
        for (size_t c = 0; c < w; ++c)
            if (h[c] != titles[c % 3])
                warn(f, f.line(0), static_cast<int>(c) + 1,
                     "header title \"" + h[c] + "\", expected \"" + titles[c % 3] + "\"");
        if (f.rows.size() < 2) {
            err(f, f.line(0), 0, "no tag line under the header");
            return;
        }
        // checkBlock reads three cells in every row without testing the row's length, so it runs
        // only if all rows are as wide as the header. Tags and titles are checked even when some
        // row is not.
        bool shapeOk = true;
        for (size_t r = 1; r < f.rows.size(); ++r) {
            if (f.rows[r].size() != w) {
                shapeOk = false;
                err(f, f.line(r), static_cast<int>(std::min(f.rows[r].size(), w)) + 1,
                    "the line has " + std::to_string(f.rows[r].size()) + " cells; every line needs " +
                        std::to_string(w) + " (one per column of every block)");
            }
        }
        haveScenario = true;
        const Row& tags = f.rows[1];
        // Uses the shorter of tag line and header, so the title cell of every block visited
        // exists: 8 tag cells under a 9-cell header give 2 blocks.
        size_t blocks = std::min(tags.size(), w) / 3;
        int subNo = 0;
        // Remembers the block of each accepted tag, for naming the first place of a duplicate and
        // for the cell of an order warning.
        std::map<std::string, size_t> firstBlock;
        for (size_t k = 0; k < blocks; ++k) {
            size_t c = 3 * k;
            const std::string& tag = tags[c];
            Tag t = parseTag(tag);
            int cell = static_cast<int>(c) + 1;
            if (!t.valid) {
                err(f, f.line(1), cell, "\"" + tag + "\" is not a scenario tag (OP_1, YYYY_N or YYYY_N_sub)");
                continue;
            }
            if (firstBlock.count(tag)) {
                err(f, f.line(1), cell,
                    "tag " + tag + " again (first in cell " + std::to_string(3 * firstBlock[tag] + 1) +
                        "); the later block hides the earlier");
                // A repeated tag is left out of scenarioTags, and its story lines are not checked.
                continue;
            }
            firstBlock[tag] = k;
            if (k == 0 && !t.op)
                err(f, f.line(1), cell, "the first block must be OP_1: a missing tag answers the first block");
            scenarioTags.push_back({t, tag});
            tagSet.insert(tag);
            // The prologue and the sub stories are no chapters; counting them would upset the
            // search for gaps.
            if (!t.op && !t.sub) chapters[t.year].insert(t.n);
            // Type and title.
            std::string expectType = "メインストーリー";
            // Sub stories are numbered through the whole file in block order, with full-width
            // digits, so moving a block changes the type text expected of those after it.
            if (t.sub) expectType = "サブストーリー " + fullWidthDigits(++subNo);
            if (tags[c + 1] != expectType)
                err(f, f.line(1), cell + 1, "story type \"" + tags[c + 1] + "\", expected \"" + expectType + "\"");
            // A "+" here would stand as the title itself.
            if (tags[c + 2] == "+") err(f, f.line(1), cell + 2, "the title is the filler \"+\"");
            for (size_t o = 1; o < 3; ++o)
                if (parseTag(tags[c + o]).valid)
                    err(f, f.line(1), cell + static_cast<int>(o),
                        "\"" + tags[c + o] + "\" looks like a tag; tags are searched in every cell of line 2");
            if (shapeOk) checkBlock(f, c);
        }
        if (scenarioTags.empty() || !scenarioTags[0].first.op) {
            // If OP_1 exists but stands elsewhere, the loop above has already reported its first
            // block; this covers a file without one.
            if (!tagSet.count("OP_1")) err(f, f.line(1), 0, "no OP_1 block (the prologue)");
        }
        // Block order.
        for (size_t i = 1; i < scenarioTags.size(); ++i)
            if (storyLess(scenarioTags[i].first, scenarioTags[i - 1].first))
                warn(f, f.line(1), static_cast<int>(3 * firstBlock[scenarioTags[i].second]) + 1,
                     scenarioTags[i].second + " stands after " + scenarioTags[i - 1].second +
                         "; blocks should be in story order");
        // Runs after the loop because the chapters of a year may be spread over several blocks.
        checkChapterCounts(f);
    }

    // Needs every row to be as wide as the header, which checkScenario makes sure of through
    // shapeOk.
    void checkBlock(File& f, size_t c) {
        const std::string& tag = f.rows[1][c];
        int cell = static_cast<int>(c) + 1;
        // The search starts at row 2, so 0 can mean that no "end" was found.
        size_t e = 0;
        for (size_t r = 2; r < f.rows.size(); ++r)
            if (f.rows[r][c] == "end") {
                e = r;
                break;
            }
        if (e == 0) {
            err(f, f.line(1), cell, "block " + tag + " has no \"end\" line");
            return;
        }
        // "end" in row 2 leaves no row between the tag line and itself.
        if (e == 2) err(f, f.line(e), cell, "block " + tag + " has no story line before \"end\"");
        for (size_t r = 2; r < e; ++r) {
            const Row& row = f.rows[r];
            if (row[c] == "+" && row[c + 1] == "+" && row[c + 2] == "+") {
                err(f, f.line(r), cell,
                    "a story line of three \"+\" closes block " + tag + " here, before its \"end\"");
                // The rest of the block is skipped, since the lines behind this one no longer
                // belong to the story and would only add follow-on errors.
                return;
            }
            checkCommands(f, r, c);
            checkSpeaker(f, r, c + 1);
            if (row[c + 2] == "+")
                warn(f, f.line(r), cell + 2, "the body is the filler \"+\", which the game would show");
        }
        // All blocks share the same rows, so a short block has to be filled with "+" down to the
        // end of the longest one. The first line that breaks this is reported, and the rest would
        // say the same.
        for (size_t r = e + 1; r < f.rows.size(); ++r) {
            const Row& row = f.rows[r];
            if (row[c] != "+" || row[c + 1] != "+" || row[c + 2] != "+") {
                err(f, f.line(r), cell,
                    "block " + tag +
                        " goes on after its \"end\" line; every later line needs \"+\" in its three cells");
                break;
            }
        }
    }

    void checkSpeaker(File& f, size_t r, size_t c) {
        std::string s = f.rows[r][c];
        int cell = static_cast<int>(c) + 1;
        bool several = s.find('&') != std::string::npos;
        // Spaces are removed only when "&" joins several names, so "A & B" gives "A" and "B". A
        // single name keeps its spaces and has to match its colour row exactly.
        if (several) s = removeSpaces(s);
        for (const std::string& name : several ? split(s, '&') : std::vector<std::string>{s}) {
            if (name.empty()) {
                err(f, f.line(r), cell, "an empty speaker name around \"&\"");
                continue;
            }
            // The narrator needs no colour row, so it is not remembered as a speaker.
            if (isNarrator(name)) continue;
            speakers.push_back({name, f.line(r), cell});
        }
    }

    bool registered(const std::string& name, bool music) {
        // Name and kind must both match, so a music title used as an effect counts as not
        // registered.
        for (const SoundName& s : kSoundNames)
            if (s.name == name && s.music == music) return true;
        return false;
    }

    void checkSound(File& f, int line, int cell, const std::string& name, bool music) {
        if (!registered(name, music)) {
            err(f, line, cell, std::string(music ? "music" : "effect") + " \"" + name + "\" is not registered");
            return;
        }
        // Without a manifest the registration is all that can be tested.
        if (!haveManifest) return;
        // The manifest may list a sound under its asset name or under its registered name; one of
        // the two is enough.
        for (const SoundName& s : kSoundNames)
            if (s.name == name && !soundManifest.count(std::string(s.asset)) && !soundManifest.count(name))
                err(f, line, cell,
                    "sound \"" + name + "\" has no asset \"" + std::string(s.asset) + "\" in the sound manifest");
    }

    void checkCommands(File& f, size_t r, size_t c) {
        const std::string& cellText = f.rows[r][c];
        // "+" means a line without commands.
        if (cellText == "+") return;
        int line = f.line(r), cell = static_cast<int>(c) + 1;
        const std::string& body = f.rows[r][c + 2];
        // The position in this list is used as a number below: the switch and the tests for 9
        // depend on it. The first entry found wins, so a new prefix also has to be placed with
        // regard to those that it contains.
        static const char* prefixes[] = {
            "font_size_", "write_speed_", "delay_", "impWord_",  "chara_exit_",    "chara_leave_", "chara_enter_shop_",
            "chara_sit_", "fade_",        "SE_",    "BGM_PLAY_", "BGM_FADE_PLAY_", "BGM_STOP",     "BGM_FADE_STOP"};
        for (const std::string& raw : split(cellText, ',')) {
            const std::string cmd = Tables::trim(raw);
            if (cmd.empty()) {
                err(f, line, cell, "an empty command between commas");
                continue;
            }
            if (cmd != raw) warn(f, line, cell, "command \"" + raw + "\" has spaces around it; it is read trimmed");
            int which = -1;
            size_t at = 0;
            // 14 is the length of the prefix list and has to grow with it.
            for (int i = 0; i < 14; ++i) {
                // A music command is never an effect, whatever its name holds.
                if (i == 9 && cmd.rfind("BGM_", 0) == 0) continue;
                // The prefix is looked for anywhere in the command, not just at its start. This is
                // why music is kept from entry 9 above: "BGM_PLAY_NOISE_1" contains "SE_" and must
                // reach entry 10.
                at = cmd.find(prefixes[i]);
                if (at != std::string::npos) {
                    which = i;
                    break;
                }
            }
            if (which < 0) {
                warn(f, line, cell, "command \"" + cmd + "\" is not known and is ignored");
                continue;
            }
            std::string prefix = prefixes[which];
            std::string value = cmd;
            // The prefix is cut out where it was found, so "xdelay_30" leaves "x30". That gets the
            // warning below and then fails as a number.
            value.erase(at, prefix.size());
            if (at != 0 && which != 9)
                warn(f, line, cell,
                     "command \"" + cmd + "\" is read as \"" + prefix + "\" with the value \"" + value + "\"");
            // isPlainInt stands first so that std::stoi is not reached with text it cannot
            // convert.
            auto num = [&](int lo, int hi) {
                if (!isPlainInt(value) || std::stoi(value) < lo || std::stoi(value) > hi)
                    err(f, line, cell,
                        "command \"" + cmd + "\": the value must be a number from " + std::to_string(lo) + " to " +
                            std::to_string(hi));
            };
            switch (which) {
                case 0: num(1, 200); break;
                case 1: num(1, 1000); break;
                case 2: num(0, 100000); break;
                case 3:
                    // An empty key word is tested separately, because find with an empty string
                    // succeeds in any body.
                    if (value.empty())
                        err(f, line, cell, "command \"" + cmd + "\" names no word");
                    else if (body.find(value) == std::string::npos)
                        warn(f, line, cell, "key word \"" + value + "\" does not occur in the line's body");
                    break;
                case 4:
                case 5:
                case 6:
                // The four chara_ commands share one range for their number.
                case 7: num(1, 101); break;
                case 8: {
                    // More than 7 characters means that both the colour letter and at least one
                    // digit exist, so cmd[5] and cmd[6] can be read. "fade_w_5" has 8.
                    bool ok = cmd.size() > 7 && cmd.compare(0, 5, "fade_") == 0 && (cmd[5] == 'w' || cmd[5] == 'b') &&
                              cmd[6] == '_' && allDigits(cmd.substr(7));
                    if (!ok) err(f, line, cell, "fade command \"" + cmd + "\" must be fade_w_N or fade_b_N");
                    break;
                }
                // An effect is looked up by the whole command, prefix included, and so has no
                // separate value.
                case 9: checkSound(f, line, cell, cmd, false); break;
                case 10:
                // Both play commands name the music without its "BGM_", which is put back for the
                // lookup: "BGM_PLAY_x" and "BGM_FADE_PLAY_x" both ask for "BGM_x".
                case 11: checkSound(f, line, cell, "BGM_" + value, true); break;
                default:
                    // The two stop commands take no value, so anything beyond the bare command is
                    // pointed out.
                    if (cmd != prefix) warn(f, line, cell, "command \"" + cmd + "\" is read as \"" + prefix + "\"");
                    break;
            }
        }
    }

    void checkChapterCounts(File& f) {
        for (auto& [year, ns] : chapters) {
            // Needed separately because the loop below walks the café's own years and would not
            // meet any other.
            if (year < kFirstYear || year > kLastYear) {
                err(f, f.line(1), 0, "chapters of " + std::to_string(year) + ": the café's years run 1982 to 2017");
                continue;
            }
        }
        for (int y = kFirstYear; y <= kLastYear; ++y) {
            // Indexing the map adds an empty set for a year without chapters. These entries are
            // removed again at the end of this method.
            const std::set<int>& ns = chapters[y];
            // The set is sorted, so its last element is the highest chapter number of the year.
            int max = ns.empty() ? 0 : *ns.rbegin();
            std::string ys = std::to_string(y);
            if (y == kLastYear) {
                if (ns != std::set<int>{1})
                    err(f, f.line(1), 0, "2017 needs exactly one chapter, 2017_1, the last of the game");
                continue;
            }
            if (max < 1 || max > 3) {
                err(f, f.line(1), 0, ys + " has " + std::to_string(max) + " chapters; every year needs 1 to 3");
                continue;
            }
            // Reports the holes below the highest number: chapters 1 and 3 give a maximum of 3 and
            // chapter 2 as missing. The first year starts from 0 because it has the opening
            // chapter.
            for (int n = (y == kFirstYear ? 0 : 1); n <= max; ++n)
                if (!ns.count(n))
                    err(f, f.line(1), 0, "chapter " + chapterTag(y, n) + " is missing (chapters run without gaps)");
            if (y != kFirstYear && ns.count(0)) err(f, f.line(1), 0, "chapter " + ys + "_0: only 1982 has a chapter 0");
        }
        if (!chapters[kFirstYear].count(0)) err(f, f.line(1), 0, "chapter 1982_0, the opening chapter, is missing");
        for (auto& [t, tag] : scenarioTags) {
            if (!t.sub) continue;
            // A sub story hangs on the chapter with the same year and number, so 1984_2_sub needs
            // 1984_2.
            if (!tagSet.count(chapterTag(t.year, t.n)))
                err(f, f.line(1), 0, "sub story " + tag + " has no chapter " + chapterTag(t.year, t.n));
            else if (t.n == 0 || t.year >= kLastYear)
                // Only a chapter that a key person brings offers its sub story.
                err(f, f.line(1), 0,
                    "sub story " + tag + " is never offered: no key person brings " + chapterTag(t.year, t.n) +
                        ", so the story-clear achievement could not be reached");
        }
        // Years that no data row can reach are dropped above; keep the map clean for the other files.
        for (auto it = chapters.begin(); it != chapters.end();)
            it = it->second.empty() ? chapters.erase(it) : std::next(it);
    }

    void checkMenu() {
        File& f = file(Tables::MENU);
        if (!header(f, {"メニュー番号", "料理名", "説明"})) return;
        // Set after the header test, so it stays 0 when the menu cannot be used, and the loops
        // over dishes then have nothing to do.
        menuRows = static_cast<int>(f.rows.size()) - 1;
        // Row 0 is the header, so row MENU_MAX + 1 is the first one too many.
        if (menuRows > Tables::MENU_MAX)
            err(f, f.line(Tables::MENU_MAX + 1), 0,
                "more than " + std::to_string(Tables::MENU_MAX) + " dishes; the rows after it are ignored");
        std::map<int, size_t> seen;
        for (size_t r = 1; r < f.rows.size(); ++r) {
            if (!cells(f, r, 3)) continue;
            int n;
            if (number(f, r, 0, 1, Tables::MENU_MAX, "menu number", &n)) {
                if (seen.count(n))
                    err(f, f.line(r), 1,
                        "menu number " + std::to_string(n) + " again (line " + std::to_string(f.line(seen[n])) + ")");
                seen[n] = r;
                menuNumbers.insert(n);
            }
            text(f, r, 1, "the dish name");
            maxLines(f, r, 2, 3, "the description");
        }
        // With as many numbers as rows, a duplicate shows up as a gap too: the numbers 1, 2, 2, 4
        // leave dish 3 missing.
        for (int n = 1; n <= std::min(menuRows, Tables::MENU_MAX); ++n)
            if (!menuNumbers.count(n))
                err(f, 0, 0,
                    "no dish " + std::to_string(n) + ": the menu numbers must be 1 to the number of rows (" +
                        std::to_string(menuRows) + ")");
    }

    void checkProfile() {
        File& f = file(Tables::PROFILE);
        if (!header(f, {"番号", "初登場年", "名前", "プロフィール", "登場話", "年齢"})) return;
        std::map<int, size_t> seen;
        for (size_t r = 1; r < f.rows.size(); ++r) {
            if (!cells(f, r, 6)) continue;
            int n;
            if (number(f, r, 0, 1, Tables::PERSON_NO_MAX, "person number", &n)) {
                if (seen.count(n))
                    err(f, f.line(r), 1,
                        "person " + std::to_string(n) + " again (line " + std::to_string(f.line(seen[n])) +
                            "); the lower row wins");
                seen[n] = r;
                // Recorded as soon as the number is good, even if another cell of the row is
                // wrong, so that references to this person do not bring further errors.
                persons.insert(n);
            }
            number(f, r, 1, 1900, 2100, "year");
            text(f, r, 2, "the name");
            maxLines(f, r, 3, 3, "the profile");
            const std::string& story = f.rows[r][4];
            // Both "none" and "-" mark a person without listed appearances.
            if (story != "none" && story != "-") {
                Tag prev;
                const auto tags = split(story, ',');
                if (tags.size() > kPersonStoryMax)
                    err(f, f.line(r), 5,
                        std::to_string(tags.size()) + " appearances; the person detail lists at most " +
                            std::to_string(kPersonStoryMax));
                for (const std::string& tag : tags) {
                    Tag t = parseTag(tag);
                    // With no usable scenario there is nothing to compare the tags with.
                    if (!haveScenario) continue;
                    if (!tagSet.count(tag)) {
                        err(f, f.line(r), 5, "appearance \"" + tag + "\" is not a scenario tag");
                        continue;
                    }
                    // prev is invalid at first, so the first known tag has nothing to be compared
                    // with. An unknown tag leaves prev alone, and the next one is compared with
                    // the last known tag.
                    if (prev.valid && storyLess(t, prev))
                        warn(f, f.line(r), 5, "appearance " + tag + " is out of story order");
                    prev = t;
                }
            }
            number(f, r, 5, 0, 100000, "age");
        }
    }

    void checkColours() {
        File& f = file(Tables::COLOR_CODE);
        if (!header(f, {"名前", "カラーコード"})) return;
        for (size_t r = 1; r < f.rows.size(); ++r) {
            if (!cells(f, r, 2)) continue;
            const std::string& name = f.rows[r][0];
            // Only a warning, as the name still has a colour. Here the upper row wins, unlike in
            // the tables keyed by year.
            if (colourNames.count(name)) warn(f, f.line(r), 1, "speaker \"" + name + "\" again; the upper row wins");
            colourNames.insert(name);
            if (!isHex6Lower(f.rows[r][1]))
                err(f, f.line(r), 2, "colour \"" + f.rows[r][1] + "\" must be \"#\" and six lower-case hex digits");
        }
        File& s = file(Tables::SCENARIO);
        if (!f.present) return;
        // Reports each name once, at the first place where it speaks, however many lines it has.
        std::set<std::string> told;
        for (const Speaker& sp : speakers)
            if (!colourNames.count(sp.name) && told.insert(sp.name).second)
                err(s, sp.line, sp.cell, "speaker \"" + sp.name + "\" has no row in CharacterColorCodeData.txt");
    }

    void checkMobs() {
        File& f = file(Tables::MOB_SHIFT);
        if (!header(f, {"年", "モブ"})) return;
        // Any four-digit year is accepted as a number; one outside the café's years gets a warning
        // of its own below.
        auto years = yearRows(f, 2, 1000, 9999);
        for (auto& [y, r] : years) {
            if (y < kFirstYear || y > kLastYear)
                warn(f, f.line(r), 1, "year " + std::to_string(y) + " is never a café year");
            for (const std::string& e : split(f.rows[r][1], ',')) {
                // Stays -1 until the entry has matched one of the two spellings, and so doubles as
                // the error mark.
                int guest = -1;
                if (!e.empty() && e[0] == 'A') {
                    std::string n = e.substr(1);
                    // "A5" stands for guest MOB_ALLWAIS_BORDER + 5. The sum is stored, so the
                    // asset check treats both spellings alike.
                    if (isPlainInt(n) && std::stoi(n) >= 0 && std::stoi(n) <= 999)
                        guest = Tables::MOB_ALLWAIS_BORDER + std::stoi(n);
                } else if (isPlainInt(e) && std::stoi(e) >= Tables::MOB_BORDER &&
                           std::stoi(e) <= Tables::GUEST_NO_MAX) {
                    guest = std::stoi(e);
                }
                if (guest < 0)
                    err(f, f.line(r), 2, "mob entry \"" + e + "\" must be 1000..10999 or A0..A999");
                else
                    mobNumbers.insert(guest);
            }
        }
        for (int y = kFirstYear; y <= kLastYear; ++y)
            if (!years.count(y)) {
                // In the last year no key person has to come, so missing mobs are a warning there
                // and an error in any year before.
                if (y < kLastYear)
                    err(f, 0, 0,
                        "no mobs for " + std::to_string(y) + ": no guests come, so its key persons never come");
                else
                    warn(f, 0, 0, "no mobs for " + std::to_string(y) + ": the café stays empty");
            }
    }

    void checkTiming() {
        File& f = file(Tables::KEY_PERSON_TIMING);
        if (!header(f, {"年", "1話目", "2話目", "3話目"})) return;
        // One less than the number of years, because the last year has no row: 2017 - 1982 = 35.
        int expectRows = kLastYear - kFirstYear;
        if (static_cast<int>(f.rows.size()) - 1 != expectRows)
            err(f, 0, 0,
                std::to_string(f.rows.size() - 1) + " rows; exactly " + std::to_string(expectRows) +
                    " (1982 to 2016) are needed: the row count is the last year level");
        for (size_t r = 1; r < f.rows.size(); ++r) {
            if (!cells(f, r, 4)) continue;
            // The year follows from the position: row 1 is 1982 and row 35 is 2016.
            int want = kFirstYear + static_cast<int>(r) - 1;
            int y;
            if (!number(f, r, 0, 1000, 9999, "year", &y)) continue;
            if (y != want) {
                err(f, f.line(r), 1,
                    "year " + std::to_string(y) + " where " + std::to_string(want) +
                        " belongs (rows run 1982 to 2016 in order)");
                // Skips the counts of a misplaced row, which would otherwise be compared with the
                // chapters of the wrong year.
                continue;
            }
            // A year without chapters is reported by the scenario check.
            bool known = haveScenario && chapters.count(y);
            // Reading the last element is allowed because checkChapterCounts has removed the years
            // with empty sets, so a year found in the map has at least one chapter.
            int max = known ? *chapters[y].rbegin() : 0;
            for (int ch = 1; ch <= 3; ++ch) {
                int v;
                // number stands first so that the cell is checked even when the year's chapters
                // are unknown.
                if (!number(f, r, static_cast<size_t>(ch), 0, 100000, "mob count", &v) || !known) continue;
                // For a year with two chapters, the counts for chapters 1 and 2 must be above 0
                // and the third should be 0.
                if (ch <= max && v == 0)
                    err(f, f.line(r), ch + 1,
                        "chapter " + chapterTag(y, ch) + " exists, so it needs a mob count above 0");
                if (ch > max && v != 0)
                    warn(f, f.line(r), ch + 1,
                         "no chapter " + chapterTag(y, ch) + ", so this count is never used (write 0)");
            }
        }
    }

    void checkEra() {
        File& f = file(Tables::ERA_NAME);
        if (!header(f, {"西暦", "和暦"})) return;
        // Unlike the timing table this one includes the last year, so it has 36 rows.
        int expectRows = kLastYear - kFirstYear + 1;
        if (static_cast<int>(f.rows.size()) - 1 != expectRows)
            err(f, 0, 0,
                std::to_string(f.rows.size() - 1) + " rows; exactly " + std::to_string(expectRows) +
                    " (1982 to 2017) are needed");
        for (size_t r = 1; r < f.rows.size(); ++r) {
            if (!cells(f, r, 2)) continue;
            int want = kFirstYear + static_cast<int>(r) - 1;
            int y;
            if (!number(f, r, 0, 1000, 9999, "year", &y)) continue;
            if (y != want) {
                err(f, f.line(r), 1,
                    "year " + std::to_string(y) + " where " + std::to_string(want) +
                        " belongs (rows run 1982 to 2017 in order)");
                continue;
            }
            // 1982 - 1925 gives 57 and 1988 gives 63 in the first era. 1989 starts the second one
            // at 1, and 2017 is 29. The calendar year as a whole belongs to one era here.
            std::string name = y <= 1988 ? "昭和" + std::to_string(y - 1925) : "平成" + std::to_string(y - 1988);
            if (f.rows[r][1] != name)
                err(f, f.line(r), 2, "era name \"" + f.rows[r][1] + "\", expected \"" + name + "\"");
        }
    }

    void checkOrder() {
        File& f = file(Tables::KEY_PERSON_ORDER);
        if (!header(f, {"年", "キーパーソン", "注文料理", "解放料理"})) return;
        // One row of the table. A cook or release of 0 means that there is no dish or that its
        // cell could not be read; the dish checks below pass over it.
        struct Entry {
            Tag tag;
            size_t row;
            int cook = 0, release = 0;
        };
        std::map<std::string, Entry> rows;
        for (size_t r = 1; r < f.rows.size(); ++r) {
            if (!cells(f, r, 4)) continue;
            const std::string& tag = f.rows[r][0];
            Tag t = parseTag(tag);
            // The prologue, sub stories and chapter 0 have no key person, so their tags are
            // refused here.
            if (!t.valid || t.op || t.sub || t.n < 1) {
                err(f, f.line(r), 1, "\"" + tag + "\" must be a chapter tag YYYY_N with N from 1");
                continue;
            }
            if (haveScenario && !tagSet.count(tag))
                err(f, f.line(r), 1, "chapter " + tag + " is not in the scenario file");
            if (t.year >= kLastYear) warn(f, f.line(r), 1, "no key person brings " + tag + "; the row is never used");
            if (rows.count(tag)) {
                err(f, f.line(r), 1,
                    "chapter " + tag + " again (line " + std::to_string(f.line(rows[tag].row)) +
                        "); the lower row wins");
            }
            Entry e{t, r};
            // number writes p only when the cell is good, so p above 0 below means a usable
            // person. One without a profile row is reported and not added to visits, which spares
            // the asset check a second error about the same person.
            int p = 0;
            if (number(f, r, 1, 1, Tables::PERSON_NO_MAX, "key person", &p) && file(Tables::PROFILE).present &&
                !persons.count(p))
                err(f, f.line(r), 2, "key person " + std::to_string(p) + " has no profile row");
            else if (p > 0)
                visits.insert({p, t.year});
            if (number(f, r, 2, 1, Tables::MENU_MAX, "required dish", &e.cook) && !menuNumbers.count(e.cook))
                err(f, f.line(r), 3, "required dish " + std::to_string(e.cook) + " is not on the menu");
            if (number(f, r, 3, 0, Tables::MENU_MAX, "released dish", &e.release) && e.release > 0 &&
                !menuNumbers.count(e.release))
                err(f, f.line(r), 4, "released dish " + std::to_string(e.release) + " is not on the menu");
            // Replaces an earlier row with the same tag, in step with the rule that the lower row
            // wins.
            rows[tag] = e;
        }
        // The reverse direction: every chapter from 1 on before the last year must have its row.
        for (auto& [year, ns] : chapters)
            for (int n : ns)
                if (n >= 1 && year < kLastYear && !rows.count(chapterTag(year, n)))
                    err(f, 0, 0, "chapter " + chapterTag(year, n) + " has no key person row");
        // Dishes: each released once; a required dish must be out by then.
        std::vector<Entry> ordered;
        // The map is sorted by text, where "1984_10" stands before "1984_2". The release check
        // needs the order in which the story is played, hence the sort with storyLess.
        for (auto& [tag, e] : rows) ordered.push_back(e);
        std::sort(ordered.begin(), ordered.end(),
                  [](const Entry& a, const Entry& b) { return storyLess(a.tag, b.tag); });
        std::map<int, size_t> releasedBy;
        // The dishes available so far. Dish 1 is out from the start.
        std::set<int> out{1};
        for (const Entry& e : ordered) {
            if (e.release > 0) {
                if (e.release == 1 || e.release == menuRows)
                    warn(f, f.line(e.row), 4,
                         "dish " + std::to_string(e.release) +
                             " is released elsewhere (dish 1 at the start, the last dish by the visit achievement)");
                else if (releasedBy.count(e.release))
                    err(f, f.line(e.row), 4,
                        "dish " + std::to_string(e.release) + " is already released by line " +
                            std::to_string(f.line(releasedBy[e.release])));
                else
                    releasedBy[e.release] = e.row;
            }
            // A chapter may require the very dish that it releases. Any other one has to come from
            // an earlier chapter.
            if (e.cook > 0 && !out.count(e.cook) && e.cook != e.release)
                err(f, f.line(e.row), 3,
                    "required dish " + std::to_string(e.cook) + " is not released by this or an earlier chapter");
            if (e.release > 0) out.insert(e.release);
        }
        // Leaves out dish 1 and the last dish, which are not released by chapters: with 10 dishes,
        // 2 to 9 are looked for.
        for (int n = 2; n < menuRows; ++n)
            if (menuNumbers.count(n) && !releasedBy.count(n))
                err(f, 0, 0, "no chapter releases dish " + std::to_string(n));
    }

    void checkMaster() {
        File& f = file(Tables::MASTER_SHIFT);
        if (!header(f, {"年", "アニメ年", "マスター"})) return;
        auto years = yearRows(f, 3, 1000, 9999);
        for (auto& [y, r] : years) {
            // Both stay 0 when their cell is bad, and then the pair is not passed on to the asset
            // check.
            int animYear = 0, cook = 0;
            number(f, r, 1, kFirstYear, 9999, "animation year", &animYear);
            if (number(f, r, 2, 1, Tables::PERSON_NO_MAX, "cook", &cook) && file(Tables::PROFILE).present &&
                !persons.count(cook))
                err(f, f.line(r), 3, "cook " + std::to_string(cook) + " has no profile row");
            if (animYear && cook) cooks.insert({cook, animYear});
        }
        for (int y = kFirstYear; y <= kLastYear; ++y)
            if (!years.count(y)) err(f, 0, 0, "no cook for " + std::to_string(y));
    }

    void checkRadio() {
        File& f = file(Tables::RADIO_NEWS);
        if (!header(f, {"年", "ニュース(1行11～12文字)"})) return;
        auto years = yearRows(f, 2, 1000, 9999);
        for (auto& [y, r] : years) {
            // Commas separate the news items of a year, and "##" separates the lines within one
            // item.
            for (const std::string& item : split(f.rows[r][1], ',')) {
                if (item.empty()) {
                    err(f, f.line(r), 2, "an empty news item between commas");
                    continue;
                }
                std::vector<std::string> ls;
                std::string rest = item;
                // Takes one line off the front each time round, together with its "##", until no
                // break is left: "a##b" puts "a" in the list and leaves "b", which is added after
                // the loop.
                for (size_t p; (p = rest.find("##")) != std::string::npos; rest.erase(0, p + 2))
                    ls.push_back(rest.substr(0, p));
                ls.push_back(rest);
                if (ls.size() > 2)
                    warn(
                        f, f.line(r), 2,
                        "news item \"" + item + "\" has " + std::to_string(ls.size()) + " lines; the bubble shows two");
                // Counts characters and not bytes; twelve Japanese characters take 36 bytes.
                for (const std::string& l : ls)
                    if (codepoints(l) > 12)
                        warn(f, f.line(r), 2, "news line \"" + l + "\" is longer than 12 characters");
            }
        }
        // A year without news is a warning, while a year without a cook in the table before is an
        // error.
        for (int y = kFirstYear; y <= kLastYear; ++y)
            if (!years.count(y)) warn(f, 0, 0, "no radio news for " + std::to_string(y));
    }

    void checkChronology() {
        File& f = file(Tables::CHRONOLOGY);
        if (!header(f, {"通し番号", "年", "タグ", "登場人物"})) return;
        if (static_cast<int>(f.rows.size()) - 1 > Tables::SCENARIO_WATCHED_MAX)
            err(f, 0, 0,
                "more than " + std::to_string(Tables::SCENARIO_WATCHED_MAX) +
                    " rows; the watched-story record has no slot for the rest");
        std::map<std::string, size_t> seen;
        std::vector<std::string> order;
        for (size_t r = 1; r < f.rows.size(); ++r) {
            if (!cells(f, r, 4)) continue;
            // Lower and upper limit are the same, so the serial number has to equal the row's
            // position: 1 in the first data row, 2 in the next.
            number(f, r, 0, static_cast<int>(r), static_cast<int>(r), "serial number");
            const std::string& tag = f.rows[r][2];
            Tag t = parseTag(tag);
            if (!t.valid || t.op) {
                err(f, f.line(r), 3, "\"" + tag + "\" must be a chapter or sub-story tag");
                continue;
            }
            if (haveScenario && !tagSet.count(tag)) err(f, f.line(r), 3, "tag " + tag + " is not in the scenario file");
            if (seen.count(tag)) {
                err(f, f.line(r), 3,
                    "tag " + tag + " again (line " + std::to_string(f.line(seen[tag])) + "); the upper row wins");
                // The repeated row stays out of order, so it causes no extra message about the
                // story order.
                continue;
            }
            seen[tag] = r;
            order.push_back(tag);
            // The year column must repeat the year of the tag, so 1984_2 needs 1984 here.
            number(f, r, 1, t.year, t.year, "year");
            const auto listed = split(f.rows[r][3], ',');
            if (static_cast<int>(listed.size()) > kListOfCharactersMax)
                err(f, f.line(r), 4,
                    std::to_string(listed.size()) + " persons; the list of characters shows the first " +
                        std::to_string(kListOfCharactersMax));
            for (const std::string& p : listed) {
                // isPlainInt comes first, which lets the two conversions and the one in the next
                // branch run without throwing.
                if (!isPlainInt(p) || std::stoi(p) < 1 || std::stoi(p) > Tables::PERSON_NO_MAX)
                    err(f, f.line(r), 4, "person \"" + p + "\" must be a number from 1 to 999");
                else if (file(Tables::PROFILE).present && !persons.count(std::stoi(p)))
                    err(f, f.line(r), 4, "person " + p + " has no profile row");
            }
        }
        std::vector<std::string> story;
        for (auto& [t, tag] : scenarioTags)
            if (!t.op) {
                story.push_back(tag);
                // Each accepted scenario except the prologue needs a row of its own in this table.
                if (!seen.count(tag)) err(f, 0, 0, "scenario " + tag + " has no row");
            }
        // The list order is the picture book's and the slots'; it must follow the story.
        for (size_t i = 1; i < order.size(); ++i)
            if (storyLess(parseTag(order[i]), parseTag(order[i - 1])))
                err(f, f.line(seen[order[i]]), 3,
                    order[i] + " comes after " + order[i - 1] + "; rows must be in story order");
    }

    void checkObjectives() {
        File& f = file(Tables::OBJECTIVE);
        if (!header(f, {"番号", "タイトル", "条件", "説明"})) return;
        // A wrong number of rows does not end the check; the rows that exist are still examined.
        if (static_cast<int>(f.rows.size()) - 1 != Tables::OBJECTIVE_MAX)
            err(f, 0, 0,
                std::to_string(f.rows.size() - 1) + " rows; exactly " + std::to_string(Tables::OBJECTIVE_MAX) +
                    " achievements are needed");
        for (size_t r = 1; r < f.rows.size(); ++r) {
            if (!cells(f, r, 4)) continue;
            // As in the chronology, the number has to equal the row's position.
            number(f, r, 0, static_cast<int>(r), static_cast<int>(r), "achievement number");
            text(f, r, 1, "the title");
            text(f, r, 2, "the condition");
            text(f, r, 3, "the explanation");
            maxLines(f, r, 3, 4, "the explanation");
        }
    }

    // ------------------------------------------------------------ assets

    // Every text and key of a JSON document, walked with a list of its own rather than the call stack, so
    // that nesting of any depth cannot overflow it.
    void collectStrings(const nlohmann::json& root) {
        // The pointers lead into root, which the caller keeps and nobody changes during the walk,
        // so they stay valid. Taking an entry off the list does not touch the value that it points
        // to.
        std::vector<const nlohmann::json*> todo{&root};
        while (!todo.empty()) {
            const nlohmann::json& j = *todo.back();
            todo.pop_back();
            if (j.is_string()) {
                assetNames.insert(j.get<std::string>());
            } else if (j.is_object()) {
                for (auto it = j.begin(); it != j.end(); ++it) {
                    // Keys are collected as well as texts, because a name may stand on either
                    // side: in a map from name to file it is the key.
                    assetNames.insert(it.key());
                    todo.push_back(&it.value());
                }
            } else if (j.is_array()) {
                for (auto& v : j) todo.push_back(&v);
            }
        }
    }

    void loadJson(const fs::path& p, const std::function<void(const nlohmann::json&)>& use) {
        std::ifstream in(p);
        try {
            use(nlohmann::json::parse(in));
        } catch (const std::exception& e) {
            // Covers a file that cannot be opened, broken JSON and an exception from the callback
            // alike. The finding carries the path, and the run goes on with the next source.
            out.push_back({true, p.string(), 0, 0, std::string("cannot read: ") + e.what()});
        }
    }

    void loadSources() {
        if (!opt.soundManifest.empty()) {
            fs::path p = opt.soundManifest;
            if (fs::is_directory(p)) {
                // In a directory, manifest.json is preferred and sounds.json is tried after it.
                // The loop must stop at the first hit because p then no longer names the
                // directory.
                for (const char* n : {"manifest.json", "sounds.json"})
                    if (fs::exists(p / n)) {
                        p = p / n;
                        break;
                    }
            }
            // If no manifest file is found, haveManifest stays false and checkSound tests the
            // registration alone.
            if (fs::is_regular_file(p)) {
                haveManifest = true;
                loadJson(p, [&](const nlohmann::json& j) {
                    // Just the keys of the top level count as sound names.
                    if (j.is_object())
                        for (auto it = j.begin(); it != j.end(); ++it) soundManifest.insert(it.key());
                });
            }
        }
        for (const std::string& s : opt.assetSources) {
            // Switches the asset check on as soon as one source is named. Without any,
            // checkAssetNames returns at once and does not report every clip as missing.
            checkAssets = true;
            fs::path p = s;
            if (fs::is_directory(p)) {
                for (auto& e : fs::recursive_directory_iterator(p))
                    if (e.is_regular_file() && e.path().extension() == ".json")
                        loadJson(e.path(), [&](const nlohmann::json& j) { collectStrings(j); });
            } else if (fs::is_regular_file(p)) {
                loadJson(p, [&](const nlohmann::json& j) { collectStrings(j); });
            } else {
                out.push_back({true, s, 0, 0, "asset source not found"});
            }
        }
    }

    void checkAssetNames() {
        if (!checkAssets) return;
        auto need = [&](Tables::File id, const std::string& name, const std::string& why) {
            // Line and cell are 0 because the sets no longer know which row a name came from; the
            // reason in the message leads back to it.
            if (!assetNames.count(name)) err(file(id), 0, 0, why + " needs the asset " + name);
        };
        // Works on the numbers that were read successfully, so a faulty menu row does not ask for
        // a picture. Dish 3 needs BMP_COOK_3 and BMP_COOK_EDGE_3.
        for (int n : menuNumbers) {
            need(Tables::MENU, "BMP_COOK_" + std::to_string(n), "dish " + std::to_string(n));
            need(Tables::MENU, "BMP_COOK_EDGE_" + std::to_string(n), "dish " + std::to_string(n));
        }
        for (int m : mobNumbers)
            for (const char* kind : {"_WALK", "_SEAT_BEFORE", "_SEAT_INSIDE"})
                need(Tables::MOB_SHIFT, "CHAR_ANIM_" + std::to_string(m) + kind, "mob " + std::to_string(m));
        // A key person's clip of the chapter's year or of an earlier year is shown (the floor's fallback
        // chain); the walk and the counter seat (a key person always takes seat 1). The last fallback, the
        // clips of person 2 in 1982, must exist for every kind.
        for (auto& [person, year] : visits)
            for (const char* kind : {"_WALK", "_SEAT_BEFORE"}) {
                bool found = false;
                // Walks back from the chapter's year and stops at the first clip found. For person
                // 5 in 1984 it tries CHAR_ANIM_5_1984_WALK, then 1983, then 1982. Walk and seat
                // are searched separately and may come from different years.
                for (int y = year; y >= Tables::BASE_YEAR && !found; --y)
                    found =
                        assetNames.count("CHAR_ANIM_" + std::to_string(person) + "_" + std::to_string(y) + kind) > 0;
                if (!found)
                    err(file(Tables::KEY_PERSON_ORDER), 0, 0,
                        "key person " + std::to_string(person) + " of " + std::to_string(year) +
                            " needs an asset CHAR_ANIM_" + std::to_string(person) + "_<" + std::to_string(year) +
                            " or earlier>" + kind);
            }
        for (const char* kind : {"_WALK", "_SEAT_BEFORE", "_SEAT_INSIDE"})
            need(Tables::PROFILE, std::string("CHAR_ANIM_2_1982") + kind, "the fallback of every character clip");
        // Cooks have no search through earlier years here: the clips must exist for the very
        // animation year in the table.
        for (auto& [cook, year] : cooks)
            for (const char* kind : {"_COOK", "_STANDBY"})
                need(Tables::MASTER_SHIFT, "CHAR_ANIM_" + std::to_string(cook) + "_" + std::to_string(year) + kind,
                     "cook " + std::to_string(cook));
    }
};

DataCheck::DataCheck(Options o) : opt_(std::move(o)) {}

std::vector<Finding> DataCheck::run() {
    Impl im;
    im.opt = opt_;
    // The order of the names sets the index of each file, on which Impl::file relies.
    for (const char* name : Tables::FILE_NAMES) {
        File f;
        f.name = name;
        im.files.push_back(std::move(f));
    }
    // Must come before the scenario check, which looks sounds up in the manifest while it goes
    // through the commands.
    im.loadSources();
    // All tables are read before the first check, because some checks ask whether another table is
    // present.
    for (File& f : im.files) im.read(f);
    // The scenario, menu, profile and colours first: the others refer to them.
    im.checkScenario();
    im.checkMenu();
    im.checkProfile();
    // Has to follow the scenario check, which collects the speakers that are matched with colours
    // here.
    im.checkColours();
    im.checkMobs();
    im.checkTiming();
    im.checkEra();
    im.checkOrder();
    im.checkMaster();
    im.checkRadio();
    im.checkChronology();
    im.checkObjectives();
    // Needs the dishes, mobs, visits and cooks that the checks above have collected; called
    // earlier it would find those sets empty and ask for too few assets.
    im.checkAssetNames();
    return im.out;
}

}  // namespace datacheck
