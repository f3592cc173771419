// Table lookups over a small data set: not-found answers, duplicate keys, scenario blocks, the radio rebuild,
// the mob draw, and what happens when a lookup comes before its file.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Tables.h"
#include "fixture.h"
#include "rt/time.h"

using game::Tables;

namespace {

// Every call makes a new Tables over the fixture's texts, so tables parsed or hooks set in one
// test do not carry over into another.
Tables makeTables() { return Tables(datatest::source(datatest::files())); }

}  // namespace

// One list pins the answer for a hit, a miss, a repeated key and an out-of-range position. The
// fallback differs by lookup: the first block for a scenario tag, the header's cell for a menu
// name, "000000" for a colour, and an empty text or 0 for a person.
TEST(DataLookups, AnswersNotFoundAndDuplicates) {
    Tables t = makeTables();
    using S = std::string;
    // Numbers are compared as text, so one expected column serves every return type: getMenuNo(2)
    // gives 3 and is checked against "3".
    auto i = [](int v) { return std::to_string(v); };
    struct Case {
        const char* what;
        // The object comes in as an argument instead of being captured. Only the helper i is
        // captured, by reference, and it lives as long as the list does.
        std::function<S(Tables&)> call;
        S expected;
    };
    // Which duplicate wins depends on the lookup, so a change to the search direction shows up
    // here. Menu number 3 stands at positions 2 and 4: getMenuNo(2) answers 3, but
    // getkanriNoToMenuNo(3) answers the later position, 4. Tag 1983_1 is used twice: its title
    // comes from the later block, while isSubStory answers 12 from the first match.
    const Case cases[] = {
        // scenario: last match for the block, type and title, first match for isSubStory
        {"title of a missing tag is the first block's", [](Tables& t) { return t.getStageScenarioTitle("9999_9"); },
         "序"},
        {"type of a missing tag is the first block's", [](Tables& t) { return t.getStageScenarioType("x"); },
         "メインストーリー"},
        {"title of a twice-used tag is the later block's", [](Tables& t) { return t.getStageScenarioTitle("1983_1"); },
         "後"},
        {"sub story type", [](Tables& t) { return t.getStageScenarioType("1982_3_sub"); }, "サブストーリー １"},
        {"isSubStory finds the sub story's column", [&](Tables& t) { return i(t.isSubStory("1982_3_sub")); }, "9"},
        {"isSubStory of a chapter without one", [&](Tables& t) { return i(t.isSubStory("1983_1_sub")); }, "0"},
        {"isSubStory matches first", [&](Tables& t) { return i(t.isSubStory("1983_1")); }, "12"},
        {"chapters of 1982 (sub stories do not count)", [&](Tables& t) { return i(t.getYearlyProgressMax(1982)); },
         "3"},
        {"chapters of 1983", [&](Tables& t) { return i(t.getYearlyProgressMax(1983)); }, "1"},
        {"chapters of a year without any", [&](Tables& t) { return i(t.getYearlyProgressMax(2018)); }, "0"},
        // menu
        {"menu number by position", [&](Tables& t) { return i(t.getMenuNo(2)); }, "3"},
        {"menu position 0 is the header", [&](Tables& t) { return i(t.getMenuNo(0)); }, "0"},
        {"menu position beyond the rows", [&](Tables& t) { return i(t.getMenuNo(6)); }, "0"},
        {"menu number outside 1..100 is ignored", [&](Tables& t) { return i(t.getMenuNo(5)); }, "0"},
        {"menu rows", [&](Tables& t) { return i(t.menuDispMax()); }, "5"},
        {"menu name matches last", [](Tables& t) { return t.getMenuName(3); }, "ナポリタン後"},
        {"menu name of a missing number is the header's", [](Tables& t) { return t.getMenuName(99); }, "料理名"},
        {"position of a menu number matches last", [&](Tables& t) { return i(t.getkanriNoToMenuNo(3)); }, "4"},
        {"position of menu number 0", [&](Tables& t) { return i(t.getkanriNoToMenuNo(0)); }, "0"},
        {"menu detail with line feeds", [](Tables& t) { return t.getMenuDetail(1); }, "苦い\n香り"},
        {"menu detail of a missing row", [](Tables& t) { return t.getMenuDetail(40); }, ""},
        // mobs, timing, era, order, master
        {"mob of a year without a row", [&](Tables& t) { return i(t.getRandMobShift(1999)); }, "0"},
        {"mob entry A7", [&](Tables& t) { return i(t.getRandMobShift(1982)); }, "10007"},
        {"mob row matches last", [&](Tables& t) { return i(t.getRandMobShift(1984)); }, "10003"},
        {"mob number out of range: no mob", [&](Tables& t) { return i(t.getRandMobShift(1985)); }, "0"},
        {"marked mob number past int: no mob", [&](Tables& t) { return i(t.getRandMobShift(1986)); }, "0"},
        {"timing of chapter 1", [&](Tables& t) { return i(t.getKeyPersonTiming(1982, 0)); }, "1"},
        {"timing of chapter 3", [&](Tables& t) { return i(t.getKeyPersonTiming(1982, 2)); }, "3"},
        {"timing of a year without a row", [&](Tables& t) { return i(t.getKeyPersonTiming(2017, 0)); }, "0"},
        {"timing past the columns", [&](Tables& t) { return i(t.getKeyPersonTiming(1982, 5)); }, "0"},
        {"timing with a negative progress", [&](Tables& t) { return i(t.getKeyPersonTiming(1982, -1)); }, "0"},
        {"period max", [&](Tables& t) { return i(t.getPeriodMax()); }, "2"},
        {"era name matches last", [](Tables& t) { return t.getAdToEraName(1983); }, "重複"},
        {"era name of a missing year", [](Tables& t) { return t.getAdToEraName(2018); }, ""},
        {"era of a missing year", [](Tables& t) { return S(t.isAdToEra(2018) ? "true" : "false"); }, "false"},
        {"era of a present year", [](Tables& t) { return S(t.isAdToEra(1982) ? "true" : "false"); }, "true"},
        {"last era year", [&](Tables& t) { return i(t.getMaxEra()); }, "1983"},
        {"key person matches last", [&](Tables& t) { return i(t.getKeyPersonNo("1982_1")); }, "5"},
        {"required dish matches last", [&](Tables& t) { return i(t.getKeyPersonCookNo("1982_1")); }, "3"},
        {"released dish 0 means none", [&](Tables& t) { return i(t.getKeyPersonReleaseCookNo("1982_1")); }, "0"},
        {"key person of a missing tag", [&](Tables& t) { return i(t.getKeyPersonNo("2017_1")); }, "0"},
        {"person number out of range is ignored", [&](Tables& t) { return i(t.getKeyPersonNo("1982_2")); }, "0"},
        {"dish number out of range is ignored", [&](Tables& t) { return i(t.getKeyPersonCookNo("1982_2")); }, "0"},
        {"released dish in range", [&](Tables& t) { return i(t.getKeyPersonReleaseCookNo("1982_2")); }, "7"},
        {"master's animation year", [&](Tables& t) { return i(t.getMasterShiftYear(1992)); }, "1992"},
        {"master's person number", [&](Tables& t) { return i(t.getMasterShiftCharNo(1992)); }, "36"},
        {"master of a missing year", [&](Tables& t) { return i(t.getMasterShiftCharNo(2030)); }, "0"},
        {"master number out of range is ignored", [&](Tables& t) { return i(t.getMasterShiftCharNo(1993)); }, "0"},
        // radio
        {"radio of a year with one item", [](Tables& t) { return t.getRadioNews(1983); }, "ひとつ"},
        {"radio of a missing year", [](Tables& t) { return t.getRadioNews(2000); }, ""},
        {"radio item count", [&](Tables& t) { return i(t.getRadioNewsNum(1982)); }, "2"},
        {"radio item count of a missing year", [&](Tables& t) { return i(t.getRadioNewsNum(2000)); }, "0"},
        // persons
        {"person by position", [&](Tables& t) { return i(t.getPersonReferenceNumber(3)); }, "2"},
        {"person beyond the rows", [&](Tables& t) { return i(t.getPersonReferenceNumber(9)); }, "0"},
        {"person name matches last", [](Tables& t) { return t.getPersonName(2); }, "客後"},
        {"person year matches last", [&](Tables& t) { return i(t.getPersonYear(2)); }, "1990"},
        {"person age", [&](Tables& t) { return i(t.getPersonAge(1)); }, "30"},
        {"profile with line feeds", [](Tables& t) { return t.getPersonProfile(1); }, "店主\nです"},
        {"appearances as stored", [](Tables& t) { return t.getPersonStory(1); }, "1982_0,1982_3"},
        {"name of a missing person", [](Tables& t) { return t.getPersonName(77); }, ""},
        {"profile of a missing person", [](Tables& t) { return t.getPersonProfile(77); }, ""},
        {"story of a missing person", [](Tables& t) { return t.getPersonStory(77); }, ""},
        {"year of a missing person", [&](Tables& t) { return i(t.getPersonYear(77)); }, "0"},
        {"age of a missing person", [&](Tables& t) { return i(t.getPersonAge(77)); }, "0"},
        {"profile rows", [&](Tables& t) { return i(t.getPersonProfileMax()); }, "3"},
        {"direct name by position", [](Tables& t) { return t.getDirectPersonName(2); }, "客"},
        // chronology
        {"chronology number of a tag matches first",
         [&](Tables& t) { return i(t.getScenarioChronologyShortcutToNo("1982_3")); }, "2"},
        {"chronology number of the prologue", [&](Tables& t) { return i(t.getScenarioChronologyShortcutToNo("OP_1")); },
         "0"},
        {"persons of a tag match first", [](Tables& t) { return t.getScenarioAppearanceCharactor("1982_3"); }, "1,2"},
        {"persons of a missing tag", [](Tables& t) { return t.getScenarioAppearanceCharactor("2017_1"); }, "1"},
        {"chronology rows", [&](Tables& t) { return i(t.getScenarioChronologyMax()); }, "4"},
        {"chronology tag by position", [](Tables& t) { return t.getScenarioChronologyShortcut(4); }, "1983_1"},
        {"chronology year by position", [&](Tables& t) { return i(t.getScenarioChronologyYear(4)); }, "1983"},
        {"chronology number beyond the rows", [&](Tables& t) { return i(t.getScenarioChronologyNo(9)); }, "0"},
        // colours and achievements
        {"colour matches first", [](Tables& t) { return t.getCharacterColorCode("A"); }, "#112233"},
        {"colour of a missing speaker", [](Tables& t) { return t.getCharacterColorCode("Z"); }, "000000"},
        {"achievement title", [](Tables& t) { return t.getObjectiveName(1); }, "開店"},
        {"achievement condition with CRs", [](Tables& t) { return t.getObjectiveConditions(1); }, "1983年\r到達"},
        {"achievement explanation with CRs", [](Tables& t) { return t.getObjectiveExplanation(1); }, "説明\r二行"},
        {"achievement beyond the rows", [](Tables& t) { return t.getObjectiveName(10); }, ""},
    };
    // EXPECT lets the remaining rows run after a failure, and the label is needed to tell which
    // row failed, since they all report this same line.
    for (const Case& c : cases) EXPECT_EQ(c.call(t), c.expected) << c.what;
}

