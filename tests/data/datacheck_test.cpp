// The data checker: a small complete data set passes clean, and each broken variant is caught with the file,
// line and cell of the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "DataCheck.h"
#include "Tables.h"
#include "fixture.h"

namespace fs = std::filesystem;
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;
using Files = std::map<std::string, Rows>;

namespace {

std::string y(int year) { return std::to_string(year); }

// Chapters: 1982 has 0 and 1, 1983 has 1, 2 and the sub story 1983_2_sub, 1984..2016 have 1, 2017 has 1.
std::vector<std::string> storyTags() {
    // List order fixes the columns of ScenarioData.txt: tag k takes cell indexes 3k to 3k + 2, so
    // 1983_1 at index 3 starts at 9 and 1984_1 at index 6 starts at 18. The broken cases use these
    // numbers, so a tag inserted here shifts them. There are 6 + 34 = 40 tags.
    std::vector<std::string> t{"OP_1", "1982_0", "1982_1", "1983_1", "1983_2", "1983_2_sub"};
    for (int year = 1984; year <= 2017; ++year) t.push_back(y(year) + "_1");
    return t;
}

// Builds the whole set anew on each call, so a test can edit its copy without touching another.
// Row 0 is the header, so row r becomes line r + 1 on disk. Scenario, orders and chronology all
// derive from the one tag list and have to stay in step.
Files validSet() {
    Files f;
    std::vector<std::string> tags = storyTags();
    // Scenario: OP_1 has two story lines, the others one; the last block's "end" is the file's last line.
    Rows sc(5);
    for (size_t k = 0; k < tags.size(); ++k) {
        bool op = k == 0, last = k + 1 == tags.size();
        std::string type = tags[k] == "1983_2_sub" ? "サブストーリー １" : "メインストーリー";
        Rows block{{"タグ", "話者", "本文"},
                   {tags[k], type, "題" + std::to_string(k)},
                   {op ? "BGM_FADE_PLAY_MAIN1" : "SE_DOOR_OPEN,delay_10", "マスター", "いらっしゃい##ませ"},
                   {"+", "マスター&客", "ふたり"},
                   {"end", "+", "+"}};
        // A middle block ends at row 3 and fills row 4 with "+", so that all blocks are five rows
        // high. The last block has a spoken line in row 3, with an ideographic space (U+3000) as
        // speaker, and keeps the "end" of row 4.
        if (!op) block[3] = last ? Row{"+", "\xE3\x80\x80", "語り"} : Row{"end", "+", "+"};
        if (!op && !last) block[4] = Row{"+", "+", "+"};
        // Blocks stand side by side, so each of the five rows grows to 40 * 3 = 120 cells. The
        // case that drops the last cell of one row is therefore reported at cell 120.
        for (size_t r = 0; r < 5; ++r) sc[r].insert(sc[r].end(), block[r].begin(), block[r].end());
    }
    f["ScenarioData.txt"] = sc;

    // Chapters with a key person: every N >= 1 tag before 2017 (36 of them); chapter i releases dish i + 1.
    std::vector<std::string> keyed;
    for (auto& t : tags)
        if (t != "OP_1" && t != "1982_0" && t.find("_sub") == std::string::npos && t != "2017_1") keyed.push_back(t);
    // 36 keyed chapters give 38 dishes: dish 1 is ordered by every key person, 2 to 37 are
    // released by the order rows, and no row releases 38.
    int dishes = static_cast<int>(keyed.size()) + 2;
    Rows menu{{"メニュー番号", "料理名", "説明"}};
    for (int n = 1; n <= dishes; ++n) menu.push_back({std::to_string(n), "料理" + std::to_string(n), "おいしい##一品"});
    f["MenuData.txt"] = menu;
    Rows order{{"年", "キーパーソン", "注文料理", "解放料理"}};
    // Ordering dish 1 never depends on a later release, and i + 2 gives each chapter a dish of its
    // own: 1982_1 releases 2, 2016_1 releases 37.
    for (size_t i = 0; i < keyed.size(); ++i) order.push_back({keyed[i], "2", "1", std::to_string(i + 2)});
    f["KeyPersonOrderData.txt"] = order;

    Rows mob{{"年", "モブ"}}, timing{{"年", "1話目", "2話目", "3話目"}}, era{{"西暦", "和暦"}},
        master{{"年", "アニメ年", "マスター"}}, radio{{"年", "ニュース(1行11～12文字)"}};
    for (int year = 1982; year <= 2017; ++year) {
        mob.push_back({y(year), "1001,A5"});
        // The rows stop at 2016, which makes 35. Only 1983 has a chapter 2, so only its second
        // count is above zero; a broken case sets that count to 0.
        if (year < 2017) timing.push_back({y(year), "1", year == 1983 ? "2" : "0", "0"});
        // The era changes after 1988: 1988 - 1925 = 63, then 1989 - 1988 = 1. The second era
        // starts at 1, and the case with 0 in the 1989 row relies on that.
        era.push_back({y(year), year <= 1988 ? "昭和" + y(year - 1925) : "平成" + y(year - 1988)});
        // Cook 1 with anime year 1982 in every row matches the two CHAR_ANIM_1_1982 clips listed
        // in the asset test.
        master.push_back({y(year), "1982", "1"});
        radio.push_back({y(year), "ニュース##です,二つ目"});
    }
    f["MobShiftData.txt"] = mob;
    f["KeyPersonTimingData.txt"] = timing;
    f["ConversionEraName.txt"] = era;
    f["MasterShiftData.txt"] = master;
    f["RadioNewsData.txt"] = radio;
    f["KeyPersonProfileData.txt"] = {{"番号", "初登場年", "名前", "プロフィール", "登場話", "年齢"},
                                     {"1", "1982", "マスター", "店主##です", "1982_0,1983_2_sub", "30"},
                                     {"2", "1982", "客", "常連", "none", "1000"}};
    Rows chrono{{"通し番号", "年", "タグ", "登場人物"}};
    // Starting at 1 leaves out OP_1 and lets k serve as the serial number. The year is the tag's
    // first four characters, so 1983_2_sub gives 1983.
    for (size_t k = 1; k < tags.size(); ++k)
        chrono.push_back({std::to_string(k), tags[k].substr(0, 4), tags[k], "1,2"});
    f["ScenarioChronologyData.txt"] = chrono;
    f["CharacterColorCodeData.txt"] = {{"名前", "カラーコード"}, {"マスター", "#112233"}, {"客", "#aabbcc"}};
    Rows obj{{"番号", "タイトル", "条件", "説明"}};
    for (int n = 1; n <= 10; ++n) obj.push_back({std::to_string(n), "達成" + std::to_string(n), "条件##です", "説明"});
    f["ObjectiveData.txt"] = obj;
    return f;
}

// Gives each test a folder of its own: write fills it, then check runs the checker over it. write
// replaces files but deletes none, so a test that writes more than once has to empty the folder in
// between.
class DataCheckFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name keeps the folders of different tests apart. Removing the folder first
        // clears what a run that stopped before TearDown left behind.
        dir = fs::temp_directory_path() /
              ("cafe_datacheck_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // raw maps a file name to a function on the joined text, for faults that rows can't express,
    // such as a byte-order mark or an extra empty line. A name in raw that isn't in files has no
    // effect.
    void write(const Files& files, const std::map<std::string, std::function<std::string(std::string)>>& raw = {}) {
        for (auto& [name, rows] : files) {
            std::string text = datatest::lines(rows);
            if (auto it = raw.find(name); it != raw.end()) text = it->second(text);
            // Binary mode keeps "\r\n" and invalid bytes exactly as given. The temporary stream
            // closes at the end of the statement, so the text is written out before check reads
            // it.
            std::ofstream(dir / name, std::ios::binary) << text;
        }
    }
    // The folder in o is overwritten with the test's own; the other options pass through, which is
    // how the asset test names its sources.
    std::vector<datacheck::Finding> check(datacheck::Options o = {}) {
        o.folder = dir.string();
        return datacheck::DataCheck(o).run();
    }
    fs::path dir;
};

std::string all(const std::vector<datacheck::Finding>& fs) {
    std::string s;
    for (auto& f : fs) s += f.format() + "\n";
    return s;
}

}  // namespace

