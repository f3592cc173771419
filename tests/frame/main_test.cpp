// The root object: start-up, the Back key, the band clip and the hooks' log lines.
#include "frame_fixture.h"
#include "scene/RadioScene.h"
#include "scene/StoreScene.h"
#include "scene/TitleScene.h"
#include "system/TextManager.h"

using namespace frametest;

TEST(MainStartUp, FieldsManagersAndTheFirstChangeToTheTitle) {
    Booted b(60);
    auto& m = *b.main;
    EXPECT_EQ(game::Main::getInstance(), b.main);
    EXPECT_EQ(m.fps, 60) << "the stage frame rate replaces 24 before anything reads it";
    EXPECT_EQ(m.appID, 192);
    EXPECT_EQ(m.appPrefix, "suz");
    EXPECT_EQ(m.push_app_id, "kb-suz");
    EXPECT_EQ(m.push_client_id, "1");
    EXPECT_EQ(m.rebootMinutes, 15u);
    EXPECT_EQ(m.displayHeightMax, 1270);
    EXPECT_EQ(m.titleSceneClass, game::TitleScene::sceneClass());
    EXPECT_NE(m.so, nullptr);
    EXPECT_EQ(game::MySqlLite::getInstance(), m.so);
    for (bool made : {m.adManager != nullptr, m.sceneController != nullptr, m.dataTable != nullptr,
                      m.textManager != nullptr, m.myDB != nullptr})
        EXPECT_TRUE(made);
    EXPECT_EQ(m.textManager->textLoaderArr().size(), 12u);
    for (auto cls : {game::TitleScene::sceneClass(), game::StoreScene::sceneClass(), game::RadioScene::sceneClass()})
        EXPECT_TRUE(b.sc().isRegistered(cls));

    // The first change runs on the one-time settle check (60 % within 0.1 s): at 60 fps the title starts on
    // tick 13, then the normal check (80 % within 1 s) is back for the next change.
    EXPECT_EQ(b.sc().use_fps_ok_per, 0.6);
    // One tick short of the expected start. The start class stays null until the scene has
    // started, so this check and the one after the next tick fix tick 13 from both sides.
    ticks(12);
    EXPECT_EQ(b.sc().getStartClass(), nullptr);
    ticks(1);
    EXPECT_EQ(b.sc().getStartClass(), game::TitleScene::sceneClass());
    // Zero means the one-time value has been used up, so it cannot loosen a later change.
    EXPECT_EQ(b.sc().onetime_fps_ok_per, 0);
    EXPECT_EQ(countLogLines("Main: appStartCallback() @ アプリ起動。"), 1);
    EXPECT_EQ(countLogLines("interAdCheckCallback() @ 前シーン: なし 次シーン: TitleScene"), 1);
}

// Only the first root object becomes the instance. Start-up on a second one must leave its
// managers null, or two controllers would run side by side.
TEST(MainStartUp, ASecondRootObjectStartsNothing) {
    Booted b;
    auto other = std::make_shared<game::Main>();
    other->startUp();
    EXPECT_EQ(game::Main::getInstance(), b.main);
    EXPECT_EQ(other->sceneController, nullptr);
    EXPECT_EQ(other->adManager, nullptr);
}

// The title's start button leads to the café; the band lies below the title and above the café.
TEST(MainStartUp, StartButtonLeadsToTheCafeAndTheBandIsLayered) {
    Booted b;
    b.settleIn(game::TitleScene::sceneClass());
    ASSERT_NE(b.main->obiMC, nullptr);
    // The band lies in front of the café, so it must not take pointer input meant for the scene
    // behind it.
    EXPECT_FALSE(b.main->obiMC->mouseEnabled);
    EXPECT_LT(b.indexOf(b.main->obiMC), b.indexOf(b.sceneObject())) << "the title lies above the band";

    // A tap is a press and a release with a tick after each, so the two are handled in separate
    // frames.
    for (auto kind : {rt::InputEvent::PointerDown, rt::InputEvent::PointerUp}) {
        rt::InputEvent e{};
        e.kind = kind;
        // Queued input is in device coordinates, so the button's stage position (320, 950) is
        // converted first.
        auto p = rt::Player::instance().stage().stageToDevice().apply(320, 950);
        e.x = p.x;
        e.y = p.y;
        rt::Player::instance().queueInput(e);
        ticks(1);
    }
    // The root object's normal settle check (80 % of the frames within 1 s) holds the cover: at 30 fps the café
    // starts 25 ticks after the tap.
    int after = 0;
    // Counts from the tick after the release was handled. The limit of 60 turns a change that
    // never finishes into a failed comparison instead of an endless loop.
    while (after < 60 && b.sc().getStartClass() != game::StoreScene::sceneClass()) {
        ticks(1);
        ++after;
    }
    EXPECT_EQ(after, 25);
    b.settleIn(game::StoreScene::sceneClass());
    EXPECT_GT(b.indexOf(b.main->obiMC), b.indexOf(b.sceneObject())) << "the band lies above the café";
    const auto band = b.main->obiMC;
    // Adding the band again must keep the same object and leave it as the last child, in front of
    // everything else in the root.
    b.main->obiAdd();
    EXPECT_EQ(b.main->obiMC, band) << "no second band";
    EXPECT_EQ(b.indexOf(band), b.main->numChildren() - 1);
}

namespace {

// One press of Back in a given situation. The three flags are copied to the fake facade as the ads
// on screen; at most one of them may be closed by the press.
struct BackCase {
    const char* name;
    const char* scene;  // "change" (during the first change), "title", "store" or "radio"
    bool zengamen, inter, wall;
    const char* closed;  // the one ad call expected, or ""
    bool toTitle;        // a change to the title starts
};

}  // namespace

