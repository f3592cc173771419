// The house ads in web views: the worked numbers of the display and of the screen rectangles, the error
// titles, the link rule, and the full-screen and wall ads through the facade against the local API host on a
// 1125 x 2436 iPhone.
#include <gtest/gtest.h>

#include "rt/webview.h"

#include "Appjisha.h"
#include "Zengamen.h"
#include "common/AdAppJisha.h"
#include "common/AdZengamen.h"
#include "common/NativeWebViewPackage.h"
#include "outside_fixture.h"

using game::HouseAdLoader;
using game::NativeWebViewPackage;
using outside::Game;

namespace {

// The two pages the host serves: the full-screen ad asks for the first, the wall for the second.
// Tests count requests by these paths and replace their routes.
constexpr const char* FULL = "/app_cm/300x250_disp_ver2.php";
constexpr const char* WALL = "/prof/index_ver3.php";

// The expected numbers below depend on this screen: 1125 wide gives 1.7578125 pixels per stage
// unit. At 458 dots per inch it stays clear of the lower scale step used under 400.
rt::DeviceProfile iphoneX() {
    rt::DeviceProfile p = outside::profileOf("ios");
    p.screenWidth = 1125;
    p.screenHeight = 2436;
    p.dpi = 458;
    return p;
}

// The fixture is itself a Game, so tests reach ad, main and pump directly. GoogleTest makes a new
// one for each test, and the Game base is complete before the constructor body runs.
struct HouseAds : ::testing::Test, Game {
    HouseAds() : Game(iphoneX()) {
        // The title's own full-screen ad goes first: each test starts from nothing shown.
        ad->_stop_jishaZengamen();
        // The title's ad may already have asked for its page. Left in the list, that request would
        // be the one read by tests that take requestsTo(FULL)[0].
        outside::server().clearRequests();
    }
    // Gives out a shared pointer: a test that keeps it can still look at the ad after it was
    // closed, but also keeps it alive.
    std::shared_ptr<game::Zengamen> full() { return ad->getJishaZengamen(); }
    std::shared_ptr<game::Appjisha> wall() { return ad->getJishaWall(); }
    // Counts from the last clearRequests, so n = 2 waits for a second load, not for two more.
    bool pageRequested(const char* path, size_t n = 1) {
        return pump([&] { return outside::server().requestsTo(path).size() >= n; });
    }
};

void expectRect(const rt::Rectangle& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r.x, x);
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_DOUBLE_EQ(r.width, w);
    EXPECT_DOUBLE_EQ(r.height, h);
}

}  // namespace

// The size is in stage units. 1125 x 2436 at width 640 gives 2436 * 640 / 1125 = 1385.8, cut to
// 1385; a cap of 1280 limits that, 0 means no cap, and Windows always gets 1120 here. A screen
// wider than the stage's shape keeps the height 1120 and widens instead: 1536 * 1120 / 2048 = 840.
TEST(HouseAdNumbers, DisplaySize) {
    struct Case {
        double X, Y;
        bool windows;
        int cap, w, h;
    } cases[] = {
        {1125, 2436, false, 0, 640, 1385}, {1125, 2436, false, 1280, 640, 1280}, {1125, 2436, true, 1280, 640, 1120},
        {1536, 2048, false, 0, 840, 1120}, {1280, 2240, false, 1280, 640, 1120},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        HouseAdLoader::displaySize(c.X, c.Y, c.windows, c.cap, w, h);
        EXPECT_EQ(w, c.w) << c.X << "x" << c.Y;
        EXPECT_EQ(h, c.h) << c.X << "x" << c.Y;
    }
}

