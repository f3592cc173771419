/*
 * Runs three exchanges with the host as chains of asynchronous steps: sending the database,
 * cancelling a send and receiving one. Each later step gets a reply or a file's bytes, and either
 * starts the next step or ends the chain in a deliver method, which frees busy_ and hands the
 * answer to the waiting callback. The send stores fresh codes in the database, refreshes its
 * backup and uploads that copy. The receive tests the file in a temporary place, closes the store,
 * asks the host and copies the file over the database; getFail() undoes this when a step fails.
 */
#include "system/IkouClient.h"

#include <exception>
#include <string_view>

#include "Main.h"
#include "common/MyUtil.h"
#include "rt/base64.h"
#include "rt/files.h"
#include "rt/platform.h"
#include "system/AppConfig.h"
#include "system/BaseClass.h"
#include "system/MySqlLite.h"

namespace game {

namespace {

constexpr const char* GET_SAVEKEY = "ikou_ver2/get_savekey.php?";
constexpr const char* SAVE_JSON = "ikou_ver2/save_json.php?";
constexpr const char* SAVE_CAN = "ikou_ver2/save_can.php?";
constexpr const char* SAVE_GET = "ikou_ver2/save_get.php";
constexpr const char* SAVE_CHECK = "ikou_ver2/save_check.php?";
constexpr const char* SAVE_COMP = "ikou_ver2/save_comp.php?";
// The exchange logs under the store's name.
constexpr const char* LOG_SOURCE = "MySqlLite";

// A completed request is not enough: a host that answers with another res_stat has refused.
bool accepted(const MyHTTP::Result& r) { return r.as_stat == MyHTTP::AS_STAT_COMPLETE && r.value("res_stat") == "ok"; }

// Why a step failed, for the log (never the reply itself, which carries codes).
std::string why(const MyHTTP::Result& r) {
    if (r.as_stat != MyHTTP::AS_STAT_COMPLETE) return "request " + r.http_stat;
    return r.has("res_stat") ? "refused by the host" : "reply without res_stat";
}

const char* checkText(OneSQL::ImportCheck c) {
    switch (c) {
        case OneSQL::ImportCheck::Ok: return "ok";
        case OneSQL::ImportCheck::Missing: return "file missing";
        case OneSQL::ImportCheck::TooBig: return "file too big";
        case OneSQL::ImportCheck::CannotOpen: return "file does not open";
        case OneSQL::ImportCheck::Damaged: return "file damaged";
        case OneSQL::ImportCheck::ForeignSchema: return "not the key-value table alone";
        case OneSQL::ImportCheck::NoKeyRow: return "no savekey row";
        case OneSQL::ImportCheck::KeyMismatch: return "savekey row does not match";
    }
    return "?";
}

int appId() {
    auto m = Main::getInstance();
    return m ? m->appID : 192;
}

// Asked once, when http() makes the request object; a domain the root gets later is not read here.
std::string apiDomain() {
    auto m = Main::getInstance();
    return m && !m->domain.empty() ? m->domain : AppConfig::apiHost();
}

std::string text(const StoreValue& v) { return v.isNullish() ? std::string() : v.toText(); }

}  // namespace

IkouClient::IkouClient(MySqlLite& store) : store_(store) {}
IkouClient::~IkouClient() = default;

MyHTTP& IkouClient::http() {
    if (!myHTTP) myHTTP = std::make_unique<MyHTTP>(apiDomain());
    return *myHTTP;
}

void IkouClient::post(const char* path, MyHTTP::Params params, Step next) {
    params.emplace_back("app_id", std::to_string(appId()));
    // The reply can come after the store has let this client go. The weak reference then fails to
    // lock, and neither the step nor a callback runs.
    auto self = weakSelf();
    http()._request(path, params, [self, next](const MyHTTP::Result& r) {
        if (auto s = self.lock(); s && next) ((*s).*next)(r);
    });
}

void IkouClient::getRefused(const std::string& why) {
    BaseClass::logWarning(LOG_SOURCE, "getSaveData() @ " + why);
    getFail(false);
}

// busy_ and the slot are cleared before the call, so the callback may start the next exchange
// itself: that one finds busy_ false, and the callback it stores is not wiped afterwards. An
// exception stops here and does not reach the request that brought the reply.
void IkouClient::deliverSend(int ok, const std::string& key, const std::string& id) {
    busy_ = false;
    auto cb = std::move(res_func1);
    res_func1 = nullptr;
    if (!cb) return;
    try {
        cb(ok, key, id);
    } catch (const std::exception& e) {
        BaseClass::logError(LOG_SOURCE, std::string("sendSaveData() @ the callback failed: ") + e.what());
    } catch (...) { BaseClass::logError(LOG_SOURCE, "sendSaveData() @ the callback failed"); }
}

void IkouClient::deliverOk(OkCallback& slot, int ok) {
    busy_ = false;
    auto cb = std::move(slot);
    slot = nullptr;
    if (!cb) return;
    // Once, also when it throws: a throwing callback is not asked again with another answer.
    try {
        cb(ok);
    } catch (const std::exception& e) {
        BaseClass::logError(LOG_SOURCE, std::string("callback() @ the callback failed: ") + e.what());
    } catch (...) { BaseClass::logError(LOG_SOURCE, "callback() @ the callback failed"); }
}

// ---- send ----

void IkouClient::sendSaveData(SendCallback callback) {
    // Answered directly: deliverSend() would clear busy_ and take the callback of the exchange
    // that is still running.
    if (busy_) {
        BaseClass::logWarning(LOG_SOURCE, "sendSaveData() @ another exchange is under way");
        if (callback) callback(0, "", "");
        return;
    }
    busy_ = true;
    res_func1 = std::move(callback);
    OneSQL& sql = store_.sql();
    if (sql.openErrFlg != 0 || store_.torikomiSaikidou || !sql.writeOpen()) {
        // Nothing could be stored or copied: the upload would not hold the codes it is sent under.
        BaseClass::logWarning(LOG_SOURCE, "sendSaveData() @ the store is not writable");
        sendFail();
        return;
    }
    // The old codes are emptied and flushed before new ones are asked for, so a send that fails at
    // the first request leaves empty codes in the store, not those of an earlier send.
    savekey.clear();
    rand_id.clear();
    store_.data["savekey"] = std::string();
    store_.data["rand_id"] = std::string();
    store_.flush();
    // Made at the first send and stored, so that later sends go out under the same id. The bounds
    // passed are 0 and 51, for the 52 letters.
    if (text(store_.data.get("kb_user_id")).empty()) {
        const std::string letters = USER_ID_LETTERS;
        std::string id;
        for (int i = 0; i < USER_ID_LENGTH; ++i)
            id += letters[static_cast<size_t>(MyUtil::xGetRandom(0, static_cast<int>(letters.size()) - 1))];
        store_.data["kb_user_id"] = id;
        store_.flush();
    }
    post(GET_SAVEKEY, {{"kb_user_id", text(store_.data.get("kb_user_id"))}}, &IkouClient::sendGotKey);
}

void IkouClient::sendGotKey(const MyHTTP::Result& r) {
    if (!accepted(r) || r.value("savekey").empty() || r.value("rand_id").empty()) {
        BaseClass::logWarning(LOG_SOURCE, "sendSaveData() @ no codes: " + why(r));
        sendFail();
        return;
    }
    savekey = r.value("savekey");
    rand_id = r.value("rand_id");
    store_.data["savekey"] = savekey;
    store_.data["rand_id"] = rand_id;
    store_.flush();
    // The backup is what travels: refreshed now, it holds the codes just stored, which the receive checks.
    OneSQL& sql = store_.sql();
    sql.backupEXE();
    if (sql.openErrFlg != 0 || sql.backUpupdFlg != 0) {
        BaseClass::logWarning(LOG_SOURCE, "sendSaveData() @ the backup could not be refreshed");
        sendFail();
        return;
    }
    auto self = weakSelf();
    rt::files::readBytesAsync(sql.getbackupDB_PATH(), [self](bool ok, std::vector<uint8_t> bytes) {
        if (auto s = self.lock()) s->sendUpload(ok, bytes);
    });
}

void IkouClient::sendUpload(bool ok, const std::vector<uint8_t>& bytes) {
    if (!ok || bytes.empty()) {
        BaseClass::logWarning(LOG_SOURCE, "sendSaveData() @ the backup could not be read");
        sendFail();
        return;
    }
    post(SAVE_JSON, {{"jsonStr", rt::base64::encode(bytes)}, {"savekey", savekey}, {"rand_id", rand_id}},
         &IkouClient::sendDone);
}

void IkouClient::sendDone(const MyHTTP::Result& r) {
    if (!accepted(r) || r.value("savekey").empty() || r.value("rand_id").empty()) {
        BaseClass::logWarning(LOG_SOURCE, "sendSaveData() @ upload: " + why(r));
        sendFail();
        return;
    }
    // The caller gets the codes from the upload's reply, not the ones kept in savekey and rand_id.
    deliverSend(1, r.value("savekey"), r.value("rand_id"));
}

// Codes already written to the store stay there; a failed send does not take them back.
void IkouClient::sendFail() { deliverSend(0, "", ""); }

// ---- cancel ----

void IkouClient::sendSaveCan(const std::string& key, const std::string& id, OkCallback callback) {
    if (busy_) {
        BaseClass::logWarning(LOG_SOURCE, "sendSaveCan() @ another exchange is under way");
        if (callback) callback(0);
        return;
    }
    busy_ = true;
    res_func1Can = std::move(callback);
    // The codes come from the caller and the store is not touched, so a cancel needs no writable
    // database.
    post(SAVE_CAN, {{"savekey", key}, {"rand_id", id}}, &IkouClient::canDone);
}

void IkouClient::canDone(const MyHTTP::Result& r) {
    if (!accepted(r)) BaseClass::logWarning(LOG_SOURCE, "sendSaveCan() @ " + why(r));
    deliverOk(res_func1Can, accepted(r) ? 1 : 0);
}

// ---- receive ----

void IkouClient::getSaveData(const std::string& key, const std::string& id, OkCallback callback) {
    if (busy_) {
        BaseClass::logWarning(LOG_SOURCE, "getSaveData() @ another exchange is under way");
        if (callback) callback(0);
        return;
    }
    busy_ = true;
    res_func2 = std::move(callback);
    OneSQL& sql = store_.sql();
    // This failure goes to deliverOk(), not getFail(): after a completed import getFail() would
    // clear torikomiSaikidou and reopen the store, and this run's state could then be saved over
    // the received file.
    if (sql.openErrFlg != 0 || store_.torikomiSaikidou || !sql.writeOpen()) {
        BaseClass::logWarning(LOG_SOURCE, "getSaveData() @ the store is not in use");
        deliverOk(res_func2, 0);
        return;
    }
    post(SAVE_GET, {{"savekey", key}, {"rand_id", id}}, &IkouClient::getGotFile);
}

void IkouClient::getGotFile(const MyHTTP::Result& r) {
    if (!accepted(r)) {
        getRefused("download: " + why(r));
        return;
    }
    OneSQL& sql = store_.sql();
    try {
        // The codes are taken from the reply, and the check and both later posts use them.
        savekey = r.value("savekey");
        rand_id = r.value("rand_id");
        // The division rounds up to whole groups of three bytes: with 2097152 bytes allowed,
        // (2097152 + 2) / 3 is 699051 groups, so 2796204 characters are the most that pass.
        const std::string& b64 = r.value("jsonStr");
        // Four Base64 characters per three bytes: anything longer is refused before it is decoded.
        if (b64.empty() || static_cast<int64_t>(b64.size()) > (MAX_IMPORT_BYTES + 2) / 3 * 4) {
            getRefused("the file is empty or too big");
            return;
        }
        auto bytes = rt::base64::decode(b64);
        if (!bytes || bytes->empty()) {
            getRefused("the file is not Base64");
            return;
        }
        // The backup must hold this device's state before anything may replace the database.
        sql.backupEXE();
        if (sql.openErrFlg != 0 || sql.backUpupdFlg != 0) {
            getRefused("the backup could not be refreshed");
            return;
        }
        const std::string& tmp = sql.getTmpDB_PATH();
        // SQLite would take side files left by an earlier temporary database for those of the new
        // one and could apply them to it, so they go before the file is written.
        for (const char* leftover : {"-journal", "-wal", "-shm"}) rt::files::remove(tmp + leftover);
        if (!rt::files::writeBytes(tmp, *bytes)) {
            getRefused("the temporary file could not be written");
            return;
        }
        // The test open: the whole check, on a connection of its own, before the database is touched.
        const auto check = sql.checkImportFile(tmp, savekey, MAX_IMPORT_BYTES);
        if (check != OneSQL::ImportCheck::Ok) {
            getRefused(std::string("the file is refused: ") + checkText(check));
            return;
        }
        // Kept for getReadBack(), which compares the file on disk with it.
        received_ = std::move(*bytes);
    } catch (const std::exception& e) {
        // A throw ends the receive like a refusal; otherwise busy_ would stay set and the caller
        // would get no answer.
        BaseClass::logError(LOG_SOURCE, std::string("getSaveData() @ ") + e.what());
        getFail(false);
        return;
    }
    auto self = weakSelf();
    rt::files::readBytesAsync(sql.getTmpDB_PATH(), [self](bool ok, std::vector<uint8_t> bytes) {
        if (auto s = self.lock()) s->getReadBack(ok, bytes);
    });
}

void IkouClient::getReadBack(bool ok, const std::vector<uint8_t>& bytes) {
    OneSQL& sql = store_.sql();
    // Catches a file that differs from the download after the write and the test open. What the
    // host gets to check is therefore what lies on disk.
    if (!ok || bytes != received_) {
        getRefused("the temporary file does not read back");
        return;
    }
    // A save may have come since the download: the backup follows it before the connections close, so that a
    // failure from here on puts back exactly what the database holds now.
    sql.backupEXE();
    if (sql.openErrFlg != 0 || sql.backUpupdFlg != 0) {
        getRefused("the backup could not be refreshed");
        return;
    }
    // Closed while the host checks the file: nothing is written that the import would then overwrite.
    store_._close();
    post(SAVE_CHECK, {{"jsonStr", rt::base64::encode(bytes)}, {"savekey", savekey}, {"rand_id", rand_id}},
         &IkouClient::getChecked);
}

void IkouClient::getChecked(const MyHTTP::Result& r) {
    // The store is closed by now; getRefused() ends in getFail(false), which opens it again
    // without a copy.
    if (!accepted(r)) {
        getRefused("check: " + why(r));
        return;
    }
    OneSQL& sql = store_.sql();
    const std::string& tmp = sql.getTmpDB_PATH();
    const std::string& user = sql.getUserDB_PATH();
    // From now on no flush may write the old state over the new file.
    store_.torikomiSaikidou = true;
    // Whatever the reason, a failure here is reported with userReplaced set, since the database
    // may already have been overwritten.
    if (!sql.copyOverUser(tmp) || rt::files::size(user) != rt::files::size(tmp)) {
        BaseClass::logWarning(LOG_SOURCE, "getSaveData() @ the file could not be put in place");
        getFail(true);
        return;
    }
    // The same check again, now on the file in its final place, before success is reported.
    const auto check = sql.checkImportFile(user, savekey, MAX_IMPORT_BYTES);
    if (check != OneSQL::ImportCheck::Ok) {
        BaseClass::logWarning(LOG_SOURCE,
                              std::string("getSaveData() @ the database in place is refused: ") + checkText(check));
        getFail(true);
        return;
    }
    rt::files::remove(tmp);
    received_.clear();
    post(SAVE_COMP, {{"savekey", savekey}, {"rand_id", rand_id}}, nullptr);  // not awaited
    BaseClass::logInfo(LOG_SOURCE, "getSaveData() @ imported; loaded at the next start");
    deliverOk(res_func2, 1);
}

// With false, the copy is skipped and the database in place is left as it is. Refusals in
// getGotFile() come before _close(), so _open() is also reached with the store still open.
void IkouClient::getFail(bool userReplaced) {
    OneSQL& sql = store_.sql();
    rt::files::remove(sql.getTmpDB_PATH());
    received_.clear();
    bool whole = true;
    if (userReplaced && !sql.copyBackupOverUser()) {
        // The copy is atomic, so the database is still the received file: keep everything closed and
        // unwritten rather than save this run's state over it.
        BaseClass::logError(LOG_SOURCE, "getSaveData() @ the backup could not be put back");
        whole = false;
    }
    if (whole) {
        store_.torikomiSaikidou = false;
        store_._open();
    }
    deliverOk(res_func2, 0);
}

}  // namespace game
