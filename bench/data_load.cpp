// Loading and parsing the twelve data files, against reading the same bytes from disk in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "Tables.h"
#include "rt/files.h"
#include "rt/stage.h"
#include "system/TextManager.h"

namespace {

const std::string kFolder = std::string(CAFE_SOURCE_DIR) + "/textfile";

// Baseline: the bytes of the twelve files, read whole.
void BM_ReadBytes(benchmark::State& state) {
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const char* name : game::Tables::FILE_NAMES) {
            auto b = rt::files::readBytes(rt::files::join(kFolder, name));
            if (b) bytes += static_cast<int64_t>(b->size());
            benchmark::DoNotOptimize(b);
        }
    }
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

// The start-up path: the twelve asynchronous reads, delivered by player ticks, then every table parsed.
void BM_LoadAndParseAll(benchmark::State& state) {
    size_t errors = 0;
    for (auto _ : state) {
        auto manager = std::make_shared<game::TextManager>(kFolder);
        manager->addAllFiles();
        while (!manager->isDone()) rt::Player::instance().tick();
        game::Tables tables(game::TextManager::textSource(manager));
        errors = tables.parseAll().size();
        benchmark::DoNotOptimize(tables.getScenarioChronologyMax());
    }
    state.counters["unusable_files"] = static_cast<double>(errors);
}
BENCHMARK(BM_LoadAndParseAll)->Unit(benchmark::kMillisecond);

// Parsing alone, from texts already in memory.
void BM_ParseAll(benchmark::State& state) {
    auto manager = std::make_shared<game::TextManager>(kFolder);
    manager->addAllFiles();
    while (!manager->isDone()) rt::Player::instance().tick();
    for (auto _ : state) {
        game::Tables tables(game::TextManager::textSource(manager));
        benchmark::DoNotOptimize(tables.parseAll());
    }
}
BENCHMARK(BM_ParseAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
