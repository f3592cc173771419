#pragma once
// The café in a real start-up: the shipped data files and symbol library, a store in a temporary folder,
// the virtual clock, effects recorded. Tests step the café's clips and scene frame by frame.
#include "../play/play_fixture.h"
#include "Main.h"
#include "rt/library.h"
#include "rt/stage.h"
#include "scene/StoreScene.h"
#include "scene/TitleScene.h"
#include "system/SceneController.h"

namespace cafetest {

inline void ticks(int n) {
    for (int i = 0; i < n; ++i) rt::Player::instance().tick();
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
        rt::log::setLevel(rt::LogLevel::Off);
        rt::sys::setInstallDir(CAFE_SOURCE_DIR);
        m = game::Main::launch(rt::Player::instance().stage());
        main = m;
        for (int i = 0; i < 400 && m->sceneController->getStartClass() != game::TitleScene::sceneClass(); ++i) ticks(1);
        ASSERT_EQ(m->sceneController->getStartClass(), game::TitleScene::sceneClass());
    }
    std::shared_ptr<game::Main> m;
};

}  // namespace cafetest
