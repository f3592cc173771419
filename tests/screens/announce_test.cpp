// The new-menu announcement's frame-exact sequence at 24 fps, and the new-year banner's greeting, timing and
// fades.
#include "pop/NewMenuPop.h"
#include "pop/NewYearDirectionPop.h"
#include "screens_fixture.h"

using namespace screentest;
using game::NewMenuPop;
using game::NewYearDirectionPop;

namespace {

// Registers a listener on the main object that calls the pop's `play_loop` once per `ENTER_FRAME`,
// so one `ticks(1)` advances the sequence by one step. The listener holds the pop weakly: it does
// not keep it alive and does nothing once it is gone.
template <class P>
void stepEachFrame(Rig& rig, const std::shared_ptr<P>& p, const char* key) {
    rig.main->addEventListener(rt::Ev::ENTER_FRAME, key, [w = std::weak_ptr(p)](rt::Event&) {
        if (auto q = w.lock()) q->play_loop();
    });
}

}  // namespace

TEST(NewMenuPop, RunsItsSequenceFrameByFrameAt24FpsAndTakesTheCloseButtonOnlyAtTheEnd) {
    Rig rig;
    ASSERT_EQ(rig.main->fps, 24);
    auto pop = NewMenuPop::create();
    rig.main->addChild(pop);
    stepEachFrame(rig, pop, "test.newMenu");
    auto card = pop->getChildByName("mc_dialog");
    auto logo = pop->getChildByName("mc_logo");
    auto bg = pop->getChildByName("mc_haikei");
    auto close = pop->getChildByName("button_close");
    // The placed heights are read before `popOpen`, which moves the card 230 down and hides it.
    // The checks after the loop compare against these values.
    const double cardY = card->y, logoY = logo->y;
    // The release comes before `popOpen`, which takes the number and the name it shows from the
    // released dish.
    rig.main->saveDataManager->menuRelease(7);
    pop->popOpen();
    EXPECT_EQ(pop->numberText(), "07");
    EXPECT_EQ(pop->nameText(), "オムライス");
    EXPECT_EQ(rig.ad->count("closeFooter"), 1);
    EXPECT_EQ(card->y, cardY + 230);
    EXPECT_FALSE(card->visible);

    // The state after each frame, and the frame on which each state began.
    std::vector<std::pair<int, int>> starts;  // state, frame
    // No state equals -1 after the first frame, so the fade-in is recorded as starting on frame 1.
    int last = -1;
    int frame = 0;
    auto glory = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(card)->getChildByName("mc_glory");
    // An `ANIM_END` seen in the first 31 passes does not stop the loop, but it would still enter
    // `starts` and fail the checks below. The cap of 400 keeps a stuck sequence from hanging the
    // test.
    for (; frame < 400 && !(pop->animStat() == NewMenuPop::ANIM_END && frame > 30); ++frame) {
        if (frame == 5) {  // dropped: not at the end yet
            Rig::down(close->x, close->y);
            Rig::up(close->x, close->y);
        }
        ticks(1);
        // Frames count from 1 because the tick has already run: the first pass, with `frame` 0,
        // stores {ANIM_FADE_IN, 1}. The assignment inside the braces updates `last` along with the
        // entry.
        if (pop->animStat() != last) starts.push_back({last = pop->animStat(), frame + 1});
        if (frame + 1 == 10) { EXPECT_DOUBLE_EQ(bg->alpha(), 1) << "ten steps of 0.1 reach 1 exactly"; }
    }
    // Six entries must exist before indexes 0 to 5 are read, and index 6 waits for the exact count
    // of 7 below. That count also rules out any extra state change; only `ANIM_DELAY` comes twice.
    ASSERT_GE(starts.size(), 6u);
    EXPECT_EQ(starts[0], std::make_pair(NewMenuPop::ANIM_FADE_IN, 1));
    EXPECT_EQ(starts[1], std::make_pair(NewMenuPop::ANIM_DELAY, 10));
    EXPECT_EQ(starts[2], std::make_pair(NewMenuPop::ANIM_DIALOG_MOVE, 22)) << "a pause of int(24 x 0.5) = 12 frames";
    EXPECT_EQ(starts[3].first, NewMenuPop::ANIM_LOGO_FADE_IN);
    // The length of the fall is not fixed here, so the later starts are checked relative to this
    // one: 10 frames of logo fade, then a pause of 36.
    EXPECT_GT(starts[3].second, 22) << "the fall takes frames of its own";
    EXPECT_EQ(starts[4], std::make_pair(NewMenuPop::ANIM_DELAY, starts[3].second + 10));
    EXPECT_EQ(starts[5], std::make_pair(NewMenuPop::ANIM_UP_OVERALL, starts[4].second + 36)) << "int(24 x 1.5)";
    ASSERT_EQ(starts.size(), 7u);
    EXPECT_EQ(starts[6].first, NewMenuPop::ANIM_END);
    EXPECT_EQ(card->y, cardY) << "the card rests where it was placed";
    EXPECT_EQ(logo->y, logoY);
    EXPECT_DOUBLE_EQ(logo->alpha(), 1);
    EXPECT_TRUE(close->visible);
    EXPECT_EQ(rig.ad->count("showRectan(mc_adDummy)"), 1);
    // Nothing set `readyRectan` in this rig, so the request is made but the frame stays hidden.
    EXPECT_FALSE(pop->getChildByName("mc_adFrame")->visible) << "no rectangle to frame";
    EXPECT_TRUE(pop->isOpen()) << "the early press was dropped";
    Rig::shot("new_menu_pop");

    ticks(4);
    // The rotation is taken just before the press, so a different value after the fade shows that
    // the glow kept turning while the pop closed.
    const double turn = glory->rotation;
    Rig::tapObject(close);
    EXPECT_EQ(pop->animStat(), NewMenuPop::ANIM_CLOSE);
    EXPECT_EQ(rig.ad->count("closeRectan"), 1);
    EXPECT_FALSE(card->visible);
    int closing = 0;
    while (pop->isOpen() && closing < 40) {
        ticks(1);
        ++closing;
    }
    EXPECT_EQ(closing, 10) << "ten steps of 0.1 after the press";
    EXPECT_NE(glory->rotation, turn) << "the glow turns during the fade";
    // Closing leaves the pop parked at x 2000 with the background's alpha back at 1, although the
    // fade had just taken it down.
    EXPECT_EQ(pop->x, 2000);
    EXPECT_DOUBLE_EQ(bg->alpha(), 1);
    EXPECT_EQ(rig.ad->count("showFooter"), 1) << "the banner comes back at the end of the fade-out";
}

