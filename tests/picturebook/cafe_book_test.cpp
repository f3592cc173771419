// The picture book in the café: opened by the café's button over the running café, a watched chapter
// replayed from the story tab through the café's story popup.
#include "base/BaseWindow.h"
#include "lib/Loading.h"
#include "picturebook_fixture.h"
#include "pop/StoryPop.h"
#include "scene/StorePopLinks.h"
#include "scene/StoreScene.h"

namespace pbtest {
namespace {

using game::PictureBookPop;
using game::StoreScene;

class CafeBookTest : public BookTest {
  protected:
    // The café of a first play, run through its prologue and opening chapter until it is open.
    std::shared_ptr<StoreScene> openCafe() {
        m->sceneController->toScene(StoreScene::sceneClass());
        for (int i = 0; i < 400 && m->sceneController->getStartClass() != StoreScene::sceneClass(); ++i)
            cafetest::ticks(1);
        auto s = std::dynamic_pointer_cast<StoreScene>(m->sceneController->getStartScene());
        if (!s) return nullptr;
        for (int i = 0; i < 6000 && s->sceneStat() != StoreScene::STAT_STORE_OPEN; ++i) {
            if (i % 4 == 0) tapText(*s);
            cafetest::ticks(1);
        }
        for (int i = 0; i < 100 && m->sceneController->loading->isShown(); ++i) cafetest::ticks(1);
        return s;
    }
    static void tapText(StoreScene& s) {
        for (rt::DisplayObjectPtr pop :
             {rt::DisplayObjectPtr(s.popLinks().op.pop), rt::DisplayObjectPtr(s.storyPop())}) {
            auto box = std::dynamic_pointer_cast<game::BasePop>(pop);
            if (box && box->stat() > 0)
                if (auto w = box->getChild<game::BaseWindow>("mc_textWindow")) w->tap();
        }
    }
    // A tap on an object while the café steps everything (no stepping of the book by the test).
    void tapInCafe(const rt::DisplayObjectPtr& o) {
        const rt::Rectangle b = o->getBounds(rt::Player::instance().stagePtr().get());
        queue(rt::InputEvent::PointerDown, b.x + b.width / 2, b.y + b.height / 2);
        cafetest::ticks(2);
        queue(rt::InputEvent::PointerUp, b.x + b.width / 2, b.y + b.height / 2);
        cafetest::ticks(2);
    }
};

TEST_F(CafeBookTest, OpensFromTheCafeAndReplaysAWatchedChapter) {
    auto s = openCafe();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->sceneStat(), StoreScene::STAT_STORE_OPEN);
    auto pb = std::dynamic_pointer_cast<PictureBookPop>(s->popLinks().pictureBook.pop);
    ASSERT_TRUE(pb) << "the café has its picture book";
    cafetest::ticks(24);
    tapInCafe(s->getChildByName("button_pictureBook"));
    for (int i = 0; i < 60 && (pb->isPlaying() || pb->animStat() != PictureBookPop::ANIM_NONE); ++i) cafetest::ticks(1);
    ASSERT_TRUE(pb->isOpen());
    EXPECT_EQ(pb->selectedTab(), PictureBookPop::TAB_MENU);
    cafetest::ticks(4);
    bookShot("pb_0_cafe_menu");

    tapInCafe(pb->tabButton(PictureBookPop::TAB_STORY));
    ASSERT_EQ(pb->selectedTab(), PictureBookPop::TAB_STORY);
    cafetest::ticks(4);
    bookShot("pb_3b_cafe_story");
    ASSERT_TRUE(save().isScenarioWatches(tables().getScenarioChronologyShortcutToNo("1982_0")));
    EXPECT_FALSE(save().isObjective(game::Tables::OBJECTIVE_ALBUM));
    tapInCafe(pb->storyRow(1)->getChildByName("button_look"));
    EXPECT_TRUE(pb->parentNotifyStoryStart.empty()) << "the café took the tag";
    ASSERT_GT(s->storyPop()->stat(), 0);
    EXPECT_EQ(s->storyPop()->scenarioTag(), "1982_0");
    EXPECT_TRUE(save().isObjective(game::Tables::OBJECTIVE_ALBUM));
    EXPECT_TRUE(pb->isOpen()) << "the book stays open under the story";
    cafetest::ticks(80);
    bookShot("pb_7_cafe_replay");
}

}  // namespace
}  // namespace pbtest
