// The review request's three stages and the messenger popup: what each button does, what is shown when,
// presses during the animations dropped.
#include "pop/LineAtPop.h"
#include "pop/ReviewPop.h"
#include "screens_fixture.h"

using namespace screentest;
using game::ReviewPop;

namespace {

// Returns with the open animation still running, as no frame passes here. Callers tick about 12
// frames before a press is taken.
template <class P>
std::shared_ptr<P> opened(Rig& rig, const char* key) {
    auto pop = P::create();
    rig.main->addChild(pop);
    rig.main->addEventListener(rt::Ev::ENTER_FRAME, key, [w = std::weak_ptr(pop)](rt::Event&) {
        if (auto p = w.lock()) p->play_loop();
    });
    pop->popOpen();
    return pop;
}

// Gives null when the popup has no mc_dialog or no such child; shown() reads the result unchecked,
// so it needs a popup with all five buttons.
rt::DisplayObjectPtr inDialog(const std::shared_ptr<game::BasePop>& pop, const std::string& name) {
    auto d = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(pop->getChildByName("mc_dialog"));
    return d ? d->getChildByName(name) : nullptr;
}

std::string shown(const std::shared_ptr<game::BasePop>& pop) {
    std::string s;
    // The names come out in the order of this list, not of the dialog's children, so the expected
    // strings must follow it.
    for (const char* b : {"button_boring", "button_fun", "button_dontReview", "button_review", "button_close"})
        if (inDialog(pop, b)->visible) s += std::string(s.empty() ? "" : " ") + b;
    return s;
}

}  // namespace

TEST(ReviewPop, FunLeadsToTheReviewQuestionAndEitherAnswerToTheThanks) {
    struct Case {
        std::vector<std::string> presses;
        bool reviewOpened;
    };
    for (const Case& c : {Case{{"button_fun", "button_review"}, true}, Case{{"button_fun", "button_dontReview"}, false},
                          Case{{"button_boring"}, false}}) {
        // Each case gets its own rig, because the opened addresses and ad calls below are counted
        // from zero.
        Rig rig;
        auto pop = opened<ReviewPop>(rig, "test.review");
        EXPECT_EQ(rig.ad->count("closeRectan"), 1);
        EXPECT_EQ(pop->getReviewStat(), ReviewPop::STAT_IS_FUN);
        EXPECT_EQ(shown(pop), "button_boring button_fun") << "the close button waits for the thanks";
        ticks(1);
        // Had this press been taken, the stage would already be STAT_IS_REVIEW.
        Rig::tapObject(inDialog(pop, "button_fun"));  // during the open animation: dropped
        EXPECT_EQ(pop->getReviewStat(), ReviewPop::STAT_IS_FUN);
        ticks(12);
        // Only the button_boring case has a single press, so the picture is taken once.
        if (c.presses.size() == 1) Rig::shot("review_pop_questionnaire");
        for (const auto& b : c.presses) {
            Rig::tapObject(inDialog(pop, b));
            ticks(3);
            if (b == "button_fun") {
                EXPECT_EQ(pop->getReviewStat(), ReviewPop::STAT_IS_REVIEW);
                EXPECT_EQ(shown(pop), "button_dontReview button_review");
                if (c.reviewOpened) Rig::shot("review_pop_review");
            }
        }
        // All three paths end at the thanks; they differ only in whether a page was opened, which
        // button_review alone does.
        EXPECT_EQ(pop->getReviewStat(), ReviewPop::STAT_CLOSE);
        EXPECT_EQ(shown(pop), "button_close");
        if (c.reviewOpened) Rig::shot("review_pop_thanks");
        const auto& urls = rt::sys::openedURLs();
        EXPECT_EQ(urls.size(), c.reviewOpened ? 1u : 0u);
        // The condition also keeps back() from being called on an empty list.
        if (c.reviewOpened) { EXPECT_EQ(urls.back(), "https://api.example-cafe.jp/api_v1/review.php?app_id=192"); }
        Rig::tapObject(inDialog(pop, "button_close"));
        ticks(10);
        EXPECT_EQ(pop->stat(), 0);
        EXPECT_EQ(pop->notifyParentAdActivate(), 1);
    }
}

TEST(LineAtPop, TheAddButtonOpensTheFriendPageAndThePopupStaysOpen) {
    Rig rig;
    auto pop = opened<game::LineAtPop>(rig, "test.lineAt");
    ticks(12);
    Rig::shot("line_at_pop");
    for (int i = 1; i <= 2; ++i) {
        Rig::tapObject(inDialog(pop, "button_add"));
        ticks(3);
        // Each press adds one entry, so the second round expects two. The assertion is fatal
        // because back() below needs a non-empty list.
        ASSERT_EQ(rt::sys::openedURLs().size(), static_cast<size_t>(i));
        EXPECT_EQ(rt::sys::openedURLs().back(), "https://api.example-cafe.jp/kb-friend?192-banner");
        EXPECT_TRUE(pop->isOpen());
    }
    // A closing popup still reports stat 1. Had the popOpen below taken effect, the popup would
    // not be at stat 0 and hidden ten frames later.
    Rig::tapObject(inDialog(pop, "button_close"));
    EXPECT_EQ(pop->stat(), 1) << "closing";
    pop->popOpen();  // opening a closing popup is ignored
    ticks(10);
    EXPECT_EQ(pop->stat(), 0);
    EXPECT_FALSE(pop->visible);
}
