#pragma once
// Thin owners of an SQLite connection and of a prepared statement (C API, bound parameters only).
#include <sqlite3.h>

#include <string>

namespace game {

class SqlConnection {
  public:
    enum class Mode { Create, ReadWrite, ReadOnly };
    SqlConnection() = default;
    ~SqlConnection() { close(); }
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens the file and makes sure it reads as a sound database (SQLite itself opens lazily, so a damaged
    // file would otherwise only fail at its first statement). A writable connection is put in rollback-journal
    // mode, so that the database file alone holds every committed change. False, closed, on failure.
    bool open(const std::string& path, Mode mode);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    // No transaction open on this connection.
    bool idle() const { return db_ && sqlite3_get_autocommit(db_) != 0; }
    // Runs a statement without parameters; false on failure (see errorCode()).
    bool exec(const char* sql);
    int errorCode() const { return db_ ? sqlite3_extended_errcode(db_) : lastOpenError_; }
    std::string errorMessage() const { return db_ ? sqlite3_errmsg(db_) : lastOpenMessage_; }

  private:
    sqlite3* db_ = nullptr;
    int lastOpenError_ = SQLITE_OK;
    std::string lastOpenMessage_;
};

class SqlStatement {
  public:
    SqlStatement() = default;
    ~SqlStatement() { finalize(); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool prepare(sqlite3* db, const char* sql);
    void finalize();
    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }

  private:
    sqlite3_stmt* st_ = nullptr;
};

}  // namespace game
