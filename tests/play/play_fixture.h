/*
 * Gives each test a play state that runs on a real SQLite store in a folder of its own. SetUp
 * prepares the folder, the recorders and the data texts, but nothing is loaded until a test calls
 * boot or bootWith, and the accessors may be used only after that. boot opens the store, builds
 * the tables from the texts and then loads the state; bootWith writes a Saved into the store just
 * before the loading. restart keeps the files and so shows what was really saved, while fresh
 * deletes them. TearDown undoes the process-wide settings, which would otherwise reach the next
 * test.
 */
#pragma once
// The play state on a real store: a root object without its start-up, a small data set in the files' own
// format, the store's SQLite file in a temporary folder, analytics events and effects recorded.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "lib/SysUtil.h"
#include "rt/files.h"
#include "rt/platform.h"
#include "rt/time.h"
#include "system/MyAnalytics.h"
#include "system/MySqlLite.h"
#include "system/SeHook.h"
#include "system/StorageErrorPage.h"

namespace playtest {

// Joins cells with tabs and ends every row, the last one too, with CR LF.
inline std::string lines(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& r : rows) {
        for (size_t i = 0; i < r.size(); ++i) out += (i ? "\t" : "") + r[i];
        out += "\r\n";
    }
    return out;
}

// Story tags of the scenario grid: chapters 1 to 3 of 1982 with a sub story, two of 1983, three of 2016, one
// of 2017.
inline std::string scenarioText(const std::vector<std::string>& tags) {
    // The grid grows sideways: each tag adds a block of three columns to the same four rows, so
    // twelve tags give 36 columns. The tag itself stands in the second row, in the first column of
    // its block.
    std::vector<std::vector<std::string>> g(4);
    for (const auto& tag : tags) {
        const std::vector<std::vector<std::string>> block = {
            {"タグ", "話者", "本文"}, {tag, "メインストーリー", "題"}, {"+", "A", "本文"}, {"end", "+", "+"}};
        for (size_t r = 0; r < g.size(); ++r) g[r].insert(g[r].end(), block[r].begin(), block[r].end());
    }
    return lines(g);
}

// Returns the texts by file name. The tests lean on what is absent as much as on what is present:
// 1984 has no mob row and "1983_2" has no key-person row, and in both cases nobody comes.
inline std::map<std::string, std::string> dataFiles() {
    std::vector<std::vector<std::string>> timing = {{"年", "1話目", "2話目", "3話目"}};
    std::vector<std::vector<std::string>> era = {{"西暦", "和暦"}};
    // The timing rows end with 2016, while the era rows below go on to 2017. A column holds the
    // number of mobs asked for before that chapter's key person.
    for (int y = 1982; y <= 2016; ++y) {
        // 1982 asks for one mob before its first key person, 1983 for three.
        if (y == 1982)
            timing.push_back({"1982", "1", "2", "3"});
        else if (y == 1983)
            timing.push_back({"1983", "3", "3"});
        else
            timing.push_back({std::to_string(y), "1", "1", "1"});
    }
    for (int y = 1982; y <= 2017; ++y) era.push_back({std::to_string(y), "和暦"});
    return {
        {"ScenarioData.txt", scenarioText({"OP_1", "1982_0", "1982_1", "1982_2", "1982_3", "1982_3_sub", "1983_1",
                                           "1983_2", "2016_1", "2016_2", "2016_3", "2017_1"})},
        // Display order differs from number order.
        {"MenuData.txt", lines({{"メニュー番号", "料理名", "説明"},
                                {"1", "珈琲", "+"},
                                {"5", "ナポリタン", "+"},
                                {"3", "紅茶", "+"},
                                {"2", "トースト", "+"},
                                {"23", "プリン", "+"}})},
        {"MobShiftData.txt", lines({{"年", "モブ"},
                                    {"1982", "1001"},
                                    {"1983", "1001,1002,A5"},
                                    {"1985", "1001,1002,A7"},
                                    {"2016", "1003"},
                                    {"2017", "1004"}})},
        {"KeyPersonTimingData.txt", lines(timing)},
        {"ConversionEraName.txt", lines(era)},
        // "1983_2" has no row.
        {"KeyPersonOrderData.txt", lines({{"年", "キーパーソン", "注文料理", "解放料理"},
                                          {"1982_1", "2", "5", "5"},
                                          {"1982_2", "3", "2", "2"},
                                          {"1982_3", "4", "3", "3"},
                                          {"1983_1", "6", "1", "0"},
                                          {"1985_1", "8", "3", "0"},
                                          {"2016_3", "7", "1", "0"}})},
        {"ScenarioChronologyData.txt", lines({{"通し番号", "年", "タグ", "登場人物"},
                                              {"1", "1982", "1982_0", "1"},
                                              {"2", "1982", "1982_1", "1,2"},
                                              {"3", "1982", "1982_2", "3"},
                                              {"4", "1982", "1982_3", "4"},
                                              {"5", "1982", "1982_3_sub", "4"},
                                              {"6", "2017", "2017_1", "1"}})},
        {"CharacterColorCodeData.txt",
         lines({{"名前", "カラーコード"}, {"マスター", "#3b7960"}, {"A", "#112233"}, {"B", "#445566"}})},
    };
}