// A block comes back as rows of three cells: the header row, then tag, type and title, then the
// story lines. These checks pin where a block starts and which row closes it.
TEST(DataLookups, ScenarioBlocks) {
    Tables t = makeTables();
    using Rows = Tables::Table;
    // Only the tags that stand in the data are stories of their own.
    for (const char* tag : {"OP_1", "1982_3", "1983_1"}) EXPECT_TRUE(t.hasStageScenario(tag)) << tag;
    // The tag must match as a whole: a bare year or a trailing space is not enough. Callers need
    // this answer because getStageScenario gives no sign of a miss; it returns the prologue
    // instead.
    for (const char* tag : {"nothing", "", "1982", "OP_1 "}) EXPECT_FALSE(t.hasStageScenario(tag)) << tag;
    // A missing tag answers the prologue block, down to its first all-"+" row.
    EXPECT_EQ(t.getStageScenario("nothing"), (Rows{{"タグ", "話者", "本文"},
                                                   {"OP_1", "メインストーリー", "序"},
                                                   {"+", "語り", "はじまり"},
                                                   {"end", "+", "+"},
                                                   {"+", "+", "+"}}));
    Rows third = t.getStageScenario("1982_3");
    // The fatal form is needed because the lines below index up to row 5, which would read past
    // the end of a shorter result.
    ASSERT_EQ(third.size(), 6u);
    EXPECT_EQ(third[2], (Tables::Row{"SE_DOOR_OPEN", "B", "b1"}));
    // The "end" row does not close the block by itself. The all-"+" row after it does, and it is
    // part of the answer, which makes row 5 the last of six.
    EXPECT_EQ(third[4][0], "end");
    EXPECT_EQ(third[5], (Tables::Row{"+", "+", "+"}));
    // The later of two blocks with one tag; its "end" is the last line, so it runs to the end of the file.
    Rows last = t.getStageScenario("1983_1");
    ASSERT_EQ(last.size(), 6u);
    // Row 1 is the tag row and cell 2 its title, the one that tells the later block from the
    // earlier one with the same tag.
    EXPECT_EQ(last[1][2], "後");
    // No all-"+" row follows here, so the block stops with the file and "end" is its last row.
    EXPECT_EQ(last[5], (Tables::Row{"end", "+", "+"}));
}

