// The migration screen in a booted game: when the scene change shows it, its pages, the code checks of the
// receive page, the store key "dataikou" through send and cancel, copy and paste, and the received page.
#include "DataIkouMC.h"
#include "Main.h"
#include "lib/Loading.h"
#include "lib/SysUtil.h"
#include "migration_fixture.h"
#include "rt/library.h"
#include "rt/text.h"
#include "scene/StoreScene.h"
#include "scene/TitleScene.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"

using namespace migrationtest;
using game::DataIkouPop;
using nlohmann::json;

namespace {

class Screen : public MigrationTest {
  protected:
    void SetUp() override {
        MigrationTest::SetUp();
        static bool libraryLoaded = false;
        if (!libraryLoaded) {
            rt::Library::instance().loadFolder(std::string(CAFE_SOURCE_DIR) + "/assets/library");
            libraryLoaded = true;
        }
        rt::sys::setInstallDir(CAFE_SOURCE_DIR);
        rt::Player::instance().stage().setFrameRate(30);
    }
    void TearDown() override {
        DataIkouPop::resetForTests();
        game::Main::releaseInstance();
        MigrationTest::TearDown();
    }
    // A store of a device written before the game starts.
    void seed(const std::string& device, const std::map<std::string, std::string>& values) {
        std::filesystem::create_directories(folder(device));
        std::string sql =
            "CREATE TABLE IF NOT EXISTS etc_data_suz (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, PRIMARY "
            "KEY(\"key\" ASC));";
        for (const auto& [k, v] : values) sql += "INSERT INTO etc_data_suz VALUES('" + k + "','" + v + "','P');";
        exec(userDb(device), sql);
    }
    // The game starts on the device and the title scene has come in.
    void boot(const std::string& device) {
        game::MySqlLite::resetForTests();
        std::filesystem::create_directories(folder(device));
        rt::sys::setStorageDir(folder(device));
        main = game::Main::launch(rt::Player::instance().stage());
        settleIn(game::TitleScene::sceneClass());
        // The title's house full-screen ad comes over everything; the player closes it first.
        main->adManager->_stop_jishaZengamen();
    }
    void settleIn(game::SceneClassRef cls) {
        ASSERT_TRUE(pump([&] {
            return main->sceneController->getStartClass() == cls && !main->sceneController->loading->isShown();
        }));
    }
    void changeTo(game::SceneClassRef cls) {
        main->sceneController->toScene(cls);
        settleIn(cls);
    }
    std::shared_ptr<DataIkouPop> pop() { return DataIkouPop::getInstance(); }
    rt::DisplayObjectPtr at(const std::string& path) {
        auto p = pop();
        return p && p->ikouMC ? p->ikouMC->find(path) : nullptr;
    }
    bool shown(const std::string& path) {
        auto o = at(path);
        return o && o->visible;
    }
    std::string text(const std::string& path) {
        auto t = std::dynamic_pointer_cast<rt::TextField>(at(path));
        return t ? t->text() : "<none>";
    }
    // Visible pages and the overlay, in a fixed order.
    std::vector<std::string> pagesShown() {
        std::vector<std::string> out;
        for (const char* p : {"top_in", "sousin_in", "sousin2_in", "jusin_in", "jusin2_in", "tushinchu"})
            if (shown(p)) out.push_back(p);
        return out;
    }
    // Shown on the root object above the scene (the band, which takes no input and lies outside the
    // display, may come above it when the café starts).
    ::testing::AssertionResult onTop() {
        auto p = pop();
        if (!p || p->showFlg != 1) return ::testing::AssertionFailure() << "not shown";
        if (p->ikouMC->parentRaw() != main.get()) return ::testing::AssertionFailure() << "not on the root object";
        auto scene = std::dynamic_pointer_cast<rt::DisplayObject>(main->sceneController->getStartScene());
        const int at = main->getChildIndex(p->ikouMC);
        if (!scene || at < main->getChildIndex(scene)) return ::testing::AssertionFailure() << "below the scene";
        for (int i = at + 1; i < main->numChildren(); ++i)
            if (main->getChildAt(i) != main->obiMC) return ::testing::AssertionFailure() << "something above it";
        return ::testing::AssertionSuccess();
    }
    // A finger on the control's middle and off again; its handler runs in the tick after.
    void tap(const std::string& path) {
        auto o = at(path);
        ASSERT_TRUE(o) << path;
        const rt::Rectangle b = o->getBounds(&rt::Player::instance().stage());
        for (auto kind : {rt::InputEvent::PointerDown, rt::InputEvent::PointerUp}) {
            rt::InputEvent e{};
            e.kind = kind;
            e.x = b.x + b.width / 2;
            e.y = b.y + b.height / 2;
            rt::Player::instance().queueInput(e);
            rt::Player::instance().tick();
        }
        rt::Player::instance().tick();
    }
    void type(const std::string& path, const std::string& s) {
        tap(path);  // focus
        rt::InputEvent e{};
        e.kind = rt::InputEvent::Text;
        e.text = s;
        rt::Player::instance().queueInput(e);
        rt::Player::instance().tick();
    }
    void paste(const std::string& button, const std::string& clip) {
        rt::sys::setClipboard(clip);
        tap(button);
    }
    bool idle() {
        return pump([&] { return !pop()->isBusy(); });
    }
    int storedDataikou() { return game::MySqlLite::getInstance()->data.get("dataikou").toInt(); }

