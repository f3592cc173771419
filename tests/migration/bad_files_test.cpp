// Files that are not the store's own, met as the user database, as the backup and as a received save: what
// opens, what is restored, what is refused, and the player's own save kept whole with its marker every time.
#include <utime.h>

#include <vector>

#include "migration_fixture.h"
#include "rt/base64.h"

using namespace migrationtest;
using Check = game::OneSQL::FileCheck;

namespace {

const char* const KEY = "bad00001";
const char* const ID = "0001";
const std::string OWN_TABLE =
    "CREATE TABLE etc_data_suz (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, PRIMARY KEY(\"key\" ASC))";
const std::string ROWS =
    "INSERT INTO etc_data_suz VALUES('savekey','" + std::string(KEY) + "','P'),('marker','theirs','P');";

struct BadFile {
    const char* name;
    std::string sql;  // run on a new file; "" with empty true for a file of 0 bytes
    bool empty = false;
    bool damagePage = false;
    // As the user database it still opens (with its own rows) instead of being replaced by the backup.
    bool opensAsStore = false;
};

const std::vector<BadFile>& badFiles() {
    static const std::vector<BadFile> files = {
        {"0 bytes", "", true},
        {"no table", "PRAGMA user_version=3;"},
        {"check constraint",
         "CREATE TABLE etc_data_suz (\"key\" TEXT NOT NULL CHECK(\"key\" IN ('ini','savekey','marker')), \"value\" "
         "TEXT, \"type\" TEXT, PRIMARY KEY(\"key\" ASC));" +
             ROWS},
        {"generated column",
         "CREATE TABLE etc_data_suz (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, g TEXT GENERATED ALWAYS "
         "AS (\"value\") VIRTUAL, PRIMARY KEY(\"key\" ASC));" +
             ROWS},
        {"without rowid", OWN_TABLE + " WITHOUT ROWID;" + ROWS},
        {"trigger",
         OWN_TABLE + ";" + ROWS + "CREATE TRIGGER t AFTER UPDATE ON etc_data_suz BEGIN DELETE FROM etc_data_suz; END;"},
        {"view", OWN_TABLE + ";" + ROWS + "CREATE VIEW v AS SELECT * FROM etc_data_suz;"},
        {"extra table", OWN_TABLE + ";" + ROWS + "CREATE TABLE other(x); INSERT INTO other VALUES(1);"},
        {"write-ahead log", "PRAGMA journal_mode=WAL;" + OWN_TABLE + ";" + ROWS, false, false, true},
        {"damaged page",
         OWN_TABLE + ";" + ROWS +
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
             "INSERT INTO etc_data_suz SELECT 'k' || i, hex(randomblob(300)), 'P' FROM n;",
         false, true},
    };
    return files;
}

class BadFiles : public MigrationTest {
  protected:
    // The bad file's bytes.
    std::string make(const BadFile& f) {
        const std::string path = (root / "bad.db").string();
        for (const char* end : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + end);
        if (f.empty) {
            std::ofstream(path, std::ios::binary).flush();
        } else {
            exec(path, f.sql);
        }
        std::string bytes = fileBytes(path);
        if (f.damagePage)
            for (size_t i = 4096; i < 4096 + 12; ++i) bytes[i] = static_cast<char>(0xA5);
        return bytes;
    }
    static void put(const std::string& path, const std::string& bytes, int64_t mtime) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        storetest::setMtime(path, mtime);
    }
    // The player's own save on the device, with its backup.
    void playerSave(const std::string& device) {
        auto so = run(device);
        so->data["marker"] = std::string("mine");
        so->data["yearLevel"] = 3;
        so->flush();
        ASSERT_TRUE(so->backupEXE());
        game::MySqlLite::resetForTests();
    }
    static void expectMine(game::MySqlLite& so) {
        EXPECT_EQ(so.data.get("marker").toText(), "mine");
        EXPECT_EQ(so.data.get("yearLevel").toInt(), 3);
    }
    // Saving goes on: a key set now reaches the file.
    void expectSaving(game::MySqlLite& so, const std::string& device) {
        so.data["probe"] = std::string("saved");
        so.flush();
        EXPECT_EQ(readRows(userDb(device))["probe"].first, "saved");
        EXPECT_EQ(so.sql().checkFile(userDb(device)), Check::Ok);
    }
};

