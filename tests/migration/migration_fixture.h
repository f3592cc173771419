#pragma once
// Shared set-up of the migration tests: the local API host on loopback (one per test program), "devices"
// that are storage folders of their own, each opened as a new run of the store, and helpers that read a
// database straight from its file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "../store/StoreFixture.h"
#include "../support/devserver_process.h"
#include "lib/OSInfo.h"
#include "rt/files.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "system/DataIkouPop.h"
#include "system/MySqlLite.h"
#include "system/StorageErrorPage.h"

namespace migrationtest {

using Rows = std::map<std::string, std::pair<std::string, std::string>>;  // key -> (value, type)

inline void exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* err = nullptr;
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (err) {
        ADD_FAILURE() << sql << ": " << err;
        sqlite3_free(err);
    }
    sqlite3_close(db);
}

// key -> (value, type), read with a connection of its own.
using storetest::readRows;

inline std::string fileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Polls until pred holds, ticking the player (timers, HTTP, posted completions). The bound only keeps a
// broken build from hanging; nothing is timed.
inline bool pump(const std::function<bool()>& pred, int maxMs = 20000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        rt::Player::instance().tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Per test: a temporary root with a generated folder holding the master database, a phone profile, plenty
// of free space, the API host setting pointing at the local host.
class MigrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server = std::make_unique<testsupport::DevServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        server->resetConfig();
        server->clearRequests();
        server->resetIkou();
        root =
            std::filesystem::temp_directory_path() / ("cafe_migration_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        const std::string generated = (root / "generated").string();
        std::filesystem::create_directories(generated);
        exec(generated + "/suzDB_Master.db", "CREATE TABLE IF NOT EXISTS m(x)");
        rt::sys::setGeneratedDir(generated);
        rt::files::setFreeSpaceOverride(int64_t{10'000'000'000});
        rt::DeviceProfile p;
        p.platform = "ios";
        p.manufacturer = "Apple iOS";
        p.os = "iPhone OS 17.2";
        rt::DeviceProfile::current() = p;
        game::OSInfo::resetForTests();
        rt::Settings::instance().set("api.host", server->url(""));
        rt::sys::resetForTests();
        rt::sys::setHeadless(true);
        rt::Player::instance().reset();
        rt::clock::setVirtual(false);  // real time: a reply on loopback never meets the 5 s time-out
        rt::log::setCapture(true);
        rt::log::clearCaptured();
        rt::log::setLevel(rt::LogLevel::Off);
        game::MySqlLite::resetForTests();
        game::StorageErrorPage::setHost({});
    }
    void TearDown() override {
        game::DataIkouPop::resetForTests();
        game::MySqlLite::resetForTests();
        rt::Player::instance().reset();
        rt::files::setFreeSpaceOverride(std::nullopt);
        rt::DeviceProfile::current() = rt::DeviceProfile{};
        game::OSInfo::resetForTests();
        rt::Settings::instance().set("api.host", "");
        rt::log::setCapture(false);
        std::filesystem::remove_all(root);
    }

    // A new run of the app on the device (its own storage folder).
    std::shared_ptr<game::MySqlLite> run(const std::string& device) {
        game::MySqlLite::resetForTests();
        const std::string dir = folder(device);
        std::filesystem::create_directories(dir);
        rt::sys::setStorageDir(dir);
        return game::MySqlLite::getLocal("suz");
    }
    std::string folder(const std::string& device) const { return (root / device).string(); }
    std::string userDb(const std::string& device) const { return folder(device) + "/suzDB.db"; }
    std::string backupDb(const std::string& device) const { return folder(device) + "/suzDB_BACKUP.db"; }
    std::string tmpDb(const std::string& device) const { return folder(device) + "/suzDB.dbtmp"; }

    // No log line may carry these.
    static void expectNotLogged(const std::vector<std::string>& secrets) {
        for (const auto& line : rt::log::captured())
            for (const auto& s : secrets)
                if (!s.empty()) { EXPECT_EQ(line.find(s), std::string::npos) << line; }
    }

    static inline std::unique_ptr<testsupport::DevServer> server;
    std::filesystem::path root;
};

}  // namespace migrationtest
