#pragma once
// The café in a real start-up: the shipped data files and symbol library, a store in a temporary folder,
// the virtual clock, effects recorded. Tests step the café's clips and scene frame by frame, and touch it
// through the player's pointer queue as a finger would.
#include "../play/play_fixture.h"
#include "../support/stage_shot.h"
#include "Main.h"
#include "lib/Loading.h"
#include "rt/library.h"
#include "rt/stage.h"
#include "scene/StoreScene.h"
#include "scene/TitleScene.h"
#include "system/SceneController.h"

namespace cafetest {

inline void ticks(int n) {
    for (int i = 0; i < n; ++i) rt::Player::instance().tick();
}

// A pointer event queued on the player, delivered by its next tick.
inline void pointer(rt::InputEvent::Kind kind, rt::Point p) {
    rt::InputEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    rt::Player::instance().queueInput(e);
}
inline void pointer(rt::InputEvent::Kind kind, double x, double y) { pointer(kind, rt::Point{x, y}); }

// A press and a release at one place, a tick each.
inline void tap(double x, double y) {
    pointer(rt::InputEvent::PointerDown, x, y);
    ticks(1);
    pointer(rt::InputEvent::PointerUp, x, y);
    ticks(1);
}

// The middle of an object's bounds on the stage.
inline rt::Point centre(const std::shared_ptr<rt::DisplayObject>& o) {
    const rt::Rectangle b = o->getBounds(rt::Player::instance().stagePtr().get());
    return {b.x + b.width / 2, b.y + b.height / 2};
}

class CafeTest : public playtest::PlayTest {
  protected:
    void TearDown() override {
        game::Main::releaseInstance();
        m.reset();
        rt::Player::instance().reset();
        PlayTest::TearDown();
    }
    // The program's start-up up to the title scene.
    void launch(int fps = 24) {
        game::Main::releaseInstance();
        rt::Player::instance().reset();
        rt::clock::setVirtual(true);
        rt::Player::instance().stage().setFrameRate(fps);
        static bool loaded = false;
        if (!loaded) {
            rt::Library::instance().loadFolder(std::string(CAFE_SOURCE_DIR) + "/assets/library");
            loaded = true;
        }
        loadGeneratedArt();
        rt::log::setLevel(rt::LogLevel::Off);
        rt::sys::setInstallDir(CAFE_SOURCE_DIR);
        m = game::Main::launch(rt::Player::instance().stage());
        main = m;
        for (int i = 0; i < 400 && m->sceneController->getStartClass() != game::TitleScene::sceneClass(); ++i) ticks(1);
        ASSERT_EQ(m->sceneController->getStartClass(), game::TitleScene::sceneClass());
    }
    // A scene change from the title to the café, until it runs with its cover gone.
    std::shared_ptr<game::StoreScene> enterCafe() {
        m->sceneController->toScene(game::StoreScene::sceneClass());
        for (int i = 0; i < 400 && m->sceneController->getStartClass() != game::StoreScene::sceneClass(); ++i) ticks(1);
        for (int i = 0; i < 100 && m->sceneController->loading->isShown(); ++i) ticks(1);
        return std::dynamic_pointer_cast<game::StoreScene>(m->sceneController->getStartScene());
    }
    // The art the build generates (characters, dishes, the floor's pictures), once per program; a fixture
    // built on this one may have loaded it already.
    static void loadGeneratedArt() {
        auto& lib = rt::Library::instance();
        const std::string gen = std::string(CAFE_BINARY_DIR) + "/generated";
        if (lib.has("CHAR_ANIM_2_1982_WALK") || !std::filesystem::is_directory(gen + "/library")) return;
        const std::string saved = rt::sys::generatedDir();
        rt::sys::setGeneratedDir(gen);
        lib.loadFolder(gen + "/library");
        rt::sys::setGeneratedDir(saved);
    }
    std::shared_ptr<game::Main> m;
};

}  // namespace cafetest
