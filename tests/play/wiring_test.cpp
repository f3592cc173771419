// The play state in a real start-up: created by the root object, loaded before the first scene, ticked by
// the title's frames and saved when the café is suspended.
#include "play_fixture.h"
#include "rt/library.h"
#include "rt/stage.h"
#include "scene/StoreScene.h"
#include "scene/TitleScene.h"
#include "system/SceneController.h"

using namespace playtest;

namespace {
// Starts the real application through Main::launch and ticks the player frame by frame, up to the
// title and then the café, to see that the scenes drive the play state. Title frames advance the
// save counter, and suspending the café writes to the file without waiting for the interval. Frame
// rate, library and data folder are set before the launch.
void ticks(int n) {
    for (int i = 0; i < n; ++i) rt::Player::instance().tick();
}
}  // namespace

class Wiring : public PlayTest {
  protected:
    // Main and the player are shared by the whole process, so both are put back before the base
    // class cleans up, or their state would reach the next test.
    void TearDown() override {
        game::Main::releaseInstance();
        rt::Player::instance().reset();
        PlayTest::TearDown();
    }
};

TEST_F(Wiring, StartUpLoadsThePlayStateAndTheTitleTicksTheSaveCycle) {
    game::Main::releaseInstance();
    rt::Player::instance().reset();
    rt::clock::setVirtual(true);
    // Set before launch, because the save interval is worked out from it: 30 * 60 * 5 is 9000
    // frames.
    rt::Player::instance().stage().setFrameRate(30);
    rt::Library::instance().loadFolder(std::string(CAFE_SOURCE_DIR) + "/assets/library");
    rt::log::setLevel(rt::LogLevel::Off);
    rt::sys::setInstallDir(CAFE_SOURCE_DIR);  // the shipped data files

    auto m = game::Main::launch(rt::Player::instance().stage());
    ASSERT_TRUE(m->pro && m->saveDataManager);
    EXPECT_EQ(m->so->data.get("ini").toInt(), 1) << "first-run defaults before the first scene";
    EXPECT_EQ(rows()["ini"].first, "1");
    EXPECT_EQ(m->saveDataManager->flushMax(), 30 * 60 * 5);
    EXPECT_EQ(m->saveDataManager->musicNo(), 1);

    for (int i = 0; i < 300 && m->sceneController->getStartClass() != game::TitleScene::sceneClass(); ++i) ticks(1);
    ASSERT_EQ(m->sceneController->getStartClass(), game::TitleScene::sceneClass());
    EXPECT_GT(m->saveDataManager->menuDispMax(), 0) << "told by the menu table when it is parsed";
    const int before = m->saveDataManager->flushCount();
    ticks(10);
    EXPECT_EQ(m->saveDataManager->flushCount(), before + 10);

    // The café, suspended: saved at once.
    m->sceneController->toScene(game::StoreScene::sceneClass());
    for (int i = 0; i < 300 && m->sceneController->getStartClass() != game::StoreScene::sceneClass(); ++i) ticks(1);
    ASSERT_EQ(m->sceneController->getStartClass(), game::StoreScene::sceneClass());
    m->saveDataManager->plusMasterTapNum();
    // No tick runs between this call and the check, so the row was written by _chudan() itself.
    m->sceneController->getStartScene()->_chudan();
    EXPECT_EQ(rows()["masterTapNum"].first, "1");
    EXPECT_EQ(m->saveDataManager->flushCount(), 0);
}