TEST(HouseAdNumbers, StageRectanglesInScreenPixels) {
    NativeWebViewPackage::Screen s;
    s.Wd = 640, s.Hd = 1270, s.X = 1125, s.Y = 2436, s.dpi = 458, s.SW = 1125, s.SH = 2436;
    // The scale is 1125 / 640 = 1.7578125: x is 80 * 1.7578125 = 140.625 and the width 480 *
    // 1.7578125 = 843.75. The y of 991.40625 is 564 units, 431 plus 133 for the space above the
    // centred stage.
    expectRect(NativeWebViewPackage::toScreen({80, 431, 480, 400}, s), 140.625, 991.40625, 843.75, 703.125);
    // Fewer than 400 dots per inch on a screen more than twice as tall as wide: one scale step lower.
    s.dpi = 326;
    // 2436 / 1125 is 2.17, so both conditions hold. Just y changes, by 2 pixels; x and the size
    // stay as they were.
    expectRect(NativeWebViewPackage::toScreen({80, 431, 480, 400}, s), 140.625, 993.40625, 843.75, 703.125);
    // The stage's own aspect: the full size at X / 640.
    NativeWebViewPackage::Screen same;
    same.X = 1280, same.Y = 2240, same.SW = 1280, same.SH = 2240;
    // The factor is exactly 2 and no space is left around the stage, so each number is simply
    // doubled.
    expectRect(NativeWebViewPackage::toScreen({80, 431, 480, 400}, same), 160, 862, 960, 800);
    // Android centres the stage in its drawing area.
    NativeWebViewPackage::Screen a = same;
    a.android = true;
    a.Hd = 1270, a.X = 1080, a.Y = 2340, a.SW = 1080, a.SH = 2200;
    const double k = 1080.0 / 640;
    // In numbers: k is 1.6875 and the stage 1890 pixels high, which leaves 225 above it. 225 + 431
    // * 1.6875 - 70 = 882.3125, where 70 is half of the 140 pixels by which the drawing area is
    // shorter than the screen.
    expectRect(NativeWebViewPackage::toScreen({80, 431, 480, 400}, a), 80 * k,
               (2340 - 1120 * 1080.0 / 640) / 2 + 431 * k - (2340 - 2200) / 2.0, 480 * k, 400 * k);
}

// The match is on text and case: "Not Found" is bad and "not found" passes, while "Nothing" is
// refused for its first three letters. A page without a title counts as failed, so a house ad must
// carry one.
TEST(HouseAdNumbers, ErrorTitles) {
    struct Case {
        const char* title;
        bool bad;
    } cases[] = {{"", true},          {"404 Not Found", true}, {"Not Found", true},  {"ページが見つかりません", true},
                 {"Error 404", true}, {"おすすめ", false},     {"not found", false}, {"house ad", false},
                 {"Nothing", true},   {"ページ", false}};
    for (const auto& c : cases) EXPECT_EQ(HouseAdLoader::isErrorTitle(c.title), c.bad) << c.title;
}

