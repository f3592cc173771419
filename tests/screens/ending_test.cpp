// The ending: its sequence, the first play's review request leading to the title, and the replay with its
// held finger and the interstitials and banner given back.
#include <algorithm>

#include "../support/person_identity.h"
#include "common/SplitText.h"
#include "pop/EndingPop.h"
#include "rt/text.h"
#include "screens_fixture.h"

using namespace screentest;
using game::EndingPop;

namespace {

struct EndingRig : Rig {
    std::shared_ptr<EndingPop> ending = EndingPop::create();
    std::vector<int> states;  // the state after each frame
    EndingRig() {
        main->addChild(ending);
        main->addEventListener(rt::Ev::ENTER_FRAME, "test.ending", [this](rt::Event&) {
            ending->play_loop();
            states.push_back(ending->animStat());
        });
    }
    int runUntil(int state, int limit = 3000) {
        int n = 0;
        while (ending->animStat() != state && n < limit) {
            ticks(1);
            ++n;
        }
        return n;
    }
    // Frames spent in a state over the whole run so far.
    int framesIn(int state) const {
        int n = 0;
        for (int s : states) n += s == state;
        return n;
    }
};

}  // namespace

TEST(EndingPop, FirstPlayRunsTheSequenceAndItsReviewRequestLeadsToTheTitle) {
    EndingRig rig;
    rig.ending->popOpen(0);
    EXPECT_EQ(rig.ending->stat(), 1);
    EXPECT_EQ(rig.ad->count("setHouchiOn(false)"), 1);
    EXPECT_EQ(rig.ad->count("setChudanFukkiOn(false)"), 1);
    auto roll = rig.ending->endRoll();
    auto logo = rig.ending->logo();
    const double rollY = roll->y, logoY = logo->y;

    ASSERT_LT(rig.runUntil(EndingPop::STAT_PHOTO_ANIM), 3000);
    EXPECT_EQ(rig.framesIn(EndingPop::STAT_HAIKEI_FADE), 19) << "20 steps of 0.05";
    EXPECT_EQ(rig.framesIn(EndingPop::STAT_DELAY), 24) << "one second";
    EXPECT_TRUE(rig.ending->photo()->visible);
    Rig::shot("ending_photo");
    ASSERT_LT(rig.runUntil(EndingPop::STAT_ENDROLL_MOVE), 3000);
    // Holding the screen does not speed a first ending up.
    Rig::down(320, 600);
    ticks(3);
    const double y0 = roll->y;
    ticks(1);
    EXPECT_EQ(y0 - roll->y, 4);
    Rig::up(320, 600);
    ticks(120);
    Rig::shot("ending_roll");
    ASSERT_LT(rig.runUntil(EndingPop::STAT_DELAY), 3000);
    EXPECT_EQ(logo->y, 560) << "the logo rests at 560";
    EXPECT_LE(roll->y - rig.ending->photo()->y, 375 + 1e-9) << "the roll pushed the photo up";
    ASSERT_LT(rig.runUntil(EndingPop::STAT_TAP_DISP), 3000);
    EXPECT_EQ(rig.framesIn(EndingPop::STAT_CLOSE_DISP), 50) << "entered at the end of a pause, then 50 steps of 0.02";
    // A tap while the prompt fades in is dropped.
    ticks(10);
    Rig::tap(320, 600);
    ASSERT_LT(rig.runUntil(EndingPop::STAT_TAP_DELAY), 3000);
    ticks(3);
    EXPECT_EQ(rig.ending->animStat(), EndingPop::STAT_TAP_DELAY);
    Rig::shot("ending_tap");
    Rig::tap(320, 600);
    EXPECT_EQ(rig.ending->animStat(), EndingPop::STAT_REVIEW);
    auto review = rig.ending->reviewPop();
    ASSERT_TRUE(review);
    EXPECT_EQ(review->parent(), rig.ending);
    EXPECT_FALSE(rig.ending->getChildByName("mc_displayTap")->visible) << "no tap prompt beside the request";
    ticks(12);
    Rig::shot("ending_review");
    auto dialog = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(review->getChildByName("mc_dialog"));
    Rig::tapObject(dialog->getChildByName("button_review"));
    EXPECT_TRUE(review->leaving());
    EXPECT_EQ(rt::sys::openedURLs().size(), 1u);
    EXPECT_TRUE(rig.main->sceneController->loading->isShown()) << "on the way to the title";
    EXPECT_EQ(rig.ad->count("setHouchiOn(true)"), 1);
    EXPECT_EQ(rig.ad->count("setChudanFukkiOn(true)"), 1);
    ticks(3);
    Rig::tapObject(dialog->getChildByName("button_review"));
    EXPECT_EQ(rt::sys::openedURLs().size(), 1u) << "a second press does nothing";
    EXPECT_FALSE(rig.ending->notifyParentEnd);

    // Opened again: the clips are back at their placed heights and full alpha.
    rig.ending->popOpen(0);
    EXPECT_EQ(roll->y, rollY);
    EXPECT_EQ(logo->y, logoY);
    EXPECT_DOUBLE_EQ(roll->alpha(), 1);
    EXPECT_EQ(rig.ending->photo()->currentFrame(), 1);
}

