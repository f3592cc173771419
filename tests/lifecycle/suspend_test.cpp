// Suspension and resume: every step in order, the restart at the title after 900 s, the resume
// interstitial's conditions, the game's own pauses, the window close and the start-up wiring.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include "lifecycle_fixture.h"
#include "scene/StoreScene.h"
#include "rt/graphics.h"
#include "system/ButtonManager.h"
#include "system/SeHook.h"

using namespace lifetest;
using game::MainShori;

// The ad recorder stamps each call with the value of chudanFlg and the music state at that moment,
// as in "hideAllAds@chudan=1,music=off". Comparing that text proves the order of the steps, which
// the end state alone could not show.
TEST(Suspension, EveryStepInOrderAndBackAgain) {
    Life life;
    auto& m = *life.main;
    m.soundMaster->playBGM("BGM_MAIN1");
    ticks(5);
    // The saved lastAppData must equal this second exactly, so nothing may move the clock between
    // this line and the Deactivate event.
    const int64_t at = rt::clock::nowSeconds();
    life.platform(rt::InputEvent::Deactivate);

    EXPECT_EQ(m.chudanFlg, 1);
    EXPECT_EQ(rt::Player::instance().stage().frameRate(), 0);
    EXPECT_EQ(m.fps, 30) << "the running rate is kept for the resume";
    EXPECT_EQ(m.so->lastValue("lastAppData").toInt(), at) << "written and flushed";
    EXPECT_TRUE(life.sm().bgm("BGM_MAIN1")->isChudan());
    EXPECT_EQ(life.sm().currentBGM(), "BGM_MAIN1");
    EXPECT_TRUE(life.shori().soundCheckRunning());
    // This flag marks a pause the game began itself. A suspension by the platform must leave it
    // false, or the platform's own resume would be ignored.
    EXPECT_FALSE(MainShori::chudanSystemFlg);
    // The flag came first and the sounds stopped before the ads were hidden.
    EXPECT_EQ(life.ad->first("hideAllAds"), "hideAllAds@chudan=1,music=off");
    const auto& log = rt::log::captured();
    EXPECT_NE(std::find(log.begin(), log.end(), "Main: deactivateCallback() @ アプリ中断。"), log.end());

    // While suspended the sound check silences whatever starts.
    auto stray = rt::Sound::byName("SE_ORDER")->play();
    // The sound check needs ticks to act, so the stray sound is looked at after two of them and
    // not right after play().
    ticks(2);
    EXPECT_FALSE(stray->playing());

    // 60 s is below the 900 s limit, so this resume carries on where the game was instead of
    // restarting.
    life.away(60);
    life.platform(rt::InputEvent::Activate);
    EXPECT_EQ(m.chudanFlg, 0);
    EXPECT_EQ(rt::Player::instance().stage().frameRate(), 30);
    EXPECT_FALSE(life.shori().soundCheckRunning());
    EXPECT_TRUE(life.sm().bgm("BGM_MAIN1")->isPlay());
    // The flag was cleared before the sounds resumed, and they resumed before the ads came back.
    EXPECT_EQ(life.ad->first("onActivate"), "onActivate@chudan=0,music=on");
    EXPECT_EQ(life.ad->first("unHideAllAds"), "unHideAllAds@chudan=0,music=on");
    EXPECT_FALSE(life.rebooted());
    EXPECT_EQ(life.ad->count("_start_interAdMC(Chudan)"), 1);
}

// The time away counts from the first suspension. If the second call wrote the time again,
// lastAppData would be first + 10 and the 900 s limit would be reached too late.
TEST(Suspension, TwoDeactivationsSuspendOnce) {
    Life life;
    const int64_t first = rt::clock::nowSeconds();
    life.shori().deactivate(false);
    life.away(10);
    life.shori().deactivate(false);
    EXPECT_EQ(life.main->so->data.get("lastAppData").toInt(), first);
    EXPECT_EQ(life.ad->count("hideAllAds"), 1);
    // Platform suspensions are not counted: one resume ends both calls above.
    life.shori().activate(false);
    EXPECT_EQ(life.main->chudanFlg, 0);
    // A resume while running changes nothing but the active flag.
    life.shori().activate(false);
    EXPECT_EQ(life.ad->count("onActivate"), 1);
    EXPECT_TRUE(life.shori().getIsActive());
}

