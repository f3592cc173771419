// A flush that writes the whole play state (about 20 scalar keys, the seat rows and one list of 11,000
// integers), against the same rows written with plain prepared statements in one transaction. Both sides do the
// same work inside the timing: the values are encoded to their stored texts and written; only the refill of the
// values between iterations is left out, on both sides.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rt/files.h"
#include "rt/platform.h"
#include "system/MySqlLite.h"
#include "system/StoreCodec.h"

using namespace game;

namespace {

constexpr int LIST = 11000;
const char* const SCALARS[] = {"ini",         "soundBgmStat", "soundSeStat",     "tutorialFlg",    "reviewFlg",
                               "musicNo",     "yearLevel",    "mobLeavingCount", "yearlyProgress", "nextYearAnimFlg",
                               "newMenuFlg",  "masterTapNum", "customerTapNum",  "visitNum",       "isNoAd",
                               "lastAppData", "bgmVol",       "seVol",           "masterVolIni"};

struct Folder {
    std::filesystem::path dir;
    explicit Folder(const std::string& name) {
        dir = std::filesystem::temp_directory_path() / ("cafe_bench_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "gen");
        rt::sys::setStorageDir(dir.string());
        rt::sys::setGeneratedDir((dir / "gen").string());
        sqlite3* db = nullptr;
        sqlite3_open((dir / "gen" / "suzDB_Master.db").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        rt::files::setFreeSpaceOverride(int64_t{1} << 40);
    }
    ~Folder() {
        MySqlLite::resetForTests();
        std::filesystem::remove_all(dir);
    }
};

// The play state as the game copies it into the map at a save; every value depends on gen.
void fill(StoreData& d, int gen) {
    for (const char* k : SCALARS) d[k] = gen;
    StoreList list;
    list.reserve(LIST);
    for (int i = 0; i < LIST; ++i) list.push_back((i + gen) % 100);
    d["personVisits"] = std::move(list);
    StoreList seats;
    for (int s = 0; s < 11; ++s) seats.push_back(StoreList{1000 + s, gen, 3, 0, 3});
    d["seatSeatingInfos"] = std::move(seats);
}

void BM_StoreFlushWholePlayState(benchmark::State& state) {
    Folder f("flush");
    auto so = MySqlLite::getLocal("suz");
    fill(so->data, 0);
    so->flush();
    int gen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill(so->data, ++gen);  // the owners' copy into the map is not part of the flush
        state.ResumeTiming();
        so->flush();
    }
}
BENCHMARK(BM_StoreFlushWholePlayState)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_PlainPreparedStatements(benchmark::State& state) {
    Folder f("plain");
    std::string path = (f.dir / "plain.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
        "CREATE TABLE etc_data_suz (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, PRIMARY KEY(\"key\" ASC))",
        nullptr, nullptr, nullptr);
    StoreData d;
    fill(d, 0);
    std::string code, text;
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO etc_data_suz VALUES (:key, :value, :type)", -1, &ins, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (auto& [k, v] : d) {
        StoreCodec::encode(v, code, text);
        sqlite3_bind_text(ins, 1, k.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 2, text.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 3, code.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(ins);
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(db, "UPDATE etc_data_suz SET \"value\" = :value, \"type\" = :type WHERE \"key\" = :key", -1,
                       &upd, nullptr);
    int gen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill(d, ++gen);  // as on the store's side: the copy into the map is not timed, the encoding is
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (auto& [k, v] : d) {
            StoreCodec::encode(v, code, text);
            sqlite3_bind_text(upd, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
            sqlite3_bind_text(upd, 2, code.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(upd, 3, k.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(upd);
            sqlite3_reset(upd);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upd);
    sqlite3_close(db);
}
BENCHMARK(BM_PlainPreparedStatements)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The autosave when nothing changed: every list is still compared, nothing is written.
void BM_StoreFlushNothingChanged(benchmark::State& state) {
    Folder f("same");
    auto so = MySqlLite::getLocal("suz");
    fill(so->data, 1);
    so->flush();
    for (auto _ : state) so->flush();
}
BENCHMARK(BM_StoreFlushNothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
