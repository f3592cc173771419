// The game menu: the dialog drops in after the open animation and only then takes presses; the volume
// sliders' mapping from the pointer to hundredths; the notices and the buttons.
#include "mc/pop/BaseSoundSlider.h"
#include "pop/MenuPop.h"
#include "screens_fixture.h"
#include "system/MySoundManager.h"

using namespace screentest;

namespace {

// The rig's own frame listener on main drives the menu: each ENTER_FRAME calls play_loop once, so
// ticks(n) is also how far the popup's own steps advance.
struct MenuRig : Rig {
    std::shared_ptr<game::MenuPop> menu;
    explicit MenuRig(const rt::DeviceProfile& profile = rt::DeviceProfile{}) : Rig(profile) {
        menu = game::MenuPop::create();
        main->addChild(menu);
        // The listener stays on main, so it holds the menu weakly; a strong pointer would keep the
        // menu alive for as long as the listener exists. Once the menu is gone, the listener does
        // nothing.
        main->addEventListener(rt::Ev::ENTER_FRAME, "test.menu", [w = std::weak_ptr(menu)](rt::Event&) {
            if (auto p = w.lock()) p->play_loop();
        });
    }
    void openAndLand() {
        menu->popOpen();
        // Both conditions are needed. The timeline stops while the state is still ANIM_OPEN,
        // because the dialog has yet to drop, so waiting on isPlaying alone would return too
        // early. The limit of 120 frames keeps a stuck animation from hanging the run.
        for (int i = 0; i < 120 && (menu->isPlaying() || menu->getAnimStat() != game::MenuPop::ANIM_NONE); ++i)
            ticks(1);
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_EQ(menu->getAnimStat(), game::MenuPop::ANIM_NONE);
        ticks(3);
    }
    // The track of a slider in stage units: left end and width.
    static std::pair<double, double> track(const std::shared_ptr<game::BaseSoundSlider>& s) {
        auto t = s->getChildByName("mc_dummyWidth");
        // Measured against the stage, so the result can go straight to Rig::down and Rig::move,
        // which take stage units.
        const rt::Rectangle b = t->getBounds(rt::Player::instance().stagePtr().get());
        return {b.x, b.width};
    }
    // These buttons are children of mc_dialog, while button_close hangs directly on the menu and
    // is fetched from there.
    rt::DisplayObjectPtr dialogButton(const std::string& n) {
        auto d = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(menu->getChildByName("mc_dialog"));
        return d->getChildByName(n);
    }
    // An effect that has no entry yet counts as not playing.
    bool sePlaying() { return sound().sm->se("SE_BUTTON") && sound().sm->se("SE_BUTTON")->isPlay(); }
};

}  // namespace

TEST(MenuPop, TheDialogDropsInAfterTheOpenAnimationAndPressesWaitForIt) {
    MenuRig rig;
    rig.menu->popOpen();
    EXPECT_EQ(rig.menu->stat(), 1);
    auto dialog = rig.menu->getChildByName("mc_dialog");
    EXPECT_FALSE(dialog->visible);
    // The dialog waits hidden, 30 units above its resting place at y 0.
    EXPECT_EQ(dialog->y, -30);
    // A press on the title button while the popup opens is dropped.
    ticks(3);
    Rig::tapObject(rig.dialogButton("button_share"));
    // One counter runs through both loops: at most 40 frames for the timeline, then up to 200 in
    // total for the drop as well.
    int frames = 0;
    while (rig.menu->isPlaying() && frames < 40) {
        ticks(1);
        ++frames;
    }
    EXPECT_EQ(rig.menu->getAnimStat(), game::MenuPop::ANIM_OPEN);
    EXPECT_TRUE(dialog->visible);
    while (rig.menu->getAnimStat() == game::MenuPop::ANIM_OPEN && frames < 200) {
        ticks(1);
        ++frames;
    }
    EXPECT_EQ(dialog->y, 0) << "landed";
    EXPECT_DOUBLE_EQ(dialog->alpha(), 1);
    // Checked only after landing, so a press that was merely held back until then would fail here
    // too.
    EXPECT_EQ(rig.menu->notifyParentShareOpen, 0) << "the early press was dropped";
    Rig::shot("menu_pop");

    ticks(3);
    Rig::tapObject(rig.dialogButton("button_share"));
    EXPECT_EQ(rig.menu->notifyParentShareOpen, 1);
    ticks(3);
    Rig::tapObject(rig.dialogButton("button_info"));
    EXPECT_EQ(rig.menu->notifyParentLineAtOpen, 1);
    ticks(3);
    // The desktop has no recommended-apps page: the button is not shown, and its place takes no tap.
    EXPECT_FALSE(rig.dialogButton("button_osusume")->visible);
    EXPECT_DOUBLE_EQ(rig.dialogButton("button_title")->x, 0) << "alone on its row, in the middle";
    // tapObject aims at the centre of the object's bounds and never looks at its visibility, so
    // this really presses the hidden button's place.
    Rig::tapObject(rig.dialogButton("button_osusume"));
    EXPECT_EQ(rig.ad->count("_start_jishaWall"), 0);
    EXPECT_TRUE(rig.menu->isOpen()) << "the buttons leave the menu open";

    ticks(3);
    Rig::tapObject(rig.menu->getChildByName("button_close"));
    EXPECT_EQ(rig.menu->stat(), 1) << "open until the close animation ends";
    EXPECT_FALSE(rig.menu->getChildByName("button_close")->visible);
    ticks(20);
    EXPECT_EQ(rig.menu->stat(), 0);
    // A closed menu is also moved away to x 2000, not only marked closed.
    EXPECT_EQ(rig.menu->x, 2000);
}

