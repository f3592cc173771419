#pragma once
// Shared set-up of the input tests: a fresh player at 100 frames per second (10 ms per tick) on the
// virtual clock; pointer input is queued on the player and delivered by its ticks, so every case runs the
// real event path (dispatch in step 1, the 1 ms deferred handlers in step 2, the per-frame poll in step 4).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rt/display.h"
#include "rt/graphics.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "system/IFScene.h"

namespace inputtest {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Player::instance().reset();
        rt::clock::setVirtual(true);
        stage().setFrameRate(100);
    }
    void TearDown() override { rt::Player::instance().reset(); }

    static rt::Stage& stage() { return rt::Player::instance().stage(); }
    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i) rt::Player::instance().tick();
    }
    static int64_t now() { return rt::clock::getTimer(); }
    static void queue(rt::InputEvent::Kind k, double x, double y) {
        rt::InputEvent e{k, 0, 0, 0, {}};
        e.x = x;
        e.y = y;
        rt::Player::instance().queueInput(e);
    }
    // Queued for the next tick.
    static void down(double x, double y) { queue(rt::InputEvent::PointerDown, x, y); }
    static void up(double x, double y) { queue(rt::InputEvent::PointerUp, x, y); }
    static void move(double x, double y) { queue(rt::InputEvent::PointerMove, x, y); }

    // A filled rectangle, added to the parent (the stage by default).
    template <class T = rt::Sprite>
    static std::shared_ptr<T> box(double x, double y, double w, double h,
                                  rt::DisplayObjectContainer* parent = nullptr) {
        auto s = std::make_shared<T>();
        s->graphics().beginFill(0x88AA44);
        s->graphics().drawRect(0, 0, w, h);
        s->graphics().endFill();
        s->x = x;
        s->y = y;
        (parent ? *parent : static_cast<rt::DisplayObjectContainer&>(stage())).addChild(s);
        return s;
    }
};

// A scene: a clip that implements the scene interface.
class TestScene : public rt::MovieClip, public game::IFScene {
  public:
    void _start() override {}
    void play_loop(rt::Event&) override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}
};

}  // namespace inputtest