// The limit is inclusive: 899 s away continues and 900 s restarts. An own pause does not restart
// even after 2000 s, so a long video or share sheet does not cost the player the running scene.
TEST(Suspension, RestartAtTheTitleAfter900sAway) {
    // own selects the route, a pause handle or a plain deactivate and activate pair; restart is
    // the expected outcome that the checks below are derived from.
    struct Case {
        int64_t seconds;
        bool own;
        bool restart;
    };
    for (const Case& c :
         {Case{899, false, false}, Case{900, false, true}, Case{3600, false, true}, Case{2000, true, false}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.own ? " s, own pause" : " s"));
        // A new Life for each case lets the ad counts start from zero, so the exact counts below
        // belong to this case alone.
        Life life;
        life.main->soundMaster->playBGM("BGM_MAIN2");
        life.main->soundMaster->playSE("SE_ORDER");
        ticks(2);
        if (c.own) {
            auto pause = life.shori().beginOwnPause();
            life.away(c.seconds);
            pause->end();
        } else {
            life.shori().deactivate(false);
            life.away(c.seconds);
            life.shori().activate(false);
        }
        EXPECT_EQ(life.rebooted(), c.restart);
        EXPECT_EQ(life.ad->count("closeAllAdsAndJisha") > 0, c.restart);
        EXPECT_EQ(life.ad->count("reset"), c.restart ? 1 : 0);
        EXPECT_EQ(life.sm().currentBGM(), c.restart ? "" : "BGM_MAIN2");
        EXPECT_EQ(life.sm().bgm("BGM_MAIN2")->isPlay(), !c.restart);
        EXPECT_EQ(life.main->sceneController->isChanging(), c.restart) << "back to the title";
        // No resume interstitial after a restart or an own pause.
        EXPECT_EQ(life.ad->count("_start_interAdMC(Chudan)"), c.restart || c.own ? 0 : 1);
        if (c.restart) {
            // The scene change has only begun here and needs ticks to arrive. The bound of 300
            // ticks turns a change that never ends into a failed check below instead of an endless
            // loop.
            for (int i = 0; i < 300 && life.main->sceneController->getStartClass() != game::TitleScene::sceneClass();
                 ++i)
                ticks(1);
            EXPECT_EQ(life.main->sceneController->getStartClass(), game::TitleScene::sceneClass());
        }
        // The flag is static and outlives this Life. Left true, it would make the platform's
        // resume in the next case go unheeded.
        EXPECT_FALSE(MainShori::chudanSystemFlg);
    }
}