TEST_F(BadFiles, AsTheUserDatabaseTheBackupIsPutInItsPlace) {
    for (const auto& f : badFiles()) {
        SCOPED_TRACE(f.name);
        const std::string dev = std::string("store-") + std::to_string(&f - badFiles().data());
        playerSave(dev);
        put(userDb(dev), make(f), 1'600'000'000);
        storetest::setMtime(backupDb(dev), 1'600'000'000);

        auto so = run(dev);
        ASSERT_FALSE(so->sql().page().shown()) << so->sql().page().message();
        if (f.opensAsStore) {
            // SQLite's own format: it opens with its rows and goes on in a rollback journal.
            EXPECT_EQ(so->sql().autoRekabari, 0);
            EXPECT_EQ(so->data.get("marker").toText(), "theirs");
        } else {
            EXPECT_EQ(so->sql().autoRekabari, 1) << "restored from the backup";
            expectMine(*so);
            EXPECT_EQ(readRows(userDb(dev)).count("savekey"), 0u);
        }
        expectSaving(*so, dev);
    }
}

TEST_F(BadFiles, AsTheBackupItIsNeverPutInPlace) {
    for (const auto& f : badFiles()) {
        SCOPED_TRACE(f.name);
        const std::string dev = std::string("backup-") + std::to_string(&f - badFiles().data());
        playerSave(dev);
        const std::string bad = make(f);
        put(backupDb(dev), bad, 1'600'000'000);
        EXPECT_NE(game::MySqlLite::getLocal("suz")->sql().checkFile(backupDb(dev)), Check::Ok);

        // A sound user database opens as always.
        auto so = run(dev);
        ASSERT_FALSE(so->sql().page().shown()) << so->sql().page().message();
        expectMine(*so);

        // Once the user database is damaged too, neither the automatic restore nor the button uses the backup.
        game::MySqlLite::resetForTests();
        storetest::writeGarbage(userDb(dev));
        storetest::setMtime(userDb(dev), 1'500'000'000);
        const std::string damaged = fileBytes(userDb(dev));
        so = run(dev);
        auto& page = so->sql().page();
        ASSERT_TRUE(page.shown());
        EXPECT_EQ(so->sql().autoRekabari, 1);
        EXPECT_EQ(fileBytes(userDb(dev)), damaged) << "the user database stays as it was";
        if (page.buttonVisible()) page.pressButton();
        EXPECT_EQ(page.message(), "バックアップデータから復旧できませんでした。");
        EXPECT_EQ(fileBytes(userDb(dev)), damaged);
        EXPECT_EQ(fileBytes(backupDb(dev)), bad);
    }
}

TEST_F(BadFiles, AsAReceivedSaveItIsRefusedAndTheOwnSaveGoesOn) {
    for (const auto& f : badFiles()) {
        SCOPED_TRACE(f.name);
        const std::string dev = std::string("receive-") + std::to_string(&f - badFiles().data());
        playerSave(dev);
        const std::string bytes = make(f);
        server->ikou({{"put", {{"savekey", KEY}, {"rand_id", ID}, {"jsonStr", rt::base64::encode(bytes)}}}});

        auto so = run(dev);
        const Rows before = readRows(userDb(dev));
        int ok = -1, calls = 0;
        so->getSaveData(KEY, ID, [&](int r) {
            ++calls;
            ok = r;
        });
        ASSERT_TRUE(pump([&] { return calls > 0; }));
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(readRows(userDb(dev)), before);
        EXPECT_FALSE(so->torikomiSaikidou);
        EXPECT_FALSE(rt::files::exists(tmpDb(dev)));
        EXPECT_EQ(so->sql().openErrFlg, 0) << "no storage page for a refused file";
        expectMine(*so);
        expectSaving(*so, dev);
        so = run(dev);
        expectMine(*so);
    }
}

TEST_F(BadFiles, TheStoresOwnFilesPassTheCheck) {
    // First run: the new database and its first backup already hold the table.
    auto so = run("first");
    EXPECT_EQ(so->sql().checkFile(userDb("first")), Check::Ok);
    EXPECT_EQ(so->sql().checkFile(backupDb("first")), Check::Ok);
    EXPECT_EQ(so->sql().autoRekabari, 0);
    // White space in the stored definition does not matter.
    const std::string path = (root / "spaced.db").string();
    exec(path,
         "CREATE TABLE IF NOT EXISTS etc_data_suz(\n  \"key\"  TEXT NOT NULL ,\"value\" TEXT,\t\"type\" TEXT,\n  "
         "PRIMARY KEY ( \"key\" ASC ) );" +
             ROWS);
    EXPECT_EQ(so->sql().checkFile(path), Check::Ok);
    EXPECT_EQ(so->sql().checkImportFile(path, KEY, 1 << 20), Check::Ok);
}

}  // namespace
