// The flush: which rows it writes, and what it leaves when a statement fails.
#include <sqlite3.h>

#include "StoreFixture.h"
#include "system/StoreCodec.h"

using namespace game;
using storetest::readRows;

namespace {

class Flush : public storetest::StoreTest {};

// A play state like the one the game saves: integers, booleans, lists and the seat rows.
void fillPlayState(StoreData& d, int n) {
    d["ini"] = 1;
    d["yearLevel"] = n;
    d["soundBgmStat"] = true;
    d["tutorialFlg"] = 0;
    StoreList orders;
    for (int i = 0; i < 101; ++i) orders.push_back(i % 7 + n);
    d["menuOrders"] = orders;
    StoreList seats;
    for (int s = 0; s < 11; ++s) seats.push_back(StoreList{1000 + s, 2, n, 0, 3});
    d["seatSeatingInfos"] = seats;
}

}  // namespace

TEST_F(Flush, FirstRunInsertsAndTheDiffUpdatesAndDeletes) {
    auto so = open();
    EXPECT_TRUE(so->data.empty());
    EXPECT_TRUE(readRows(userPath()).empty());
    EXPECT_TRUE(rt::files::exists(backupPath()));  // the first open made the first backup

    so->data["a"] = 5;
    so->data["b"] = StoreList{1, 2};
    so->data["c"] = "x";
    so->flush();
    auto rows = readRows(userPath());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows["a"], std::make_pair(std::string("5"), std::string("P")));
    EXPECT_EQ(rows["b"], std::make_pair(std::string("1\n2\n"), std::string("A")));
    EXPECT_EQ(so->sql().backUpupdFlg, 1);

    so->data["a"] = 6;                   // update
    so->data["b"] = 9;                   // list to scalar
    so->data["c"] = StoreValue::null();  // delete
    so->flush();
    rows = readRows(userPath());
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows["a"].first, "6");
    EXPECT_EQ(rows["b"], std::make_pair(std::string("9"), std::string("P")));
    EXPECT_EQ(rows.count("c"), 0u);
    EXPECT_TRUE(so->lastValue("c").isNull());

    so->data["b"] = StoreList{StoreList{1}};  // scalar to list
    so->flush();
    EXPECT_EQ(readRows(userPath())["b"], std::make_pair(std::string("1\t\n"), std::string("AA")));

    // A key taken out of the map keeps its row and comes back at the next start.
    so->data.erase("a");
    so->flush();
    so = restart();
    EXPECT_EQ(so->data["a"].toInt(), 6);
    EXPECT_FALSE(so->data.has("c"));
}

TEST_F(Flush, ARestartWithTheSameStateWritesNothing) {
    auto so = open();
    fillPlayState(so->data, 3);
    so->data["musicNo"] = 0;
    so->data["reviewFlg"] = "";
    so->flush();

    so = restart();
    EXPECT_TRUE(so->data["yearLevel"].isText());  // numbers come back as text
    EXPECT_TRUE(so->data["soundBgmStat"].get<bool>());
    EXPECT_EQ(so->sql().backUpupdFlg, 0);
    // Scalars set again from the owner's integers are loosely equal to their texts.
    so->data["ini"] = 1;
    so->data["yearLevel"] = 3;
    so->data["tutorialFlg"] = "0";
    so->data["musicNo"] = 0;
    so->data["reviewFlg"] = 0;  // 0 and "" are loosely equal
    so->flush();
    EXPECT_EQ(so->sql().backUpupdFlg, 0);

    // Lists loaded as texts and rewritten with numbers differ in their element kinds: written once.
    fillPlayState(so->data, 3);
    so->flush();
    EXPECT_EQ(so->sql().backUpupdFlg, 1);
    so->sql().backUpupdFlg = 0;
    fillPlayState(so->data, 3);
    so->flush();
    EXPECT_EQ(so->sql().backUpupdFlg, 0);
}

