// The scroll list: drag threshold, glide, spring-back, short content, culling and the scroll bar.
#include <cmath>

#include "input_fixture.h"
#include "system/DepthManager.h"
#include "system/MyClickManager.h"
#include "system/MyScroll.h"

using game::MyClickManager;
using game::MyScroll;

namespace inputtest {
namespace {

// A list of `rows` rows of 560 x 100 px under a 400 px mask at y 100: the content's top starts at the mask's top.
class ScrollTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        panel = box(0, 0, 1, 1);
        mask = std::make_shared<rt::Shape>();
        mask->graphics().beginFill(0);
        mask->graphics().drawRect(0, 100, 640, 400);
        panel->addChild(mask);
    }
    void TearDown() override {
        scroll.reset();
        InputTest::TearDown();
    }
    void build(int rows) {
        content = std::make_shared<rt::Sprite>();
        content->y = 100;
        panel->addChild(content);
        content->setMask(mask);
        fill(rows);
        scroll = std::make_unique<MyScroll>(content);
        scroll->OrderDepth(1);
        scroll->movementReset();
        scroll->_start();
    }
    void fill(int rows) {
        for (int i = 0; i < rows; ++i) box<rt::MovieClip>(0, i * 100.0, 560, 100, content.get());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
            scroll->play_loop();
        }
    }
    // A drag from (x, y0) through each of ys, one pointer event per frame.
    void drag(double y0, std::vector<double> ys, bool release = true) {
        down(300, y0);
        frames(1);
        for (double y : ys) {
            move(300, y);
            frames(1);
        }
        if (release) {
            up(300, ys.empty() ? y0 : ys.back());
            tick();  // the release; the list's next frame is the caller's
        }
    }
    std::shared_ptr<rt::Sprite> panel;
    std::shared_ptr<rt::Shape> mask;
    std::shared_ptr<rt::Sprite> content;
    std::unique_ptr<MyScroll> scroll;
};

TEST_F(ScrollTest, MeasuresItsRangeAgainstTheMask) {
    build(10);
    EXPECT_EQ(scroll->maxY(), 100);
    EXPECT_EQ(scroll->minY(), -500);
    EXPECT_EQ(scroll->distance(), 600);
    EXPECT_EQ(scroll->getNowPercent(), 1);
    scroll->OrderDepth(0);
    EXPECT_EQ(content->y, -500);
    EXPECT_EQ(scroll->getNowPercent(), 0);
    scroll->OrderDepth(1.5);  // unclamped
    EXPECT_EQ(content->y, 400);
    EXPECT_EQ(scroll->getNowPercent(), 1);
}

// Rows that begin 13 px below the content's origin: the first row rests on the mask's top before and after a pull
// past the beginning (the range is measured from the content's own top, whichever side of its origin it lies).
TEST_F(ScrollTest, ContentWhoseTopLiesBelowItsOriginRestsOnTheMasksTop) {
    content = std::make_shared<rt::Sprite>();
    content->y = 100 - 13;
    panel->addChild(content);
    content->setMask(mask);
    for (int i = 0; i < 10; ++i) box<rt::MovieClip>(0, 13 + i * 100.0, 560, 100, content.get());
    scroll = std::make_unique<MyScroll>(content);
    EXPECT_EQ(scroll->maxY(), 87);
    EXPECT_EQ(scroll->minY(), -513);
    scroll->OrderDepth(1);
    scroll->movementReset();
    scroll->_start();
    const auto top = [&] { return content->getBounds(panel.get()).top(); };
    EXPECT_EQ(top(), 100);
    drag(300, {311, 400});
    frames(300);
    EXPECT_EQ(top(), 100) << "springs back to the mask's top, not 13 px lower";
    scroll->checkMySize();
    EXPECT_EQ(scroll->maxY(), 87) << "measuring again keeps the range";
}

TEST_F(ScrollTest, DragBeginsAfterMoreThan10Px) {
    build(10);
    scroll->OrderDepth(0.5);  // y -200
    drag(300, {290}, false);
    EXPECT_EQ(content->y, -200) << "10 px: no drag";
    EXPECT_EQ(scroll->getMouseDownFlg(), 1);
    move(300, 289);
    frames(1);
    EXPECT_EQ(content->y, -211) << "11 px: the whole distance at once";
    EXPECT_EQ(scroll->getMouseDownFlg(), 3);
    move(350, 280);
    frames(1);
    EXPECT_EQ(content->y, -220) << "then one to one, horizontal movement ignored";
}

TEST_F(ScrollTest, ReleaseGlidesAndAPressStopsAtOnce) {
    build(30);
    scroll->OrderDepth(0.5);
    const double y0 = content->y;
    drag(400, {380, 360}, false);  // last step 20 px up
    up(300, 360);
    tick();
    EXPECT_TRUE(scroll->isMoving());
    scroll->play_loop();
    EXPECT_NEAR(content->y, y0 - 40 - 0.92 * 20, 1e-9);
    frames(200);
    const double travel = y0 - 40 - content->y;
    EXPECT_NEAR(travel, 11.5 * 20, 3) << "about 11.5 v in all";
    EXPECT_EQ(scroll->getLoopMovementY(), 0);
    EXPECT_TRUE(scroll->isMoving()) << "a fast drag keeps isMoving until the next press";

    drag(400, {380, 360}, true);
    frames(3);
    const double gliding = content->y;
    down(300, 200);
    frames(5);
    EXPECT_EQ(content->y, gliding) << "stopped where it stood";
    EXPECT_FALSE(scroll->isMoving());
}

