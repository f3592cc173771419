// The built program, headless on each phone profile, against a local API host that answers the game's
// requests with hostile replies: too big, a byte at a time, never, cut short, noise, redirects that loop or
// lead to a file, a huge header, a body without end, 500, 204, 302 without a place, the wrong content type.
// Each reply is given to every request kind at once, and again to every kind but the ad unit ids (so that
// a rewarded video really plays meanwhile). The player starts from the title, enters the café, asks for the
// visit-soon video and waits for it. Every run must reach the café, end by itself (no crash, no hang), answer
// every video request exactly once, and leave the player's save whole.
//
// The phone profiles are run at a third of their screen size (same aspect, so the same stage layout): the
// drawing of the full-size screens would make the table several times slower without testing more. The
// runs go in parallel processes, each with its own host and its own copy of the store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <atomic>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "../support/devserver_process.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every request kind the game sends to its hosts (the API host and the push host are the same server here).
const std::vector<std::string> KINDS = {"/api_v1/get_max.php",      "/api_v1/get_shinsei.php",
                                        "/api_v1/send_event.php",   "/tenjin/get_tenjin_stat.php",
                                        "/install/suz_install.php", "/app_cm/300x250_disp_ver2.php",
                                        "/prof/index_ver3.php",     "/APN/regist.php"};
const char* const IDS = "/api_v1/get_max.php";

struct Hostile {
    const char* name;
    std::function<json(const std::string& path)> route;
};

const std::vector<Hostile>& hostileReplies() {
    static const std::vector<Hostile> h = {
        {"oversize",
         [](const std::string&) {
             return json{{"garbage", 9u << 20}};
         }},  // past the 8 MiB cap
        {"slow drip",
         [](const std::string&) {
             return json{{"body", std::string(200, 'a')}, {"dripMs", 100}};
         }},
        {"hang",
         [](const std::string&) {
             return json{{"hang", true}};
         }},
        {"cut",
         [](const std::string&) {
             return json{{"body", std::string(4000, 'a')}, {"cutAfter", 100}};
         }},
        {"junk",
         [](const std::string&) {
             return json{{"garbage", 5000}};
         }},
        {"redirect loop",
         [](const std::string& path) {
             return json{{"status", 302}, {"headers", {{"Location", path}}}};
         }},
        {"redirect to file:",
         [](const std::string&) {
             return json{{"status", 302}, {"headers", {{"Location", "file:///etc/passwd"}}}};
         }},
        {"huge header",
         [](const std::string&) {
             return json{{"body", "ok"}, {"headerBytes", 1 << 20}};
         }},
        {"endless chunks",
         [](const std::string&) {
             return json{{"endless", true}};
         }},
        {"500",
         [](const std::string&) {
             return json{{"status", 500}, {"body", "error"}};
         }},
        {"204",
         [](const std::string&) {
             return json{{"status", 204}};
         }},
        {"302",
         [](const std::string&) {
             return json{{"status", 302}, {"body", "moved"}};
         }},
        {"wrong content type",
         [](const std::string&) {
             return json{{"contentType", "image/png"}, {"body", "<html><title>Not Found</title></html>"}};
         }},
    };
    return h;
}

// Frames of the run, in stage units: the house ad's close button (2 s), the title's start (at 3.7 s, after
// the house ad has closed itself if its page never came: it waits 3000 ms), the café's visit-soon button and
// the offer's watch button; then time for the video (5 s and its close) and its result.
constexpr const char* SCRIPT =
    "60 down 566 384\n61 up 566 384\n110 down 320 1060\n111 up 320 1060\n"
    "220 down 546 990\n221 up 546 990\n260 down 190 720\n261 up 190 720\n";
constexpr int FRAMES = 540;
constexpr int HANG_SECONDS = 90;  // real seconds: a run that takes longer counts as a hang

struct ProgramRun {
    int status = -1;  // the wait status of the program
    std::string out;
};

ProgramRun runCafe(const std::vector<std::string>& args) {
    std::string cmd = "timeout -s KILL " + std::to_string(HANG_SECONDS) + " " + std::string(CAFE_PROGRAM);
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    r.status = pclose(p);
    return r;
}

// The key-value rows of a store's database, with the result of its integrity check.
struct Store {
    std::string integrity;
    std::map<std::string, std::string> rows;
};

