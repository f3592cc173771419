// The save-data transfer end to end through the local API host: a send on one device (storage folder), the
// receive on another, cancel, and every failure leaving both players' saves as they were.
#include <algorithm>
#include <cctype>
#include <vector>

#include "migration_fixture.h"
#include "rt/base64.h"
#include "system/IkouClient.h"

using namespace migrationtest;
using nlohmann::json;

namespace {

struct Sent {
    int ok = -1;
    std::string savekey, rand_id;
    int calls = 0;
};

class Transfer : public MigrationTest {
  protected:
    // A device with a play state of its own, flushed.
    std::shared_ptr<game::MySqlLite> device(const std::string& name, int year, const std::string& text) {
        auto so = run(name);
        so->data["yearLevel"] = year;
        so->data["menuOrders"] = game::StoreList{game::StoreValue(year), game::StoreValue(2), game::StoreValue(3)};
        so->data["note"] = text;
        so->flush();
        return so;
    }
    Sent send(game::MySqlLite& so) {
        Sent s;
        so.sendSaveData([&s](int ok, const std::string& k, const std::string& id) {
            ++s.calls;
            s.ok = ok;
            s.savekey = k;
            s.rand_id = id;
        });
        EXPECT_TRUE(pump([&] { return s.calls > 0; }));
        pump([] { return false; }, 20);
        EXPECT_EQ(s.calls, 1);
        return s;
    }
    int receive(game::MySqlLite& so, const std::string& key, const std::string& id) {
        int ok = -1, calls = 0;
        so.getSaveData(key, id, [&](int r) {
            ++calls;
            ok = r;
        });
        EXPECT_TRUE(pump([&] { return calls > 0; }));
        pump([] { return false; }, 20);
        EXPECT_EQ(calls, 1);
        return ok;
    }
    // The store still saves: a key set now reaches the file.
    void expectSaving(game::MySqlLite& so, const std::string& device) {
        EXPECT_FALSE(so.torikomiSaikidou);
        EXPECT_TRUE(so.sql().writeOpen());
        so.data["probe"] = std::string("still saving");
        so.flush();
        EXPECT_EQ(readRows(userDb(device))["probe"].first, "still saving");
    }
    // A fixture database: the key-value table with a savekey row, then extra SQL.
    std::string fixtureFile(const std::string& savekey, const std::string& extraSql) {
        const std::string path = (root / "fixture.db").string();
        std::filesystem::remove(path);
        exec(path,
             "CREATE TABLE etc_data_suz (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, PRIMARY KEY(\"key\" "
             "ASC));"
             "INSERT INTO etc_data_suz VALUES('savekey','" +
                 savekey + "','P'),('yearLevel','30','P');" + extraSql);
        return path;
    }
    static std::string b64(const std::string& bytes) { return rt::base64::encode(bytes); }
    json saveOf(const std::string& key) {
        const json state = server->ikouState();
        for (const auto& s : state["saves"])
            if (s["savekey"] == key) return s;
        return json();
    }
    bool logged(const std::string& part) {
        for (const auto& l : rt::log::captured())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Transfer, SentOnOneDeviceReceivedOnAnother) {
    auto a = device("a", 3, "日本語 & = ?");
    const Sent s = send(*a);
    ASSERT_EQ(s.ok, 1);
    EXPECT_EQ(s.savekey.size(), 8u);
    EXPECT_EQ(s.rand_id.size(), 4u);
    // The sender: a user id of 16 letters, the codes in its store, its play state as it was.
    const Rows aRows = readRows(userDb("a"));
    const std::string userId = aRows.at("kb_user_id").first;
    EXPECT_EQ(userId.size(), 16u);
    EXPECT_TRUE(std::all_of(userId.begin(), userId.end(), [](unsigned char c) { return std::isalpha(c); }));
    EXPECT_EQ(aRows.at("savekey").first, s.savekey);
    EXPECT_EQ(aRows.at("rand_id").first, s.rand_id);
    EXPECT_EQ(aRows.at("yearLevel").first, "3");
    // What travelled is the backup, holding the codes it travelled under.
    const Rows sent = readRows(backupDb("a"));
    EXPECT_EQ(sent.at("savekey").first, s.savekey);
    EXPECT_EQ(saveOf(s.savekey)["status"], "stored");
    EXPECT_EQ(server->requestsTo("/ikou_ver2/get_savekey.php").at(0)["form"]["kb_user_id"], userId);

    auto b = device("b", 9, "other");
    ASSERT_EQ(receive(*b, s.savekey, s.rand_id), 1);
    EXPECT_TRUE(b->torikomiSaikidou);
    EXPECT_EQ(readRows(userDb("b")), sent) << "the received store is the sent backup";
    EXPECT_FALSE(rt::files::exists(tmpDb("b")));
    ASSERT_TRUE(pump([&] { return saveOf(s.savekey)["status"] == "completed"; }));
    EXPECT_EQ(server->requestsTo("/ikou_ver2/save_comp.php").size(), 1u);
    // Nothing of this run is written over the import.
    b->data["yearLevel"] = 9;
    b->flush();
    EXPECT_EQ(readRows(userDb("b")), sent);

    // The next start plays the sender's state.
    auto b2 = run("b");
    EXPECT_EQ(b2->data.get("yearLevel").toText(), "3");
    EXPECT_EQ(b2->data.get("note").toText(), "日本語 & = ?");
    EXPECT_EQ(b2->data.get("menuOrders").toText(), "3,2,3");
    // A completed save is not handed out twice.
    auto c = device("c", 1, "third");
    EXPECT_EQ(receive(*c, s.savekey, s.rand_id), 0);
    expectSaving(*c, "c");

    expectNotLogged({s.savekey, s.rand_id, userId});
}

TEST_F(Transfer, ALaterSendKeepsTheUserIdAndGetsNewCodes) {
    auto a = device("a", 3, "x");
    const Sent first = send(*a);
    ASSERT_EQ(first.ok, 1);
    const std::string userId = a->data.get("kb_user_id").toText();
    const Sent second = send(*a);
    ASSERT_EQ(second.ok, 1);
    EXPECT_EQ(a->data.get("kb_user_id").toText(), userId);
    EXPECT_NE(second.savekey, first.savekey);
    EXPECT_EQ(readRows(userDb("a")).at("savekey").first, second.savekey);
}

TEST_F(Transfer, SendFailuresGiveEmptyCodes) {
    const struct {
        const char* script;
        const char* mode;
    } cases[] = {{"get_savekey", "500"}, {"get_savekey", "garbage"}, {"save_json", "ng"}, {"save_json", "500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.mode);
        server->resetIkou();
        server->ikou({{"fail", {{c.script, c.mode}}}});
        auto a = device("a", 3, "x");
        const Rows before = readRows(userDb("a"));
        const Sent s = send(*a);
        EXPECT_EQ(s.ok, 0);
        EXPECT_EQ(s.savekey, "");
        EXPECT_EQ(s.rand_id, "");
        EXPECT_EQ(readRows(userDb("a")).at("yearLevel"), before.at("yearLevel"));
    }
    // The callback names the codes of the upload's reply.
    server->resetIkou();
    server->ikou({{"fail", {{"save_json", "wrongKey"}}}});
    auto a = device("a", 3, "x");
    const Sent s = send(*a);
    ASSERT_EQ(s.ok, 1);
    EXPECT_EQ(s.savekey.size(), 8u);
    EXPECT_NE(s.savekey, a->data.get("savekey").toText());
}

TEST_F(Transfer, ACancelledSaveIsNotHandedOut) {
    auto a = device("a", 3, "x");
    const Sent s = send(*a);
    ASSERT_EQ(s.ok, 1);
    int ok = -1, calls = 0;
    // A callback that throws is still called once only.
    a->sendSaveCan(s.savekey, s.rand_id, [&](int r) {
        ++calls;
        ok = r;
        throw std::runtime_error("screen gone");
    });
    ASSERT_TRUE(pump([&] { return calls > 0; }));
    pump([] { return false; }, 50);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(saveOf(s.savekey)["status"], "cancelled");

    auto b = device("b", 9, "other");
    const Rows before = readRows(userDb("b"));
    EXPECT_EQ(receive(*b, s.savekey, s.rand_id), 0);
    EXPECT_EQ(readRows(userDb("b")), before);
    expectSaving(*b, "b");

    // Cancelling what is not there fails.
    auto a2 = run("a");
    calls = 0;
    a2->sendSaveCan(s.savekey, s.rand_id, [&](int r) {
        ++calls;
        ok = r;
    });
    ASSERT_TRUE(pump([&] { return calls > 0; }));
    EXPECT_EQ(ok, 0);
}

TEST_F(Transfer, EveryFailedReceiveLeavesBothSavesIntact) {
    // Each case: what goes wrong, and whether the sender's save on the host is the real upload (then a
    // retry with the fault gone must succeed).
    struct Case {
        const char* name;
        json fail;  // failure modes switched on
        bool typedWrongId;
        std::string fixture;  // a file put on the host in place of the upload: "tableless", "trigger", ...
        const char* reason;   // part of the log line that names the refusal
    };
    const json none = json::object();
    const Case cases[] = {
        {"check times out", {{"save_check", "timeout"}}, false, "", nullptr},
        {"download answers 500", {{"save_get", "500"}}, false, "", nullptr},
        {"check answers 500", {{"save_check", "500"}}, false, "", nullptr},
        {"download is garbage", {{"save_get", "garbage"}}, false, "", nullptr},
        {"check is garbage", {{"save_check", "garbage"}}, false, "", nullptr},
        {"download names another key", {{"save_get", "wrongKey"}}, false, "", "savekey row does not match"},
        {"typed id is wrong", none, true, "", nullptr},
        {"file without a table", none, false, "tableless", "not the key-value table alone"},
        {"file with a trigger", none, false, "trigger", "not the key-value table alone"},
        {"file with another table", none, false, "table", "not the key-value table alone"},
        {"file with a view", none, false, "view", "not the key-value table alone"},
        {"file that is no database", none, false, "text", nullptr},
        {"damaged file", none, false, "damaged", "file damaged"},
        {"file too big", none, false, "big", "the file is empty or too big"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->resetIkou();
        server->resetConfig();
        rt::log::clearCaptured();
        auto a = device("a", 3, "sender");
        const Sent s = send(*a);
        ASSERT_EQ(s.ok, 1);
        const Rows aUser = readRows(userDb("a"));
        std::string key = s.savekey, id = s.rand_id;
        if (!c.fixture.empty()) {
            key = "fixture1";
            id = "0001";
            std::string bytes;
            if (c.fixture == "text") {
                bytes = std::string(3000, 'x');
            } else if (c.fixture == "tableless") {
                const std::string p = (root / "empty.db").string();
                std::filesystem::remove(p);
                exec(p, "PRAGMA user_version=7");
                bytes = fileBytes(p);
            } else if (c.fixture == "damaged") {
                bytes = fileBytes(
                    fixtureFile(key,
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                                "INSERT INTO etc_data_suz SELECT 'k' || i, hex(randomblob(300)), 'P' FROM n;"));
                // The header of the table's second page.
                for (size_t i = 4096; i < 4096 + 12; ++i) bytes[i] = static_cast<char>(0xA5);
            } else if (c.fixture == "big") {
                // Over the cap before it is even decoded (sent as bytes the host does not compress, so it
                // crosses loopback at once).
                const std::string over((game::IkouClient::MAX_IMPORT_BYTES + 3) / 3 * 4 + 400, 'A');
                server->setRoute("/ikou_ver2/save_get.php",
                                 {{"body", "res_stat=ok&savekey=" + key + "&rand_id=" + id + "&jsonStr=" + over},
                                  {"contentType", "application/octet-stream"}});
            } else {
                const std::string extra =
                    c.fixture == "trigger"
                        ? "CREATE TRIGGER t AFTER UPDATE ON etc_data_suz BEGIN DELETE FROM etc_data_suz; END;"
                    : c.fixture == "table" ? "CREATE TABLE other(x); INSERT INTO other VALUES(1);"
                                           : "CREATE VIEW v AS SELECT * FROM etc_data_suz;";
                bytes = fileBytes(fixtureFile(key, extra));
            }
            if (!bytes.empty()) server->ikou({{"put", {{"savekey", key}, {"rand_id", id}, {"jsonStr", b64(bytes)}}}});
        }
        if (c.typedWrongId) id = id == "9999" ? "9998" : "9999";
        server->ikou({{"fail", c.fail}});

        auto b = device("b", 9, "receiver");
        b->data["unflushed"] = std::string("in memory");  // a save still to come keeps its place
        const Rows bBefore = readRows(userDb("b"));
        EXPECT_EQ(receive(*b, key, id), 0);
        EXPECT_EQ(readRows(userDb("b")), bBefore);
        EXPECT_FALSE(rt::files::exists(tmpDb("b")));
        expectSaving(*b, "b");
        EXPECT_EQ(readRows(userDb("b"))["unflushed"].first, "in memory");
        EXPECT_EQ(readRows(userDb("a")), aUser);
        if (c.reason) {
            std::string lines;
            for (const auto& l : rt::log::captured()) lines += l + "\n";
            EXPECT_TRUE(logged(c.reason)) << c.reason << " not among:\n" << lines;
        }
        EXPECT_EQ(b->sql().openErrFlg, 0) << "no storage page for a refused file";

        if (c.fixture.empty()) {
            // The sender's save is still on the host, whole: without the fault it arrives.
            server->ikou({{"fail", {{"save_get", nullptr}, {"save_check", nullptr}}}});
            ASSERT_EQ(receive(*b, s.savekey, s.rand_id), 1);
            EXPECT_EQ(readRows(userDb("b")), readRows(backupDb("a")));
        }
        expectNotLogged({s.savekey, s.rand_id});
    }
}

TEST_F(Transfer, OneExchangeAtATime) {
    auto a = device("a", 3, "x");
    Sent s;
    a->sendSaveData([&](int ok, const std::string& k, const std::string& id) {
        ++s.calls;
        s.ok = ok;
        s.savekey = k;
        s.rand_id = id;
    });
    int refused = -1;
    a->getSaveData("abcdefgh", "1234", [&](int ok) { refused = ok; });
    EXPECT_EQ(refused, 0) << "answered at once";
    ASSERT_TRUE(pump([&] { return s.calls > 0; }));
    EXPECT_EQ(s.ok, 1);
    EXPECT_TRUE(server->requestsTo("/ikou_ver2/save_get.php").empty());
}

}  // namespace
