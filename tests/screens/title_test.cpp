// The title scene: the house full-screen ad on the first title of a run, buttons held back while a
// full-screen ad covers the title, the last year's picture, the messenger popup, hidden developer buttons,
// the display correction, the top buttons' labels inside their buttons, and the café's music, audible in
// what the program plays.
#include <array>
#include <cmath>
#include <cstdio>

#include "../services/wav_io.h"
#include "lib/Pro.h"
#include "lib/SysUtil.h"
#include "pop/LineAtPop.h"
#include "scene/StoreScene.h"
#include "screens_fixture.h"

using namespace screentest;
using game::TitleScene;

namespace {

// Asks for a scene and plays frames until it is up, at most 300 of them. Going from the title to
// the title, the start class already matches before anything has happened, so the loop also waits
// for the loading screen to go. When the bound runs out nothing is reported here; the caller's own
// checks have to notice it.
void changeTo(Rig& rig, game::SceneClassRef cls) {
    rig.main->sceneController->toScene(cls);
    for (int i = 0; i < 300 && (rig.main->sceneController->loading->isShown() ||
                                rig.main->sceneController->getStartClass() != cls);
         ++i)
        ticks(1);
    ticks(4);  // past the buttons' re-tap guard
}

}  // namespace

// The counts in rig.ad run on through the whole test: 1 after the first title, still 1 after the
// trip to the store, 2 after the reset. So reset() forgets that the ad was started but leaves the
// recorded calls alone. The three title entries account for the three closeFooter calls.
TEST(TitleScene, TheHouseFullScreenAdStartsOnTheFirstTitleOfARunOnly) {
    Rig rig;
    changeTo(rig, TitleScene::sceneClass());
    EXPECT_EQ(rig.ad->count("_start_jishaZengamen"), 1);
    changeTo(rig, game::StoreScene::sceneClass());
    changeTo(rig, TitleScene::sceneClass());
    EXPECT_EQ(rig.ad->count("_start_jishaZengamen"), 1) << "back from the café: not again";
    rig.ad->reset();  // the restart after a long suspension
    changeTo(rig, TitleScene::sceneClass());
    EXPECT_EQ(rig.ad->count("_start_jishaZengamen"), 2);
    EXPECT_GE(rig.ad->count("closeFooter"), 3) << "every title closes the footer banner";
}

// The test plays the part of the ads by setting the display flags itself. The title notices a flag
// only in a tick, so one tick stands between each change of dispZengamen and the check of the
// scene state.
TEST(TitleScene, ButtonsAndTheAutosaveWaitWhileAFullScreenAdCoversTheTitle) {
    Rig rig;
    changeTo(rig, TitleScene::sceneClass());
    auto title = rig.title();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getSceneStat(), TitleScene::SCENE_STAT_TAIKI);
    rig.ad->dispZengamen = true;
    ticks(1);
    EXPECT_EQ(title->getSceneStat(), TitleScene::SCENE_STAT_JISHA_TAIKI);
    Rig::tapObject(title->getChildByName("button_privacyPolicy"));
    ticks(2);
    EXPECT_TRUE(rt::sys::openedURLs().empty()) << "dropped while the ad is shown";
    rig.ad->dispZengamen = false;
    ticks(1);
    EXPECT_EQ(title->getSceneStat(), TitleScene::SCENE_STAT_TAIKI);
    ticks(3);
    Rig::tapObject(title->getChildByName("button_privacyPolicy"));
    // Exactly one address after two taps: the tap made under the ad was thrown away, not kept for
    // later.
    ASSERT_EQ(rt::sys::openedURLs().size(), 1u);
    EXPECT_EQ(rt::sys::openedURLs().back(), game::SysUtil::privacyPolicyUrl());

    // The other two kinds of full-screen ad, one at a time. Each flag has to be lowered before the
    // next pass, or the second pass would be blocked by the first flag and prove nothing about its
    // own.
    for (bool* shown : {&rig.ad->dispWall, &rig.ad->dispInter}) {
        *shown = true;
        ticks(4);
        Rig::tapObject(title->getChildByName("button_start"));
        ticks(2);
        EXPECT_FALSE(rig.main->sceneController->loading->isShown());
        *shown = false;
        ticks(4);
    }
    // The same button with both flags down. No ticks() stands between the tap and the checks, so
    // the scene ends within the tap itself.
    Rig::tapObject(title->getChildByName("button_start"));
    EXPECT_EQ(title->getSceneStat(), TitleScene::SCENE_STAT_END);
    EXPECT_TRUE(rig.main->sceneController->loading->isShown()) << "to the café";
}

// The developer buttons must exist in the layout, yet be both invisible and deaf to the mouse.
// They are tapped all the same, and the checks after the loop show that the scene, the isNoAd
// entry and the popup are unchanged.
TEST(TitleScene, TheMessengerButtonOpensOnePopupOnTopAndTheDeveloperButtonsStayOutOfReach) {
    Rig rig;
    changeTo(rig, TitleScene::sceneClass());
    auto title = rig.title();
    for (const char* dev : {"button_testAd", "button_op", "button_allElement", "button_radio"}) {
        auto b = title->getChildByName(dev);
        ASSERT_TRUE(b) << dev;
        EXPECT_FALSE(b->visible) << dev;
        EXPECT_FALSE(b->mouseEnabled) << dev;
        Rig::tapObject(b);
    }
    ticks(2);
    EXPECT_EQ(rig.main->sceneController->getStartClass(), TitleScene::sceneClass());
    EXPECT_EQ(rig.main->so->data.get("isNoAd").toInt(), 0);
    EXPECT_FALSE(title->getLineAtPop());

    Rig::tapObject(title->getChildByName("button_lineAt"));
    auto pop = title->getLineAtPop();
    ASSERT_TRUE(pop);
    // The last child index is the front of the display list, so nothing of the scene can cover the
    // popup.
    EXPECT_EQ(title->getChildIndex(pop), title->numChildren() - 1) << "on top of the scene";
    ticks(4);
    Rig::tapObject(title->getChildByName("button_lineAt"));
    EXPECT_EQ(title->getLineAtPop(), pop) << "one popup";
    ticks(12);
    Rig::shot("title_line_at");
}