    std::shared_ptr<game::Main> main;
};

TEST_F(Screen, ClosedUnlessASentSaveStands) {
    boot("dev");
    EXPECT_TRUE(!pop() || pop()->showFlg == 0);
    changeTo(game::StoreScene::sceneClass());
    EXPECT_TRUE(!pop() || pop()->showFlg == 0);
}

TEST_F(Screen, SentPageWithItsCodesAfterEverySceneChange) {
    seed("dev", {{"dataikou", "1"}, {"savekey", "k7mq2xwa"}, {"rand_id", "0427"}, {"kb_user_id", "abcdEFGHijklMNOP"}});
    boot("dev");
    ASSERT_TRUE(onTop());
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"sousin2_in"});
    EXPECT_EQ(at("sousin2_in")->x, 20);
    EXPECT_EQ(at("sousin2_in")->y, 50);
    EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "k7mq2xwa");
    EXPECT_EQ(text("sousin2_in.send_ok_mc.rand_id_txt"), "0427");
    EXPECT_TRUE(shown("sousin2_in.canBtn"));
    EXPECT_FALSE(shown("sousin2_in.ng_mc"));
    EXPECT_FALSE(at("sousin2_in.closeBtn")) << "the sent page has no close button";
    EXPECT_FALSE(at("umeume")->visible);
    EXPECT_TRUE(main->myClickManager->hitCheck(at("sousin2_in.canBtn")));

    // Shown again on top after the next change.
    changeTo(game::StoreScene::sceneClass());
    ASSERT_TRUE(onTop());
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"sousin2_in"});

    // Copy buttons: the stored codes on the clipboard, the notice played once.
    tap("sousin2_in.send_ok_mc.copyBtn");
    EXPECT_EQ(rt::sys::clipboard(), "k7mq2xwa");
    auto notice = std::dynamic_pointer_cast<rt::MovieClip>(at("sousin2_in.send_ok_mc.copyMC"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->visible);
    EXPECT_TRUE(notice->isPlaying());
    for (int i = 0; i < 30; ++i) rt::Player::instance().tick();
    EXPECT_FALSE(notice->visible);
    EXPECT_FALSE(notice->isPlaying());
    EXPECT_EQ(notice->currentFrame(), 1);
    tap("sousin2_in.send_ok_mc.copyBtn2");
    EXPECT_EQ(rt::sys::clipboard(), "0427");

    // The contact page, with the player's id.
    tap("sousin2_in.contactButton");
    ASSERT_FALSE(rt::sys::openedURLs().empty());
    EXPECT_EQ(rt::sys::openedURLs().back(), game::SysUtil::contactUrl());
    EXPECT_NE(rt::sys::openedURLs().back().find("/api_v1/toiawase.php?app_name="), std::string::npos);
    EXPECT_NE(rt::sys::openedURLs().back().find("&kb_user_id=abcdEFGHijklMNOP"), std::string::npos);
}

