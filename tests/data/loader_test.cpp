// Loading the twelve files from a folder: readiness, failures, and the tables read through the loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Tables.h"
#include "fixture.h"
#include "rt/stage.h"
#include "system/TextManager.h"

namespace fs = std::filesystem;
using game::Tables;
using game::TextManager;

namespace {

class DataLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cafe_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (auto& [name, text] : datatest::files()) write(name, text);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // Runs ticks until every read has completed (reads complete in the tick's completion step).
    void pump(TextManager& m) {
        for (int i = 0; i < 10 && !m.isDone(); ++i) rt::Player::instance().tick();
    }
    fs::path dir;
};

}  // namespace

TEST_F(DataLoader, EveryFileArrivesBeforeTheCallback) {
    // Line ends differ per file; the tables must not care.
    write("MobShiftData.txt", datatest::lines({{"年", "モブ"}, {"1982", "A7"}}, "\r"));
    write("KeyPersonTimingData.txt",
          datatest::lines({{"年", "1話目", "2話目", "3話目"}, {"1982", "1", "2", "3"}, {"1983", "3", "3", "0"}}, "\n"));
    auto m = std::make_shared<TextManager>(dir.string());
    m->addAllFiles();
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(m->getLoadText("MenuData.txt"), "");  // nothing before the read completes

    int calls = 0;
    bool okSeen = false;
    m->whenLoaded([&](bool ok, const std::vector<std::string>& errors) {
        ++calls;
        okSeen = ok;
        EXPECT_TRUE(errors.empty());
    });
    pump(*m);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(okSeen);
    ASSERT_TRUE(m->isLoaded());
    EXPECT_EQ(m->textLoaderArr().size(), 12u);
    EXPECT_EQ(m->getLoadText("ConversionEraName.txt"), "西暦\t和暦\r1982\t昭和57\r1983\t昭和58\r1983\t重複");

    Tables t(TextManager::textSource(m));
    EXPECT_TRUE(t.parseAll().empty());
    EXPECT_EQ(t.getRandMobShift(1982), 10007);
    EXPECT_EQ(t.getPeriodMax(), 2);
    EXPECT_EQ(t.getStageScenarioTitle("1982_3"), "三話");

    // A later registration hears at once; clearing texts leaves parsed tables alone.
    int late = 0;
    m->whenLoaded([&](bool, const std::vector<std::string>&) { ++late; });
    EXPECT_EQ(late, 1);
    m->clearAllText();
    EXPECT_EQ(m->getLoadText("MenuData.txt"), "");
    EXPECT_EQ(t.getMenuName(1), "珈琲");
}

TEST_F(DataLoader, MissingAndEmptyFilesAreStartUpErrors) {
    fs::remove(dir / "ObjectiveData.txt");
    write("RadioNewsData.txt", " \r\n\r\n");
    auto m = std::make_shared<TextManager>(dir.string());
    m->addAllFiles();
    std::vector<std::string> reported;
    bool okSeen = true;
    m->whenLoaded([&](bool ok, const std::vector<std::string>& errors) {
        okSeen = ok;
        reported = errors;
    });
    pump(*m);
    EXPECT_FALSE(okSeen);
    EXPECT_FALSE(m->isLoaded());
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("RadioNewsData.txt: empty"), std::string::npos);
    EXPECT_NE(reported[1].find("ObjectiveData.txt: missing"), std::string::npos);

    Tables t(TextManager::textSource(m));
    std::vector<std::string> errors = t.parseAll();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(t.getObjectiveName(1), "");
}

// The shipped data set through the loaders: every listed chapter resolves to its own block with an "end" row,
// and the year structure the play state relies on holds.
TEST(ShippedData, LoadsAndResolvesEveryChapter) {
    auto m = std::make_shared<TextManager>(std::string(CAFE_SOURCE_DIR) + "/textfile");
    m->addAllFiles();
    for (int i = 0; i < 10 && !m->isDone(); ++i) rt::Player::instance().tick();
    ASSERT_TRUE(m->isLoaded());
    Tables t(TextManager::textSource(m));
    auto errors = t.parseAll();
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(t.getPeriodMax(), Tables::LAST_YEAR - Tables::BASE_YEAR);
    EXPECT_TRUE(t.isAdToEra(Tables::LAST_YEAR));
    EXPECT_FALSE(t.isAdToEra(Tables::LAST_YEAR + 1));
    EXPECT_EQ(t.getYearlyProgressMax(Tables::LAST_YEAR), 1);
    EXPECT_EQ(t.getMenuNo(t.menuDispMax()), t.menuDispMax());  // the last row holds the highest dish
    int n = t.getScenarioChronologyMax();
    ASSERT_GT(n, 0);
    EXPECT_EQ(t.getScenarioChronologyShortcut(n), "2017_1");
    for (int pos = 1; pos <= n; ++pos) {
        std::string tag = t.getScenarioChronologyShortcut(pos);
        auto rows = t.getStageScenario(tag);
        ASSERT_GE(rows.size(), 4u) << tag;
        EXPECT_EQ(rows[1][0], tag);
        bool ended = std::any_of(rows.begin() + 2, rows.end(), [](const Tables::Row& r) { return r[0] == "end"; });
        EXPECT_TRUE(ended) << tag;
        EXPECT_EQ(t.getScenarioChronologyShortcutToNo(tag), pos);
    }
}