TEST_F(Flush, HolesInTheOwnersListAreFilledAtEveryFlush) {
    auto so = open();
    so->data["l"] = StoreList{StoreValue(), 1};
    so->flush();
    EXPECT_EQ(readRows(userPath())["l"].first, "\n1\n");
    EXPECT_TRUE(so->data["l"].sameAs(StoreList{"", 1}));
    // A hole made after the flush is filled again, and the list counts as changed.
    so->data["l"].get<StoreList>()->push_back(StoreValue());
    so->flush();
    EXPECT_EQ(readRows(userPath())["l"].first, "\n1\n\n");
}

// The last value is a copy of what was flushed, kept apart from the owner's list: an element changed in place,
// of the same or another kind, is seen and written at the next flush, and only then.
TEST_F(Flush, AListChangedInPlaceIsWrittenAndRememberedApartFromTheOwners) {
    auto so = open();
    so->data["l"] = StoreList{1, 2, 3};
    so->flush();
    auto& owned = *so->data["l"].get<StoreList>();
    struct Step {
        const char* what;
        StoreValue element;
        const char* text;
    };
    const Step steps[] = {
        {"an integer changes", 7, "1\n7\n3\n"},
        {"an integer becomes a text", "7", "1\n7\n3\n"},
        {"the text becomes a row", StoreList{4, 5}, "1\n4\t5\t\n3\n"},
        {"the row becomes an integer again", 2, "1\n2\n3\n"},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        so->sql().backUpupdFlg = 0;
        owned[1] = st.element;
        EXPECT_FALSE(so->lastValue("l").sameAs(so->data["l"]));  // not yet flushed
        so->flush();
        EXPECT_EQ(so->sql().backUpupdFlg, 1);
        EXPECT_EQ(readRows(userPath())["l"].first, st.text);
        EXPECT_TRUE(so->lastValue("l").sameAs(so->data["l"]));
    }
    so->sql().backUpupdFlg = 0;
    so->flush();
    EXPECT_EQ(so->sql().backUpupdFlg, 0);
}

TEST_F(Flush, AFailedStatementLeavesNothingAndTheNextFlushRetries) {
    auto so = open();
    so->data["a"] = 1;
    so->data["b"] = 1;
    so->flush();

    // Another writer holds the database: the flush cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(userPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    so->data["a"] = 2;
    so->data["b"] = 2;
    so->data["c"] = 2;
    so->flush();
    EXPECT_EQ(so->sql().openErrFlg, 0);  // no page for a busy database
    EXPECT_EQ(so->sql().flushFlg, 0);
    EXPECT_EQ(so->lastValue("a").toInt(), 1);
    EXPECT_TRUE(so->lastValue("c").isUndefined());
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    auto rows = readRows(userPath());
    EXPECT_EQ(rows["a"].first, "1");
    EXPECT_EQ(rows.count("c"), 0u);

    so->flush();
    rows = readRows(userPath());
    EXPECT_EQ(rows["a"].first, "2");
    EXPECT_EQ(rows["b"].first, "2");
    EXPECT_EQ(rows["c"].first, "2");
}

TEST_F(Flush, AFullDiskRollsBackTheWholeFlushAndShowsTheWritePage) {
    auto so = open();
    so->data["a"] = 1;
    so->flush();
    // The database may not grow any more: a long list cannot be written.
    sqlite3_exec(so->sql().writeHandle(), "PRAGMA max_page_count=3", nullptr, nullptr, nullptr);
    so->data["a"] = 2;
    so->data["b"] = 2;
    StoreList big;
    for (int i = 0; i < 20000; ++i) big.push_back(i);
    so->data["zz"] = big;
    so->flush();

    EXPECT_EQ(so->sql().openErrFlg, 4);
    const auto& page = so->sql().page();
    ASSERT_TRUE(page.shown());
    EXPECT_EQ(page.message(),
              "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量："
              "10,000,000,000 byte");
    EXPECT_FALSE(page.buttonVisible());
    auto rows = readRows(userPath());
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows["a"].first, "1");
    EXPECT_EQ(storetest::integrity(userPath()), "ok");
}

