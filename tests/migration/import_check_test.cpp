// The check of a database file that came from another device, before it may replace the player's save.
#include "migration_fixture.h"

using namespace migrationtest;
using Check = game::OneSQL::ImportCheck;

namespace {

// Takes over the device folders and database helpers unchanged and gives these tests a suite name
// of their own.
class ImportCheck : public MigrationTest {};

// The definition ends with a semicolon so that rows and further statements can be appended to it
// directly.
const char* const TABLE =
    "CREATE TABLE etc_data_suz (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, PRIMARY KEY(\"key\" ASC));";
const char* const ROWS = "INSERT INTO etc_data_suz VALUES('savekey','abcd2345','P'),('yearLevel','4','P');";

// Each case builds a candidate file, runs the check on it and compares the result, then makes sure
// that the file's bytes did not change.
TEST_F(ImportCheck, OnlyTheKeyValueTableWithTheMatchingKeyPasses) {
    auto so = run("dev");
    // When raw is not null its bytes become the file and sql is not used. savekey is the key
    // handed to the check, not the one stored in the file.
    const struct {
        const char* name;
        std::string sql;  // "" with raw for a file that is not made by SQL
        const char* raw;
        std::string savekey;
        Check want;
    } cases[] = {
        {"the store's own table", std::string(TABLE) + ROWS, nullptr, "abcd2345", Check::Ok},
        {"a key with a quote is bound, not spliced",
         std::string(TABLE) + "INSERT INTO etc_data_suz VALUES('savekey','a''b','P');", nullptr, "a'b", Check::Ok},
        {"no savekey row", std::string(TABLE) + "INSERT INTO etc_data_suz VALUES('yearLevel','4','P');", nullptr,
         "abcd2345", Check::NoKeyRow},
        {"another save key", std::string(TABLE) + ROWS, nullptr, "zzzz9999", Check::KeyMismatch},
        {"a null save key", std::string(TABLE) + "INSERT INTO etc_data_suz VALUES('savekey',NULL,'P');", nullptr, "",
         Check::KeyMismatch},
        {"no table at all", "PRAGMA user_version=3;", nullptr, "abcd2345", Check::ForeignSchema},
        {"an empty file", "", "", "abcd2345", Check::ForeignSchema},
        {"a trigger",
         std::string(TABLE) + ROWS +
             "CREATE TRIGGER t AFTER INSERT ON etc_data_suz BEGIN DELETE FROM etc_data_suz; END;",
         nullptr, "abcd2345", Check::ForeignSchema},
        {"a view", std::string(TABLE) + ROWS + "CREATE VIEW v AS SELECT key FROM etc_data_suz;", nullptr, "abcd2345",
         Check::ForeignSchema},
        {"another table", std::string(TABLE) + ROWS + "CREATE TABLE x(a);", nullptr, "abcd2345", Check::ForeignSchema},
        {"an index of its own", std::string(TABLE) + ROWS + "CREATE INDEX i ON etc_data_suz(value);", nullptr,
         "abcd2345", Check::ForeignSchema},
        {"an extra column",
         "CREATE TABLE etc_data_suz (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, x TEXT, PRIMARY "
         "KEY(\"key\"));"
         "INSERT INTO etc_data_suz VALUES('savekey','abcd2345','P',NULL);",
         nullptr, "abcd2345", Check::ForeignSchema},
        {"no primary key",
         "CREATE TABLE etc_data_suz (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT);"
         "INSERT INTO etc_data_suz VALUES('savekey','abcd2345','P');",
         nullptr, "abcd2345", Check::ForeignSchema},
        {"text, not a database", "", "this is not a database, only words. this is not a database, only words.",
         "abcd2345", Check::Damaged},
    };
    const std::string path = folder("dev") + "/candidate.db";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one path. Without the removal exec would open the previous case's
        // database and CREATE TABLE would fail.
        std::filesystem::remove(path);
        // The pointer is tested, not the length: the empty file case has raw "" and must come here
        // to get a file of 0 bytes.
        if (c.raw) {
            std::ofstream(path, std::ios::binary) << c.raw;
        } else {
            exec(path, c.sql);
        }
        const std::string before = fileBytes(path);
        EXPECT_EQ(so->sql().checkImportFile(path, c.savekey, 1 << 20), c.want);
        EXPECT_EQ(fileBytes(path), before) << "the check writes nothing";
        // SQLite keeps a rollback journal beside a database while writing to it, so one left here
        // would betray a write.
        EXPECT_FALSE(rt::files::exists(path + "-journal"));
    }
    EXPECT_EQ(so->sql().openErrFlg, 0) << "no storage page for a refused file";
    EXPECT_TRUE(so->sql().writeOpen());

    // Missing, over the cap, damaged.
    EXPECT_EQ(so->sql().checkImportFile(folder("dev") + "/none.db", "abcd2345", 1 << 20), Check::Missing);
    std::filesystem::remove(path);
    // Each value is 800 hex characters, so 40 rows come to about 32,000 bytes and the file spans
    // many pages, enough for the damage further down to hit one behind the first.
    exec(path, std::string(TABLE) + ROWS +
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                   "INSERT INTO etc_data_suz SELECT 'k' || i, hex(randomblob(400)), 'P' FROM n;");
    const int64_t size = rt::files::size(path);
    // The cap is inclusive: a file of exactly the allowed size passes, and one byte less allowed
    // refuses it.
    EXPECT_EQ(so->sql().checkImportFile(path, "abcd2345", size), Check::Ok);
    EXPECT_EQ(so->sql().checkImportFile(path, "abcd2345", size - 1), Check::TooBig);
    std::string bytes = fileBytes(path);
    // With SQLite's default page size of 4096 this overwrites the header of the second page. The
    // first page with the schema stays whole, so the table definition still looks right and the
    // damage shows only when the content is examined.
    for (size_t i = 4096; i < 4096 + 12; ++i) bytes[i] = static_cast<char>(0xA5);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // The cap is 1,048,576 bytes here, far above the file's size, so the refusal can only come
    // from the damage.
    EXPECT_EQ(so->sql().checkImportFile(path, "abcd2345", 1 << 20), Check::Damaged);
}

}  // namespace
