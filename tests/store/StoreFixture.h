/*
 * Gives store tests a private set of folders and a known device, then lets them prepare database
 * files, run the store and inspect what reached the disk. SetUp() points the platform layer at the
 * new folders before it resets the store, so the next open() works on them; TearDown() undoes the
 * global settings and deletes the tree. The read helpers use their own SQLite connections, so a
 * test compares the file itself with what the store reports. The platform settings, device profile
 * and store are process-wide state, which is why both ends of a test reset them.
 */
#pragma once
// A fresh storage folder, install folder and generated folder per test, a phone profile, plenty of free
// space, and helpers that read the table straight from the file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "lib/OSInfo.h"
#include "rt/files.h"
#include "rt/platform.h"
#include "system/MySqlLite.h"
#include "system/StorageErrorPage.h"

namespace storetest {

inline void makeDatabase(const std::string& path, const char* sql = "CREATE TABLE t(x)") {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // SQLite writes nothing to a new file until something is stored, so the CREATE TABLE is what
    // makes it a real database.
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

inline void writeGarbage(const std::string& path) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // 200 copies of 29 characters make 5800 bytes that lack the SQLite header. Opening such a file
    // can still succeed; the error comes at the first read.
    for (int i = 0; i < 200; ++i) f << "this is not a database file. ";
}

inline void setMtime(const std::string& path, int64_t t) {
    // Access and modification time both become t, in seconds since the epoch.
    utimbuf b{static_cast<time_t>(t), static_cast<time_t>(t)};
    utime(path.c_str(), &b);
}

// key -> (value text, type code), read with a connection of its own.
inline std::map<std::string, std::pair<std::string, std::string>> readRows(const std::string& path,
                                                                           const std::string& table = "etc_data_suz") {
    std::map<std::string, std::pair<std::string, std::string>> rows;
    sqlite3* db = nullptr;
    // Read-only mode keeps a missing file missing. A failed open, like a missing table further
    // down, yields an empty map.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand out a connection even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    // A table name cannot be a bound parameter, so it is joined into the statement.
    if (sqlite3_prepare_v2(db, ("SELECT key, value, type FROM " + table).c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto col = [&](int i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                // A NULL column comes back as a null pointer and is turned into an empty string.
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            rows[col(0)] = {col(1), col(2)};
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

inline std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string out = "cannot open";
    // Without the create flag a missing file gives "cannot open" instead of a new, empty database
    // that would pass. An intact file gives "ok".
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            out = sqlite3_errmsg(db);
        // The result is already copied into out; finalizing frees the column text it came from.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart, and the removal below clears what an
        // aborted run left.
        root =
            std::filesystem::temp_directory_path() / ("cafe_store_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        storage = (root / "storage").string();
        generated = (root / "generated").string();
        install = (root / "install").string();
        std::filesystem::create_directories(storage);
        std::filesystem::create_directories(generated);
        std::filesystem::create_directories(install);
        rt::sys::setStorageDir(storage);
        rt::sys::setGeneratedDir(generated);
        rt::sys::setInstallDir(install);
        makeDatabase(masterPath());
        rt::files::setFreeSpaceOverride(int64_t{10'000'000'000});
        setProfile("ios");
        game::MySqlLite::resetForTests();
        game::StorageErrorPage::setHost({});
    }
    void TearDown() override {
        game::MySqlLite::resetForTests();
        rt::files::setFreeSpaceOverride(std::nullopt);
        rt::DeviceProfile::current() = rt::DeviceProfile{};
        game::OSInfo::resetForTests();
        std::filesystem::remove_all(root);
    }

    // An unknown kind leaves the default profile in place.
    static void setProfile(const std::string& kind) {
        rt::DeviceProfile p;
        if (kind == "ios") {
            p.platform = "ios";
            p.manufacturer = "Apple iOS";
            p.os = "iPhone OS 17.2";
        } else if (kind == "android") {
            p.platform = "android";
            p.manufacturer = "Android Google";
            p.os = "Linux 5.10";
        } else if (kind == "windows") {
            p.platform = "windows";
            p.manufacturer = "Microsoft Windows";
            p.os = "Windows 10";
        }
        rt::DeviceProfile::current() = p;
        game::OSInfo::resetForTests();
    }

    std::shared_ptr<game::MySqlLite> open() { return game::MySqlLite::getLocal("suz"); }
    // A new run of the app.
    std::shared_ptr<game::MySqlLite> restart() {
        // The reset has to come first, or open() could return the instance already in use.
        game::MySqlLite::resetForTests();
        return open();
    }

    // These paths are built from members that SetUp() fills, so they mean nothing before it has
    // run.
    std::string userPath() const { return storage + "/suzDB.db"; }
    std::string backupPath() const { return storage + "/suzDB_BACKUP.db"; }
    std::string masterPath() const { return generated + "/suzDB_Master.db"; }

    std::filesystem::path root;
    std::string storage, generated, install;
};

}  // namespace storetest
