#pragma once
// Shared set-up of the runtime core tests: a fresh player, library, settings and log for every case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/graphics.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"

namespace rtt {

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Player::instance().reset();
        rt::clock::setVirtual(true);
        rt::Library::instance().clear();
        rt::Settings::instance().clear();
        rt::AppIdentity::current() = {};
        rt::sys::resetForTests();
        rt::sys::setHeadless(true);
        rt::log::setLevel(rt::LogLevel::Off);
        rt::log::setCapture(true);
        rt::log::clearCaptured();
        stage().setFrameRate(24);
    }
    void TearDown() override {
        rt::Player::instance().reset();
        rt::Library::instance().clear();
        rt::log::setCapture(false);
        rt::log::clearCaptured();
    }
    static rt::Stage& stage() { return rt::Player::instance().stage(); }
    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i) rt::Player::instance().tick();
    }
    static bool logged(const std::string& part) {
        for (auto& l : rt::log::captured())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static std::string fixture(const std::string& name) {
        return std::string(CAFE_SOURCE_DIR) + "/tests/runtime_core/fixtures/" + name;
    }
};

// Writes a file into this test process's own temporary folder and answers its path. The folder carries the
// process id: ctest runs every case as a process of its own, many at once, and the cases write files of the
// same names, so a folder shared between processes would let one case read a file another is rewriting.
inline std::string writeTemp(const std::string& name, const std::string& text) {
    struct Folder {
        std::filesystem::path path =
            std::filesystem::path(::testing::TempDir()) / ("rt_core_test_" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    std::filesystem::create_directories(folder.path);
    auto p = folder.path / name;
    std::ofstream(p) << text;
    return p.string();
}

// A sprite with a filled rectangle of its own.
inline std::shared_ptr<rt::Sprite> box(double x, double y, double w, double h, const std::string& name = "") {
    auto s = std::make_shared<rt::Sprite>();
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->x = x;
    s->y = y;
    s->name = name;
    return s;
}

inline std::shared_ptr<rt::Shape> shapeBox(double x, double y, double w, double h) {
    auto s = std::make_shared<rt::Shape>();
    s->graphics().beginFill(0x996633);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->x = x;
    s->y = y;
    return s;
}

inline rt::InputEvent input(rt::InputEvent::Kind k, double x = 0, double y = 0, uint32_t key = 0) {
    rt::InputEvent e;
    e.kind = k;
    e.x = x;
    e.y = y;
    e.keyCode = key;
    return e;
}

inline std::shared_ptr<rt::MovieClip> clip(int frames) {
    auto mc = std::make_shared<rt::MovieClip>();
    mc->setTimeline(frames);
    return mc;
}

}  // namespace rtt
