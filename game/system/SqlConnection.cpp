#include "system/SqlConnection.h"

namespace game {

namespace {

// Nothing in a file's schema may run code or write: the same for the store's own files and for a file from
// outside. False when the library refuses a setting.
bool configureUntrustedSchema(sqlite3* db) {
    const struct {
        int op, value;
    } settings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    };
    for (const auto& s : settings) {
        int now = -1;
        // SQLite writes the value now in force into now, so a setting that did not take effect
        // counts as refused even when the call returned SQLITE_OK.
        if (sqlite3_db_config(db, s.op, s.value, &now) != SQLITE_OK || now != s.value) return false;
    }
    return true;
}

// The single text a one-row pragma answers, "" when it answers nothing.
std::string pragmaText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // The text belongs to the statement, so it is copied before the finalize below. After a
        // failed prepare st is still null, which sqlite3_finalize accepts.
        if (t) out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace

bool SqlConnection::open(const std::string& path, Mode mode) {
    // A reopen drops the old connection first, so a failed open leaves the object closed and not
    // on the previous file.
    close();
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create) flags |= SQLITE_OPEN_CREATE;
    if (mode == Mode::ReadOnly) flags = SQLITE_OPEN_READONLY;
    if (mode == Mode::Foreign) flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // sqlite3_open_v2 can hand out a handle even when it fails, so each failure closes it here.
    // The message is read before that close; when the handle reports no error, the text comes from
    // the code alone.
    auto fail = [&](int code) {
        lastOpenError_ = code;
        lastOpenMessage_ = db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        if (db) sqlite3_close(db);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    if (!configureUntrustedSchema(db)) return fail(SQLITE_CANTOPEN);
    if (mode == Mode::Foreign) {
        if (sqlite3_exec(db, "PRAGMA cell_size_check=ON; PRAGMA mmap_size=0", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(sqlite3_extended_errcode(db));
    } else {
        // A quick check reads every page: a damaged or foreign file fails here.
        if (pragmaText(db, "PRAGMA quick_check(1)") != "ok") {
            // quick_check can answer with a list of findings and no error code; that case is
            // reported as SQLITE_CORRUPT. A real error, such as SQLITE_NOTADB, keeps its own code.
            int checkErr = sqlite3_extended_errcode(db);
            return fail(checkErr != SQLITE_OK && checkErr != SQLITE_ROW ? checkErr : SQLITE_CORRUPT);
        }
    }
    if (mode == Mode::Create || mode == Mode::ReadWrite) {
        // Rollback journal, never write-ahead log: a plain copy of the file is then a whole database
        // whenever no transaction is open.
        if (pragmaText(db, "PRAGMA journal_mode=DELETE") != "delete") return fail(SQLITE_CANTOPEN);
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
    // sqlite3_exec stops at the first statement that fails; outside a transaction, the ones before
    // it have already taken effect.
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// ---- statements ----

bool SqlStatement::prepare(SqlConnection& c, const std::string& sql, bool persistent) {
    finalize();
    db_ = c.handle();
    if (!db_) {
        errCode_ = SQLITE_MISUSE;
        errMessage_ = "the connection is closed";
        return false;
    }
    const unsigned flags = persistent ? SQLITE_PREPARE_PERSISTENT : 0;
    // An empty or comment-only text compiles to no statement and still returns SQLITE_OK. It is
    // treated as a failure, and fail() turns the OK code into SQLITE_ERROR.
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), flags, &st_, nullptr) != SQLITE_OK || !st_) {
        fail();
        finalize();
        return false;
    }
    errCode_ = SQLITE_OK;
    errMessage_.clear();
    return true;
}

// The error fields are left alone, so the cause of a failed prepare() can still be read
// afterwards.
void SqlStatement::finalize() {
    if (st_) sqlite3_finalize(st_);
    st_ = nullptr;
}

void SqlStatement::fail() {
    errCode_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE;
    if (errCode_ == SQLITE_OK) errCode_ = SQLITE_ERROR;
    errMessage_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(errCode_);
}

void SqlStatement::rewind() {
    // A reset keeps the bound values, so they are cleared separately; a parameter not bound in the
    // next round is then NULL and not the value of the last one.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

bool SqlStatement::bound(int rc) {
    if (rc == SQLITE_OK) return true;
    fail();
    return false;
}

bool SqlStatement::readyToBind() {
    // Without a prepared statement the bind gives false and the error fields stay as they were.
    if (!st_) return false;
    // A statement left in the middle of its rows is reset before it takes new values.
    if (sqlite3_stmt_busy(st_)) sqlite3_reset(st_);
    return true;
}

bool SqlStatement::bindNull(int index) { return readyToBind() && bound(sqlite3_bind_null(st_, index)); }

bool SqlStatement::bindInt(int index, int64_t value) {
    return readyToBind() && bound(sqlite3_bind_int64(st_, index, value));
}

bool SqlStatement::bindDouble(int index, double value) {
    return readyToBind() && bound(sqlite3_bind_double(st_, index, value));
}

bool SqlStatement::bindText(int index, const std::string& value) {
    return readyToBind() &&
           bound(sqlite3_bind_text(st_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

bool SqlStatement::bindText(const char* name, const std::string& value) {
    if (!st_) return false;
    const int index = sqlite3_bind_parameter_index(st_, name);
    // Parameters count from 1, so index 0 means that the name does not occur in the SQL.
    if (index == 0) {
        errCode_ = SQLITE_RANGE;
        errMessage_ = std::string("no parameter ") + name;
        return false;
    }
    return bindText(index, value);
}

SqlStatement::Step SqlStatement::step() {
    if (!st_) return Step::Error;
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) {
        // The statement is ready to be bound again at once. Another step() without binding would
        // run it anew with NULL for its parameters.
        rewind();
        return Step::Done;
    }
    // The error is read before rewind() makes further calls on the handle.
    fail();
    rewind();
    return Step::Error;
}

bool SqlStatement::run() {
    Step s;
    while ((s = step()) == Step::Row) {}
    return s == Step::Done;
}

int SqlStatement::columnCount() const { return st_ ? sqlite3_column_count(st_) : 0; }

std::string SqlStatement::columnName(int col) const {
    const char* n = st_ ? sqlite3_column_name(st_, col) : nullptr;
    return n ? n : "";
}

int SqlStatement::columnType(int col) const { return st_ ? sqlite3_column_type(st_, col) : SQLITE_NULL; }

int64_t SqlStatement::columnInt(int col) const { return st_ ? sqlite3_column_int64(st_, col) : 0; }

double SqlStatement::columnDouble(int col) const { return st_ ? sqlite3_column_double(st_, col) : 0; }

std::string SqlStatement::columnText(int col) const {
    if (!st_) return {};
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    // The length is asked for after the text, since sqlite3_column_text may convert the value; it
    // then counts the bytes of that text and keeps embedded zero bytes.
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st_, col))) : std::string();
}

// ---- transactions ----

SqlTransaction::SqlTransaction(SqlConnection& c) : c_(c) {
    // SQLite does not nest BEGIN: inside an open transaction this fails, begun_ stays false, and
    // the destructor leaves the outer transaction alone.
    begun_ = c_.exec("BEGIN");
    if (!begun_) {
        errCode_ = c_.errorCode();
        errMessage_ = c_.errorMessage();
    }
}

SqlTransaction::~SqlTransaction() {
    // Some errors make SQLite roll back by itself; idle() is then true and no second ROLLBACK is
    // sent.
    if (begun_ && !done_ && c_.isOpen() && !c_.idle()) c_.exec("ROLLBACK");
}

bool SqlTransaction::commit() {
    if (!begun_ || done_) return false;
    if (!c_.exec("COMMIT")) {
        // done_ stays false, so commit() may be tried again, for instance after SQLITE_BUSY.
        errCode_ = c_.errorCode();
        errMessage_ = c_.errorMessage();
        return false;  // rolled back when the transaction ends
    }
    done_ = true;
    return true;
}

}  // namespace game
