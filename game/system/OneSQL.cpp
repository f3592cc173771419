#include "system/OneSQL.h"

#include <ctime>

#include "common/MyUtil.h"
#include "lib/OSInfo.h"
#include "rt/files.h"
#include "rt/platform.h"
#include "system/BaseClass.h"

namespace game {
namespace {

std::shared_ptr<OneSQL>& currentRef() {
    static std::shared_ptr<OneSQL> s;
    return s;
}

const char* const STEP1 = "<br> 【手順その１】<br>アプリを再起動してください。<br>";
const char* const STEP2 =
    "<br> "
    "【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>"
    "端末の電源を再起動し、アプリを起動してください。<br>";
const char* const STEP3 =
    "<br> 【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>";
const char* const RESTORE_BUTTON = "バックアップデータを使う";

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

std::shared_ptr<OneSQL> OneSQL::obtain(const std::string& prefix) {
    auto& s = currentRef();
    if (!s) s = std::make_shared<OneSQL>(prefix);
    return s;
}

std::shared_ptr<OneSQL> OneSQL::current() { return currentRef(); }

void OneSQL::resetForTests() { currentRef().reset(); }

OneSQL::OneSQL(const std::string& prefix) : prefix_(prefix) {
    storageDir_ = rt::sys::storageDir();
    rt::files::makeDirs(storageDir_);
    userPath_ = rt::files::join(storageDir_, prefix + "DB.db");
    tmpPath_ = userPath_ + "tmp";
    backupPath_ = rt::files::join(storageDir_, prefix + "DB_BACKUP.db");
    if (!rt::files::exists(backupPath_)) firstFLg = 1;

    int64_t freeBytes = rt::files::freeSpace(storageDir_);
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
    if (!rt::files::exists(masterPath_) && !OSInfo::isWindows()) showPage("マスターデータが存在しません");

    _open();
}

OneSQL::~OneSQL() {
    closeUserConnections();
    connMaster_.close();
}

void OneSQL::_open() {
    if (openErrFlg != 0) return;
    if (!connIns_.isOpen()) {
        if (!connIns_.open(userPath_, SqlConnection::Mode::Create)) {
            openErrFlg = 2;
            BaseClass::logError(NAME, "_open() @ write connection: " + connIns_.errorMessage());
        } else if (!firstOpenHookDone_) {
            firstOpenHookDone_ = true;
            // First run: the new user database becomes the first backup.
            if (firstFLg == 1 && !copyUserToBackup()) BaseClass::logWarning(NAME, "_open() @ first backup failed");
        }
    }
    if (!conn_.isOpen() && !conn_.open(userPath_, SqlConnection::Mode::ReadOnly)) {
        openErrFlg = 1;
        BaseClass::logError(NAME, "_open() @ read connection: " + conn_.errorMessage());
    }
    if (!connMaster_.isOpen()) {
        auto mode = OSInfo::isWindows() ? SqlConnection::Mode::Create : SqlConnection::Mode::ReadOnly;
        if (!connMaster_.open(masterPath_, mode)) {
            openErrFlg = 3;
            BaseClass::logError(NAME, "_open() @ master connection: " + connMaster_.errorMessage());
        }
    }
    if ((openErrFlg == 1 || openErrFlg == 2) && autoRekabari == 0) {
        autoRekabari = 1;
        int64_t userTime = rt::files::modificationTime(userPath_);
        int64_t backupTime = rt::files::modificationTime(backupPath_);
        if (rt::files::exists(userPath_) && rt::files::exists(backupPath_) && userTime <= backupTime) {
            BaseClass::logWarning(NAME, "_open() @ restoring the user database from its backup");
            openErrFlg = 0;
            copyBackupOverUser();
            _open();
            return;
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
    showPage(msg, RESTORE_BUTTON, [this] { _backup(); });
}

void OneSQL::closeUserConnections() {
    if (connIns_.isOpen() && onWriteClosing) onWriteClosing();
    connIns_.close();
    conn_.close();
}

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
    backUpupdFlg = 0;
    return true;
}

bool OneSQL::copyBackupOverUser() { return copyOverUser(backupPath_); }

bool OneSQL::copyOverUser(const std::string& from) {
    if (!rt::files::exists(from)) return false;
    closeUserConnections();
    // A journal left beside the old file would be played into the restored one.
    rt::files::remove(userPath_ + "-journal");
    rt::files::remove(userPath_ + "-wal");
    rt::files::remove(userPath_ + "-shm");
    return rt::files::copy(from, userPath_);
}

void OneSQL::_backup() {
    if (backFlg != 0) return;
    backFlg = 1;
    {
        SqlConnection test;
        if (!test.open(backupPath_, SqlConnection::Mode::ReadOnly)) {
            showPage("バックアップデータから復旧できませんでした。");
            return;
        }
    }
    if (!copyBackupOverUser()) {
        showPage("バックアップデータから復旧できませんでした。");
        return;
    }
    backUpupdFlg = 0;
    showPage("バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
}

bool OneSQL::isWriteFailure(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

void OneSQL::showWriteFailurePage() {
    showPage("データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：" +
             freeBytesText() + " byte");
}

void OneSQL::showSqlErrorPage(int code, const std::string& message, const std::string& description) {
    showPage("SQLエラー<br>-------------------<br><br>" + std::to_string(code) + "<br>" + htmlEscape(message) + "<br>" +
             htmlEscape(description));
}

void OneSQL::showPage(const std::string& message, const std::string& buttonText, std::function<void()> action) {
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
    return std::to_string(tm.tm_year + 1900) + "年" + std::to_string(tm.tm_mon + 1) + "月" +
           std::to_string(tm.tm_mday) + "日 " + std::to_string(tm.tm_hour) + "時" + std::to_string(tm.tm_min) + "分" +
           std::to_string(tm.tm_sec) + "秒";
}

SqlConnection* OneSQL::writeConnection() { return writeOpen() ? &connIns_ : nullptr; }

bool OneSQL::selectAction(const std::string& sql, const Params& params) { return run(conn_, sql, params); }
bool OneSQL::execute(const std::string& sql, const Params& params) { return run(connIns_, sql, params); }
bool OneSQL::selectActionMaster(const std::string& sql, const Params& params) { return run(connMaster_, sql, params); }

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
        const int idx = static_cast<int>(i + 1);
        bool ok;
        switch (p.kind()) {
            case StoreValue::Kind::Undefined:
            case StoreValue::Kind::Null: ok = st.bindNull(idx); break;
            case StoreValue::Kind::Bool: ok = st.bindInt(idx, *p.get<bool>() ? 1 : 0); break;
            case StoreValue::Kind::Int: ok = st.bindInt(idx, *p.get<int32_t>()); break;
            case StoreValue::Kind::Number: ok = st.bindDouble(idx, *p.get<double>()); break;
            default: ok = st.bindText(idx, p.toText());
        }
        if (!ok) return fail();
    }
    SqlStatement::Step step;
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
    resultRows_ = static_cast<int>(result_.size());
    return true;
}

std::optional<OneSQL::Row> OneSQL::fetchRow() {
    if (openErrFlg != 0 || fetchCnt_ >= resultRows_) return std::nullopt;
    return std::move(result_[static_cast<size_t>(fetchCnt_++)]);
}

int OneSQL::getResultLength() const { return openErrFlg != 0 ? 0 : resultRows_; }

namespace {

// Runs a query with text parameters and hands each row to `each`; false when it cannot be prepared or fails.
bool eachRow(SqlConnection& c, const std::string& sql, const std::vector<std::string>& params,
             const std::function<void(const SqlStatement&)>& each) {
    SqlStatement st;
    if (!st.prepare(c, sql)) return false;
    for (size_t i = 0; i < params.size(); ++i)
        if (!st.bindText(static_cast<int>(i + 1), params[i])) return false;
    SqlStatement::Step step;
    while ((step = st.step()) == SqlStatement::Step::Row) each(st);
    return step == SqlStatement::Step::Done;
}

}  // namespace

OneSQL::ImportCheck OneSQL::checkImportFile(const std::string& path, const std::string& savekey,
                                            int64_t maxBytes) const {
    const int64_t bytes = rt::files::size(path);
    if (bytes < 0) return ImportCheck::Missing;
    if (bytes > maxBytes) return ImportCheck::TooBig;
    SqlConnection c;
    if (!c.open(path, SqlConnection::Mode::Foreign)) return ImportCheck::CannotOpen;

    std::vector<std::string> integrity;
    if (!eachRow(c, "PRAGMA integrity_check", {},
                 [&](const SqlStatement& st) { integrity.push_back(st.columnText(0)); }) ||
        integrity.size() != 1 || integrity[0] != "ok")
        return ImportCheck::Damaged;

    // Exactly the key-value table and the index of its primary key: no other table, index, view or trigger.
    const std::string table = "etc_data_" + prefix_;
    const std::string keyIndex = "sqlite_autoindex_" + table + "_1";
    int tables = 0;
    bool foreign = false;
    if (!eachRow(c, "SELECT type, name, tbl_name, sql IS NULL FROM sqlite_schema", {}, [&](const SqlStatement& st) {
            const std::string type = st.columnText(0), name = st.columnText(1), owner = st.columnText(2);
            const bool noSql = st.columnInt(3) != 0;
            if (type == "table" && name == table && owner == table && !noSql)
                ++tables;
            else if (!(type == "index" && name == keyIndex && owner == table && noSql))
                foreign = true;
        }))
        return ImportCheck::Damaged;
    if (foreign || tables != 1) return ImportCheck::ForeignSchema;

    struct Column {
        std::string name, type;
        int64_t notNull, pk;
    };
    std::vector<Column> cols;
    if (!eachRow(c, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info(?1)", {table},
                 [&](const SqlStatement& st) {
                     cols.push_back({st.columnText(0), st.columnText(1), st.columnInt(2), st.columnInt(3)});
                 }))
        return ImportCheck::Damaged;
    const bool shape = cols.size() == 3 && cols[0].name == "key" && cols[0].type == "TEXT" && cols[0].notNull == 1 &&
                       cols[0].pk == 1 && cols[1].name == "value" && cols[1].type == "TEXT" && cols[1].pk == 0 &&
                       cols[2].name == "type" && cols[2].type == "TEXT" && cols[2].pk == 0;
    if (!shape) return ImportCheck::ForeignSchema;

    // The last row decides (the key is the primary key, so there is at most one).
    std::optional<bool> match;
    if (!eachRow(c, "SELECT \"value\" FROM " + table + " WHERE \"key\" = ?1", {"savekey"}, [&](const SqlStatement& st) {
            match = st.columnType(0) != SQLITE_NULL && st.columnText(0) == savekey;
        }))
        return ImportCheck::Damaged;
    if (!match) return ImportCheck::NoKeyRow;
    return *match ? ImportCheck::Ok : ImportCheck::KeyMismatch;
}

}  // namespace game