TEST(MainBackKey, Table) {
    // A shown ad takes the press before any navigation, in the order full-screen ad, interstitial,
    // wall. The café with an interstitial therefore closes it and stays. Back leads to the title
    // only from another started scene with no ad shown; on the title or during a change it does
    // nothing further.
    const BackCase cases[] = {
        {"change, nothing shown", "change", false, false, false, "", false},
        {"change, all three shown: the full-screen ad first", "change", true, true, true, "_stop_jishaZengamen", false},
        {"change, interstitial and wall", "change", false, true, true, "_stop_interAdMC", false},
        {"change, wall", "change", false, false, true, "_stop_jishaWall", false},
        {"title, nothing shown", "title", false, false, false, "", false},
        {"title, wall", "title", false, false, true, "_stop_jishaWall", false},
        {"café, nothing shown", "store", false, false, false, "", true},
        {"café, interstitial shown", "store", false, true, false, "_stop_interAdMC", false},
        {"radio, nothing shown", "radio", false, false, false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Booted b;
        const std::string scene = c.scene;
        if (scene == "change") {
            // Three ticks into the first change no scene has started, so the start class is null
            // both before and after the key.
            ticks(3);
        } else {
            b.settleIn(game::TitleScene::sceneClass());
            if (scene != "title") {
                // Start-up ends in the title, so the café and the radio need a second change of
                // their own.
                b.sc().toScene(scene == "store" ? game::StoreScene::sceneClass() : game::RadioScene::sceneClass());
                b.settleIn(scene == "store" ? game::StoreScene::sceneClass() : game::RadioScene::sceneClass());
            }
        }
        // Put in place only once the scene is reached, so its log holds nothing from start-up or
        // from the changes before the key.
        auto ad = std::make_shared<FakeAd>();
        ad->dispZengamen = c.zengamen;
        ad->dispInter = c.inter;
        ad->dispWall = c.wall;
        b.main->adManager = ad;
        const auto before = b.sc().getStartClass();

        b.key(rt::Keyboard::ESCAPE);
        EXPECT_FALSE(rt::Player::instance().exitRequested()) << "Back never leaves the application";
        std::vector<std::string> stops;
        // Keeps only the closing calls, because a change to the title may log other calls on the
        // facade.
        for (auto& l : ad->log)
            if (l.rfind("_stop_", 0) == 0) stops.push_back(l);
        // An empty name means that no closing call is expected, so it becomes an empty list and
        // not a list with one empty string.
        EXPECT_EQ(stops,
                  std::string(c.closed).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.closed});
        if (c.toTitle) {
            EXPECT_EQ(b.sc().getStartClass(), nullptr) << "a change has started";
            b.settleIn(game::TitleScene::sceneClass());
        } else {
            EXPECT_EQ(b.sc().getStartClass(), before) << "no change";
            // The exemption is needed because in the rows pressed during the first change that
            // change is still running, as it should be.
            EXPECT_FALSE(b.sc().isChanging() && scene != "change");
        }
    }
}

// Runs in the café, where Back would start a change to the title; on the title an ignored key and
// a handled one would look alike.
TEST(MainBackKey, OtherKeysChangeNothingButTheirDefaultIsSuppressed) {
    Booted b;
    b.settleIn(game::TitleScene::sceneClass());
    b.sc().toScene(game::StoreScene::sceneClass());
    b.settleIn(game::StoreScene::sceneClass());
    rt::Event e(rt::Ev::KEY_DOWN, true);
    e.keyCode = 'A';
    // Called directly instead of through the input queue, so the event can be examined afterwards.
    b.main->keyDown(e);
    EXPECT_TRUE(e.isDefaultPrevented());
    EXPECT_EQ(b.sc().getStartClass(), game::StoreScene::sceneClass());
    EXPECT_FALSE(b.sc().isChanging());
}

// Uses a root object that was never started up, so these hooks have to work without a scene
// controller. In the interstitial hooks the flag picks the wording, true for video and false for
// static, and the text is appended as the category.
TEST(MainHooks, LogLines) {
    freshPlayer(30);
    auto m = std::make_shared<game::Main>();
    m->appStartCallback();
    m->activateCallback();
    m->deactivateCallback();
    m->exitCallback();
    m->rebootCallback();
    m->interAdStartCallback(true, "SceneChange");
    m->interAdEndCallback(false, "Chudan");
    // Compares the whole captured log, so a changed order or an extra line fails as well as a
    // wrong text.
    EXPECT_EQ(rt::log::captured(), (std::vector<std::string>{
                                       "Main: appStartCallback() @ アプリ起動。",
                                       "Main: activateCallback() @ アプリ復帰。",
                                       "Main: deactivateCallback() @ アプリ中断。",
                                       "Main: exitCallback() @ アプリ終了。",
                                       "Main: rebootCallback() @ ゲーム再起動。",
                                       "Main: interAdStartCallback() @ 動画インステ開始。 区分: SceneChange",
                                       "Main: interAdEndCallback() @ 静止インステ終了。 区分: Chudan",
                                   }));
    // The house-ad hooks bring hidden ads back.
    auto ad = std::make_shared<FakeAd>();
    m->adManager = ad;
    m->call_zengamen_ok();
    m->call_zengamen_ng();
    m->call_zengamen_stop(0);
    m->call_appJisha_stop(1);
    // Four hooks have run but three calls are expected, so the total is not one per hook.
    EXPECT_EQ(ad->count("unHideAllAds"), 3);
}