// Each case suspends, breaks one condition while the game is suspended, then resumes. The game
// itself must resume in every case; only the interstitial may be missing.
TEST(Suspension, TheResumeInterstitialNeedsAllSevenConditions) {
    struct Case {
        const char* what;
        std::function<void(Life&)> spoil;
    };
    // The entry that spoils nothing must stay first, because the loop expects the interstitial for
    // index 0 only. A new condition is added as a further entry.
    const std::vector<Case> cases = {
        {"all hold", [](Life&) {}},
        {"an own pause", [](Life&) { MainShori::chudanSystemFlg = true; }},
        {"a consent dialog was shown", [](Life& l) { l.shori().optIn->dialogDisplayed = true; }},
        {"no ad facade", [](Life& l) { l.main->adManager = nullptr; }},
        {"the resume interstitial is off", [](Life& l) { l.ad->setChudanFukkiOn(false); }},
        {"the static interstitial is not ready", [](Life& l) { l.ad->readyRect = false; }},
        {"the house full-screen ad is shown", [](Life& l) { l.ad->dispZengamen = true; }},
        {"the loading cover is shown",
         [](Life& l) { l.main->sceneController->toScene(game::StoreScene::sceneClass()); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        Life life;
        // The count is read through this copy and not through main->adManager, which one of the
        // cases sets to null.
        auto ad = life.ad;
        life.shori().deactivate(false);
        cases[i].spoil(life);
        // The own resume is used for all cases because one of them sets chudanSystemFlg, and with
        // that flag on activate(false) is ignored and chudanFlg would stay 1.
        life.shori().activate(true);
        EXPECT_EQ(ad->count("_start_interAdMC(Chudan)"), i == 0 ? 1 : 0);
        EXPECT_EQ(life.main->chudanFlg, 0);
    }
    // After a consent dialog only the first resume goes without; the next one may show it.
    Life life;
    life.shori().optIn->dialogDisplayed = true;
    life.shori().deactivate(false);
    life.shori().activate(false);
    // The resume itself uses up the flag, which is what lets the second resume below show the
    // interstitial.
    EXPECT_FALSE(life.shori().optIn->dialogDisplayed);
    EXPECT_EQ(life.ad->count("_start_interAdMC(Chudan)"), 0);
    life.shori().deactivate(false);
    life.shori().activate(false);
    EXPECT_EQ(life.ad->count("_start_interAdMC(Chudan)"), 1);
}

// The argument tells who asks: false for the platform, true for the game. Once an own pause is
// marked, only activate(true) ends the suspension, whichever side suspended first.
TEST(Suspension, PlatformAndOwnSuspensionsTogether) {
    Life life;
    auto& s = life.shori();
    auto& m = *life.main;
    struct Step {
        const char* what;
        std::function<void()> act;
        int chudan;
        bool system;
    };
    // The steps run on one Life and each starts from the state the one before left, so their order
    // matters. The first four lay an own pause over a platform suspension, the last four the
    // reverse.
    const std::vector<Step> steps = {
        {"platform suspends", [&] { s.deactivate(false); }, 1, false},
        {"an own pause on top only marks it", [&] { s.deactivate(true); }, 1, true},
        {"the platform's resume is ignored", [&] { s.activate(false); }, 1, true},
        {"the own resume resumes", [&] { s.activate(true); }, 0, false},
        {"an own pause", [&] { s.deactivate(true); }, 1, true},
        {"a platform suspension meanwhile: nothing", [&] { s.deactivate(false); }, 1, true},
        {"the platform's resume: ignored", [&] { s.activate(false); }, 1, true},
        {"the own resume", [&] { s.activate(true); }, 0, false},
    };
    for (const Step& st : steps) {
        st.act();
        EXPECT_EQ(m.chudanFlg, st.chudan) << st.what;
        EXPECT_EQ(MainShori::chudanSystemFlg, st.system) << st.what;
        EXPECT_EQ(rt::Player::instance().stage().frameRate(), st.chudan ? 0 : 30) << st.what;
    }
    // Only the first and the fifth step go from running to suspended. The deactivations that come
    // while already suspended must not hide the ads again.
    EXPECT_EQ(life.ad->count("hideAllAds"), 2);
    // Both resumes that took effect were own ones, and these show no interstitial.
    EXPECT_EQ(life.ad->count("_start_interAdMC(Chudan)"), 0);
}

// beginOwnPause() hands the caller a handle that stands for one pause. It ends by end() or by
// being destroyed, whichever comes first, and the game resumes when no handle is left open.
TEST(Suspension, AnOwnPauseEndsExactlyOnceWhateverHappens) {
    Life life;
    auto& s = life.shori();
    auto& m = *life.main;
    {
        auto p = s.beginOwnPause();
        EXPECT_EQ(m.chudanFlg, 1);
        EXPECT_TRUE(MainShori::chudanSystemFlg);
        p->end();
        p->end();
        EXPECT_EQ(m.chudanFlg, 0);
        EXPECT_EQ(life.ad->count("onActivate"), 1) << "one end, however often it is told";
    }
    {
        // A failure path that never tells the end: dropping the pause ends it.
        auto p = s.beginOwnPause();
        p.reset();
        EXPECT_EQ(m.chudanFlg, 0);
        EXPECT_EQ(rt::Player::instance().stage().frameRate(), 30);
    }
    {
        // Two at once (a video ad and the share sheet): the game resumes when both have ended.
        auto a = s.beginOwnPause();
        auto b = s.beginOwnPause();
        a->end();
        EXPECT_EQ(m.chudanFlg, 1);
        b.reset();
        EXPECT_EQ(m.chudanFlg, 0);
        // The handle a still exists here but has been ended, so it no longer counts as open.
        EXPECT_EQ(s.openPauses(), 0u);
    }
    // One resume for each block above. The second end(), the end of a while b was open, and the
    // destruction of handles already ended add none.
    EXPECT_EQ(life.ad->count("onActivate"), 3);
}

TEST(Suspension, AWindowCloseSuspendsAndSavesThenExits) {
    Life life;
    life.main->soundMaster->setBgmVol(0.3);  // a change not yet flushed
    life.platform(rt::InputEvent::Close);
    auto& p = rt::Player::instance();
    EXPECT_TRUE(p.exitRequested());
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(life.main->chudanFlg, 1);
    EXPECT_DOUBLE_EQ(life.main->so->lastValue("bgmVol").toNumber(), 0.3) << "the store was flushed";
    EXPECT_NE(life.main->so->lastValue("lastAppData").toInt(), 0);
    std::vector<std::string> hooks;
    // Comparing the whole list of "Main: " lines checks the order and also that no hook ran twice.
    for (auto& l : rt::log::captured())
        if (l.rfind("Main: ", 0) == 0) hooks.push_back(l);
    EXPECT_EQ(hooks, (std::vector<std::string>{"Main: deactivateCallback() @ アプリ中断。",
                                               "Main: exitCallback() @ アプリ終了。"}));
    EXPECT_EQ(life.shori().getMain(), nullptr) << "the service lets the root object go";
}

TEST(StartUpWiring, SoundsButtonsScenesAndTheAdvertisingId) {
    Life life;
    auto& m = *life.main;
    ASSERT_NE(m.soundMaster, nullptr);
    EXPECT_EQ(m.soundMaster->sm->cacheSEMax(), 10);
    game::SeHook::play("SE_BUTTON");
    EXPECT_TRUE(life.sm().se("SE_BUTTON")->isPlay()) << "standard buttons play through the sound front";

    // A scene change lets the sounds go that do not play.
    ticks(60);
    // These two conditions make the last check meaningful: the sound has finished but is still
    // loaded, so the scene change is what unloads it. No tick follows toScene(), so the release
    // happens within that call.
    ASSERT_FALSE(life.sm().se("SE_BUTTON")->isPlay());
    ASSERT_TRUE(life.sm().se("SE_BUTTON")->isLoaded());
    m.sceneController->toScene(game::StoreScene::sceneClass());
    EXPECT_FALSE(life.sm().se("SE_BUTTON")->isLoaded());

    // The consent service's advertising id reaches attribution and ads, and no log line.
    struct Peek : game::MyOptIn {
        using game::MyOptIn::idfaCallback;
    };
    // The using-declaration makes the name reachable here, while the pointer keeps the base
    // class's member type, so it can be called on the existing MyOptIn object without a cast.
    auto callback = &Peek::idfaCallback;
    const std::string id = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    // At Debug level the search below covers the detailed lines as well.
    rt::log::setLevel(rt::LogLevel::Debug);
    (*life.shori().optIn.*callback)(id);
    rt::log::setLevel(rt::LogLevel::Off);
    EXPECT_EQ(life.ad->idfaSeen, id);
    for (auto& l : rt::log::captured()) EXPECT_EQ(l.find(id), std::string::npos) << l;
}

namespace {
// status stays -1 when the program could not be started, so a check for 0 fails then too.
struct ProgramRun {
    std::string out, err;
    int status = -1;
};
// Runs the program as a process of its own with a new storage folder. popen carries only standard
// output, so standard error goes through a file to keep the two streams apart.
ProgramRun runProgram(const std::string& args) {
    const fs::path dir = fs::temp_directory_path() / ("cafe_life_run_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string errFile = (dir / "stderr.txt").string();
    ProgramRun r;
    const std::string cmd =
        std::string(CAFE_PROGRAM) + " --headless --storage " + (dir / "store").string() + " " + args + " 2>" + errFile;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose waits for the program to end, so the error file is complete before it is read, and it
    // is read before the folder is removed.
    r.status = pclose(p);
    std::ifstream f(errFile);
    r.err.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    return r;
}
}  // namespace

TEST(LogSink, TheShippedConfigurationWritesNothingAndTheLevelSendsLinesToStandardError) {
    const ProgramRun quiet = runProgram("--frames 20");
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, "");

    const ProgramRun loud = runProgram("--frames 20 --log-level info");
    ASSERT_EQ(loud.status, 0) << loud.err;
    const size_t suspend = loud.err.find("Main: deactivateCallback() @ アプリ中断。\n");
    const size_t exit = loud.err.find("Main: exitCallback() @ アプリ終了。\n");
    ASSERT_NE(suspend, std::string::npos) << loud.err;
    // Both positions must be known to exist before they are compared: npos is the largest size_t,
    // so a missing exit line would otherwise pass as coming later.
    ASSERT_NE(exit, std::string::npos) << loud.err;
    EXPECT_LT(suspend, exit) << "the close suspends first";
}

// The root object tells the standard buttons when the app is suspended: no button sound then.
TEST(StartUpWiring, StandardButtonsAreSilentWhileSuspended) {
    Life life;
    auto& m = *life.main;
    auto button = std::make_shared<rt::Sprite>();
    button->graphics().beginFill(0x3366AA);
    // The square covers 100 to 200 on both axes once the button is placed, so the tap at 150, 150
    // lands in its middle.
    button->graphics().drawRect(0, 0, 100, 100);
    button->x = button->y = 100;
    rt::Player::instance().stage().addChild(button);
    int pressed = 0;
    m.buttonManager->addEventListenerDownUp(
        button, [&](rt::Event&) { ++pressed; }, 0.9);
    std::vector<std::string> played;  // the button sounds asked for (the sound front would refuse them too)
    game::SeHook::set([&](const std::string& name) { played.push_back(name); });
    auto tap = [] {
        for (auto kind : {rt::InputEvent::PointerDown, rt::InputEvent::PointerUp}) {
            rt::InputEvent e{kind, 0, 0, 0, {}};
            e.x = e.y = 150;
            rt::Player::instance().queueInput(e);
            ticks(2);
        }
    };
    // pressed adds up over both rounds, giving 1 and then 2: the button still reacts while
    // suspended. played is cleared each round, giving 0 and then 1, so only the sound is held
    // back.
    for (int chudan : {1, 0}) {
        ticks(6);  // past the re-tap guard
        played.clear();
        // Setting the flag directly leaves the frame rate and the rest of the suspension out of
        // it, so the flag alone decides.
        m.chudanFlg = chudan;
        tap();
        EXPECT_EQ(pressed, chudan == 1 ? 1 : 2);
        EXPECT_EQ(played.size(), chudan == 1 ? 0u : 1u) << "chudanFlg " << chudan;
    }
    // The hook is static and its lambda refers to the local list played, so it must be removed
    // before the test returns.
    game::SeHook::set(nullptr);
}
