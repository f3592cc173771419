// The game's own costly frames, each one tick of the game and the stage drawn by the program's own backend,
// timed on the process's CPU time and on the wall clock, headless (SDL's software renderer into a 640 x 1120
// surface, drawn whole) and in a 640 x 1120 window (only what changed drawn again; under Xvfb in scripts/bench.sh), as
// the program draws it (BM_Window*: in software where the GL driver draws on the CPU, as under Xvfb) and with the
// accelerated renderer whatever its driver (BM_WindowGL*):
// - BM_BusyCafe: a saved café of 2012 with every seat taken, the guests' order balloons up, dishes waiting on
//   the kitchen bar, guests coming and going as the café runs;
// - BM_NewMenu: the new-dish announcement over that café, its rays turning every frame.
// CAFE_BENCH_SHOT=PREFIX writes the first measured frame of each to PREFIX_cafe.png and PREFIX_menu.png.
// The goals: the busy café at most 3 ms of CPU a frame in a window, no frame above twice the busy café's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Main.h"
#include "lib/SaveDataManager.h"
#include "pop/NewMenuPop.h"
#include "rt/audio.h"
#include "rt/backend.h"
#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/render.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "scene/StoreScene.h"
#include "scene/TitleScene.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"
#include "bench_target.h"

namespace {

using benchtarget::H;
using benchtarget::W;
using benchtarget::windowAvailable;

void tick() { rt::Player::instance().tick(); }

// The game started on the shipped data and library, a store in a folder of its own, the virtual clock; the
// saved café of 2012 loaded and entered.
class Cafe {
  public:
    Cafe() {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("cafe_bench_frames_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        rt::sys::setStorageDir(dir.string());
        rt::sys::setInstallDir(CAFE_SOURCE_DIR);
        const std::string gen = std::string(CAFE_BINARY_DIR) + "/generated";
        rt::sys::setGeneratedDir(gen);
        static bool loaded = false;
        if (!loaded) {
            rt::loadBitmapManifest(gen + "/bitmaps/manifest.json");
            rt::Library::instance().loadFolder(std::string(CAFE_SOURCE_DIR) + "/assets/library");
            rt::Library::instance().loadFolder(gen + "/library");
            loaded = true;
        }
        rt::log::setLevel(rt::LogLevel::Off);
        game::Main::releaseInstance();
        game::MySqlLite::resetForTests();
        rt::Player::instance().reset();
        rt::clock::setVirtual(true);
        rt::Player::instance().stage().setFrameRate(24);
        m = game::Main::launch(rt::Player::instance().stage());
        for (int i = 0; i < 400 && m->sceneController->getStartClass() != game::TitleScene::sceneClass(); ++i) tick();
        writeSave();
        m->saveDataManager->createSaveData();
        m->sceneController->toScene(game::StoreScene::sceneClass());
        for (int i = 0; i < 400 && !open(); ++i) tick();
        for (int i = 0; i < 200; ++i) tick();  // the cover gone, the floor settled
    }
    ~Cafe() {
        game::Main::releaseInstance();
        m.reset();
        rt::Player::instance().reset();
        game::MySqlLite::resetForTests();
        std::filesystem::remove_all(dir);
    }
    std::shared_ptr<game::StoreScene> scene() const {
        return std::dynamic_pointer_cast<game::StoreScene>(m->sceneController->getStartScene());
    }
    bool open() const {
        auto s = scene();
        return s && s->sceneStat() == game::StoreScene::STAT_STORE_OPEN;
    }
    std::shared_ptr<game::Main> m;

  private:
    // 2012 with its first chapters watched, every seat taken by a guest of the year waiting for a dish, dishes
    // on the kitchen bar and guests queuing at the door.
    void writeSave() {
        auto& d = m->so->data;
        d["ini"] = 1;
        d["tutorialFlg"] = 1;
        d["reviewFlg"] = 1;
        d["yearLevel"] = 2012 - 1982;
        d["yearlyProgress"] = 0;
        d["mobLeavingCount"] = 0;
        d["nextYearAnimFlg"] = 0;
        game::StoreList rel(101);
        for (int i = 1; i <= 40; ++i) rel[size_t(i)] = 1;
        d["menuReleases"] = rel;
        game::StoreList watched(1001);
        for (int i = 1; i <= 1000; ++i) watched[size_t(i)] = 1;
        d["scenarioWatches"] = watched;
        game::StoreList stock(1);
        for (int dish : {3, 7, 12, 18, 25, 31}) stock.emplace_back(dish);
        d["menuStocks"] = stock;
        game::StoreList arrivals(0);
        for (int g : {1014, 1015, 1016, 1017}) arrivals.emplace_back(g);
        d["guestArrivalOrders"] = arrivals;
        const int mobs[] = {1005, 1006, 1007, 1014, 1015, 1016, 1017, 1018, 1019, 1020};
        game::StoreList rows(11);
        for (int r = 1; r <= 10; ++r)
            rows[size_t(r)] = game::StoreList{game::StoreValue{}, mobs[r - 1], mobs[r - 1], 1 + (r * 7) % 40, 0, 3};
        d["seatSeatingInfos"] = rows;
        game::StoreList orders(0);
        for (int r = 1; r <= 10; ++r) orders.emplace_back(1 + (r * 7) % 40);
        d["menuOrders"] = orders;
    }
    std::filesystem::path dir;
};

// The backend the program draws with: the headless surface (drawn whole every frame) or the window (only what
// changed is drawn again), with the stage set up as the program's start-up sets it.
std::unique_ptr<rt::Backend> backend(bool inWindow, rt::Backend::WindowDrawing drawing) {
    rt::Backend::Options o;
    o.headless = !inWindow;
    o.drawing = drawing;
    o.width = W;
    o.height = H;
    o.title = "bench";
    auto b = rt::Backend::create(o);
    auto& st = rt::Player::instance().stage();
    st.stageWidth = W;
    st.stageHeight = H;
    st.scaleMode = rt::StageScaleMode::ShowAll;
    st.fullScreenWidth = W;
    st.fullScreenHeight = H;
    return b;
}

// One frame as the program runs it: window events, a tick, the stage drawn and shown.
void frame(rt::Backend& b) {
    b.pollEvents(rt::Player::instance());
    tick();
    b.renderFrame(rt::Player::instance().stage());
}

void run(benchmark::State& state, bool inWindow, bool newMenu,
         rt::Backend::WindowDrawing drawing = rt::Backend::WindowDrawing::Auto) {
    if (inWindow && !windowAvailable()) {
        state.SkipWithError("no accelerated renderer (no display)");
        return;
    }
    Cafe cafe;
    if (!cafe.open()) {
        state.SkipWithError("the café did not open");
        return;
    }
    auto tg = backend(inWindow, drawing);
    if (newMenu) {
        cafe.m->saveDataManager->menuRelease(41);
        for (int i = 0; i < 200; ++i) frame(*tg);  // the announcement in, its card and logo up
        auto pop = cafe.scene() ? cafe.scene()->popLinks().newMenu.pop : nullptr;
        if (!pop || pop->stat() == 0) {
            state.SkipWithError("the announcement did not open");
            return;
        }
    } else {
        for (int i = 0; i < 30; ++i) frame(*tg);
    }
    if (const char* shot = std::getenv("CAFE_BENCH_SHOT"))
        tg->screenshot(std::string(shot) + (newMenu ? "_menu.png" : "_cafe.png"));
    const rt::RenderStats before = rt::renderStats();
    for (auto _ : state) frame(*tg);
    const rt::RenderStats after = rt::renderStats();
    const double n = double(state.iterations());
    state.counters["shapeRasters/frame"] = double(after.shapeRasters - before.shapeRasters) / n;
    state.counters["textRasters/frame"] = double(after.textRasters - before.textRasters) / n;
    state.counters["drawCalls/frame"] = double(after.drawCalls - before.drawCalls) / n;
    state.counters["software"] = tg->drawsInSoftware() ? 1 : 0;
}

void BM_BusyCafe(benchmark::State& state) { run(state, false, false); }
void BM_NewMenu(benchmark::State& state) { run(state, false, true); }
void BM_WindowBusyCafe(benchmark::State& state) { run(state, true, false); }
void BM_WindowNewMenu(benchmark::State& state) { run(state, true, true); }
void BM_WindowGLBusyCafe(benchmark::State& state) { run(state, true, false, rt::Backend::WindowDrawing::Accelerated); }
void BM_WindowGLNewMenu(benchmark::State& state) { run(state, true, true, rt::Backend::WindowDrawing::Accelerated); }

}  // namespace

BENCHMARK(BM_BusyCafe)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewMenu)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowBusyCafe)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowNewMenu)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowGLBusyCafe)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowGLNewMenu)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
