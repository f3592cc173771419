#pragma once
// The file layer beneath the local store: names and opens the SQLite files, checks free space and the
// master file, restores the user database once from its backup when it will not open, refreshes the backup
// after writes, runs statements, and covers the game with a message page when storage fails. After a page
// (openErrFlg 4) nothing here touches a file again until the app restarts.
//
// Files (prefix "suz"): storage folder  suzDB.db (user database), suzDB_BACKUP.db (backup), suzDB.dbtmp
// (import); suzDB_Master.db is installed with the game (generated folder, else install folder) and must exist
// except on Windows, where it is created.
//
// The backup is a plain copy of the user database, taken only while no transaction is open; the database
// runs with a rollback journal, so the file alone is then a whole database, and the copy is written beside
// the target and renamed over it. A restore closes every connection to the user database and drops its
// journal before the backup is copied over it.
//
// Pages go on top of the root object's children: see StoragePageHost in StorageErrorPage.h.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system/SqlConnection.h"
#include "system/StorageErrorPage.h"
#include "system/StoreValue.h"

namespace game {

class OneSQL {
  public:
    using Row = std::map<std::string, StoreValue>;
    using Params = std::vector<StoreValue>;

    static constexpr int64_t MIN_FREE_BYTES = 50'000'000;

    // The one file layer of the run, created and opened on the first call.
    static std::shared_ptr<OneSQL> obtain(const std::string& prefix);
    static std::shared_ptr<OneSQL> current();
    // Forgets the file layer of this run (tests and tools that open several stores in one process).
    static void resetForTests();

    explicit OneSQL(const std::string& prefix);
    ~OneSQL();
    OneSQL(const OneSQL&) = delete;
    OneSQL& operator=(const OneSQL&) = delete;

    // Flags: openErrFlg 0 well, 1 read connection failed, 2 write connection failed, 3 master failed,
    // 4 a page has been shown. The rest are 0/1.
    int openErrFlg = 0;
    int autoRekabari = 0;
    int firstFLg = 0;
    int backUpupdFlg = 0;
    int flushFlg = 0;
    int backFlg = 0;
    std::string lastSql;

    const std::string& getUserDB_PATH() const { return userPath_; }
    const std::string& getbackupDB_PATH() const { return backupPath_; }
    const std::string& getTmpDB_PATH() const { return tmpPath_; }
    const std::string& getMsterDB_PATH() const { return masterPath_; }

    // Opens every connection that is not open (run at creation).
    void _open();
    // Closes the read, write and master connections (the migration client, before an import is checked).
    void _close();
    // Refreshes the backup when a row was written since the last good copy. True when a copy was made.
    bool backupEXE();
    // Puts the backup in place of the user database: every connection to it is closed first. The caller
    // opens again if it wants to. False when the backup is missing or the copy failed.
    bool copyBackupOverUser();
    // The restore button: once per run; test-opens the backup, copies it, shows the outcome.
    void _backup();

    // ---- the one check of every file the store opens or receives ----
    enum class FileCheck { Ok, Missing, TooBig, CannotOpen, Damaged, ForeignSchema, NoKeyRow, KeyMismatch };
    using ImportCheck = FileCheck;
    static const char* checkText(FileCheck c);
    // The definition of the key-value table, "etc_data_<prefix>": the only table the store creates or accepts.
    std::string keyValueTableSql(bool ifNotExists) const;
    // On an open connection: nothing in the schema but the key-value table in exactly its own definition
    // (compared with white space normalised) and the index of its primary key, and exactly its three columns,
    // hidden and generated ones counted. No table, a constraint of its own, WITHOUT ROWID, a generated column,
    // another table, index, trigger or view: ForeignSchema.
    FileCheck checkSchema(SqlConnection& c) const;
    // A file on disk, on a read-only connection of its own (SQLite's defensive configuration, untrusted schema,
    // triggers and views off, never through a link): at most maxBytes, a rollback-journal file (not
    // write-ahead log), PRAGMA integrity_check "ok", and checkSchema. Touches no file and no connection of the
    // store; shows no page. The backup before it is put in place and a received save pass through it; the user
    // database at open passes the quick check of its connections and checkSchema.
    FileCheck checkFile(const std::string& path, int64_t maxBytes = INT64_MAX) const;
    // A database file that came from another device: checkFile, then a "savekey" row whose value equals
    // savekey (bound, never spliced into the SQL).
    FileCheck checkImportFile(const std::string& path, const std::string& savekey, int64_t maxBytes) const;
    // Puts a copy of the file in place of the user database: every connection to it is closed and its journal
    // dropped first; _open() opens them again. False when the file is missing or the copy failed (the copy is
    // written beside the target and renamed over it, so the old database then stays whole).
    bool copyOverUser(const std::string& from);

    // Statement runner on the read, write and master connections, with positional parameters.
    bool selectAction(const std::string& sql, const Params& params = {});
    bool execute(const std::string& sql, const Params& params = {});
    bool selectActionMaster(const std::string& sql, const Params& params = {});
    std::optional<Row> fetchRow();
    int getResultLength() const;

    // The write connection, for the store's prepared statements and its flush; nullptr when closed or after
    // a page.
    SqlConnection* writeConnection();
    bool writeOpen() const { return openErrFlg == 0 && connIns_.isOpen(); }
    // Its raw handle, for tests that look at the connection from outside.
    sqlite3* writeHandle() const { return writeOpen() ? connIns_.handle() : nullptr; }
    // Called before the write connection closes, so its owner can finalize its statements.
    std::function<void()> onWriteClosing;

    // A statement failed for want of space or by an I/O error.
    static bool isWriteFailure(int sqliteCode);
    // Pages.
    void showWriteFailurePage();
    void showSqlErrorPage(int code, const std::string& message, const std::string& description);
    const StorageErrorPage& page() const { return page_; }
    StorageErrorPage& page() { return page_; }

  private:
    bool run(SqlConnection& c, const std::string& sql, const Params& params);
    void showPage(const std::string& message, const std::string& buttonText = "", std::function<void()> action = {});
    void showSaveDataPage(int code);
    void closeUserConnections();
    // Deletes what a killed copy or import left in the storage folder.
    void removeLeftovers();
    bool copyUserToBackup();
    std::string backupDateText() const;
    std::string freeBytesText() const;

    std::string prefix_, storageDir_, userPath_, tmpPath_, backupPath_, masterPath_;
    SqlConnection connIns_, conn_, connMaster_;
    bool firstOpenHookDone_ = false;
    std::vector<Row> result_;
    int resultRows_ = 0;
    int fetchCnt_ = 0;
    StorageErrorPage page_;
};

}  // namespace game
