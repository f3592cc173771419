/*
 * Manages the SQLite files of the store: a user database with one write and one read-only
 * connection, its backup copy, and a master database. Construction clears leftovers, checks space
 * and opens all three connections; a user database that fails to open or has the wrong schema is
 * replaced by its backup, either automatically or from a button on the error page. openErrFlg
 * steers everything: 0 means usable, 1 the read side, 2 the write side, 3 the master, and 4 that a
 * page was shown. While it is not 0, queries, backups and reopening return without doing anything.
 * Queries go through run(), which buffers the whole result for fetchRow().
 */
#include "system/OneSQL.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/MyUtil.h"
#include "lib/OSInfo.h"
#include "rt/files.h"
#include "rt/platform.h"
#include "system/BaseClass.h"

namespace game {
namespace {

// The static lives inside a function so that it exists on first use, whatever the order in which
// other globals are initialised.
std::shared_ptr<OneSQL>& currentRef() {
    static std::shared_ptr<OneSQL> s;
    return s;
}

// These fragments are page markup already and are joined as they stand. The first two serve both
// the master and the save-data page; the third is added only when there is a backup to offer.
const char* const STEP1 = "<br> 【手順その１】<br>アプリを再起動してください。<br>";
const char* const STEP2 =
    "<br> "
    "【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>"
    "端末の電源を再起動し、アプリを起動してください。<br>";
const char* const STEP3 =
    "<br> 【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>";
const char* const RESTORE_BUTTON = "バックアップデータを使う";

// Works character by character, so the ampersands it writes itself are not escaped a second time.
std::string htmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

const char* const NAME = "OneSQL";

}  // namespace

// The prefix counts only on the call that creates the object; later calls get the existing one
// whatever they pass.
std::shared_ptr<OneSQL> OneSQL::obtain(const std::string& prefix) {
    auto& s = currentRef();
    if (!s) s = std::make_shared<OneSQL>(prefix);
    return s;
}

std::shared_ptr<OneSQL> OneSQL::current() { return currentRef(); }

// Drops this reference only. The object and its connections live on while another shared_ptr holds
// them.
void OneSQL::resetForTests() { currentRef().reset(); }

OneSQL::OneSQL(const std::string& prefix) : prefix_(prefix) {
    storageDir_ = rt::sys::storageDir();
    rt::files::makeDirs(storageDir_);
    userPath_ = rt::files::join(storageDir_, prefix + "DB.db");
    // With the prefix "ab" the files are abDB.db, abDB.dbtmp and abDB_BACKUP.db. All three paths
    // must be set before removeLeftovers() runs.
    tmpPath_ = userPath_ + "tmp";
    backupPath_ = rt::files::join(storageDir_, prefix + "DB_BACKUP.db");
    removeLeftovers();
    // Has to be read before _open(), which may create the backup itself.
    if (!rt::files::exists(backupPath_)) firstFLg = 1;

    int64_t freeBytes = rt::files::freeSpace(storageDir_);
    // Returns before any connection is opened. showPage() has set openErrFlg, so a later _open()
    // does nothing either.
    if (freeBytes < MIN_FREE_BYTES) {
        showPage("空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：" + freeBytesText() + " byte");
        return;
    }

    // Installed with the game: the generated folder first, then the install folder.
    const std::string masterName = prefix + "DB_Master.db";
    masterPath_ = rt::files::join(rt::sys::generatedDir(), masterName);
    if (!rt::files::exists(masterPath_)) {
        std::string inInstall = rt::files::join(rt::sys::installDir(), masterName);
        if (rt::files::exists(inInstall)) masterPath_ = inInstall;
    }
    // On Windows a missing master is no error here, because _open() opens it in Create mode.
    // Elsewhere the page sets openErrFlg and the _open() below returns at once.
    if (!rt::files::exists(masterPath_) && !OSInfo::isWindows()) showPage("マスターデータが存在しません");

    _open();
}

OneSQL::~OneSQL() {
    closeUserConnections();
    connMaster_.close();
}

// Connections that are already open are skipped, so it can be called again after _close() or on a
// partly opened object. The write connection goes first: it creates a missing user database, which
// the read-only connection could not do.
void OneSQL::_open() {
    if (openErrFlg != 0) return;
    // Asked before the open below, since Create mode makes the file and the answer would then be
    // yes in any case.
    const bool userExisted = rt::files::exists(userPath_);
    if (!connIns_.isOpen()) {
        if (!connIns_.open(userPath_, SqlConnection::Mode::Create)) {
            openErrFlg = 2;
            BaseClass::logError(NAME, "_open() @ write connection: " + connIns_.errorMessage());
        } else {
            // A new user database gets the key-value table at once, so that it (and the first backup made of
            // it) passes the same check as every other file of the store.
            if (!userExisted && !connIns_.exec(keyValueTableSql(true).c_str())) {
                openErrFlg = 2;
                BaseClass::logError(NAME, "_open() @ write connection: " + connIns_.errorMessage());
                connIns_.close();
            } else if (!firstOpenHookDone_) {
                // Allows the first backup once per object; reopening after _close() does not copy
                // again.
                firstOpenHookDone_ = true;
                // First run: the new user database becomes the first backup.
                if (firstFLg == 1 && !copyUserToBackup()) BaseClass::logWarning(NAME, "_open() @ first backup failed");
            }
        }
    }
    if (!conn_.isOpen()) {
        if (!conn_.open(userPath_, SqlConnection::Mode::ReadOnly)) {
            openErrFlg = 1;
            BaseClass::logError(NAME, "_open() @ read connection: " + conn_.errorMessage());
        } else if (const FileCheck check = checkSchema(conn_); check != FileCheck::Ok) {
            // Not the store's own file (no table, a foreign definition, a trigger or a view): it will not be
            // used, as if it did not open, so that the restore below puts the backup in its place.
            openErrFlg = 1;
            BaseClass::logError(NAME, std::string("_open() @ the user database is refused: ") + checkText(check));
            closeUserConnections();
        }
    }
    if (!connMaster_.isOpen()) {
        auto mode = OSInfo::isWindows() ? SqlConnection::Mode::Create : SqlConnection::Mode::ReadOnly;
        if (!connMaster_.open(masterPath_, mode)) {
            openErrFlg = 3;
            BaseClass::logError(NAME, "_open() @ master connection: " + connMaster_.errorMessage());
        }
    }
    // autoRekabari limits the automatic restore to one attempt per object, which also ends the
    // recursion: the inner _open() finds it at 1 and goes on to the page if the restored file
    // fails too.
    if ((openErrFlg == 1 || openErrFlg == 2) && autoRekabari == 0) {
        autoRekabari = 1;
        int64_t userTime = rt::files::modificationTime(userPath_);
        int64_t backupTime = rt::files::modificationTime(backupPath_);
        // Restores unasked only when the backup is at least as new as the user database. With both
        // times at 1000 it restores; with the user file at 1001 it would silently lose later
        // saves, so the page leaves the choice to the player.
        if (rt::files::exists(userPath_) && rt::files::exists(backupPath_) && userTime <= backupTime) {
            if (const FileCheck check = checkFile(backupPath_); check != FileCheck::Ok) {
                // The backup would fail in the same way: the user database stays as it is, for the page.
                BaseClass::logError(NAME, std::string("_open() @ the backup is refused: ") + checkText(check));
            } else {
                BaseClass::logWarning(NAME, "_open() @ restoring the user database from its backup");
                // _open() returns at once while this is not 0, so it has to be cleared before the
                // nested call.
                openErrFlg = 0;
                copyBackupOverUser();
                _open();
                return;
            }
        }
    }
    if (openErrFlg == 3) {
        showPage(
            std::string(
                "<br> "
                "エラーコード：3\u3000マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>") +
            STEP1 + STEP2);
    } else if (openErrFlg == 1 || openErrFlg == 2) {
        showSaveDataPage(openErrFlg);
    }
}

void OneSQL::removeLeftovers() {
    // A copy killed half-way leaves its temporary file ("<target>.tmp-<pid>-<n>"), an import killed half-way its
    // downloaded file: neither is ever used again.
    const std::string names[] = {prefix_ + "DB.db", prefix_ + "DB.dbtmp", prefix_ + "DB_BACKUP.db"};
    // Both parts of the tail must be digits. "abDB.db.tmp-123-4" is removed; "abDB.db.tmp-123" and
    // "abDB.db.tmp-12-3-4" stay, the last because its second part, "3-4", contains a dash.
    auto isLeftover = [&](const std::string& file) {
        for (const auto& n : names) {
            const std::string head = n + ".tmp-";
            if (file.size() <= head.size() || file.compare(0, head.size(), head) != 0) continue;
            const std::string tail = file.substr(head.size());
            const size_t dash = tail.find('-');
            auto digits = [](const std::string& t) {
                return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
            };
            if (dash != std::string::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1))) return true;
        }
        return false;
    };
    // With the error code passed in, a directory that cannot be opened gives an empty loop instead
    // of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(storageDir_, ec)) {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file(ec) && isLeftover(file)) rt::files::remove(entry.path().string());
    }
    // The side files go together with the import file, because SQLite would apply a stale journal
    // to the next database of the same name.
    for (const char* end : {"", "-journal", "-wal", "-shm"}) rt::files::remove(tmpPath_ + end);
}

