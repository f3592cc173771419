// The backlog of a long chapter: 10,000 entries added, the backlog opened, scrolled from its end to its top
// and drawn at both. Reported per run: the resident memory the entries add over an empty backlog
// ("extra_MB", goal under 20) and the pixels its text inks under the mask ("inked_px", above 0: it draws).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "pop/LogPop.h"
#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/stage.h"
#include "system/MyScroll.h"

namespace {

double residentMB() {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Pixels of the stage under the backlog's text that differ from a blank frame's.
size_t inked(const rt::BitmapData& blank) {
    rt::BitmapData bmp(640, 1120, false, 0xFFFFFFFF);
    bmp.draw(rt::Player::instance().stage());
    size_t n = 0;
    for (size_t i = 0; i < bmp.pixels().size(); ++i) n += bmp.pixels()[i] != blank.pixels()[i];
    return n;
}

void BM_Backlog10000Entries(benchmark::State& state) {
    rt::Library::instance().loadFolder(std::string(CAFE_SOURCE_DIR) + "/assets/library");
    game::LogPop::registerClass();
    const std::string bodies[] = {"いらっしゃいませ。##今日もいい天気ですね。",
                                  "（開店から一週間。##今日は朝から雨だ。お客さんは、まだゼロ……。）",
                                  "商店街は、もうずいぶんにぎやかなのに。##ブレンドコーヒーをひとつ、お願いします。"};
    for (auto _ : state) {
        auto log = rt::Library::instance().createAs<game::LogPop>(game::LogPop::SYMBOL);
        auto& stage = rt::Player::instance().stage();
        stage.addChild(log);
        log->popOpen();
        rt::BitmapData blank(640, 1120, false, 0xFFFFFFFF);
        blank.draw(stage);
        inked(blank);  // the drawing's own buffers, before the figure is taken
        const double before = residentMB();
        for (int i = 0; i < 10000; ++i) log->addLog(i % 2 ? "マスター" : "千夏", std::to_string(i) + bodies[i % 3]);
        log->popOpen();
        size_t px = inked(blank);
        if (auto* s = log->scroller()) {
            s->OrderDepth(1);
            log->play_loop();
            px = std::min(px, inked(blank));
        }
        state.counters["extra_MB"] = residentMB() - before;
        state.counters["inked_px"] = double(px);
        stage.removeChild(log);
        log->remove();
    }
}
BENCHMARK(BM_Backlog10000Entries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