TEST_F(Screen, SendSetsDataikouAndCancelClearsIt) {
    boot("dev");
    DataIkouPop::show();  // the top page: no control of the game opens it
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"top_in"});
    tap("top_in.okuruBtn");
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"sousin_in"});
    EXPECT_EQ(at("sousin_in")->x, 20);
    EXPECT_FALSE(shown("sousin_in.ng_mc"));

    // A failed send: the mark, the overlay gone, nothing stands.
    server->ikou({{"fail", {{"get_savekey", "500"}}}});
    tap("sousin_in.sendBtn");
    ASSERT_TRUE(idle());
    EXPECT_TRUE(shown("sousin_in.ng_mc"));
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"sousin_in"});
    EXPECT_EQ(storedDataikou(), 0);

    server->resetIkou();
    tap("sousin_in.sendBtn");
    EXPECT_TRUE(pop()->isBusy());
    EXPECT_TRUE(shown("tushinchu"));
    EXPECT_FALSE(shown("sousin_in.ng_mc"));
    tap("sousin_in.closeBtn");  // nothing while busy
    EXPECT_EQ(pop()->showFlg, 1);
    ASSERT_TRUE(idle());
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"sousin2_in"});
    const std::string key = text("sousin2_in.send_ok_mc.savekey_txt"), id = text("sousin2_in.send_ok_mc.rand_id_txt");
    EXPECT_EQ(key.size(), 8u);
    EXPECT_EQ(id.size(), 4u);
    EXPECT_EQ(storedDataikou(), 1);
    EXPECT_EQ(readRows(userDb("dev")).at("dataikou").first, "1") << "flushed";

    // After a change: the sent page with the codes the send stored.
    changeTo(game::StoreScene::sceneClass());
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"sousin2_in"});
    EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), key);

    // A failed cancel keeps the sent page, its mark and the codes; the next change shows it without the mark.
    server->ikou({{"fail", {{"save_can", "ng"}}}});
    tap("sousin2_in.canBtn");
    ASSERT_TRUE(idle());
    EXPECT_TRUE(shown("sousin2_in.ng_mc"));
    EXPECT_EQ(storedDataikou(), 1);
    changeTo(game::TitleScene::sceneClass());
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"sousin2_in"});
    EXPECT_FALSE(shown("sousin2_in.ng_mc"));

    // The cancel: dataikou back to 0, the save key emptied, the send page.
    server->ikou({{"fail", {{"save_can", nullptr}}}});
    tap("sousin2_in.canBtn");
    ASSERT_TRUE(idle());
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"sousin_in"});
    EXPECT_EQ(storedDataikou(), 0);
    const Rows rows = readRows(userDb("dev"));
    EXPECT_EQ(rows.at("dataikou").first, "0");
    EXPECT_EQ(rows.at("savekey").first, "");
    EXPECT_EQ(server->ikouState()["saves"][0]["status"], "cancelled");

    // Nothing stands: the next change closes the screen and drops its touch entries.
    changeTo(game::StoreScene::sceneClass());
    EXPECT_EQ(pop()->showFlg, 0);
    EXPECT_FALSE(pop()->ikouMC->parent());
    for (const char* c : {"top_in.okuruBtn", "sousin_in.sendBtn", "sousin2_in.canBtn", "jusin_in.input_mc.haritukeBtn"})
        EXPECT_FALSE(main->myClickManager->hitCheck(at(c))) << c;
    // Opened again, its controls work again.
    DataIkouPop::show();
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"top_in"});
    tap("top_in.torikomuBtn");
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"jusin_in"});
    expectNotLogged({key, id});
}