void OneSQL::showSaveDataPage(int code) {
    std::string msg = "<br> エラーコード：" + std::to_string(code) +
                      "\u3000\tセーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + STEP1 +
                      STEP2;
    if (!rt::files::exists(backupPath_)) {
        // No backup to offer: neither its date nor the restore button.
        showPage(msg);
        return;
    }
    msg += STEP3;
    msg += "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" + backupDateText() +
           "】 までのデータになります。以降のデータは消失します。<br>";
    msg += "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
    // The button action keeps a plain pointer to this object, so the object must outlive the
    // page's button.
    showPage(msg, RESTORE_BUTTON, [this] { _backup(); });
}

void OneSQL::closeUserConnections() {
    // The hook runs while the connection is still open: statements prepared on it have to be
    // finalized before SQLite can fully close it.
    if (connIns_.isOpen() && onWriteClosing) onWriteClosing();
    connIns_.close();
    conn_.close();
}

// Leaves openErrFlg at 0, so _open() can bring the connections back.
void OneSQL::_close() {
    if (openErrFlg != 0) return;
    closeUserConnections();
    connMaster_.close();
}

bool OneSQL::copyUserToBackup() {
    if (connIns_.isOpen() && !connIns_.idle()) return false;  // never copy in the middle of a transaction
    return rt::files::copy(userPath_, backupPath_);
}

