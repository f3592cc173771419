#pragma once
// The one way the store talks to SQLite: an owned connection, prepared statements with bound parameters, and a
// scoped transaction. No SQL text is ever built from a value; values go in as parameters.
//
// Every connection runs with SQLite's defensive configuration, an untrusted schema, and triggers and views
// off: nothing stored in a file can run code or write when the file is read.
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace game {

class SqlConnection {
  public:
    // Create: read-write, created when missing. ReadOnly: an existing file. Foreign: a file from outside,
    // read-only, never through a symbolic link, every cell's size checked, no memory map, and no check at open
    // (its reader runs the full integrity check).
    enum class Mode { Create, ReadWrite, ReadOnly, Foreign };
    SqlConnection() = default;
    ~SqlConnection() { close(); }
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens the file and, except for Foreign, makes sure it reads as a sound database (SQLite itself opens
    // lazily, so a damaged file would otherwise only fail at its first statement). A writable connection is put
    // in rollback-journal mode with full sync, so that the database file alone holds every committed change.
    // False, closed, on failure.
    bool open(const std::string& path, Mode mode);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // The handle, for tests and tools that look at the connection from outside.
    sqlite3* handle() const { return db_; }
    // No transaction open on this connection.
    bool idle() const { return db_ && sqlite3_get_autocommit(db_) != 0; }
    // Runs statements without parameters; false on failure (see errorCode()).
    bool exec(const char* sql);
    int errorCode() const { return db_ ? sqlite3_extended_errcode(db_) : lastOpenError_; }
    std::string errorMessage() const { return db_ ? sqlite3_errmsg(db_) : lastOpenMessage_; }

  private:
    sqlite3* db_ = nullptr;
    int lastOpenError_ = SQLITE_OK;
    std::string lastOpenMessage_;
};

// A prepared statement. Bindings copy their values; run() and the end of a row loop reset the statement and
// clear its bindings, so it can be bound and run again.
class SqlStatement {
  public:
    enum class Step { Row, Done, Error };

    SqlStatement() = default;
    ~SqlStatement() { finalize(); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // persistent: kept for many runs (the store's own statements).
    bool prepare(SqlConnection& c, const std::string& sql, bool persistent = false);
    void finalize();
    explicit operator bool() const { return st_ != nullptr; }

    // Positional parameters count from 1; named ones are written with their prefix (":key").
    bool bindNull(int index);
    bool bindInt(int index, int64_t value);
    bool bindDouble(int index, double value);
    bool bindText(int index, const std::string& value);
    bool bindText(const char* name, const std::string& value);

    // One step; after Done or Error the statement is reset and its bindings cleared.
    Step step();
    // Steps a statement that returns no rows to its end; false on failure (see errorCode()).
    bool run();

    // Columns of the current row.
    int columnCount() const;
    std::string columnName(int col) const;
    int columnType(int col) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    int64_t columnInt(int col) const;
    double columnDouble(int col) const;
    std::string columnText(int col) const;

    // The failure of the last prepare, bind or step (extended code), with its message.
    int errorCode() const { return errCode_; }
    const std::string& errorMessage() const { return errMessage_; }

  private:
    bool readyToBind();
    bool bound(int rc);
    void fail();
    void rewind();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    int errCode_ = SQLITE_OK;
    std::string errMessage_;
};

// One transaction on a connection: begun at construction, committed by commit(), rolled back when it ends
// without a commit (a failed commit included), so no path leaves a transaction open.
class SqlTransaction {
  public:
    explicit SqlTransaction(SqlConnection& c);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool begun() const { return begun_; }
    bool commit();
    // The failure of the begin or the commit (extended code), with its message.
    int errorCode() const { return errCode_; }
    const std::string& errorMessage() const { return errMessage_; }

  private:
    SqlConnection& c_;
    bool begun_ = false;
    bool done_ = false;
    int errCode_ = SQLITE_OK;
    std::string errMessage_;
};

}  // namespace game