// After the rebuild a radio row holds the year, the number of items and then the items themselves,
// so a draw can take its range from cell 1.
TEST(DataLookups, RadioRowsAreRebuilt) {
    Tables t = makeTables();
    // This is a reference into t, so it is valid only while t lives.
    const Tables::Table& radio = t.table(Tables::RADIO_NEWS);
    ASSERT_EQ(radio.size(), 3u);
    // The header goes through the same rebuild: its single heading is counted as one item, hence
    // the "1".
    EXPECT_EQ(radio[0], (Tables::Row{"年", "1", "ニュース"}));
    // Two items follow the count, so the row has four cells, and the line feed inside the first
    // item is already in place.
    EXPECT_EQ(radio[1], (Tables::Row{"1982", "2", "戌年\nです", "二つ目"}));
    EXPECT_EQ(radio[2], (Tables::Row{"1983", "1", "ひとつ"}));
}

TEST(DataLookups, DrawsAreEvenAndFollowTheSeed) {
    Tables t = makeTables();
    // Seeding at the start makes each run repeatable. Guests and news draw in turn from the same
    // seeded generator, so the order of the two calls in the loop is part of the result.
    auto draw = [&](uint64_t seed) {
        rt::random::seed(seed);
        std::vector<int> mobs;
        std::set<std::string> news;
        // With three equally likely guests, the chance that 300 draws miss one of them is about 3
        // * (2/3)^300, which is practically nil.
        for (int k = 0; k < 300; ++k) {
            mobs.push_back(t.getRandMobShift(1983));
            news.insert(t.getRadioNews(1982));
        }
        return std::make_pair(mobs, news);
    };
    auto [mobs, news] = draw(42);
    // The set drops order and repeats: it shows that each of the three guests turns up and that no
    // other number does.
    EXPECT_EQ(std::set<int>(mobs.begin(), mobs.end()), (std::set<int>{1001, 1002, 10005}));
    EXPECT_EQ(news, (std::set<std::string>{"戌年\nです", "二つ目"}));
    // This compares the whole sequence of 300 guests in order, not just which ones appeared. It
    // also needs the draws to leave nothing behind in t that would alter a second run.
    EXPECT_EQ(draw(42).first, mobs);  // the same seed draws the same guests
}