// The baseline for the broken cases: each of them starts from this set, so its one change accounts
// for the expected finding.
TEST_F(DataCheckFixture, CompleteSetIsClean) {
    write(validSet());
    auto found = check();
    EXPECT_TRUE(found.empty()) << all(found);
}

TEST_F(DataCheckFixture, EachBrokenRuleIsCaught) {
    // One fault and the finding it must produce. edit runs first, on the rows, and raw then runs
    // on the joined text; either may be nullptr.
    struct Case {
        const char* file;
        std::function<void(Files&)> edit;             // on the rows
        std::function<std::string(std::string)> raw;  // on the file's text, after the rows
        int line, cell;
        const char* says;
    };
    // Row r is line r + 1 and index c is cell c + 1, so row 2 index 3 is expected at 3:4. The name
    // must be a key of validSet, because operator[] would add an empty entry for an unknown one
    // and r would then be out of range.
    auto at = [](Files& f, const char* file, size_t r) -> Row& { return f[file][r]; };
    const Case cases[] = {
        // reading rules
        {"MenuData.txt", nullptr, [](std::string t) { return t.insert(t.find("3\t"), "\r\n"), t; }, 4, 0,
         "empty line: the"},
        {"MenuData.txt", [&](Files& f) { at(f, "MenuData.txt", 2)[1] = ""; }, nullptr, 3, 2, "empty cell ends the row"},
        {"MenuData.txt", [&](Files& f) { at(f, "MenuData.txt", 2)[1] = ""; },
         [](std::string t) { return "\n \r\n" + t; }, 5, 2, "empty cell ends the row"},
        {"ConversionEraName.txt", nullptr, [](std::string t) { return "\xEF\xBB\xBF" + t; }, 1, 1, "byte-order mark"},
        {"ConversionEraName.txt", nullptr, [](std::string t) { return t + "\xFF\r\n"; }, 38, 0, "not valid UTF-8"},
        {"KeyPersonProfileData.txt", [&](Files& f) { at(f, "KeyPersonProfileData.txt", 2).pop_back(); }, nullptr, 3, 6,
         "the row has 5 cells"},
        {"ObjectiveData.txt", [&](Files& f) { at(f, "ObjectiveData.txt", 0).pop_back(); }, nullptr, 1, 0,
         "the header has 3 cells"},
        {"MasterShiftData.txt", [&](Files& f) { at(f, "MasterShiftData.txt", 3)[0] = "01984"; }, nullptr, 4, 1,
         "not a plain decimal"},
        {"ObjectiveData.txt", [](Files&) {}, [](std::string) { return std::string(); }, 0, 0, "empty"},
        // scenario grid and blocks
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 3).pop_back(); }, nullptr, 4, 120,
         "every line needs"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 3)[3] = "+"; }, nullptr, 2, 4, "has no \"end\""},
        {"ScenarioData.txt",
         [&](Files& f) {
             // This row stands just before the "end" of OP_1. The same three "+" are accepted
             // below an "end", as in the middle blocks, so it is the position that makes them a
             // fault.
             auto& r = at(f, "ScenarioData.txt", 3);
             r[0] = r[1] = r[2] = "+";
         },
         nullptr, 4, 1, "closes block OP_1"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 4)[4] = "まだ"; }, nullptr, 5, 4,
         "goes on after"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 1)[9] = "1982_0"; }, nullptr, 2, 10,
         "tag 1982_0 again"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 1)[0] = "OP-1"; }, nullptr, 2, 1,
         "is not a scenario tag"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 1)[16] = "サブストーリー 1"; }, nullptr, 2, 17,
         "story type"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 1)[15] = "1982_0_sub"; }, nullptr, 2, 0,
         "is never offered"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 2)[3] = "SE_DOOR_KNOCK"; }, nullptr, 3, 4,
         "is not registered"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 2)[0] = "BGM_PLAY_MAIN7"; }, nullptr, 3, 1,
         "music \"BGM_MAIN7\""},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 2)[3] = "chara_exit_300"; }, nullptr, 3, 4,
         "number from 1 to 101"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 2)[3] = "fade_x_1"; }, nullptr, 3, 4,
         "fade_w_N"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 3)[1] = "マスター & 店長"; }, nullptr, 4, 2,
         "speaker \"店長\" has no row"},
        {"ScenarioData.txt",
         [&](Files& f) {  // drop the 1984_1 block: a year without chapters
             // The three columns go from all five rows, so the grid stays even and the missing
             // year is found rather than a short row.
             for (auto& r : f["ScenarioData.txt"]) r.erase(r.begin() + 18, r.begin() + 21);
         },
         nullptr, 2, 0, "1984 has 0 chapters"},
        // the other files
        {"MenuData.txt", [&](Files& f) { at(f, "MenuData.txt", 5)[0] = "99"; }, nullptr, 0, 0, "no dish 5"},
        {"MobShiftData.txt", [&](Files& f) { at(f, "MobShiftData.txt", 1)[1] = "1001,999"; }, nullptr, 2, 2,
         "must be 1000..10999"},
        {"MobShiftData.txt", [&](Files& f) { f["MobShiftData.txt"].erase(f["MobShiftData.txt"].begin() + 3); }, nullptr,
         0, 0, "no mobs for 1984"},
        {"KeyPersonTimingData.txt", [&](Files& f) { f["KeyPersonTimingData.txt"].pop_back(); }, nullptr, 0, 0,
         "34 rows; exactly 35"},
        {"KeyPersonTimingData.txt", [&](Files& f) { at(f, "KeyPersonTimingData.txt", 2)[2] = "0"; }, nullptr, 3, 3,
         "1983_2 exists, so it needs a mob count"},
        {"ConversionEraName.txt", [&](Files& f) { at(f, "ConversionEraName.txt", 8)[1] = "平成0"; }, nullptr, 9, 2,
         "expected \"平成1\""},
        {"KeyPersonOrderData.txt", [&](Files& f) { at(f, "KeyPersonOrderData.txt", 1)[1] = "7"; }, nullptr, 2, 2,
         "has no profile row"},
        {"KeyPersonOrderData.txt", [&](Files& f) { at(f, "KeyPersonOrderData.txt", 1)[2] = "5"; }, nullptr, 2, 3,
         "not released by this or an earlier chapter"},
        {"KeyPersonOrderData.txt", [&](Files& f) { at(f, "KeyPersonOrderData.txt", 3)[3] = "2"; }, nullptr, 4, 4,
         "already released"},
        {"KeyPersonOrderData.txt", [&](Files& f) { f["KeyPersonOrderData.txt"].pop_back(); }, nullptr, 0, 0,
         "2016_1 has no key person row"},
        {"MasterShiftData.txt", [&](Files& f) { f["MasterShiftData.txt"].pop_back(); }, nullptr, 0, 0,
         "no cook for 2017"},
        {"KeyPersonProfileData.txt", [&](Files& f) { at(f, "KeyPersonProfileData.txt", 1)[4] = "1982_0,1999_3"; },
         nullptr, 2, 5, "\"1999_3\" is not a scenario tag"},
        {"KeyPersonProfileData.txt",
         [&](Files& f) {
             std::string list = "1982_0";
             // One tag plus 100 more makes 101, one over the limit. The repeated tag is itself
             // valid, so only the count is at fault.
             for (int i = 0; i < 100; ++i) list += ",1982_0";
             at(f, "KeyPersonProfileData.txt", 1)[4] = list;
         },
         nullptr, 2, 5, "101 appearances; the person detail lists at most 100"},
        {"ScenarioChronologyData.txt",
         [&](Files& f) {
             std::swap(at(f, "ScenarioChronologyData.txt", 2)[2], at(f, "ScenarioChronologyData.txt", 3)[2]);
         },
         nullptr, 4, 3, "rows must be in story order"},
        {"ScenarioChronologyData.txt", [&](Files& f) { f["ScenarioChronologyData.txt"].pop_back(); }, nullptr, 0, 0,
         "2017_1 has no row"},
        {"ScenarioChronologyData.txt", [&](Files& f) { at(f, "ScenarioChronologyData.txt", 2)[0] = "7"; }, nullptr, 3,
         1, "serial number 7"},
        {"ScenarioChronologyData.txt", [&](Files& f) { at(f, "ScenarioChronologyData.txt", 2)[3] = "1,8"; }, nullptr, 3,
         4, "person 8 has no profile row"},
        {"ScenarioChronologyData.txt",
         [&](Files& f) { at(f, "ScenarioChronologyData.txt", 2)[3] = "1,2,3,4,5,6,7,1,2,3,4"; }, nullptr, 3, 4,
         "11 persons; the list of characters shows the first 10"},
        {"ScenarioData.txt", [&](Files& f) { at(f, "ScenarioData.txt", 2)[0] = "BGM_PLAY_CLOSE_SE_X"; }, nullptr, 3, 1,
         "music \"BGM_CLOSE_SE_X\""},
        {"CharacterColorCodeData.txt", [&](Files& f) { at(f, "CharacterColorCodeData.txt", 1)[1] = "#ABCDEF"; },
         nullptr, 2, 2, "six lower-case hex digits"},
        {"ObjectiveData.txt", [&](Files& f) { f["ObjectiveData.txt"].pop_back(); }, nullptr, 0, 0,
         "exactly 10 achievements"},
    };
    // Set and folder are rebuilt for every case, so no fault carries over into the next one.
    for (const Case& c : cases) {
        Files files = validSet();
        // Calling an empty std::function throws, hence the test here and the one for raw below.
        if (c.edit) c.edit(files);
        std::map<std::string, std::function<std::string(std::string)>> raw;
        if (c.raw) raw[c.file] = c.raw;
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(files, raw);
        auto found = check();
        // One single finding has to match in severity, file, line, cell and text. Further findings
        // are accepted, since one edit can break several rules.
        bool hit = std::any_of(found.begin(), found.end(), [&](const datacheck::Finding& f) {
            return f.error && f.file == c.file && f.line == c.line && f.cell == c.cell &&
                   f.text.find(c.says) != std::string::npos;
        });
        EXPECT_TRUE(hit) << c.file << ":" << c.line << ":" << c.cell << " \"" << c.says << "\" not among:\n"
                         << all(found);
    }
}

