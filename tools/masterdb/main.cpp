// Writes the master database: a small SQLite file with its version row. The game never reads a table of
// it; it must exist and open read-only on a phone.
#include <sqlite3.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: masterdb OUTPUT.db\n");
        return 2;
    }
    std::string out = argv[1];
    std::string tmp = out + ".part";
    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "masterdb: cannot create %s\n", tmp.c_str());
        sqlite3_close(db);
        return 1;
    }
    const char* sql =
        "PRAGMA journal_mode=DELETE;"
        "CREATE TABLE master_info (\"key\" TEXT NOT NULL PRIMARY KEY, \"value\" TEXT);"
        "INSERT INTO master_info VALUES ('version', '1');";
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "masterdb: %s\n", err ? err : "error");
        sqlite3_free(err);
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "masterdb: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