TEST(HouseAdNumbers, ThePageTitleIsReadFromTheHtml) {
    struct Case {
        std::string html;
        std::string title;
    };
    // Entities are decoded once: "&amp;lt;" becomes "&lt;" and not "<". An entity without its
    // semicolon stays as written, a title without its end tag reads as empty, and the first of two
    // titles counts. The tag may be in capitals and have attributes; white space around the text
    // is trimmed.
    const Case cases[] = {
        {"<html><head><TITLE lang=ja> 全画面 </TITLE></head>", "全画面"},
        {"<title>a &amp;lt; b &lt;&gt;&quot;&#39;&amp;</title>", "a &lt; b <>\"'&"},
        {"<title>&amp</title>", "&amp"},
        {"<title>cut short", ""},
        {"<title", ""},
        {"no title at all", ""},
        {"<title>\t\r\n</title>", ""},
        {"<title>x</title><title>y</title>", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::webview::titleOf(c.html), c.title) << c.html;
    // A page of the largest size the view accepts, full of entities, is read in one pass.
    std::string big = "<title>";
    // Four million characters shrink to one million. Replacing each entity in place would move the
    // rest of the text every time, and the work would grow with the square of the length.
    for (int i = 0; i < 1'000'000; ++i) big += "&lt;";
    big += "</title>";
    EXPECT_EQ(rt::webview::titleOf(big), std::string(1'000'000, '<'));
}

TEST(HouseAdNumbers, LinkDecisions) {
    using L = HouseAdLoader::Link;
    const std::string ad = "http://h/app_cm/300x250_disp_ver2.php?app_id=192";
    // The page address of one load is the ad address plus its own xram number, so a page left from
    // an earlier load can be told from the current one.
    const std::string ram = ad + "&xram=7";
    const std::string click = "click.adnet.example";
    // The scheme counts first: other than http and https is dropped even while the page loads.
    // Next, until the current load has completed, links stay in the view. After that the host
    // decides: the click host and names ending in a dot plus it stay in the view, others go to the
    // browser. User name and port play no part in that comparison, but an address that does not
    // parse, as with port 99999, is dropped.
    struct Case {
        const char* U;
        std::string L;
        int comp;
        HouseAdLoader::Link want;
    } cases[] = {
        {"https://shop.example/app", ram, 1, L::Browser},
        {"http://shop.example/app", ram, 1, L::Browser},
        {"javascript:alert(1)", ram, 1, L::Dropped},
        {"file:///etc/passwd", ram, 1, L::Dropped},
        {"https://shop.example/app", ram, 0, L::InView},             // before the page completed
        {"https://shop.example/app", ad + "&xram=8", 1, L::InView},  // not the current load
        {"https://click.adnet.example/c?id=1", ram, 1, L::InView},
        {"https://x.click.adnet.example/c", ram, 1, L::InView},
        {"https://evil.example/?u=click.adnet.example", ram, 1, L::Browser},
        {"https://click.adnet.example.evil.example/", ram, 1, L::Browser},
        {"https://user@click.adnet.example:8443/c", ram, 1, L::InView},
        // the address is read as a URL, the way the view itself reads it
        {"https://evil.org\\@click.adnet.example/", ram, 1, L::Browser},  // "\\" ends the host: evil.org
        {"https://click.adnet.example@evil.org/", ram, 1, L::Browser},
        {"https://click.adnet.example%2Eevil.org/", ram, 1, L::Dropped},
        {"HTTPS://CLICK.ADNET.EXAMPLE/c", ram, 1, L::InView},
        {"https://click.adnet.example:99999/", ram, 1, L::Dropped},
        {"https://click.adnet.example /", ram, 1, L::Dropped},
        // only http and https navigate, also inside the view while the page loads
        {"file:///etc/passwd", ram, 0, L::Dropped},
        {"javascript:alert(1)", ad, 0, L::Dropped},
        {"data:text/html,hi", ram, 0, L::Dropped},
        {"intent://click.adnet.example/", ram, 0, L::Dropped},
    };
    for (const auto& c : cases) EXPECT_EQ(HouseAdLoader::decideLink(c.U, c.L, ad, ram, c.comp, click), c.want) << c.U;
    // The host here is "h", not the click host, yet the load's own address must stay in the view;
    // otherwise the ad page itself would open in the browser.
    EXPECT_EQ(HouseAdLoader::decideLink(ram, ram, ad, ram, 1, click), L::InView) << "the page itself";
}

TEST_F(HouseAds, FullScreenPageShowsInItsFrameOverTheBackdrop) {
    ad->_start_jishaZengamen();
    auto z = full();
    ASSERT_TRUE(z);
    EXPECT_TRUE(ad->_is_disp_jishaZengamen());
    EXPECT_FALSE(z->getChildByName("ad_waku")->visible) << "the frame and its close button wait for the page";
    EXPECT_TRUE(z->getChildByName("loading")->visible);
    EXPECT_DOUBLE_EQ(z->getChildByName("haikei")->alpha(), 0.6);
    // In these tests stat 2 means the page is shown and 9 that it failed.
    ASSERT_TRUE(pump([&] { return z->stat == 2; }));
    const auto q = outside::server().requestsTo(FULL)[0]["query"].get<std::string>();
    // Compared only up to xram, whose value is not fixed. The height 1385 is the uncapped result
    // of the display size case for this screen.
    EXPECT_EQ(q.substr(0, q.find("&xram=")), "app_id=192&d_h=1385&d_w=640&v_no=1.4.2&airVer=50&platform=native");
    // Skips the six characters of "&xram="; stoi stops at the first character that is no digit, so
    // parameters behind it would do no harm.
    const int xram = std::stoi(q.substr(q.find("&xram=") + 6));
    EXPECT_TRUE(xram >= 1 && xram <= 1000);
    EXPECT_TRUE(z->getChildByName("ad_waku")->visible);
    EXPECT_FALSE(z->getChildByName("loading")->visible);
    auto view = z->adZengamen->webView->view();
    EXPECT_EQ(view->title(), "house ad");
    // The same rectangle as in the first case of the stage rectangles: 480 x 400 units at 80, 431.
    expectRect(view->viewPort(), 140.625, 991.40625, 843.75, 703.125);
    EXPECT_TRUE(view->onScreen());
    EXPECT_EQ(z->parentRaw(), main.get());
}

TEST_F(HouseAds, APageLaterThanThreeSecondsClosesTheAdAndShowsNothingWhenItComes) {
    // The test relies on Game::run moving the game's clock on faster than the host's 400 ms pass,
    // so that the page is still on its way when the time-out comes.
    outside::server().setRoute(FULL, {{"delayMs", 400}, {"body", "<title>house ad</title>"}});
    ad->_start_jishaZengamen();
    // Held here so that the ad and its view can still be examined once it has been closed.
    auto z = full();
    // 2900 and then 200 more put one check on each side of the 3000 ms limit.
    Game::run(2900);
    EXPECT_TRUE(ad->_is_disp_jishaZengamen());
    Game::run(200);
    EXPECT_FALSE(ad->_is_disp_jishaZengamen()) << "closed by its time-out";
    EXPECT_EQ(z->parentRaw(), nullptr);
    auto view = z->adZengamen->webView->view();
    ASSERT_TRUE(pump([&] { return !view->loading(); }));
    EXPECT_EQ(view->title(), "house ad") << "the page came";
    EXPECT_FALSE(view->onScreen()) << "and was only recorded";
    EXPECT_NE(z->stat, 2);
}

TEST_F(HouseAds, ABadPageAfterTheStopTellsNobody) {
    outside::server().setRoute(FULL, {{"delayMs", 400}, {"body", "<title>404 Not Found</title>"}});
    ad->_start_jishaZengamen();
    auto z = full();
    Game::run(3100);
    ASSERT_FALSE(ad->_is_disp_jishaZengamen());
    auto view = z->adZengamen->webView->view();
    ASSERT_TRUE(pump([&] { return !view->loading(); }));
    // The loader still judges the late title and sets ngFlg, but the closed ad must not hear of
    // it, or its stat would turn to 9.
    EXPECT_EQ(z->adZengamen->ngFlg, 1) << "recorded";
    EXPECT_NE(z->stat, 9) << "no failure reported after the ad was closed";
}

TEST_F(HouseAds, AFailedPageClosesTheAdAtOnce) {
    // Three ways to fail that must end alike: an error status, a page that arrives but whose title
    // begins with "Not", and a connection cut off without a reply.
    for (const nlohmann::json& route :
         {nlohmann::json{{"status", 404}}, nlohmann::json{{"body", "<title>Not here</title>"}},
          nlohmann::json{{"drop", true}}}) {
        SCOPED_TRACE(route.dump());
        outside::server().setRoute(FULL, route);
        ad->_start_jishaZengamen();
        auto z = full();
        ASSERT_TRUE(pump([&] { return z->stat == 9; }));
        EXPECT_FALSE(ad->_is_disp_jishaZengamen());
        // The web view has a screen rectangle of its own, so moving the ad aside is not enough:
        // the view port must have left the screen too.
        EXPECT_DOUBLE_EQ(z->x, -3000);
        EXPECT_LT(z->adZengamen->webView->view()->viewPort().y, 0);
        // Clears the failed ad away, so the next route starts from nothing shown.
        ad->_stop_jishaZengamen();
    }
}

TEST_F(HouseAds, BackDuringTheSpinnerDropsTheAdAndReleasesItsView) {
    outside::server().setRoute(FULL, {{"hang", true}});
    ad->_start_jishaZengamen();
    // Only a weak pointer: a shared one would keep the ad alive and the check for its release
    // could not succeed.
    std::weak_ptr<game::Zengamen> z = full();
    ASSERT_EQ(rt::webview::live().size(), 1u);
    rt::InputEvent back;
    back.kind = rt::InputEvent::KeyDown;
    back.keyCode = rt::Keyboard::BACK;
    rt::Player::instance().queueInput(back);
    // Queued input is handled in a later tick, so the key has no effect until the game has run on.
    Game::ticks(2);
    EXPECT_FALSE(ad->_is_disp_jishaZengamen());
    EXPECT_TRUE(z.expired()) << "dropped";
    EXPECT_TRUE(rt::webview::live().empty()) << "its web view released with it";
    Game::run(3500);  // its time-out is gone with it
}

TEST_F(HouseAds, LinksOfTheLoadedPageOpenInTheBrowser) {
    rt::Settings::instance().set("ads.clickHost", "click.adnet.example");
    ad->_start_jishaZengamen();
    auto z = full();
    // Links must wait for the completed page; before that they would stay in the view and nothing
    // would reach the browser.
    ASSERT_TRUE(pump([&] { return z->stat == 2; }));
    auto view = z->adZengamen->webView->view();
    const std::string page = view->location();
    view->followLink("https://shop.example/app?id=1");
    view->followLink("javascript:alert(1)");
    EXPECT_EQ(rt::sys::openedURLs(), std::vector<std::string>{"https://shop.example/app?id=1"});
    EXPECT_EQ(view->location(), page) << "the ad stays where it is";
    view->followLink(outside::server().url("/click?host=click.adnet.example"));
    EXPECT_EQ(rt::sys::openedURLs().size(), 2u) << "a host named only in the query is not the click host";
}

TEST_F(HouseAds, TheWallFillsTheDisplayAndReopensWithoutASecondRequest) {
    ad->_start_jishaWall();
    auto w = wall();
    ASSERT_TRUE(w);
    // Its three pictures, made from the library when it first opens, each in its holder.
    for (const char* holder : {"haikei", "close_btn", "moji"}) {
        // A holder that is missing or empty stops the test at the assertion, before the last child
        // is asked for with an index of -1.
        auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(w->getChildByName(holder));
        ASSERT_TRUE(c && c->numChildren() > 0) << holder;
        auto b = std::dynamic_pointer_cast<rt::Bitmap>(c->getChildAt(c->numChildren() - 1));
        ASSERT_TRUE(b && b->bitmapData() && b->bitmapData()->width() > 0) << holder;
    }
    ASSERT_TRUE(pump([&] { return w->stat == 2; }));
    auto reqs = outside::server().requestsTo(WALL);
    ASSERT_EQ(reqs.size(), 1u);
    const auto q = reqs[0]["query"].get<std::string>();
    EXPECT_EQ(q.substr(0, q.find("&xram=")), "app_id=192&v_no=1.4.2&width=620&height=1160&airVer=50&platform=native");
    EXPECT_EQ(w->adZengamen->adW, 620);
    EXPECT_EQ(w->adZengamen->adH, 1160);
    EXPECT_EQ(w->adZengamen->adY, 100 - 80);
    EXPECT_TRUE(w->adZengamen->webView->view()->onScreen());

    // The close button: parked, the page kept; opened again it shows at once.
    rt::Event down(rt::Ev::MOUSE_DOWN);
    // The button acts on the press itself; no release or click follows.
    w->getChildByName("close_btn")->dispatchEvent(down);
    EXPECT_FALSE(ad->_is_disp_jishaWall());
    EXPECT_FALSE(w->adZengamen->webView->view()->onScreen());
    ad->_start_jishaWall();
    // The same object comes back, which is what keeps the loaded page. The ticks below give an
    // unwanted second request time to show up.
    EXPECT_EQ(wall(), w);
    EXPECT_TRUE(w->adZengamen->webView->view()->onScreen());
    Game::ticks(5);
    EXPECT_EQ(outside::server().requestsTo(WALL).size(), 1u);

    // Stopped by the facade: dropped with its view; the next opening loads again.
    ad->_stop_jishaWall();
    // The test still holds the wall in w, so the view's release, checked next, cannot come from
    // the wall being destroyed: stopping has to release it.
    EXPECT_FALSE(wall());
    EXPECT_TRUE(rt::webview::live().empty());
    ad->_start_jishaWall();
    ASSERT_TRUE(pageRequested(WALL, 2));
}

TEST_F(HouseAds, AFailedWallStaysOpenUntilClosed) {
    outside::server().setRoute(WALL, {{"status", 500}});
    ad->_start_jishaWall();
    auto w = wall();
    // Unlike the full-screen ad, the wall is not closed by a failure. It stays at x 0 with its
    // spinner on, while the view with the error page is kept off the screen.
    ASSERT_TRUE(pump([&] { return w->stat == 9; }));
    EXPECT_TRUE(ad->_is_disp_jishaWall());
    EXPECT_TRUE(w->getChildByName("loading")->visible);
    EXPECT_DOUBLE_EQ(w->x, 0);
    EXPECT_FALSE(w->adZengamen->webView->view()->onScreen());
}