TEST(DataLookups, PlayStateHooks) {
    Tables t = makeTables();
    // A row count cannot be -1, so this value tells "never called" apart from a call with 0.
    int sunk = -1;
    // The sink writes to a local by reference, so sunk must be alive whenever t parses the menu.
    t.setMenuDispMaxSink([&](int n) { sunk = n; });
    t.setYearlyProgressSource([] { return 1; });
    EXPECT_EQ(sunk, -1);  // nothing is parsed before the first lookup
    EXPECT_EQ(t.getMenuNo(1), 1);
    // The first menu lookup parsed the table and reported its rows. The count leaves out the
    // header but includes the repeated number and the out-of-range one, as menuDispMax does.
    EXPECT_EQ(sunk, 5);
    // Without a second argument the progress comes from the source set above. Progress counts from
    // 0, so 1 means the second chapter, whose timing is 2.
    EXPECT_EQ(t.getKeyPersonTiming(1982), 2);
}

// A lookup that comes before its file has arrived must not leave that table empty for the run: an empty
// timing table would cap the year level at 0 and send the café back to 1982.
TEST(DataLookups, LookupBeforeTheFileArrivedRetriesLater) {
    auto texts = datatest::files();
    bool arrived = false;
    // The loader holds texts and arrived by reference, so flipping the flag later changes what the
    // same object gets. An empty optional stands for a file that has not arrived, which is
    // different from an empty text.
    Tables t([&](const std::string& name) -> std::optional<std::string> {
        if (!arrived) return std::nullopt;
        return texts.at(name);
    });
    EXPECT_EQ(t.getPeriodMax(), 0);
    // The table must stay unmarked after a failed load. Were it marked as parsed, the next lookup
    // would keep answering 0 from an empty table.
    EXPECT_FALSE(t.isParsed(Tables::KEY_PERSON_TIMING));
    arrived = true;
    // Nothing is reset in between: the same lookup asks the loader again and now finds its two
    // rows.
    EXPECT_EQ(t.getPeriodMax(), 2);
    EXPECT_EQ(t.getKeyPersonTiming(1983, 1), 3);
}