bool OneSQL::backupEXE() {
    if (openErrFlg != 0 || backUpupdFlg == 0) return false;
    if (!copyUserToBackup()) {
        BaseClass::logWarning(NAME, "backupEXE() @ copy failed; tried again at the next call");
        return false;
    }
    // Cleared only after a successful copy. A failure, including one caused by a write connection
    // that is not idle, leaves the request standing for the next call.
    backUpupdFlg = 0;
    return true;
}

bool OneSQL::copyBackupOverUser() { return copyOverUser(backupPath_); }

bool OneSQL::copyOverUser(const std::string& from) {
    // Tested before anything is closed or removed, so a missing source leaves the user database
    // and its connections as they were.
    if (!rt::files::exists(from)) return false;
    closeUserConnections();
    // A journal left beside the old file would be played into the restored one.
    rt::files::remove(userPath_ + "-journal");
    rt::files::remove(userPath_ + "-wal");
    rt::files::remove(userPath_ + "-shm");
    return rt::files::copy(from, userPath_);
}

void OneSQL::_backup() {
    // Lets the restore run once per object, so a second press of the button has no effect.
    if (backFlg != 0) return;
    backFlg = 1;
    // Checked before the copy, because a refused backup must not overwrite the user database.
    if (const FileCheck check = checkFile(backupPath_); check != FileCheck::Ok) {
        BaseClass::logError(NAME, std::string("_backup() @ the backup is refused: ") + checkText(check));
        showPage("バックアップデータから復旧できませんでした。");
        return;
    }
    if (!copyBackupOverUser()) {
        showPage("バックアップデータから復旧できませんでした。");
        return;
    }
    // The user database and its backup now have the same content, so no backup is due. The page
    // below keeps openErrFlg set, and the restored file is first opened after a restart.
    backUpupdFlg = 0;
    showPage("バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
}

bool OneSQL::isWriteFailure(int code) {
    // SQLite's extended codes carry the primary code in the low byte. SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xff gives 10, which is SQLITE_IOERR.
    int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

void OneSQL::showWriteFailurePage() {
    showPage("データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：" +
             freeBytesText() + " byte");
}

// Message and description can quote SQL text, so they are escaped; the line breaks around them are
// meant as markup.
void OneSQL::showSqlErrorPage(int code, const std::string& message, const std::string& description) {
    showPage("SQLエラー<br>-------------------<br><br>" + std::to_string(code) + "<br>" + htmlEscape(message) + "<br>" +
             htmlEscape(description));
}

void OneSQL::showPage(const std::string& message, const std::string& buttonText, std::function<void()> action) {
    // Showing a page is what stops the store. _open() resets the flag only from 1 or 2, so 4 stays
    // for the life of the object.
    openErrFlg = 4;
    BaseClass::logError(NAME, std::string("showPage() @ ") + message);
    page_.show(message, buttonText, std::move(action));
}

std::string OneSQL::freeBytesText() const {
    return MyUtil::numberFormat(static_cast<double>(rt::files::freeSpace(storageDir_)));
}

std::string OneSQL::backupDateText() const {
    int64_t t = rt::files::modificationTime(backupPath_);
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions. Numbers are not padded:
    // minute 5 is shown as 5, not 05.
    return std::to_string(tm.tm_year + 1900) + "年" + std::to_string(tm.tm_mon + 1) + "月" +
           std::to_string(tm.tm_mday) + "日 " + std::to_string(tm.tm_hour) + "時" + std::to_string(tm.tm_min) + "分" +
           std::to_string(tm.tm_sec) + "秒";
}

// The pointer refers to a member, so it must not be kept beyond this object's life; null means the
// write connection is not open.
SqlConnection* OneSQL::writeConnection() { return writeOpen() ? &connIns_ : nullptr; }

bool OneSQL::selectAction(const std::string& sql, const Params& params) { return run(conn_, sql, params); }
bool OneSQL::execute(const std::string& sql, const Params& params) { return run(connIns_, sql, params); }
bool OneSQL::selectActionMaster(const std::string& sql, const Params& params) { return run(connMaster_, sql, params); }

// The previous result is dropped before anything can fail, so a failed query never leaves old rows
// to fetch. A closed connection just gives false, while an SQL error shows a page and thereby
// stops the object for the rest of its life.
bool OneSQL::run(SqlConnection& c, const std::string& sql, const Params& params) {
    if (openErrFlg != 0) return false;
    lastSql = sql;
    result_.clear();
    resultRows_ = 0;
    fetchCnt_ = 0;
    if (!c.isOpen()) return false;
    SqlStatement st;
    auto fail = [&] {
        const int code = st.errorCode();
        const std::string msg = st.errorMessage();
        BaseClass::logError(NAME, "run() @ " + std::to_string(code) + " " + msg);
        result_.clear();
        if (isWriteFailure(code))
            showWriteFailurePage();
        else
            showSqlErrorPage(code, msg, sqlite3_errstr(code));
        return false;
    };
    if (!st.prepare(c, sql)) return fail();
    for (size_t i = 0; i < params.size(); ++i) {
        const StoreValue& p = params[i];
        // SQLite numbers parameters from 1, the vector from 0.
        const int idx = static_cast<int>(i + 1);
        bool ok;
        switch (p.kind()) {
            case StoreValue::Kind::Undefined:
            case StoreValue::Kind::Null: ok = st.bindNull(idx); break;
            case StoreValue::Kind::Bool: ok = st.bindInt(idx, *p.get<bool>() ? 1 : 0); break;
            case StoreValue::Kind::Int: ok = st.bindInt(idx, *p.get<int32_t>()); break;
            case StoreValue::Kind::Number: ok = st.bindDouble(idx, *p.get<double>()); break;
            // Kinds without a case of their own are stored in their text form.
            default: ok = st.bindText(idx, p.toText());
        }
        if (!ok) return fail();
    }
    SqlStatement::Step step;
    // Reads to the end before returning, so the statement is finished with the connection by the
    // time the caller fetches rows.
    while ((step = st.step()) == SqlStatement::Step::Row) {
        Row row;
        const int n = st.columnCount();
        for (int col = 0; col < n; ++col) {
            StoreValue v;
            switch (st.columnType(col)) {
                case SQLITE_INTEGER: v = StoreValue(st.columnInt(col)); break;
                case SQLITE_FLOAT: v = st.columnDouble(col); break;
                case SQLITE_NULL: v = StoreValue::null(); break;
                default: v = st.columnText(col);
            }
            row.emplace(st.columnName(col), std::move(v));
        }
        result_.push_back(std::move(row));
    }
    if (step == SqlStatement::Step::Error) return fail();
    // Set only after the last step has succeeded; until then fetchRow() and getResultLength() see
    // 0 rows.
    resultRows_ = static_cast<int>(result_.size());
    return true;
}

std::optional<OneSQL::Row> OneSQL::fetchRow() {
    if (openErrFlg != 0 || fetchCnt_ >= resultRows_) return std::nullopt;
    // The row is moved out, so it can be fetched only once. getResultLength() still reports the
    // full count afterwards.
    return std::move(result_[static_cast<size_t>(fetchCnt_++)]);
}

int OneSQL::getResultLength() const { return openErrFlg != 0 ? 0 : resultRows_; }

namespace {

// Runs a query with text parameters and hands each row to `each`; false when it cannot be prepared or fails.
bool eachRow(SqlConnection& c, const std::string& sql, const std::vector<std::string>& params,
             const std::function<void(const SqlStatement&)>& each) {
    // Unlike run(), this leaves openErrFlg and the buffered result alone and shows no page, so a
    // file can be checked without stopping the store.
    SqlStatement st;
    if (!st.prepare(c, sql)) return false;
    for (size_t i = 0; i < params.size(); ++i)
        if (!st.bindText(static_cast<int>(i + 1), params[i])) return false;
    SqlStatement::Step step;
    while ((step = st.step()) == SqlStatement::Step::Row) each(st);
    // Only a query that ran to its end counts. Rows handed over before an error have already
    // reached the callback, so callers must discard them on false.
    return step == SqlStatement::Step::Done;
}

}  // namespace

// The form with IF NOT EXISTS creates the table; the one without serves as reference in
// checkSchema(), because SQLite leaves those words out of the definition it stores. The prefix
// becomes part of the SQL, as a table name cannot be bound as a parameter.
std::string OneSQL::keyValueTableSql(bool ifNotExists) const {
    return std::string("CREATE TABLE ") + (ifNotExists ? "IF NOT EXISTS " : "") + "etc_data_" + prefix_ +
           " (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, PRIMARY KEY(\"key\" ASC))";
}

namespace {

// A definition with its white space normalised: runs become one space, none is kept beside a parenthesis or
// a comma, none at the ends.
std::string normalisedSql(const std::string& sql) {
    std::string out;
    bool space = false;
    for (char ch : sql) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v') {
            space = true;
            continue;
        }
        const bool tight = ch == '(' || ch == ')' || ch == ',';
        // A space is written only when a later character needs it, which also drops trailing ones.
        // "t ( a  TEXT , b )" becomes "t(a TEXT,b)". Letter case and quotes are kept and must
        // match.
        if (space && !out.empty() && !tight && out.back() != '(' && out.back() != ',') out += ' ';
        space = false;
        out += ch;
    }
    return out;
}

}  // namespace

