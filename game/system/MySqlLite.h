#pragma once
// The local key-value store: the map `data` of text keys to values, kept in the SQLite table
// "etc_data_<prefix>" and written by flush(), which puts every key that changed since the last flush into the
// table in one transaction.
//
// For the root object and the scene change:
//   start-up (before anything reads a persisted value):  Main::so = MySqlLite::getLocal(appPrefix);
//   every scene change, once the new scene exists:        MySqlLite::getInstance()->backupEXE();
//   saves (autosave, suspension):                          so->flush();
//   migration screen / scene change read:                  so->torikomiSaikidou
// Storage failures show a full-screen page (see StorageErrorPage.h for where it goes) and leave the store
// inert for the rest of the run: flush() and every other operation then do nothing.
//
// A failed statement inside a flush rolls the whole flush back and leaves the store as it was. A database held
// by another writer is written at the next flush; a full disk or an I/O error shows the write-failure page, any
// other failure the SQL-error page. A key set to null is deleted again at every flush.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "system/OneSQL.h"
#include "system/SqlConnection.h"
#include "system/StoreData.h"
#include "system/StoreValue.h"

namespace game {

class IkouClient;

class MySqlLite {
  public:
    // The store of that prefix, opened on the first call (one per prefix per run). The prefix names the
    // files and the table and must be letters, digits or "_".
    static std::shared_ptr<MySqlLite> getLocal(const std::string& appPrefix);
    // The first store opened, or null.
    static std::shared_ptr<MySqlLite> getInstance();
    // Forgets every store and the file layer (tests and tools that open several stores in one process).
    static void resetForTests();

    explicit MySqlLite(const std::string& appPrefix);
    ~MySqlLite();
    MySqlLite(const MySqlLite&) = delete;
    MySqlLite& operator=(const MySqlLite&) = delete;

    StoreData data;
    // Set by the migration client once an import has been accepted; from then on flush() does nothing.
    bool torikomiSaikidou = false;
    std::string appPrefix;

    void flush();

    // The file layer's operations.
    bool backupEXE() { return sql_->backupEXE(); }
    void _open() { sql_->_open(); }
    void _close() { sql_->_close(); }
    OneSQL& sql() { return *sql_; }
    const std::string& tableName() const { return table_; }

    // The value as last loaded or flushed (null after a delete; undefined when never seen).
    const StoreValue& lastValue(const std::string& key) const;

    // The save-data migration (IkouClient.h): a send answers (ok, save key, id), a cancel and a receive (ok).
    void sendSaveData(std::function<void(int, const std::string&, const std::string&)> callback);
    void sendSaveCan(const std::string& savekey, const std::string& rand_id, std::function<void(int)> callback);
    void getSaveData(const std::string& savekey, const std::string& rand_id, std::function<void(int)> callback);
    IkouClient& ikou();

  private:
    void load();
    bool prepareStatements();
    void finalizeStatements();

    std::string table_;
    std::map<std::string, StoreValue, std::less<>> dataLast;
    std::shared_ptr<OneSQL> sql_;
    SqlStatement insStmt_, updStmt_, delStmt_;
    // The code and text of the row being written, kept between flushes so the text of a long list does not
    // grow from nothing at every flush.
    std::string codeBuf_, textBuf_;
    std::shared_ptr<IkouClient> ikou_;
};

}  // namespace game