// Padding only widens: 0 becomes "00", while 100 keeps its three digits and is not cut to two.
TEST(NewMenuPop, NumbersBelowTenTakeALeadingZero) {
    struct Case {
        int n;
        const char* shown;
    };
    for (const Case& c : {Case{7, "07"}, Case{12, "12"}, Case{0, "00"}, Case{100, "100"}})
        EXPECT_EQ(NewMenuPop::twoDigits(c.n), c.shown);
}

// Only the first "@" and the first "##" are replaced. In the last case "@と@##a##b" with level 2
// keeps its second "@" and second "##" as plain text.
TEST(NewYearDirectionPop, GreetingTakesTheYearCountAndALineBreakOnce) {
    const std::string p = "開店してから@年目になりました。##今年も1年がんばりましょう。";
    struct Case {
        std::string pattern;
        int level;
        std::string shown;
    };
    for (const Case& c : {Case{p, 1, "開店してから1年目になりました。\n今年も1年がんばりましょう。"},
                          Case{p, 35, "開店してから35年目になりました。\n今年も1年がんばりましょう。"},
                          Case{"@と@##a##b", 2, "2と@\na##b"}})
        EXPECT_EQ(NewYearDirectionPop::greetingFor(c.pattern, c.level), c.shown);
}

TEST(NewYearDirectionPop, ShowsTheEraAndYearWaitsASecondForATapAndFadesTheGreetingFirst) {
    Rig rig;
    auto banner = NewYearDirectionPop::create();
    rig.main->addChild(banner);
    stepEachFrame(rig, banner, "test.newYear");
    // Construction already raises this counter to 1. It is set back to 0 below so that the 1
    // expected at the end can come only from the closing.
    EXPECT_EQ(banner->parentAnimEnd, 1) << "the end step at construction";
    EXPECT_FALSE(banner->visible);
    banner->parentAnimEnd = 0;

    rig.main->saveDataManager->testTimeTravel(1983);
    banner->openMoveSet();
    auto tag = banner->getChildByName("mc_tag");
    EXPECT_EQ(tag->x, -680);
    EXPECT_TRUE(banner->visible);
    EXPECT_EQ(banner->getAnimStat(), NewYearDirectionPop::ANIM_END) << "no movement before animStart";
    // The year count starts at 1 in 1983, so it is the year minus 1982; 2017 gives 35 in the next
    // test.
    EXPECT_NE(banner->greetingText().find("開店してから1年目になりました。"), std::string::npos);
    banner->animStart();
    EXPECT_EQ(banner->eraText(), "昭和58");
    EXPECT_EQ(banner->yearText(), "1983年");
    banner->animStart();  // ignored while it animates
    EXPECT_EQ(banner->getAnimStat(), NewYearDirectionPop::ANIM_MOVE);

    int frames = 0;
    while (banner->getAnimStat() == NewYearDirectionPop::ANIM_MOVE && frames < 200) {
        ticks(1);
        ++frames;
    }
    EXPECT_EQ(tag->x, 0) << "the tag rests at its placed x";
    // Taps before the greeting is fully shown and a second has passed are lost.
    int waited = 0;
    // The tap on pass 10 must change nothing: had it been taken, the banner would have left this
    // state early, `waited` would fall short of 24 and the close notice would already be counted.
    while (banner->getAnimStat() == NewYearDirectionPop::ANIM_TAP_DELAY && waited < 100) {
        if (waited == 10) {
            Rig::down(320, 560);
            Rig::up(320, 560);
        }
        ticks(1);
        ++waited;
    }
    EXPECT_EQ(waited, 24) << "one second at 24 fps";
    EXPECT_EQ(banner->parentNotifyClose, 0);
    Rig::shot("new_year_banner");
    auto msg = banner->getChildByName("txt_msg");
    EXPECT_DOUBLE_EQ(msg->alpha(), 1);
    Rig::tap(320, 560);
    EXPECT_EQ(banner->parentNotifyClose, 1);
    EXPECT_EQ(banner->getAnimStat(), NewYearDirectionPop::ANIM_CLOSE);
    int fade = 0;
    bool greetingGoneFirst = false;
    while (banner->getAnimStat() == NewYearDirectionPop::ANIM_CLOSE && fade < 60) {
        ticks(1);
        ++fade;
        // True once some frame shows the greeting at zero while the banner itself can still be
        // seen. Fading both together would never set it.
        if (msg->alpha() <= 0 && banner->alpha() > 0) greetingGoneFirst = true;
    }
    EXPECT_TRUE(greetingGoneFirst);
    EXPECT_LE(fade, 20);
    EXPECT_EQ(banner->parentAnimEnd, 1);
    EXPECT_FALSE(banner->visible);
    // The banner is hidden through `visible`, and both alphas return to 1, so the next opening
    // does not start faded out.
    EXPECT_DOUBLE_EQ(banner->alpha(), 1);
    EXPECT_DOUBLE_EQ(msg->alpha(), 1);
}