// Records analytics events.
class Analytics : public game::MyAnalytics {
  public:
    std::vector<std::string> unique;
    // Keeps the name in the order of the calls, repeats included, so a test can see an event that
    // was sent twice.
    void sendEventUnique(const std::string& name) override { unique.push_back(name); }
    int count(const std::string& name) const {
        int n = 0;
        for (auto& e : unique)
            if (e == name) ++n;
        return n;
    }
};

// One seat record as the store holds it.
struct Seat {
    // The tests fill this by position, so the order of the fields must not change: Seat{2, 1982,
    // 5, 0, 3} is guest 2 of period 1982 with dish 5. Guest 0 means an empty seat.
    int guest = 0, period = 0, order = 0, eat = 0, sitting = 0;
};

// A saved state written into the store before the state is loaded.
struct Saved {
    // The defaults describe the start of 1982, with empty seats and lists and only menu 1
    // released.
    int yearLevel = 0, yearlyProgress = 0, mobLeavingCount = 0, nextYearAnimFlg = 0;
    // Keyed by seat number, which must be from 1 to 10 because write() uses it as an index.
    std::map<int, Seat> seats;
    std::vector<int> arrival, queue, stock;
    std::vector<int> released = {1};
    std::vector<int> watched;  // chronology numbers
};

