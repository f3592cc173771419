// One tick of a 1000-object display tree without drawing: every clip's timeline, the per-frame event to a
// hundred subscribers, and the hit test of one pointer move. Goal: under 0.2 ms.
#include <benchmark/benchmark.h>

#include "rt/graphics.h"
#include "rt/stage.h"
#include "rt/time.h"

namespace {

std::shared_ptr<rt::Shape> cell(double x, double y) {
    auto s = std::make_shared<rt::Shape>();
    s->graphics().beginFill(0x996633);
    s->graphics().drawRoundRect(0, 0, 20, 20, 6);
    s->graphics().endFill();
    s->x = x;
    s->y = y;
    return s;
}

// 10 layers x 10 clips x 9 shapes, plus the clips and layers themselves: 1010 objects.
void buildTree(rt::Stage& st, int& subscribers) {
    for (int l = 0; l < 10; ++l) {
        auto layer = std::make_shared<rt::MovieClip>();
        layer->setTimeline(24);
        layer->y = l * 110;
        for (int c = 0; c < 10; ++c) {
            auto mc = std::make_shared<rt::MovieClip>();
            mc->setTimeline(12);
            mc->x = c * 64;
            mc->addFrameScript(6, [] {});
            for (int s = 0; s < 9; ++s) mc->addChild(cell((s % 3) * 21, (s / 3) * 21));
            mc->addEventListener(rt::Ev::ENTER_FRAME, [m = mc.get()](rt::Event&) { m->rotation = m->currentFrame(); });
            ++subscribers;
            layer->addChild(mc);
        }
        st.addChild(layer);
    }
}

void BM_Tick1000(benchmark::State& state) {
    auto& player = rt::Player::instance();
    player.reset();
    rt::clock::setVirtual(true);
    auto& st = player.stage();
    st.setFrameRate(30);
    int subscribers = 0;
    buildTree(st, subscribers);
    int i = 0;
    for (auto _ : state) {
        rt::InputEvent move;
        move.kind = rt::InputEvent::PointerMove;
        move.x = (i * 37) % 640;
        move.y = (i * 53) % 1100;
        ++i;
        player.queueInput(move);
        player.tick();
    }
    state.counters["objects"] = 1010;
    state.counters["subscribers"] = subscribers;
    player.reset();
}
BENCHMARK(BM_Tick1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