TEST(DataLookups, ParseAllReportsUnusableFiles) {
    // The untouched data yields no errors although it holds repeated keys and out-of-range
    // numbers. Those are settled by the lookups and do not make a file unusable.
    EXPECT_TRUE(makeTables().parseAll().empty());

    auto texts = datatest::files();
    texts.erase("MenuData.txt");                                                         // not arrived
    texts["MobShiftData.txt"] = "";                                                      // empty
    texts["ObjectiveData.txt"] = "番号\tタイトル\t条件\t説明\n";                         // header only
    texts["ScenarioData.txt"] = "タグ\t話者\t本文\tタグ\nOP_1\tメインストーリー\t序\n";  // 4 header cells, 3 in line 2
    Tables t(datatest::source(texts));
    std::vector<std::string> errors = t.parseAll();
    ASSERT_EQ(errors.size(), 4u);
    // The errors come in an order of their own, not that of the edits above: the scenario file was
    // changed last but is reported first. The indexes here depend on that order.
    EXPECT_NE(errors[0].find("ScenarioData.txt"), std::string::npos);
    EXPECT_NE(errors[1].find("MenuData.txt: not loaded"), std::string::npos);
    EXPECT_NE(errors[2].find("MobShiftData.txt: empty"), std::string::npos);
    EXPECT_NE(errors[3].find("ObjectiveData.txt: no data rows"), std::string::npos);

    // A story line that lacks cells would cut off the blocks to its right: the grid is unusable.
    texts = datatest::files();
    std::string& grid = texts["ScenarioData.txt"];
    size_t third = grid.find("\r\n", grid.find("\r\n") + 2) + 2;  // line 3: the first story line of each block
    size_t cut = third;
    // Each round moves just past the next tab. Three blocks of three cells make nine rounds, which
    // leaves cut at the start of the tenth cell.
    for (int cells = 0; cells < 9; ++cells) cut = grid.find('\t', cut) + 1;  // keep the first three blocks
    // Erasing starts at cut - 1, the ninth tab itself, so the line keeps nine cells with no tab
    // after them, and its line end stays.
    grid.erase(cut - 1, grid.find("\r\n", third) - (cut - 1));
    errors = Tables(datatest::source(texts)).parseAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ScenarioData.txt: line 3 has"), std::string::npos) << errors[0];
}

// A row can be found and still lack the cell asked for. The lookup must then answer its fallback
// instead of reading past the row's end, while the cells that are there still count, as menu
// number 7 does.
TEST(DataLookups, ShortRowsAnswerFallbacks) {
    auto texts = datatest::files();
    texts["KeyPersonProfileData.txt"] = "番号\t初登場年\n4\n";
    texts["MenuData.txt"] = "メニュー番号\n7\n";
    Tables t(datatest::source(texts));
    EXPECT_EQ(t.getPersonName(4), "");
    EXPECT_EQ(t.getPersonAge(4), 0);
    EXPECT_EQ(t.getMenuName(7), "");
    EXPECT_EQ(t.getMenuNo(1), 7);
}