OneSQL::FileCheck OneSQL::checkSchema(SqlConnection& c) const {
    // Exactly the key-value table in its own definition and the index of its primary key: no other table,
    // index, view or trigger.
    const std::string table = "etc_data_" + prefix_;
    // SQLite creates this index itself for a text primary key and stores no SQL for it. An index
    // made with CREATE INDEX has SQL text and therefore counts as foreign.
    const std::string keyIndex = "sqlite_autoindex_" + table + "_1";
    const std::string definition = normalisedSql(keyValueTableSql(false));
    int tables = 0;
    bool foreign = false;
    if (!eachRow(c, "SELECT type, name, tbl_name, sql FROM sqlite_schema", {}, [&](const SqlStatement& st) {
            const std::string type = st.columnText(0), name = st.columnText(1), owner = st.columnText(2);
            const bool noSql = st.columnType(3) == SQLITE_NULL;
            if (type == "table" && name == table && owner == table && !noSql &&
                normalisedSql(st.columnText(3)) == definition)
                ++tables;
            else if (!(type == "index" && name == keyIndex && owner == table && noSql))
                foreign = true;
        }))
        return FileCheck::Damaged;
    // The count also refuses a database without any table, where nothing foreign was seen but the
    // table is missing.
    if (foreign || tables != 1) return FileCheck::ForeignSchema;

    // Every column, hidden and generated ones included.
    struct Column {
        std::string name, type;
        int64_t notNull, pk, hidden;
        bool operator==(const Column&) const = default;
    };
    std::vector<Column> cols;
    // table_xinfo is used because table_info leaves hidden columns out.
    if (!eachRow(
            c, "SELECT name, type, \"notnull\", pk, hidden FROM pragma_table_xinfo(?1)", {table},
            [&](const SqlStatement& st) {
                cols.push_back({st.columnText(0), st.columnText(1), st.columnInt(2), st.columnInt(3), st.columnInt(4)});
            }))
        return FileCheck::Damaged;
    // The numbers are notnull, the 1-based position in the primary key, and hidden. The comparison
    // covers order and number of columns too, so an added or moved column is refused.
    const std::vector<Column> own = {{"key", "TEXT", 1, 1, 0}, {"value", "TEXT", 0, 0, 0}, {"type", "TEXT", 0, 0, 0}};
    return cols == own ? FileCheck::Ok : FileCheck::ForeignSchema;
}

