#include "system/MySqlLite.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "system/BaseClass.h"
#include "system/IkouClient.h"
#include "system/StoreCodec.h"

namespace game {
namespace {

struct Registry {
    std::map<std::string, std::shared_ptr<MySqlLite>> byPrefix;
    std::shared_ptr<MySqlLite> first;
};

Registry& registry() {
    static Registry r;
    return r;
}

const char* const NAME = "MySqlLite";

// dst = src, with the integers of a list of the same length copied without the general assignment (a flushed
// list is mostly integers, and its last value has the same shape).
void assignLast(StoreValue& dst, const StoreValue& src) {
    auto* d = dst.get<StoreList>();
    const auto* s = src.get<StoreList>();
    if (!d || !s || d->size() != s->size()) {
        dst = src;
        return;
    }
    for (size_t i = 0; i < s->size(); ++i) {
        int32_t* dn = (*d)[i].get<int32_t>();
        const int32_t* sn = (*s)[i].get<int32_t>();
        if (dn && sn)
            *dn = *sn;
        else
            (*d)[i] = (*s)[i];
    }
}

bool validPrefix(const std::string& p) {
    if (p.empty()) return false;
    for (char c : p)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

std::shared_ptr<MySqlLite> MySqlLite::getLocal(const std::string& appPrefix) {
    auto& r = registry();
    auto it = r.byPrefix.find(appPrefix);
    if (it != r.byPrefix.end()) return it->second;
    auto s = std::make_shared<MySqlLite>(appPrefix);
    r.byPrefix.emplace(appPrefix, s);
    if (!r.first) r.first = s;
    return s;
}

std::shared_ptr<MySqlLite> MySqlLite::getInstance() { return registry().first; }

void MySqlLite::resetForTests() {
    auto& r = registry();
    r.byPrefix.clear();
    r.first.reset();
    OneSQL::resetForTests();
}

MySqlLite::MySqlLite(const std::string& prefix) : appPrefix(prefix) {
    if (!validPrefix(prefix)) throw std::invalid_argument("MySqlLite: bad prefix \"" + prefix + "\"");
    table_ = "etc_data_" + prefix;
    sql_ = OneSQL::obtain(prefix);
    sql_->onWriteClosing = [this] { finalizeStatements(); };
    load();
}

MySqlLite::~MySqlLite() {
    finalizeStatements();
    if (sql_) sql_->onWriteClosing = nullptr;
}

void MySqlLite::load() {
    if (sql_->openErrFlg != 0) return;  // a page is up: the store starts empty
    if (!sql_->execute(sql_->keyValueTableSql(true))) return;
    if (!prepareStatements()) return;
    if (!sql_->selectAction("SELECT * FROM " + table_)) return;
    while (auto row = sql_->fetchRow()) {
        const StoreValue& k = (*row)["key"];
        if (!k.isText()) continue;
        const StoreValue& v = (*row)["value"];
        const StoreValue& t = (*row)["type"];
        std::string text = v.isNullish() ? std::string() : v.toText();
        std::string code = t.isNullish() ? std::string("P") : t.toText();
        const std::string& key = *k.get<std::string>();
        StoreValue decoded = StoreCodec::decode(code, text);
        data[key] = decoded;  // an independent copy
        dataLast[key] = std::move(decoded);
    }
}

bool MySqlLite::prepareStatements() {
    SqlConnection* db = sql_->writeConnection();
    if (!db) return false;
    if (insStmt_ && updStmt_ && delStmt_) return true;
    SqlStatement* failed = nullptr;
    const std::pair<SqlStatement*, std::string> statements[] = {
        {&insStmt_,
         "INSERT OR REPLACE INTO " + table_ + " (\"key\", \"value\", \"type\") VALUES (:key, :value, :type)"},
        {&updStmt_, "UPDATE " + table_ + " SET \"value\" = :value, \"type\" = :type WHERE \"key\" = :key"},
        {&delStmt_, "DELETE FROM " + table_ + " WHERE \"key\" = :key"},
    };
    for (const auto& [st, text] : statements)
        if (!failed && !st->prepare(*db, text, true)) failed = st;
    if (!failed) return true;
    const int code = failed->errorCode();
    const std::string msg = failed->errorMessage();
    finalizeStatements();
    sql_->showSqlErrorPage(code, msg, sqlite3_errstr(code));
    return false;
}

void MySqlLite::finalizeStatements() {
    insStmt_.finalize();
    updStmt_.finalize();
    delStmt_.finalize();
}

const StoreValue& MySqlLite::lastValue(const std::string& key) const {
    static const StoreValue undefinedValue;
    auto it = dataLast.find(key);
    return it == dataLast.end() ? undefinedValue : it->second;
}

void MySqlLite::flush() {
    if (torikomiSaikidou || sql_->openErrFlg != 0 || !sql_->writeOpen()) return;
    if (!prepareStatements()) return;
    SqlConnection& db = *sql_->writeConnection();

    sql_->flushFlg = 1;
    // The keys written, with their values in `data` (null for a delete): the last values are copied from there
    // only once the transaction has committed. Nothing touches `data` until then.
    std::vector<std::pair<const std::string*, const StoreValue*>> noted;
    noted.reserve(data.size());
    int err = SQLITE_OK;
    std::string errMessage;
    auto failedAt = [&](const auto& source) {
        err = source.errorCode();
        errMessage = source.errorMessage();
        return false;
    };
    bool ok;
    {
        SqlTransaction tx(db);
        ok = tx.begun() || failedAt(tx);
        std::string& code = codeBuf_;
        std::string& text = textBuf_;
        for (auto it = data.begin(); ok && it != data.end(); ++it) {
            const std::string& key = it->first;
            StoreValue& cur = it->second;
            if (cur.isList()) StoreCodec::normalize(cur);  // holes become "" in the owner's list, changed or not
            auto lastIt = dataLast.find(key);
            bool lastNull = lastIt == dataLast.end() || lastIt->second.isNull();
            if (lastNull && cur.isNull()) {
                // A key that stays null is deleted again at every flush (the table does not change, but the
                // backup counts as stale).
                ok = (delStmt_.bindText(":key", key) && delStmt_.run()) || failedAt(delStmt_);
                noted.emplace_back(&key, nullptr);
            } else if (lastNull) {
                if (cur.isUndefined()) continue;  // a key only looked up: no row, nothing to delete
                StoreCodec::encodeNormalized(cur, code, text);
                ok = (insStmt_.bindText(":key", key) && insStmt_.bindText(":value", text) &&
                      insStmt_.bindText(":type", code) && insStmt_.run()) ||
                     failedAt(insStmt_);
                noted.emplace_back(&key, &cur);
            } else if (cur.isNullish()) {
                ok = (delStmt_.bindText(":key", key) && delStmt_.run()) || failedAt(delStmt_);
                noted.emplace_back(&key, nullptr);
            } else {
                const StoreValue& last = lastIt->second;
                bool changed;
                if (cur.isList() != last.isList())
                    changed = true;
                else if (cur.isList())
                    changed = !cur.sameAs(last);
                else
                    changed = !StoreValue::looseEquals(cur, last);
                if (!changed) continue;
                StoreCodec::encodeNormalized(cur, code, text);
                ok = (updStmt_.bindText(":value", text) && updStmt_.bindText(":type", code) &&
                      updStmt_.bindText(":key", key) && updStmt_.run()) ||
                     failedAt(updStmt_);
                noted.emplace_back(&key, &cur);
            }
        }
        if (ok) ok = tx.commit() || failedAt(tx);
        // A transaction that did not commit is rolled back here: nothing of this flush stays, the table and
        // the last values are as before, so the next flush writes the same changes again.
    }
    sql_->flushFlg = 0;
    if (!ok) {
        BaseClass::logError(NAME, "flush() @ " + std::to_string(err) + " " + errMessage);
        // A full disk or an I/O error has its own page. A database held by another writer is tried again at
        // the next flush. Anything else (a constraint, a read-only file, a changed schema) would fail at every
        // flush, so the player is told rather than left playing unsaved.
        const int primary = err & 0xff;
        if (OneSQL::isWriteFailure(err))
            sql_->showWriteFailurePage();
        else if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
            sql_->showSqlErrorPage(err, errMessage, sqlite3_errstr(err));
        return;
    }
    if (!noted.empty()) sql_->backUpupdFlg = 1;
    // Copied by assignment, so a list keeps the storage of its last value.
    for (const auto& [key, value] : noted) {
        StoreValue& last = dataLast[*key];
        if (value)
            assignLast(last, *value);
        else
            last = StoreValue::null();
    }
}

IkouClient& MySqlLite::ikou() {
    if (!ikou_) ikou_ = std::make_shared<IkouClient>(*this);
    return *ikou_;
}

void MySqlLite::sendSaveData(std::function<void(int, const std::string&, const std::string&)> callback) {
    ikou().sendSaveData(std::move(callback));
}

void MySqlLite::sendSaveCan(const std::string& savekey, const std::string& rand_id, std::function<void(int)> callback) {
    ikou().sendSaveCan(savekey, rand_id, std::move(callback));
}

void MySqlLite::getSaveData(const std::string& savekey, const std::string& rand_id, std::function<void(int)> callback) {
    ikou().getSaveData(savekey, rand_id, std::move(callback));
}

}  // namespace game
