// One frame of a moving scroll list of 1,000 rows under a mask: the list's step, most of which is hiding the rows
// that lie outside the mask. The goal: under 20 us a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "rt/display.h"
#include "rt/graphics.h"
#include "rt/stage.h"
#include "system/MyScroll.h"

namespace {

std::shared_ptr<rt::Sprite> rowOf(int i) {
    auto row = std::make_shared<rt::Sprite>();
    row->y = i * 100.0;
    auto back = std::make_shared<rt::Shape>();
    back->graphics().beginFill(0xF5E6C8);
    back->graphics().drawRoundRect(0, 0, 560, 92, 12);
    row->addChild(back);
    auto icon = std::make_shared<rt::Shape>();
    icon->graphics().beginFill(0x6B4226);
    icon->graphics().drawCircle(40, 46, 30);
    row->addChild(icon);
    return row;
}

void BM_ScrollCullMoving1000(benchmark::State& state) {
    auto& stage = rt::Player::instance().stage();
    auto panel = std::make_shared<rt::Sprite>();
    stage.addChild(panel);
    auto mask = std::make_shared<rt::Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 100, 640, 800);
    panel->addChild(mask);
    auto content = std::make_shared<rt::Sprite>();
    content->y = 100;
    panel->addChild(content);
    content->setMask(mask);
    for (int i = 0; i < 1000; ++i) content->addChild(rowOf(i));
    game::MyScroll list(content);
    list._start();
    double ratio = 1;
    for (auto _ : state) {
        ratio -= 0.0007;  // about 70 px a frame
        if (ratio < 0) ratio = 1;
        list.OrderDepth(ratio);
        list.play_loop();
    }
    state.counters["rows"] = 1000;
    list._remove();
    stage.removeChild(panel);
}
BENCHMARK(BM_ScrollCullMoving1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