// The tests run from cheap to costly: size, header, open, integrity, then schema. A file of
// exactly maxBytes still passes.
OneSQL::FileCheck OneSQL::checkFile(const std::string& path, int64_t maxBytes) const {
    const int64_t bytes = rt::files::size(path);
    if (bytes < 0) return FileCheck::Missing;
    if (bytes > maxBytes) return FileCheck::TooBig;
    // The store's files always use a rollback journal; a file in write-ahead-log mode is not one of them (and
    // could not be read without writing beside it).
    if (bytes >= 20) {
        char head[20] = {};
        std::ifstream in(path, std::ios::binary);
        // The 16 bytes are the 15 visible characters and the closing zero byte. Bytes 18 and 19
        // hold the write and read format, 1 for a rollback journal and 2 for the write-ahead log.
        // A file without this header is left to the open and integrity steps.
        const bool database = in.read(head, sizeof head) && std::memcmp(head, "SQLite format 3", 16) == 0;
        if (database && (head[18] != 1 || head[19] != 1)) return FileCheck::ForeignSchema;
    }
    SqlConnection c;
    if (!c.open(path, SqlConnection::Mode::Foreign)) return FileCheck::CannotOpen;
    std::vector<std::string> integrity;
    // A sound database answers with the single row "ok"; otherwise the rows describe problems. So
    // both the row count and the text are tested.
    if (!eachRow(c, "PRAGMA integrity_check", {},
                 [&](const SqlStatement& st) { integrity.push_back(st.columnText(0)); }) ||
        integrity.size() != 1 || integrity[0] != "ok")
        return FileCheck::Damaged;
    return checkSchema(c);
}

