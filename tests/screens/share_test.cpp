// The share popup's texts, the share sheet with the game's own suspension around it on the phone profiles,
// the desktop without a sheet, and the notification service that stays off.
#include "lib/SysUtil.h"
#include "pop/SharePop.h"
#include "screens_fixture.h"
#include "system/MyNotifications.h"
#include "system/MyShare.h"

using namespace screentest;

namespace {

// The rig's default profile acts as the desktop, so the tests that need a share sheet or
// notifications pass this one in.
rt::DeviceProfile android() {
    rt::DeviceProfile p;
    p.platform = "android";
    p.os = "Android 13";
    p.manufacturer = "Android";
    p.screenWidth = 640;
    p.screenHeight = 1120;
    return p;
}

// The share popup opened over the title and settled.
std::shared_ptr<game::SharePop> openShare(Rig& rig) {
    auto pop = game::SharePop::create();
    rig.main->addChild(pop);
    // The popup opens before its frame listener is added, which loses no step because the first
    // frame comes only with the ticks below.
    pop->popOpen();
    rig.main->addEventListener(rt::Ev::ENTER_FRAME, "test.share", [w = std::weak_ptr(pop)](rt::Event&) {
        if (auto p = w.lock()) p->play_loop();
    });
    ticks(20);
    return pop;
}

rt::DisplayObjectPtr shareButton(const std::shared_ptr<game::SharePop>& pop) {
    auto dialog = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(pop->getChildByName("mc_dialog"));
    return dialog->getChildByName("button_share");
}

}  // namespace

TEST(ShareText, ShownWithOneLineFeedSentWithTwoAndTheLinkOnTheSettingsScheme) {
    Rig rig;
    auto pop = openShare(rig);
    const std::string head = "汐見亭×繁盛日誌「ゆめかざ喫茶」\rアプリ→https://api.example-cafe.jp/kb-suz";
    const std::string tags = "#汐見亭 #ノスタルジー #ケストレルベイ";
    // The text that is sent keeps CR between its first two lines and puts two line feeds before
    // the tags; the field shows a single break there.
    EXPECT_EQ(pop->getShareStr(), head + "\n\n" + tags);
    // The field gives its line breaks back as CR.
    EXPECT_EQ(pop->shownText(), "汐見亭×繁盛日誌「ゆめかざ喫茶」\rアプリ→https://api.example-cafe.jp/kb-suz\r" + tags);
    // The link is the first argument, a slash and the second, so a plain http base stays http. The
    // last argument is the break before the tags.
    EXPECT_EQ(game::SharePop::buildShareText("http://localhost:8080", "kb-suz", "汐見亭", "\n"),
              "汐見亭×繁盛日誌「ゆめかざ喫茶」\rアプリ→http://localhost:8080/kb-suz\n" + tags);
    Rig::shot("share_pop");
}

TEST(ShareSheet, DesktopSharesNothingAndNeverSuspends) {
    Rig rig;
    auto pop = openShare(rig);
    Rig::tapObject(shareButton(pop));
    ticks(3);
    // With no sheet to wait for, a suspension here would have no closed event to end it.
    EXPECT_EQ(rig.main->chudanFlg, 0);
    EXPECT_TRUE(rt::share::opened().empty());
    EXPECT_EQ(rig.ad->count("hideAllAds"), 0);
    EXPECT_TRUE(pop->isOpen());
}

TEST(ShareSheet, SharingTwiceSuspendsAndResumesOnceEachWithTheSystemEventsIgnored) {
    Rig rig(android());
    // Set after the rig, whose constructor resets rt::share. The 6 frames checked below (250 ms)
    // fall before the close, and the 16 in all (about 667 ms) after it.
    rt::share::script().closeAfterMs = 500;  // 12 frames at 24 fps
    auto pop = openShare(rig);
    const auto button = shareButton(pop);
    for (int round = 1; round <= 2; ++round) {
        Rig::tapObject(button);
        // The suspension is already in force when the tap returns, before any further frame.
        ASSERT_EQ(rig.main->chudanFlg, 1) << "round " << round;
        ASSERT_EQ(rt::share::opened().size(), static_cast<size_t>(round));
        EXPECT_EQ(rt::share::opened().back().text, pop->getShareStr());
        EXPECT_TRUE(rt::share::opened().back().image) << "the share picture goes with the text";
        EXPECT_TRUE(rt::share::opened().back().url.empty());
        // The sheet's own deactivate arrives meanwhile and is ignored; the game stays suspended until closed.
        ticks(6);
        EXPECT_EQ(rig.main->chudanFlg, 1);
        ticks(10);
        EXPECT_EQ(rig.main->chudanFlg, 0) << "resumed on the closed event";
        // One hide per round also shows that the system's own deactivate was ignored; counted as
        // well, it would give 2 in the first round.
        EXPECT_EQ(rig.ad->count("hideAllAds"), round);
        EXPECT_EQ(rig.ad->count("unHideAllAds"), round);
        EXPECT_TRUE(pop->isOpen()) << "the popup stays open";
        ticks(4);  // the button's re-tap guard
    }
    // Every pause that was opened has been closed again; one left over would show here even with
    // chudanFlg back at 0.
    EXPECT_EQ(rig.main->mainShori->openPauses(), 0u);
}