Store readStore(const fs::path& db) {
    Store s;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return s;
    }
    auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
    };
    auto text = [](sqlite3_stmt* st, int i) {
        const auto* t = sqlite3_column_text(st, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* st) { s.integrity += text(st, 0); });
    each("SELECT key, value FROM etc_data_suz", [&](sqlite3_stmt* st) { s.rows[text(st, 0)] = text(st, 1); });
    sqlite3_close(h);
    return s;
}

bool execSql(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    bool ok = sqlite3_open(db.c_str(), &h) == SQLITE_OK && sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) == 0;
    sqlite3_close(h);
    return ok;
}

struct Profile {
    std::string name;
    fs::path file;  // the reduced copy
    fs::path seed;  // a store past the tutorial, made once per profile
};

fs::path root() {
    static const fs::path r = fs::temp_directory_path() / ("cafe_hostile_" + std::to_string(::getpid()));
    return r;
}

class HostileHost : public ::testing::Test {
  protected:
    // A reduced copy of a phone profile, and a store of a player past the first play's tutorial (so that the
    // café's visit-soon button is there) and past the consent and push questions.
    static Profile prepare(const std::string& name) {
        Profile p{name, root() / (name + ".json"), root() / ("seed_" + name)};
        std::ifstream in(std::string(CAFE_SOURCE_DIR) + "/profiles/" + name + ".json");
        json j = json::parse(in);
        j["screenWidth"] = j["screenWidth"].get<int>() / 3;
        j["screenHeight"] = j["screenHeight"].get<int>() / 3;
        j["dpi"] = j["dpi"].get<int>() / 3;
        if (j.contains("descriptorFile"))
            j["descriptorFile"] = std::string(CAFE_SOURCE_DIR) + "/profiles/" + j["descriptorFile"].get<std::string>();
        if (name == "ios") j["trackingStatus"] = "authorized";
        std::ofstream(p.file) << j.dump();

        testsupport::DevServer srv;
        const ProgramRun r = runCafe({"--headless", "--frames", "20", "--profile", p.file.string(), "--api-host",
                                      srv.url(""), "--push-host", srv.url(""), "--storage", p.seed.string()});
        EXPECT_EQ(r.status, 0) << r.out;
        const fs::path db = p.seed / "suzDB.db";
        EXPECT_TRUE(execSql(db,
                            "UPDATE etc_data_suz SET value='1' WHERE key='tutorialFlg';"
                            "INSERT OR REPLACE INTO etc_data_suz VALUES ('pushFlg', '1', 'P');"));
        fs::remove(p.seed / "suzDB_BACKUP.db");
        return p;
    }

    static void SetUpTestSuite() {
        fs::remove_all(root());
        fs::create_directories(root());
        std::ofstream(root() / "script.txt") << SCRIPT;
        std::ofstream(root() / "settings.json") << R"({"tenjin": {"apiKey": "TESTKEY0123456789ABCDEFGHIJKLMNO"}})";
    }
    static void TearDownTestSuite() { fs::remove_all(root()); }
};

struct Case {
    const Profile* profile;
    const Hostile* reply;
    bool idsToo;  // the ad unit ids are hostile as well
    std::string label() const {
        return profile->name + ", " + reply->name + (idsToo ? ", every request" : ", all but the ad ids");
    }
};

// How often a line that starts with head occurs in text, and the texts that follow it up to the line end.
std::vector<std::string> linesAfter(const std::string& text, const std::string& head) {
    std::vector<std::string> out;
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + head.size())) {
        const size_t end = text.find('\n', at);
        out.push_back(
            text.substr(at + head.size(), end == std::string::npos ? std::string::npos : end - at - head.size()));
    }
    return out;
}

