// The shared scene bodies of BaseScene: when the per-frame step runs after each sequence of scene
// operations, and what leaving, standby and teardown release.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "system/BaseScene.h"

using namespace frametest;

namespace {

class CountingScene : public game::BaseScene {
  public:
    // Counts the runs of play_loop, the override through which a test sees whether the per-frame
    // step is hooked up.
    int steps = 0;
    void play_loop(rt::Event&) override { ++steps; }
};

struct HookCase {
    const char* name;
    // Applied in order with no tick between them; an empty list leaves the scene merely added to
    // the stage.
    std::vector<void (game::IFScene::*)()> ops;
    int stepsPerTick;  // how often play_loop runs in one tick afterwards
};

}  // namespace

TEST(BaseScene, PerFrameStepFollowsTheSceneOperations) {
    using S = game::IFScene;
    const std::vector<HookCase> cases = {
        {"not started", {}, 0},
        {"started", {&S::_start}, 1},
        {"started twice", {&S::_start, &S::_start}, 1},
        {"suspended", {&S::_start, &S::_chudan}, 0},
        {"resumed", {&S::_start, &S::_chudan, &S::_active}, 1},
        {"resumed without a suspension", {&S::_start, &S::_active, &S::_active}, 1},
        {"on standby", {&S::_start, &S::_taiki}, 0},
        {"back from standby", {&S::_start, &S::_taiki, &S::_fukki}, 1},
        {"removed", {&S::_start, &S::_remove}, 0},
        {"resumed after removal", {&S::_start, &S::_remove, &S::_active}, 1},
    };
    for (const auto& c : cases) {
        // A new rig per case resets the player, so a scene left running by the previous case
        // cannot carry over.
        Rig rig(30);
        auto scene = std::make_shared<CountingScene>();
        rig.main->addChild(scene);
        for (auto op : c.ops) (scene.get()->*op)();
        ticks(1);
        // The tick before this reset lets the operations take effect; only the two ticks after it
        // are counted. "started twice" must therefore give 2 steps, while a step registered twice
        // would give 4.
        scene->steps = 0;
        ticks(2);
        EXPECT_EQ(scene->steps, 2 * c.stepsPerTick) << c.name;
    }
}

TEST(BaseScene, LeavingAndStandbyCloseTheAdsAndStopTheClips) {
    Booted b;
    auto ad = std::make_shared<FakeAd>();
    // The fake has to be in place before the scene operations, since their ad calls are read from
    // its log.
    b.main->adManager = ad;
    auto scene = std::make_shared<CountingScene>();
    auto clip = std::make_shared<rt::MovieClip>();
    scene->addChild(clip);
    b.main->addChild(scene);
    clip->play();

    scene->_taiki();
    EXPECT_EQ(ad->count("closeAllAdsAndJisha"), 1);
    EXPECT_TRUE(clip->isPlaying()) << "standby keeps the scene's clips as they are";

    scene->_remove();
    // The log is not cleared in between, so 2 means one call from standby and one from removal.
    EXPECT_EQ(ad->count("closeAllAdsAndJisha"), 2);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->parent(), scene) << "removal leaves the children for the teardown";
}

TEST(BaseScene, TeardownDetachesEveryChild) {
    Booted b;
    auto scene = std::make_shared<CountingScene>();
    auto clip = std::make_shared<rt::MovieClip>();
    scene->addChild(clip);
    // A second child, so that a teardown which skips or stops after one shows up in numChildren.
    scene->addChild(std::make_shared<rt::Sprite>());
    b.main->addChild(scene);
    clip->play();

    // Called without a preceding _remove, so the teardown has to stop the clip itself.
    scene->_delete();
    EXPECT_EQ(scene->numChildren(), 0);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->parent(), nullptr);
}