TEST_F(Flush, NothingIsWrittenAfterAnImportOrAPage) {
    auto so = open();
    so->data["a"] = 1;
    so->flush();
    EXPECT_TRUE(so->backupEXE());
    so->torikomiSaikidou = true;
    so->data["a"] = 2;
    so->flush();
    EXPECT_EQ(readRows(userPath())["a"].first, "1");
    EXPECT_FALSE(so->backupEXE());  // nothing was written

    so = restart();
    so->sql().showWriteFailurePage();
    so->data["a"] = 3;
    so->flush();
    so->sql().backUpupdFlg = 1;
    EXPECT_FALSE(so->backupEXE());
    EXPECT_FALSE(so->sql().execute("DELETE FROM etc_data_suz"));
    EXPECT_FALSE(so->sql().fetchRow().has_value());
    EXPECT_EQ(readRows(userPath())["a"].first, "1");
}

TEST_F(Flush, AFlushThatWouldKeepFailingShowsTheSqlErrorPage) {
    const struct {
        const char* name;
        // Run on a connection of its own (or the store's, for a setting of that connection) after the first flush.
        const char* sql;
        bool onStore;
        const char* inMessage;  // a piece of the page's text, escaped
    } cases[] = {
        {"a constraint of a rebuilt table",
         "DROP TABLE etc_data_suz; CREATE TABLE etc_data_suz (\"key\" TEXT NOT NULL CONSTRAINT \"only <a>\" "
         "CHECK(\"key\" IN ('a')), "
         "\"value\" "
         "TEXT, \"type\" TEXT, PRIMARY KEY(\"key\" ASC)); INSERT INTO etc_data_suz VALUES('a','1','P');",
         false, "275<br>CHECK constraint failed: only &lt;a&gt;<br>constraint failed"},
        {"a read-only connection", "PRAGMA query_only=1", true, "attempt to write a readonly database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto so = restart();
        so->data["a"] = 1;
        so->flush();
        if (c.onStore) {
            ASSERT_TRUE(so->sql().writeConnection()->exec(c.sql));
        } else {
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(userPath().c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        }
        so->data["b"] = 2;
        so->flush();
        const auto& page = so->sql().page();
        ASSERT_TRUE(page.shown());
        EXPECT_EQ(page.message().rfind("SQLエラー<br>-------------------<br><br>", 0), 0u) << page.message();
        EXPECT_NE(page.message().find(c.inMessage), std::string::npos) << page.message();
        EXPECT_EQ(so->sql().flushFlg, 0);
        EXPECT_TRUE(so->lastValue("b").isUndefined()) << "nothing of the failed flush is noted";
        EXPECT_EQ(readRows(userPath()).count("b"), 0u);
        std::filesystem::remove(userPath());
        std::filesystem::remove(backupPath());
    }
}

TEST_F(Flush, AKeyThatStaysNullIsDeletedAtEveryFlush) {
    auto so = open();
    so->data["a"] = 1;
    so->data["never"] = StoreValue::null();  // never had a row
    so->flush();
    EXPECT_EQ(readRows(userPath()).count("never"), 0u);
    so->data["a"] = StoreValue::null();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(so->backupEXE() || i == 0);
        EXPECT_EQ(so->sql().backUpupdFlg, 0);
        so->flush();
        EXPECT_EQ(so->sql().backUpupdFlg, 1) << "the backup counts as stale again";
        EXPECT_EQ(readRows(userPath()).count("a"), 0u);
        EXPECT_TRUE(so->lastValue("a").isNull());
    }
    // A key that was only looked up (undefined) writes nothing.
    so->backupEXE();
    (void)so->data["looked"];
    so->data.erase("a");
    so->data.erase("never");
    so->flush();
    EXPECT_EQ(so->sql().backUpupdFlg, 0);
}