// What went wrong in one run ("" when nothing).
std::string judge(const ProgramRun& run, const Store& before, const Store& after) {
    std::string bad;
    auto fail = [&bad](const std::string& why) { bad += "  - " + why + "\n"; };
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
        fail(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 137
                 ? "hung (killed after " + std::to_string(HANG_SECONDS) + " s)"
                 : "exit status " + std::to_string(run.status));
    for (const char* report : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"})
        if (run.out.find(report) != std::string::npos) fail(std::string("sanitizer report: ") + report);
    if (run.out.find("次シーン: StoreScene") == std::string::npos) fail("never reached the café");
    // Every video request has exactly one result, in the log of the ad facade.
    for (const char* kind : {"playRewardedAd", "playInterstitial"}) {
        const auto asked = linesAfter(run.out, std::string(kind) + "() @ request ");
        const auto answered = linesAfter(run.out, std::string(kind) + "() @ result ");
        if (asked.size() != answered.size())
            fail(std::string(kind) + ": " + std::to_string(asked.size()) + " requests, " +
                 std::to_string(answered.size()) + " results");
    }
    if (after.integrity != "ok") fail("store integrity: \"" + after.integrity + "\"");
    for (const auto& [key, value] : before.rows)
        if (!after.rows.count(key)) fail("store lost the key \"" + key + "\"");
    if (after.rows.count("tutorialFlg") == 0 || after.rows.at("tutorialFlg") != "1") fail("store: tutorialFlg changed");
    return bad;
}

struct Outcome {
    std::string label;
    std::string failures;
    std::string log;
    int rewardedRequests = 0;
    double seconds = 0;  // wall time of the program
};

Outcome play(const Case& c, const fs::path& dir) {
    Outcome o{c.label(), "", "", 0, 0};
    try {
        testsupport::DevServer srv;
        json routes = json::object();
        for (const auto& path : KINDS)
            if (c.idsToo || path != IDS) routes[path] = c.reply->route(path);
        srv.configure({{"routes", routes}});
        fs::create_directories(dir);
        fs::copy(c.profile->seed, dir / "store", fs::copy_options::recursive);
        const Store before = readStore(dir / "store" / "suzDB.db");
        const auto t0 = std::chrono::steady_clock::now();
        const ProgramRun run =
            runCafe({"--headless", "--fps", "30", "--frames", std::to_string(FRAMES), "--log-level", "info",
                     "--profile", c.profile->file.string(), "--settings", (root() / "settings.json").string(),
                     "--api-host", srv.url(""), "--push-host", srv.url(""), "--storage", (dir / "store").string(),
                     "--script", (root() / "script.txt").string()});
        o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        o.failures = judge(run, before, readStore(dir / "store" / "suzDB.db"));
        o.rewardedRequests = static_cast<int>(linesAfter(run.out, "playRewardedAd() @ request ").size());
        if (!o.failures.empty()) o.log = run.out.size() > 6000 ? run.out.substr(run.out.size() - 6000) : run.out;
    } catch (const std::exception& e) { o.failures = std::string("  - ") + e.what() + "\n"; }
    fs::remove_all(dir);
    return o;
}

}  // namespace

TEST_F(HostileHost, EveryRequestKindWithEveryHostileReply) {
    const std::vector<Profile> profiles = {prepare("ios"), prepare("android")};
    std::vector<Case> cases;
    for (const auto& p : profiles)
        for (const auto& h : hostileReplies())
            for (const bool idsToo : {true, false}) cases.push_back({&p, &h, idsToo});

    // Parallel runs, each a program of its own with its own host and store.
    const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency() / 2));
    std::vector<Outcome> outcomes(cases.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < cases.size();)
                outcomes[i] = play(cases[i], root() / ("case_" + std::to_string(i)));
        });
    for (auto& t : pool) t.join();

    std::map<std::string, int> videoRuns;  // by profile: runs with good ad ids in which the video was asked for
    const Outcome* slowest = &outcomes[0];
    for (size_t i = 0; i < cases.size(); ++i) {
        if (outcomes[i].seconds > slowest->seconds) slowest = &outcomes[i];
        const Outcome& o = outcomes[i];
        EXPECT_TRUE(o.failures.empty()) << o.label << ":\n" << o.failures << "--- the end of its log:\n" << o.log;
        if (!cases[i].idsToo && o.rewardedRequests > 0) ++videoRuns[cases[i].profile->name];
    }
    std::printf("%zu runs with %u in parallel; the slowest: %s, %.1f s\n", cases.size(), workers,
                slowest->label.c_str(), slowest->seconds);
    // With good ad unit ids the rewarded video is really asked for, so the table tests its answer and not
    // only runs without ads. (The ids reply travels in real time while the run's clock is virtual: on a
    // loaded machine a run may reach the offer before its ads are in stock, so not every run is counted.)
    for (const auto& p : profiles) {
        std::printf("%s: the rewarded video was asked for in %d of %zu runs\n", p.name.c_str(), videoRuns[p.name],
                    hostileReplies().size());
        EXPECT_GT(videoRuns[p.name], 0) << p.name;
    }
}