TEST(MenuPop, SlidersSetHundredthsClampedByTheEngineAndOnlyTheEffectsSliderSounds) {
    MenuRig rig;
    rig.openAndLand();
    struct Case {
        const char* what;
        double at;      // fraction of the track where the finger ends
        double expect;  // the stored volume
    };
    // The cases share one open menu. From the second on, each expected value differs from the one
    // before (0.33, 0, 1, 0.5, 0), so a drag that stored nothing would be noticed.
    const Case cases[] = {
        {"one third", 1.0 / 3, 0.33}, {"below 0", -0.25, 0},    {"beyond the end", 1.4, 1},
        {"half", 0.5, 0.5},           {"the very start", 0, 0},
    };
    for (bool music : {true, false}) {
        std::shared_ptr<game::BaseSoundSlider> slider =
            music ? std::static_pointer_cast<game::BaseSoundSlider>(rig.menu->bgmSlider())
                  : std::static_pointer_cast<game::BaseSoundSlider>(rig.menu->seSlider());
        const auto [left, width] = MenuRig::track(slider);
        const double y = slider->getBounds(rt::Player::instance().stagePtr().get()).y + 20;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(music ? "music: " : "effects: ") + c.what);
            // Silences the effect left over from the previous release, which would otherwise count
            // as a sound during this drag.
            rig.sound().stopSEAll();
            // No case ends at 0.8 of the track, so the stored value has to come from the move and
            // not from the press.
            Rig::down(left + width * 0.8, y);
            // The press needs a frame of its own before the drag counts as begun; the next test
            // shows that a release in the same frame changes nothing.
            ticks(1);
            EXPECT_TRUE(slider->dragging());
            Rig::move(left + width * c.at, y);
            ticks(2);  // the move is polled in the per-frame step, the slider takes it in the next
            EXPECT_FALSE(rig.sePlaying()) << "nothing sounds during the drag";
            Rig::up(left + width * c.at, y);
            ticks(1);
            EXPECT_FALSE(slider->dragging());
            const double stored = music ? rig.sound().bgmVol() : rig.sound().seVol();
            EXPECT_DOUBLE_EQ(stored, c.expect);
            EXPECT_DOUBLE_EQ(rig.main->so->data.get(music ? "bgmVol" : "seVol").toNumber(), c.expect);
            // After the one-third case the knob stands at 0.33 of the width, not under the finger
            // at 0.3333.
            EXPECT_NEAR(slider->getChildByName("mc_handler")->x, width * c.expect, 1e-9)
                << "the knob shows the kept value";
            EXPECT_EQ(rig.sePlaying(), !music) << "only the effects slider plays its effect on release";
            ticks(2);
        }
    }
}

TEST(MenuPop, APressAndReleaseInOneFrameChangeNothingAndAPressOutsideStartsNoDrag) {
    MenuRig rig;
    rig.openAndLand();
    auto slider = rig.menu->bgmSlider();
    const double before = rig.sound().bgmVol();
    const auto [left, width] = MenuRig::track(slider);
    const double y = slider->getBounds(rt::Player::instance().stagePtr().get()).y + 20;
    // No tick lies between the two events, so both reach the player in the same frame. Taken as a
    // drag, they would have stored 0.1.
    Rig::down(left + width * 0.1, y);
    Rig::up(left + width * 0.1, y);
    ticks(2);
    EXPECT_DOUBLE_EQ(rig.sound().bgmVol(), before);
    // A press elsewhere on the menu, then a move across the slider.
    Rig::down(320, 900);
    // The frame lets the press land outside the slider first; the pointer then crosses the track
    // while still held down.
    ticks(1);
    Rig::move(left + width * 0.1, y);
    ticks(1);
    Rig::up(left + width * 0.1, y);
    ticks(1);
    EXPECT_DOUBLE_EQ(rig.sound().bgmVol(), before);
    EXPECT_FALSE(slider->dragging());
}

TEST(MenuPop, OpeningShowsTheStoredVolumesAndTheTitleButtonChangesTheSceneAtOnce) {
    MenuRig rig;
    // Set after the menu was created but before it opens, so the knobs are right only if opening
    // reads the volumes again.
    rig.sound().setBgmVol(0.25);
    rig.sound().setSeVol(0.75);
    rig.openAndLand();
    const auto [left, width] = MenuRig::track(rig.menu->bgmSlider());
    (void)left;
    EXPECT_NEAR(rig.menu->bgmSlider()->getChildByName("mc_handler")->x, width * 0.25, 1e-9);
    EXPECT_NEAR(rig.menu->seSlider()->getChildByName("mc_handler")->x, width * 0.75, 1e-9);
    Rig::tapObject(rig.dialogButton("button_title"));
    EXPECT_TRUE(rig.main->sceneController->loading->isShown()) << "the scene change began";
    EXPECT_TRUE(rig.menu->isOpen()) << "the menu does not close first";
}

// Where the house ads exist (the phones), the recommended-apps button shows and opens their page.
TEST(MenuPop, TheRecommendedAppsButtonShowsAndOpensThePageOnAPhone) {
    rt::DeviceProfile phone;
    phone.platform = "android";
    phone.screenWidth = 640;
    phone.screenHeight = 1120;
    // The profile has to be complete here, since the base rig starts the player and the game with
    // it.
    MenuRig rig(phone);
    rig.openAndLand();
    EXPECT_TRUE(rig.dialogButton("button_osusume")->visible);
    Rig::tapObject(rig.dialogButton("button_osusume"));
    EXPECT_EQ(rig.ad->count("_start_jishaWall"), 1);
}
