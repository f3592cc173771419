#include "system/SqlConnection.h"

namespace game {

bool SqlConnection::open(const std::string& path, Mode mode) {
    close();
    int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    auto fail = [&](int code) {
        lastOpenError_ = code;
        lastOpenMessage_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        if (db) sqlite3_close(db);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    // A quick check reads every page: a damaged or foreign file fails here.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    bool sound = false;
    if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        sound = t && std::string(reinterpret_cast<const char*>(t)) == "ok";
    }
    int checkErr = sqlite3_extended_errcode(db);
    sqlite3_finalize(st);
    if (!sound) return fail(checkErr != SQLITE_OK && checkErr != SQLITE_ROW ? checkErr : SQLITE_CORRUPT);
    if (mode != Mode::ReadOnly) {
        // Rollback journal, never write-ahead log: a plain copy of the file is then a whole database
        // whenever no transaction is open.
        sqlite3_stmt* jm = nullptr;
        bool journalOk = false;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &jm, nullptr) == SQLITE_OK &&
            sqlite3_step(jm) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(jm, 0);
            journalOk = t && std::string(reinterpret_cast<const char*>(t)) == "delete";
        }
        sqlite3_finalize(jm);
        if (!journalOk) return fail(SQLITE_CANTOPEN);
        if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(sqlite3_extended_errcode(db));
    }
    db_ = db;
    lastOpenError_ = SQLITE_OK;
    lastOpenMessage_.clear();
    return true;
}

void SqlConnection::close() {
    if (!db_) return;
    // Statements are finalized by their owners first; close_v2 keeps a forgotten one from leaking the handle.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlConnection::exec(const char* sql) {
    if (!db_) return false;
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqlStatement::prepare(sqlite3* db, const char* sql) {
    finalize();
    if (!db) return false;
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) == SQLITE_OK;
}

void SqlStatement::finalize() {
    if (st_) sqlite3_finalize(st_);
    st_ = nullptr;
}

}  // namespace game