TEST_F(Screen, ReceivePageChecksTheCodesBeforeSending) {
    boot("dev");
    DataIkouPop::show();
    tap("top_in.torikomuBtn");
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"jusin_in"});
    for (const char* mark : {"jusin_in.ng_mc", "jusin_in.ng_mc2", "jusin_in.ng_mc3"}) EXPECT_FALSE(shown(mark));

    // Typed text reaches the fields.
    type("jusin_in.input_mc.savekey_txt", "ab");
    EXPECT_EQ(text("jusin_in.input_mc.savekey_txt"), "ab");

    const struct {
        const char* key;
        const char* id;
        bool badKey, badId;
    } cases[] = {
        {"", "", true, true},
        {"abcdefgh", "", false, true},
        {"   ", "1234", true, false},  // spaces pass the empty test and fail the length test
        {"abcdefg", "12345", true, true},
        {"abcdefghi", "123", true, true},
        {" abcdefgh\n", "\r1234 ", false, false},  // trimmed, then sent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.key + "] [" + c.id + "]");
        server->clearRequests();
        paste("jusin_in.input_mc.haritukeBtn", c.key);
        paste("jusin_in.input_mc.haritukeBtn2", c.id);
        tap("jusin_in.jusinBtn");
        ASSERT_TRUE(idle());
        EXPECT_EQ(shown("jusin_in.ng_mc2"), c.badKey);
        EXPECT_EQ(shown("jusin_in.ng_mc3"), c.badId);
        auto sent = server->requestsTo("/ikou_ver2/save_get.php");
        if (c.badKey || c.badId) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]["form"]["savekey"], "abcdefgh");
            EXPECT_EQ(sent[0]["form"]["rand_id"], "1234");
            EXPECT_TRUE(shown("jusin_in.ng_mc")) << "no such save: the receive failed";
            EXPECT_EQ(pagesShown(), std::vector<std::string>{"jusin_in"});
        }
    }
    tap("jusin_in.closeBtn");
    EXPECT_EQ(pop()->showFlg, 0);
}

TEST_F(Screen, TheReceivedPageStaysUntilTheNextStart) {
    // The sender, without a screen.
    auto a = run("a");
    a->data["yearLevel"] = 5;
    a->flush();
    std::string key, id;
    int done = 0;
    a->sendSaveData([&](int ok, const std::string& k, const std::string& i) {
        done = ok ? 1 : -1;
        key = k;
        id = i;
    });
    ASSERT_TRUE(pump([&] { return done != 0; }));
    ASSERT_EQ(done, 1);

    boot("b");
    DataIkouPop::show();
    tap("top_in.torikomuBtn");
    paste("jusin_in.input_mc.haritukeBtn", key);
    paste("jusin_in.input_mc.haritukeBtn2", id);
    tap("jusin_in.jusinBtn");
    EXPECT_TRUE(shown("tushinchu"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(pagesShown(), std::vector<std::string>{"jusin2_in"});
    EXPECT_TRUE(game::MySqlLite::getInstance()->torikomiSaikidou);
    EXPECT_EQ(readRows(userDb("b")).at("yearLevel").first, "5");
    for (auto cls : {game::StoreScene::sceneClass(), game::TitleScene::sceneClass()}) {
        changeTo(cls);
        ASSERT_TRUE(onTop());
        EXPECT_EQ(pagesShown(), std::vector<std::string>{"jusin2_in"});
    }
    EXPECT_EQ(readRows(userDb("b")).at("yearLevel").first, "5") << "nothing of this run saved over it";
}

}  // namespace