// Both pictures are children of the scene and only their visible flags swap. The year is changed
// first and the title entered again afterwards, and the scene pointer is fetched anew because the
// old one belongs to the scene that was left.
TEST(TitleScene, TheLastYearShowsItsOwnPictureAndTheCafeMusicPlays) {
    Rig rig;
    changeTo(rig, TitleScene::sceneClass());
    auto title = rig.title();
    EXPECT_TRUE(title->getChildByName("mc_haikei")->visible);
    EXPECT_FALSE(title->getChildByName("mc_edHaikei")->visible);
    EXPECT_EQ(rig.sound().sm->currentBGM(), "BGM_MAIN" + std::to_string(rig.main->saveDataManager->musicNo()));
    Rig::shot("title");
    rig.main->saveDataManager->testTimeTravel(2017);
    changeTo(rig, TitleScene::sceneClass());
    title = rig.title();
    EXPECT_FALSE(title->getChildByName("mc_haikei")->visible);
    EXPECT_TRUE(title->getChildByName("mc_edHaikei")->visible);
    Rig::shot("title_2017");
}

// Two rigs that differ only in screen height, 1120 and 1400, give corrections of 0 and 75. Both
// buttons must move by exactly that amount. As y grows downwards, the two differences are taken in
// opposite order.
TEST(TitleScene, OnATallDisplayTheStartButtonMovesDownAndTheTopButtonsUp) {
    double startY[2], lineY[2];
    for (int tall = 0; tall < 2; ++tall) {
        rt::DeviceProfile p;
        p.platform = "android";
        p.manufacturer = "Android";
        p.screenWidth = 640;
        p.screenHeight = tall ? 1400 : 1120;
        Rig rig(p);
        changeTo(rig, TitleScene::sceneClass());
        ASSERT_EQ(rig.main->pro->dispCorrectionY(), tall ? 75 : 0);
        startY[tall] = rig.title()->getChildByName("button_start")->y;
        lineY[tall] = rig.title()->getChildByName("button_lineAt")->y;
    }
    EXPECT_EQ(startY[1] - startY[0], 75);
    EXPECT_EQ(lineY[0] - lineY[1], 75);
}

// The two top buttons: each label keeps clear of the button's border (a 156 wide pill, 3 px outline) and, on
// the messenger button, of the speech-bubble icon left of it (which ends at x -38).
TEST(TitleScene, TheTopButtonLabelsFitInsideTheirButtons) {
    Rig rig;
    changeTo(rig, TitleScene::sceneClass());
    // Limits are in the button's own coordinates with x 0 at its centre: 156 wide reaches from -78
    // to 78, and the 3 px outline leaves -75 to 75.
    struct Row {
        const char* button;
        double minLeft;
    };
    for (const Row r : {Row{"button_privacyPolicy", -75}, Row{"button_lineAt", -38}}) {
        auto b = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(rig.title()->getChildByName(r.button));
        ASSERT_TRUE(b) << r.button;
        auto label = std::dynamic_pointer_cast<rt::TextField>(b->getChildByName("txt_label"));
        ASSERT_TRUE(label) << r.button;
        // The text is centred in its box. With x at -60, a box of 120 and a text of 100, it starts
        // at -60 + 10 = -50.
        const double left = label->x + (label->boxWidth() - label->textWidth()) / 2;
        EXPECT_LE(label->textWidth(), label->boxWidth() - 4) << r.button << ": " << label->text();
        EXPECT_GE(left, r.minLeft) << r.button;
        EXPECT_LE(left + label->textWidth(), 75) << r.button;
    }
}

// The program on its own: the title's music is in what the mixer plays.
TEST(TitleScene, TheTitleMusicIsAudibleInACapturedRun) {
    // The process id in the folder name keeps test runs side by side from sharing a store or a
    // recording.
    const fs::path dir = fs::temp_directory_path() / ("screens_wav_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string wav = (dir / "title.wav").string();
    // 96 frames at 24 per second make a run of 4 seconds. Error output is merged into the pipe so
    // that a failed run can show it.
    const std::string cmd = std::string(CAFE_PROGRAM) + " --headless --fps 24 --frames 96 --storage " +
                            (dir / "store").string() + " --capture-audio " + wav + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    std::string out;
    // The output is read to its end before pclose, since a child blocked on a full pipe would
    // never exit.
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ASSERT_EQ(pclose(p), 0) << out;
    const Wav w = readWav(wav);
    // The tail below is counted as rate * 2 interleaved samples, which is one second only with two
    // channels.
    ASSERT_EQ(w.channels, 2);
    // The last second: the title has been up for well over a second by then.
    const size_t from = w.samples.size() > static_cast<size_t>(w.rate) * 2 ? w.samples.size() - w.rate * 2 : 0;
    double sum = 0;
    for (size_t i = from; i < w.samples.size(); ++i) sum += double(w.samples[i]) * w.samples[i];
    // An empty recording gives 0 / 0, which is not a number, and the comparison below then fails
    // as it should.
    const double rms = std::sqrt(sum / double(w.samples.size() - from));
    EXPECT_GT(rms, 0.02) << "the title is not silent";
    fs::remove_all(dir);
}