TEST(EndingPop, AReplayRollsFasterWhileHeldEndsOnATapAndGivesTheAdsBack) {
    EndingRig rig;
    rig.ending->popOpen(1);
    ASSERT_LT(rig.runUntil(EndingPop::STAT_ENDROLL_MOVE), 3000);
    auto roll = rig.ending->endRoll();
    ticks(1);
    struct Step {
        const char* what;
        int pointer;  // 0 none, 1 down, 2 up, 3 leave the ending
        double expect;
    };
    for (const Step& s : {Step{"released", 0, 4}, Step{"held", 1, 12}, Step{"still held", 0, 12}, Step{"let go", 2, 4},
                          Step{"held again", 1, 12}}) {
        if (s.pointer == 1) Rig::down(320, 600);
        if (s.pointer == 2) Rig::up(320, 600);
        ticks(1);
        const double y0 = roll->y;
        ticks(1);
        EXPECT_EQ(y0 - roll->y, s.expect) << s.what;
    }
    ASSERT_LT(rig.runUntil(EndingPop::STAT_DELAY), 3000);
    EXPECT_EQ(rig.ending->holdState(), EndingPop::TAP_UP) << "the hold ends when the roll stops";
    Rig::up(320, 600);
    ASSERT_LT(rig.runUntil(EndingPop::STAT_TAP_DELAY), 3000);
    EXPECT_EQ(rig.ad->count("setHouchiOn(true)"), 0);
    Rig::tap(320, 600);
    EXPECT_EQ(rig.ending->notifyParentEnd, 1);
    EXPECT_EQ(rig.ending->stat(), 0);
    EXPECT_EQ(rig.ending->x, 2000);
    EXPECT_FALSE(rig.ending->reviewPop()) << "a replay never asks for a review";
    EXPECT_EQ(rig.ad->count("setHouchiOn(true)"), 1);
    EXPECT_EQ(rig.ad->count("setChudanFukkiOn(true)"), 1);
    EXPECT_EQ(rig.ad->count("showFooter"), 1);
}

// The end roll names every person of the story once, by the name of his or her last row: the master first,
// then everyone in the order in which the chapters bring them, those that no chapter brings last.
TEST(EndingPop, TheEndRollNamesEveryPersonInTheOrderOfTheirFirstChapter) {
    EndingRig rig;
    auto& t = *rig.main->dataTable;
    auto roll = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(rig.ending->endRoll());
    ASSERT_TRUE(roll);
    std::vector<std::string> names;  // the roll's names, in its order
    for (int i = 0; i < roll->numChildren(); ++i)
        if (auto tf = std::dynamic_pointer_cast<rt::TextField>(roll->getChildAt(i)))
            for (const auto& part : game::splitText(tf->text(), ' '))
                if (!part.empty()) names.push_back(part);
    const auto ids = testpersons::identities(t);
    std::vector<const testpersons::Identity*> order;
    auto bring = [&](int p) {
        for (const auto& id : ids)
            if (id.rows.count(p) && std::find(order.begin(), order.end(), &id) == order.end()) order.push_back(&id);
    };
    bring(1);  // the master
    for (int i = 1; i <= t.getScenarioChronologyMax(); ++i)
        for (int p : game::splitNumbers(t.getScenarioAppearanceCharactor(t.getScenarioChronologyShortcut(i)))) bring(p);
    const size_t brought = order.size();
    for (const auto& id : ids) bring(*id.rows.begin());
    EXPECT_EQ(brought, order.size()) << "every person comes in a chapter";
    // Each name is a family and a given name ("日向 誠一"): two words of the roll's text.
    std::vector<std::string> want;
    for (const auto* id : order) want.push_back(t.getPersonName(id->lastRow));
    std::vector<std::string> got;
    for (size_t k = 0; k + 1 < names.size(); ++k)
        for (const auto& w : want)
            if (w == names[k] + " " + names[k + 1] || w == names[k]) got.push_back(w);
    for (const char* missing : {"春野 千夏", "大河内 剛", "日向 湊", "橘 ことね"})
        EXPECT_NE(std::find(got.begin(), got.end(), missing), got.end()) << missing;
    EXPECT_EQ(got, want);
}
