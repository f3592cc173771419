// A save received from the host, before and through the check that decides whether it may replace the
// database: the reply's pairs, its Base64 "jsonStr", the file check (size, header, integrity, schema, the
// "savekey" row), and for a file that passes, every row read back as the store reads it at the next start.
// An input that is not a reply holding Base64 is taken as the database file itself.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "rt/base64.h"
#include "rt/http.h"
#include "rt/platform.h"
#include "system/IkouClient.h"
#include "system/OneSQL.h"
#include "system/StoreCodec.h"

namespace {

game::OneSQL& store() {
    static std::unique_ptr<game::OneSQL> sql = [] {
        rt::sys::setStorageDir(fuzz::scratchFile("storage"));
        rt::sys::setGeneratedDir(fuzz::scratchFile("generated"));
        return std::make_unique<game::OneSQL>("suz");
    }();
    return *sql;
}

void readRows(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT \"key\", \"value\", \"type\" FROM etc_data_suz", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto col = [&](int i) {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
                };
                game::StoreValue v = game::StoreCodec::decode(col(2), col(1));
                (void)v.toInt();
                (void)v.size();
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::OneSQL& sql = store();
    const std::string reply = fuzz::text(data, size);
    std::string savekey = "ABCDEFGH", jsonStr;
    for (const auto& [k, v] : rt::http::parsePairs(reply)) {
        if (k == "savekey") savekey = v;
        if (k == "jsonStr") jsonStr = v;
    }
    const std::string path = fuzz::scratchFile("received.db");
    if (auto bytes = jsonStr.empty() ? std::nullopt : rt::base64::decode(jsonStr))
        fuzz::writeFile(path, bytes->data(), bytes->size());
    else
        fuzz::writeFile(path, data, size);
    if (sql.checkImportFile(path, savekey, game::IkouClient::MAX_IMPORT_BYTES) == game::OneSQL::FileCheck::Ok)
        readRows(path);
    return 0;
}