TEST(NewYearDirectionPop, TheLastYearAlwaysTakesTheLastGreetingAndAYearWithoutAnEraShowsOnlyTheYear) {
    Rig rig;
    auto banner = NewYearDirectionPop::create();
    rig.main->addChild(banner);
    rig.main->saveDataManager->testTimeTravel(2017);
    // One match would not show that the greeting is the same on each opening, so the banner is
    // opened five times.
    for (int i = 0; i < 5; ++i) {
        banner->openMoveSet();
        EXPECT_EQ(banner->greetingText(), "開店してから35年目になりました。\rあっという間でしたね。");
    }
    rig.main->saveDataManager->testTimeTravel(2030);
    banner->openMoveSet();
    banner->animStart();
    EXPECT_EQ(banner->eraText(), "");
    EXPECT_EQ(banner->yearText(), "2030年");
}

// With a page rectangle to show, its frame is drawn around it once the announcement has come to rest.
TEST(NewMenuPop, TheAdFrameShowsOnlyWhenARectangleFillsIt) {
    Rig rig;
    // Set before the pop opens, so that the rectangle is ready when the sequence reaches its end;
    // the first test covers the opposite case.
    rig.ad->readyRectan = true;
    auto pop = NewMenuPop::create();
    rig.main->addChild(pop);
    stepEachFrame(rig, pop, "test.newMenuFrame");
    rig.main->saveDataManager->menuRelease(7);
    pop->popOpen();
    // This wait relies on `popOpen` having left `ANIM_END`. Otherwise it would stop at once and
    // the frame would be checked before the announcement ran.
    for (int i = 0; i < 400 && pop->animStat() != NewMenuPop::ANIM_END; ++i) ticks(1);
    ASSERT_EQ(pop->animStat(), NewMenuPop::ANIM_END);
    EXPECT_TRUE(pop->getChildByName("mc_adFrame")->visible);
}