TEST_F(DataCheckFixture, MissingFileAndOptionalSources) {
    Files files = validSet();
    // write goes through the keys of the map, so an erased entry means the file is never created.
    files.erase("RadioNewsData.txt");
    write(files);
    // Assets: a library that lacks dish 2's outline picture and mob 10005's seated clip.
    std::string names = "{\"symbols\": [";
    // 38 has to equal the number of dishes in validSet, or other dishes would lack pictures too.
    // Each name ends with a comma, and the last literal closes the list without one.
    for (int n = 1; n <= 38; ++n)
        names +=
            "\"BMP_COOK_" + std::to_string(n) + "\"," + (n == 2 ? "" : "\"BMP_COOK_EDGE_" + std::to_string(n) + "\",");
    for (const char* k : {"_WALK", "_SEAT_BEFORE", "_SEAT_INSIDE"})
        names += std::string("\"CHAR_ANIM_1001") + k + "\",";
    // The mob written A5 in the shift rows is 10005 here, and its _SEAT_INSIDE clip is the one
    // left out.
    names +=
        "\"CHAR_ANIM_10005_WALK\",\"CHAR_ANIM_10005_SEAT_BEFORE\",\"CHAR_ANIM_1_1982_COOK\",\"CHAR_ANIM_1_1982_"
        "STANDBY\"]}";
    std::ofstream(dir / "library.json") << names;
    // Sounds: a manifest without the door sound.
    fs::create_directories(dir / "sounds");
    // OP_1 fades in BGM_MAIN1, which is listed; the SE_DOOR_OPEN of the other blocks is not.
    std::ofstream(dir / "sounds" / "manifest.json") << "{\"BGM_MAIN1\": \"bgm_main1.wav\"}";

    datacheck::Options o;
    o.assetSources = {(dir / "library.json").string()};
    // The option gets the folder that holds manifest.json, not the path of the file.
    o.soundManifest = (dir / "sounds").string();
    auto found = check(o);
    std::string text = all(found);
    EXPECT_NE(text.find("RadioNewsData.txt:0:0: error: missing or unreadable"), std::string::npos) << text;
    // "dish 2 needs" pins the dish; the asset name alone would also match BMP_COOK_EDGE_20.
    EXPECT_NE(text.find("MenuData.txt:0:0: error: dish 2 needs the asset BMP_COOK_EDGE_2"), std::string::npos) << text;
    EXPECT_NE(text.find("needs the asset CHAR_ANIM_10005_SEAT_INSIDE"), std::string::npos) << text;
    // As a prefix this also rules out findings for BMP_COOK_EDGE_30 to 38.
    EXPECT_EQ(text.find("BMP_COOK_EDGE_3"), std::string::npos) << text;
    EXPECT_NE(text.find("sound \"SE_DOOR_OPEN\" has no asset"), std::string::npos) << text;
    EXPECT_EQ(text.find("sound \"BGM_MAIN1\""), std::string::npos) << text;
}
