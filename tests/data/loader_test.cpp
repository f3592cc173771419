// Loading the twelve files from a folder: readiness, failures, and the tables read through the loaders.
#include <gtest/gtest.h>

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
        dir = fs::temp_directory_path() / ("cafe_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