TEST_F(ScrollTest, SpringBackLandsOnTheBoundAfterAQuickRelease) {
    build(10);
    drag(300, {311, 400});  // the list's beginning 100 px below the mask's top
    EXPECT_EQ(content->y, 200);
    frames(1);
    EXPECT_NEAR(content->y, 200 - 100 * 0.115, 1e-9) << "0.115 of the distance in the first frame";
    frames(200);
    EXPECT_EQ(content->y, 100) << "exactly on MAX_Y";
}

TEST_F(ScrollTest, SpringBackAfterASlowReleaseRestsJustShort) {
    build(10);
    drag(300, {311, 399.5, 400});  // the last step is half a pixel
    frames(300);
    EXPECT_GT(content->y, 100);
    EXPECT_LT(content->y, 101.74);
}

TEST_F(ScrollTest, ContentShorterThanTheMaskDoesNotScroll) {
    auto thumb = box(620, 0, 20, 40, panel.get());
    auto track = box(620, 100, 20, 400, panel.get());
    auto clicks = std::make_shared<MyClickManager>(0);
    build(2);
    scroll->toUseDepthMeter(thumb, track, nullptr, nullptr, clicks);
    EXPECT_EQ(scroll->distance(), 0);
    EXPECT_EQ(scroll->minY(), 100);
    drag(200, {150, 120});
    EXPECT_EQ(content->y, 20);
    frames(300);
    EXPECT_NEAR(content->y, 100, 1.74) << "back to where it stood at checkMySize";
    EXPECT_EQ(scroll->getNowPercent(), 1) << "no range: the list counts as at its start";
    EXPECT_TRUE(std::isfinite(thumb->y));
    EXPECT_EQ(thumb->y, scroll->depthMeter()->minY()) << "the thumb stays at the start of its track";
}

TEST_F(ScrollTest, CullingHidesRowsWhollyOutsideTheMask) {
    build(10);
    auto row = [&](int i) { return content->getChildAt(i + 1); };  // child 0 is the hit rectangle
    scroll->OrderDepth(0.5);                                       // y -200: rows 2..6 meet the mask (100..500)
    frames(1);
    std::vector<bool> shown;
    for (int i = 0; i < 10; ++i) shown.push_back(row(i)->visible);
    // The row height is the margin on both sides: rows 2..8 stay visible.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, true, true, true, true, true, false}));

    row(4)->visible = false;  // hidden by its owner, within the mask
    scroll->OrderDepth(0.51);
    frames(1);
    EXPECT_TRUE(row(4)->visible);

    // The owner replaces the rows by as many new ones: the new rows are culled.
    while (content->numChildren() > 1) content->removeChildAt(1);
    fill(10);
    scroll->checkMySize();
    scroll->OrderDepth(0);
    frames(1);
    EXPECT_FALSE(row(0)->visible);
    EXPECT_TRUE(row(9)->visible);

    // Heights are kept with the rows; a row that grew is measured again once the owner calls checkMySize.
    scroll->OrderDepth(1);  // y 100: row 6 (700..800) is hidden, its top less its height lies below the mask
    frames(1);
    EXPECT_FALSE(row(6)->visible);
    box(0, 0, 560, 300, static_cast<rt::DisplayObjectContainer*>(row(6).get()));
    scroll->checkMySize();
    scroll->OrderDepth(0.999);
    frames(1);
    EXPECT_TRUE(row(6)->visible) << "700 - 300 lies inside the mask";
    scroll->OrderDepth(0);
    frames(1);
    EXPECT_FALSE(row(0)->visible);

    scroll->_remove();
    EXPECT_FALSE(row(0)->visible) << "the rows keep what the last culling gave them";
    content->y = 100;
    scroll->play_loop();
    EXPECT_FALSE(row(0)->visible);
}

TEST_F(ScrollTest, ScrollBarFollowsAndDrivesTheList) {
    auto thumb = box(620, 0, 20, 40, panel.get());
    auto track = box(620, 100, 20, 400, panel.get());
    auto upBtn = box(600, 50, 40, 40, panel.get());
    auto downBtn = box(600, 510, 40, 40, panel.get());
    auto clicks = std::make_shared<MyClickManager>(0);
    build(10);
    thumb->y = 333;
    scroll->toUseDepthMeter(thumb, track, upBtn, downBtn, clicks);
    auto* bar = scroll->depthMeter();
    EXPECT_EQ(bar->minY(), 120);
    EXPECT_EQ(bar->maxY(), 480);
    bar->synchroDepth(0);
    EXPECT_EQ(thumb->y, 333) << "the first ratio 0 leaves the thumb where it stands";
    scroll->OrderDepth(1);
    EXPECT_EQ(thumb->y, 120);
    scroll->OrderDepth(0);
    EXPECT_EQ(thumb->y, 480);

    // Up button at ratio 0.98: to 1, not beyond.
    scroll->OrderDepth(0.98);
    down(620, 70);
    up(620, 70);
    frames(1);
    EXPECT_EQ(scroll->getNowPercent(), 1);
    EXPECT_EQ(content->y, 100);

    // Dragging the thumb along the track moves the list.
    down(630, 300);
    frames(1);
    move(630, 390);
    frames(1);
    EXPECT_EQ(thumb->y, 390);
    EXPECT_NEAR(scroll->getNowPercent(), (480 - 390) / 360.0, 1e-9);
    move(630, 495);
    frames(1);
    EXPECT_EQ(thumb->y, 480) << "clamped to the thumb's range";
    move(300, 300);  // leaving the track ends the drag
    frames(1);
    move(630, 200);
    frames(1);
    EXPECT_EQ(thumb->y, 480);
    up(630, 200);
    frames(1);

    scroll->toEjectDepthMeter();
    EXPECT_FALSE(clicks->hitCheck(track));
    EXPECT_FALSE(clicks->hitCheck(upBtn));
}

}  // namespace
}  // namespace inputtest