TEST(ShareSheet, APlatformCallThatFailsResumesAtOnce) {
    Rig rig(android());
    // No sheet opens, so no closed event will come, and the resume has to happen within the
    // failing call itself.
    rt::share::script().failOpen = true;
    auto pop = openShare(rig);
    Rig::tapObject(shareButton(pop));
    EXPECT_EQ(rig.main->chudanFlg, 0);
    // One hide and one show tell that the game did suspend first and then undid it, rather than
    // skipping the suspension.
    EXPECT_EQ(rig.ad->count("hideAllAds"), 1);
    EXPECT_EQ(rig.ad->count("unHideAllAds"), 1);
    EXPECT_EQ(rig.main->mainShori->openPauses(), 0u);
    ticks(2);
    EXPECT_GT(rig.main->getChildIndex(pop), -1);
}

TEST(ShareSheet, OutcomesOtherThanClosedChangeNothing) {
    for (auto outcome :
         {rt::share::SheetEvent::Completed, rt::share::SheetEvent::Cancelled, rt::share::SheetEvent::Failed}) {
        Rig rig(android());
        rt::share::script().outcome = outcome;
        std::vector<rt::share::SheetEvent> seen;
        auto share = rig.main->mainShori->share;
        // Called directly, without a popup or a tick, so the flag checked next shows that the
        // suspension happens inside the call.
        game::SysUtil::openShare("x");
        ASSERT_EQ(rig.main->chudanFlg, 1);
        // 30 frames are 1.25 s at 24 fps, time for the sheet to report its outcome and close.
        ticks(30);
        EXPECT_EQ(rig.main->chudanFlg, 0) << rt::share::name(outcome);
        EXPECT_FALSE(share->sheetOpen());
        EXPECT_EQ(share->sharesOpened(), 1);
    }
}

TEST(Notifications, StayOffInThisBuildAndWorkOnAPhoneOnceSwitchedOn) {
    {
        Rig rig(android());
        auto n = rig.main->mainShori->notification;
        // Support depends on the platform, while use also needs init(); until then a reservation
        // is silently dropped.
        EXPECT_TRUE(n->isSupported());
        EXPECT_FALSE(n->useNotification());
        n->reserveNotification("t", "m", 60);
        EXPECT_TRUE(rt::notify::scheduled().empty());
        EXPECT_FALSE(n->hasAuthorisation());
        // A resume cancels reserved notifications, which does nothing while the service is off.
        rig.main->mainShori->deactivate(false);
        rig.main->mainShori->activate(false);
        EXPECT_EQ(rt::notify::cancelCount(), 0);

        // Switches the service on and sets up its channel; the same calls that did nothing above
        // now take effect.
        n->init();
        EXPECT_EQ(rt::notify::channel().id, "info_channel");
        EXPECT_EQ(rt::notify::channel().groupId, "info_group");
        EXPECT_EQ(rt::notify::channel().name, "お知らせ");
        EXPECT_TRUE(n->hasAuthorisation());
        struct Case {
            std::string title, msg;
            int delay;
            bool scheduled;
        };
        // A reservation needs a title, a message and a delay above 0; each later case breaks just
        // one of these.
        for (const Case& c : {Case{"t", "m", 60, true}, Case{"", "m", 60, false}, Case{"t", "", 60, false},
                              Case{"t", "m", 0, false}, Case{"t", "m", -5, false}}) {
            // Compared with the count before the call, because the accepted first case stays
            // scheduled throughout the loop.
            const size_t before = rt::notify::scheduled().size();
            n->reserveNotification(c.title, c.msg, c.delay);
            EXPECT_EQ(rt::notify::scheduled().size(), before + (c.scheduled ? 1 : 0))
                << c.title << "/" << c.msg << "/" << c.delay;
        }
        // The front entry is the first case, the only one accepted; its title serves as the alert
        // too.
        const auto& s = rt::notify::scheduled().front();
        EXPECT_EQ(s.title, "t");
        EXPECT_EQ(s.alert, "t");
        EXPECT_EQ(s.body, "m");
        EXPECT_GE(s.id, 0);
        EXPECT_LE(s.id, 999);
        // A badge other than 0 is needed for the resume below to have something to clear.
        rt::notify::setBadge(3);
        rig.main->mainShori->deactivate(false);
        rig.main->mainShori->activate(false);
        EXPECT_TRUE(rt::notify::scheduled().empty());
        EXPECT_EQ(rt::notify::badge(), 0) << "Android clears the badge";
        // The permission is looked at on each reservation, not only in init(), so withdrawing it
        // later still stops new ones.
        rt::notify::setAuthorised(false);
        n->reserveNotification("t", "m", 60);
        EXPECT_TRUE(rt::notify::scheduled().empty()) << "not authorised";
    }
    {
        // The blocks keep the two rigs apart: the first is destroyed, resetting the shared player
        // and device profile, before this one starts.
        Rig rig;
        auto n = rig.main->mainShori->notification;
        n->init();
        EXPECT_FALSE(n->useNotification()) << "the desktop has no local notifications";
        n->reserveNotification("t", "m", 60);
        EXPECT_TRUE(rt::notify::scheduled().empty());
    }
}