class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test's name make the folder distinct, so test programs
        // running side by side do not share a store.
        root =
            std::filesystem::temp_directory_path() / ("cafe_play_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left the folder behind; an old store in it would be
        // loaded as saved play.
        std::filesystem::remove_all(root);
        for (auto d : {"storage", "generated", "install"}) std::filesystem::create_directories(root / d);
        rt::sys::setStorageDir((root / "storage").string());
        rt::sys::setGeneratedDir((root / "generated").string());
        rt::sys::setInstallDir((root / "install").string());
        makeMaster((root / "generated" / "suzDB_Master.db").string());
        // A fixed amount of free space keeps the result independent of the disk of the machine.
        rt::files::setFreeSpaceOverride(int64_t{10'000'000'000});
        game::MySqlLite::resetForTests();
        game::StorageErrorPage::setHost({});
        analytics = std::make_shared<Analytics>();
        game::SysUtil::attachServices(analytics, {});
        // The hook holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        game::SeHook::set([this](const std::string& n) { effects.push_back(n); });
        // The same seed for each test makes shuffles and orders repeatable.
        rt::random::seed(12345);
        // A test may change these texts before it boots.
        files = dataFiles();
    }
    void TearDown() override {
        game::SeHook::set(nullptr);
        game::SysUtil::attachServices({}, {});
        // The root object goes first, then the store, and the folder only after both, because the
        // open database lies inside it.
        main.reset();
        game::MySqlLite::resetForTests();
        rt::files::setFreeSpaceOverride(std::nullopt);
        std::filesystem::remove_all(root);
    }

    static void makeMaster(const std::string& path) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // SQLite writes nothing into a new file until something is stored, so a table is created
        // to make this a real database and not an empty file.
        sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // A run of the app up to the loaded play state: the store opened, the root object with its tables, Pro
    // and the play state. prepare() may change the store before the state is loaded.
    void boot(int fps = 24, const std::function<void(game::StoreData&)>& prepare = nullptr) {
        // The order matters: Pro and the play state are constructed from the root object, and the
        // state is loaded last, when the store and the tables are in place.
        main = std::make_shared<game::Main>();
        main->fps = fps;
        main->so = game::MySqlLite::getLocal("suz");
        // The loader keeps its own copy of the texts. A change to files after this point takes
        // effect at the next boot.
        auto texts = files;
        main->dataTable = std::make_shared<game::Tables>([texts](const std::string& n) -> std::optional<std::string> {
            auto it = texts.find(n);
            // A name that is not in the map is reported as a missing file, which differs from a
            // file with empty text.
            if (it == texts.end()) return std::nullopt;
            return it->second;
        });
        main->pro = std::make_shared<game::Pro>(main);
        main->saveDataManager = std::make_shared<game::SaveDataManager>(main);
        // The tables hold this callback, so a shared pointer in it would let them keep the play
        // state alive. With a weak one the call does nothing once the state is gone.
        std::weak_ptr<game::SaveDataManager> weak = main->saveDataManager;
        main->dataTable->setMenuDispMaxSink([weak](int n) {
            if (auto s = weak.lock()) s->setMenuDispMax(n);
        });
        if (prepare) prepare(main->so->data);
        main->saveDataManager->createSaveData();
    }
    // A new run on the same files.
    void restart(int fps = 24) {
        // The old state and the store's connection are dropped before booting, so the new state
        // can come only from the files. Recorded events and effects are kept.
        main.reset();
        game::MySqlLite::resetForTests();
        boot(fps);
    }
    // Back to no store at all (between the rows of a table).
    void fresh() {
        // Leaves no root object behind, so sdm(), pro() and data() must not be called again until
        // the next boot.
        main.reset();
        game::MySqlLite::resetForTests();
        // The journal and the backup go with the database, since either could bring earlier data
        // back.
        for (auto f : {"suzDB.db", "suzDB.db-journal", "suzDB_BACKUP.db"})
            std::filesystem::remove(root / "storage" / f);
    }
    // A first run whose store then holds the given state, loaded as a later run would load it.
    void bootWith(const Saved& s, int fps = 24) {
        // Capturing by reference is enough here, because boot calls the function before it
        // returns.
        boot(fps, [&](game::StoreData& d) { write(d, s); });
    }
    // Writes the keys and list shapes that the loading expects, so a change to the stored format
    // has to be repeated here.
    static void write(game::StoreData& d, const Saved& s) {
        d["ini"] = 1;
        d["soundBgmStat"] = 1;
        d["soundSeStat"] = 1;
        d["yearLevel"] = s.yearLevel;
        d["yearlyProgress"] = s.yearlyProgress;
        d["mobLeavingCount"] = s.mobLeavingCount;
        d["nextYearAnimFlg"] = s.nextYearAnimFlg;
        // Puts the given number of empty places in front. The stock is counted from slot 1, so {3,
        // 5} becomes an empty place, 3, 5; the queue and the arrival order start at 0 and get
        // none.
        auto list = [](const std::vector<int>& v, size_t from) {
            game::StoreList l(from);
            for (int x : v) l.emplace_back(x);
            return l;
        };
        d["guestArrivalOrders"] = list(s.arrival, 0);
        d["menuOrders"] = list(s.queue, 0);
        d["menuStocks"] = list(s.stock, 1);
        // Indexed by menu number, with place 0 unused, so a released menu must lie between 1 and
        // 100.
        game::StoreList rel(101);
        for (int m : s.released) rel[m] = 1;
        d["menuReleases"] = rel;
        // Indexed by chronology number in the same way, up to 1000.
        game::StoreList w(1001);
        for (int n : s.watched) w[n] = 1;
        d["scenarioWatches"] = w;
        game::StoreList rows(11);
        // Every seat from 1 to 10 gets a row, even when it is empty; row 0 belongs to no seat.
        for (int r = 1; r <= 10; ++r) rows[r] = game::StoreList{};
        // Place 0 of a seat's row is empty and the five values follow. Guest 2 of 1982 with dish 5
        // at seat 1 becomes row 1 with an empty place, then 2, 1982, 5, 0, 3.
        for (auto& [no, seat] : s.seats)
            rows[no] = game::StoreList{game::StoreValue{}, seat.guest, seat.period, seat.order, seat.eat, seat.sitting};
        d["seatSeatingInfos"] = rows;
    }

    game::SaveDataManager& sdm() { return *main->saveDataManager; }
    game::Pro& pro() { return *main->pro; }
    game::StoreData& data() { return main->so->data; }
    std::string dbPath() const { return (root / "storage" / "suzDB.db").string(); }

    // key -> (value text, type code), read from the file with a connection of its own.
    std::map<std::string, std::pair<std::string, std::string>> rows() const {
        std::map<std::string, std::pair<std::string, std::string>> out;
        sqlite3* db = nullptr;
        // A second connection sees only what has been committed, so a value still waiting in
        // memory or in an open transaction does not appear. If the file cannot be opened or has no
        // such table, the map comes back empty.
        if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key, value, type FROM etc_data_suz", -1, &st, nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    auto col = [&](int i) {
                        auto t = sqlite3_column_text(st, i);
                        // SQLite returns a null pointer for a NULL value, from which a string must
                        // not be built, so it becomes empty text.
                        return std::string(t ? reinterpret_cast<const char*>(t) : "");
                    };
                    out[col(0)] = {col(1), col(2)};
                }
            }
            // Runs after a failed prepare as well, since finalizing a null statement does nothing.
            // It has to come before the close, which refuses while a statement is open.
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }
    // Rows written through the store's connection so far.
    int sqlChanges() { return sqlite3_total_changes(main->so->sql().writeHandle()); }

    // Stops at the first empty place, so anything behind a gap would not be listed. It reads
    // through the play state and needs a boot first.
    std::vector<int> queue() {
        std::vector<int> q;
        for (int i = 0; i <= 100 && sdm().getMenuOrders(i) > 0; ++i) q.push_back(sdm().getMenuOrders(i));
        return q;
    }
    std::vector<int> stock() {
        std::vector<int> s;
        for (int i = 1; i <= 6 && sdm().getMenuList(i) > 0; ++i) s.push_back(sdm().getMenuList(i));
        return s;
    }
    std::vector<int> arrival() {
        std::vector<int> a;
        for (int i = 0; i <= 100 && sdm().getGuestArrivalOrders(i) > 0; ++i)
            a.push_back(sdm().getGuestArrivalOrders(i));
        return a;
    }

    std::filesystem::path root;
    std::map<std::string, std::string> files;
    std::shared_ptr<game::Main> main;
    std::shared_ptr<Analytics> analytics;
    // Names of the effects in the order they were played, collected over the whole test; neither
    // restart nor fresh clears them.
    std::vector<std::string> effects;
};

}  // namespace playtest
