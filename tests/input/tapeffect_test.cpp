// Tap effects: one effect per frame at the last tap, a pool of 30, blocked while the game is covered.
#include "input_fixture.h"
#include "lib/TapEffect/TapEffectManager.h"

using game::EffectMC;
using game::TapEffectManager;

namespace inputtest {
namespace {

// Hangs the display condition on a plain flag, so a case can block and allow effects between two
// ticks.
class CoverableTapEffects : public TapEffectManager {
  public:
    using TapEffectManager::TapEffectManager;
    bool covered = false;

  protected:
    bool checkEffectDispCondition() const override { return !covered; }
};

class TapEffectTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        root = box(0, 0, 640, 1120);
        // The root's own rectangle is drawn on it and is not a child, so its child count later
        // equals the size of the pool.
        taps = std::make_unique<CoverableTapEffects>(root);
    }
    void TearDown() override {
        // The manager is destroyed before the base class resets the player it was listening on.
        taps.reset();
        InputTest::TearDown();
    }
    void tap(double x, double y) {
        // Both events are only queued; nothing happens until the next tick, which delivers them
        // together.
        down(x, y);
        up(x, y);
    }
    std::vector<int> showing() const {
        std::vector<int> out;
        // Effects are numbered from 1, and effect(0) is null, so starting at 0 would dereference a
        // null pointer.
        for (int i = 1; i <= TapEffectManager::TAP_EFFECT_MAX; ++i)
            if (taps->effect(i)->isDisp()) out.push_back(i);
        return out;
    }
    std::shared_ptr<rt::Sprite> root;
    std::unique_ptr<CoverableTapEffects> taps;
};

TEST_F(TapEffectTest, PoolIsParkedOffStageAndTakesNoInput) {
    EXPECT_EQ(root->numChildren(), 30);  // the pool of thirty
    for (int i = 1; i <= TapEffectManager::TAP_EFFECT_MAX; ++i) {
        auto& e = taps->effect(i);
        EXPECT_FALSE(e->visible);
        EXPECT_EQ(e->x, 2000);
        EXPECT_FALSE(e->mouseEnabled);
        EXPECT_EQ(e->totalFrames(), EffectMC::LAST_FRAME);
    }
    EXPECT_EQ(taps->effect(0), nullptr);
}

TEST_F(TapEffectTest, TwoTapsInOneFrameStartOneEffectAtTheSecond) {
    tap(100, 100);
    tap(300, 500);
    tick();
    EXPECT_EQ(showing(), std::vector<int>{1});
    auto& e = taps->effect(1);
    EXPECT_EQ(e->x, 300);
    EXPECT_EQ(e->y, 500);
    EXPECT_TRUE(e->visible);
    EXPECT_EQ(root->getChildIndex(e.get()), root->numChildren() - 1) << "raised to the top";
    // The first effect is still playing one tick later, so this tap has to take the next free one,
    // number 2.
    tap(10, 10);
    tick();
    EXPECT_EQ(showing(), (std::vector<int>{1, 2}));
}

TEST_F(TapEffectTest, EffectRetiresAfterItsLastFrame) {
    tap(100, 100);
    tick();
    auto& e = taps->effect(1);
    // Starts at 1 because the tick above has already shown the first frame. The limit of 100 turns
    // an effect that never retires into a failed comparison instead of an endless loop.
    int frames = 1;
    while (e->isDisp() && frames < 100) {
        tick();
        ++frames;
    }
    EXPECT_EQ(frames, EffectMC::LAST_FRAME);
    EXPECT_FALSE(e->visible);
    EXPECT_EQ(e->x, 2000);
}

TEST_F(TapEffectTest, CoveredGameOrFullPoolShowsNothing) {
    taps->covered = true;
    tap(100, 100);
    tick();
    EXPECT_TRUE(showing().empty());
    taps->covered = false;

    // Fills the pool by hand at (5, 5) without any taps. The tap at (200, 200) then finds no free
    // effect, and x staying 5 everywhere proves that no running effect was taken over for it.
    for (int i = 1; i <= TapEffectManager::TAP_EFFECT_MAX; ++i) taps->effect(i)->startAnim(5, 5);
    tick(3);
    tap(200, 200);
    tick();
    EXPECT_EQ(showing().size(), 30u);
    for (int i = 1; i <= TapEffectManager::TAP_EFFECT_MAX; ++i) EXPECT_EQ(taps->effect(i)->x, 5);
}

TEST_F(TapEffectTest, DisableHidesEveryEffectAndStopsListening) {
    tap(100, 100);
    tick();
    tap(120, 100);
    tick();
    taps->effectDisable();
    EXPECT_FALSE(taps->isEffectEnabled());
    EXPECT_TRUE(showing().empty());
    EXPECT_FALSE(taps->effect(2)->visible);
    tap(100, 100);
    tick();
    EXPECT_TRUE(showing().empty());
    taps->effectEnable();
    // Disabling ended both running effects, so the pool is free again and this tap gets number 1,
    // not 3.
    tap(100, 100);
    tick();
    EXPECT_EQ(showing(), std::vector<int>{1});
}

}  // namespace
}  // namespace inputtest