OneSQL::FileCheck OneSQL::checkImportFile(const std::string& path, const std::string& savekey, int64_t maxBytes) const {
    // Comes first because the query below relies on the table and columns that checkFile() has
    // confirmed. That check closes its own connection, so the file is opened again here.
    if (const FileCheck check = checkFile(path, maxBytes); check != FileCheck::Ok) return check;
    SqlConnection c;
    if (!c.open(path, SqlConnection::Mode::Foreign)) return FileCheck::CannotOpen;
    // The last row decides (the key is the primary key, so there is at most one).
    std::optional<bool> match;
    if (!eachRow(
            c, "SELECT \"value\" FROM etc_data_" + prefix_ + " WHERE \"key\" = ?1", {"savekey"},
            [&](const SqlStatement& st) { match = st.columnType(0) != SQLITE_NULL && st.columnText(0) == savekey; }))
        return FileCheck::Damaged;
    if (!match) return FileCheck::NoKeyRow;
    return *match ? FileCheck::Ok : FileCheck::KeyMismatch;
}

const char* OneSQL::checkText(FileCheck c) {
    switch (c) {
        case FileCheck::Ok: return "ok";
        case FileCheck::Missing: return "file missing";
        case FileCheck::TooBig: return "file too big";
        case FileCheck::CannotOpen: return "file does not open";
        case FileCheck::Damaged: return "file damaged";
        case FileCheck::ForeignSchema: return "not the key-value table alone";
        case FileCheck::NoKeyRow: return "no savekey row";
        case FileCheck::KeyMismatch: return "savekey row does not match";
    }
    // Reached only by a value outside the cases above; a new FileCheck value needs its own text
    // there.
    return "?";
}

}  // namespace game
