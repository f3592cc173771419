// Every data and asset file the game loads, damaged in several ways (cut in half, emptied, replaced by junk,
// its numbers made huge, nested 100,000 deep): the program, started headless on an install folder and a
// generated folder where only that file is damaged (or with that settings file or device profile), ends by itself
// without a crash or sanitizer report, and a damaged file is named on its standard error (a warning line, or the
// message the start stops with).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

enum class Way { Intact, Cut, Empty, Junk, Huge, Deep };
const char* wayName(Way w) {
    switch (w) {
        case Way::Intact: return "Intact";
        case Way::Cut: return "Cut";
        case Way::Empty: return "Empty";
        case Way::Junk: return "Junk";
        case Way::Huge: return "Huge";
        case Way::Deep: return "Deep";
    }
    return "?";
}

// Where the damaged file lies: below the install folder, below the generated folder, or it is the settings
// file or the device profile named on the command line.
enum class Where { Install, Generated, Settings, Profile };

struct Case {
    Where where;
    std::string file;  // relative path (below the install folder for a profile)
    Way way;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.file << " " << wayName(c.way); }

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string damaged(const std::string& original, Way way, bool json) {
    switch (way) {
        case Way::Intact: return original;
        case Way::Cut: {
            size_t n = original.size() / 2;
            while (n > 0 && (original[n - 1] == '\n' || original[n - 1] == '\r')) --n;  // never at a line end
            return original.substr(0, n);
        }
        case Way::Empty: return "";
        case Way::Junk: {
            std::mt19937 rng(7);
            std::string s(4096, '\0');
            for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
            return s;
        }
        case Way::Huge:
            return std::regex_replace(original, std::regex("[0-9]+(\\.[0-9]+)?"),
                                      json ? "1e23" : "99999999999999999999999");
        case Way::Deep: {  // well formed, so that whatever walks the document meets every level
            std::string s;
            for (int i = 0; i < 100000; ++i) s += json ? "{\"a\":" : "{";
            return s + "1" + std::string(100000, '}');
        }
    }
    return original;
}

// A copy of the folder made of links to its entries, with the one file on the path replaced by a real copy
// (its folders made real on the way, their other entries linked).
void overlay(const fs::path& from, const fs::path& to, const fs::path& rel, const std::string& content) {
    fs::create_directories(to);
    fs::path src = from, dst = to;
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        const bool last = std::next(it) == rel.end();
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().filename() != *it) fs::create_symlink(e.path(), dst / e.path().filename());
        src /= *it;
        dst /= *it;
        if (last) {
            std::ofstream(dst, std::ios::binary) << content;
        } else {
            fs::create_directories(dst);
        }
    }
}

struct Outcome {
    bool finished = false;
    int status = 0;
    std::string err;
};

Outcome run(const std::vector<std::string>& args, const fs::path& errFile) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome o;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) return o;
    posix_spawn_file_actions_destroy(&fa);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &o.status, WNOHANG) == pid) {
            o.finished = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!o.finished) {
        kill(pid, SIGKILL);
        waitpid(pid, &o.status, 0);
    }
    o.err = readAll(errFile);
    return o;
}

class DamagedFile : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedFile, TheGameEndsByItselfAndNamesIt) {
    const Case& c = GetParam();
    const fs::path install = CAFE_SOURCE_DIR, generated = fs::path(CAFE_BINARY_DIR) / "generated";
    const fs::path root = fs::temp_directory_path() / ("cafe-damaged-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path inst = root / "install", gen = root / "generated";
    const bool json = fs::path(c.file).extension() == ".json";
    std::vector<std::string> args = {std::string(CAFE_BINARY_DIR) + "/app/cafe",
                                     "--headless",
                                     "--frames",
                                     "120",
                                     "--storage",
                                     (root / "storage").string(),
                                     "--api-host",
                                     "http://127.0.0.1:9"};
    if (c.where == Where::Install || c.where == Where::Generated) {
        const bool generatedFile = c.where == Where::Generated;
        const fs::path base = generatedFile ? generated : install;
        overlay(base, generatedFile ? gen : inst, c.file, damaged(readAll(base / c.file), c.way, json));
        fs::create_directory_symlink(generatedFile ? install : generated, generatedFile ? inst : gen);
    } else {
        fs::create_directories(root);
        fs::create_directory_symlink(install, inst);
        fs::create_directory_symlink(generated, gen);
    }
    const fs::path settings = root / "settings.json";
    const std::string settingsText =
        "{\"dirs\":{\"install\":\"" + inst.string() + "\",\"generated\":\"" + gen.string() + "\"}}\n";
    std::ofstream(settings, std::ios::binary)
        << (c.where == Where::Settings ? damaged(settingsText, c.way, true) : settingsText);
    args.insert(args.end(), {"--settings", settings.string()});
    if (c.where == Where::Profile) {
        const fs::path profile = root / fs::path(c.file).filename();
        std::ofstream(profile, std::ios::binary) << damaged(readAll(install / c.file), c.way, true);
        args.insert(args.end(), {"--profile", profile.string()});
    }
    const Outcome o = run(args, root / "stderr.txt");
    fs::remove_all(root);

    ASSERT_TRUE(o.finished) << "did not end within two minutes";
    ASSERT_TRUE(WIFEXITED(o.status)) << "ended by signal " << WTERMSIG(o.status) << "\n" << o.err;
    EXPECT_LE(WEXITSTATUS(o.status), 2) << o.err;  // 1: the data stops the start, 2: the settings do
    EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("runtime error:"), std::string::npos) << o.err;
    if (c.way == Way::Intact) {  // the shipped files start without a word
        EXPECT_EQ(WEXITSTATUS(o.status), 0) << o.err;
        EXPECT_EQ(o.err.find("damaged"), std::string::npos) << o.err;
    } else if (c.way != Way::Huge) {
        const std::string name = fs::path(c.file).filename().string();
        EXPECT_NE(o.err.find(name), std::string::npos) << name << " is not named:\n" << o.err;
    }
    // One line names the damage the game starts with.
    size_t lines = 0;
    for (size_t p = o.err.find("damaged files:"); p != std::string::npos; p = o.err.find("damaged files:", p + 1))
        ++lines;
    EXPECT_LE(lines, 1u) << o.err;
}

std::vector<Case> cases() {
    std::vector<Case> out;
    const char* texts[] = {"ScenarioData.txt",           "MenuData.txt",
                           "MobShiftData.txt",           "KeyPersonTimingData.txt",
                           "ConversionEraName.txt",      "KeyPersonOrderData.txt",
                           "MasterShiftData.txt",        "RadioNewsData.txt",
                           "KeyPersonProfileData.txt",   "ScenarioChronologyData.txt",
                           "CharacterColorCodeData.txt", "ObjectiveData.txt"};
    for (const char* t : texts)
        for (Way w : {Way::Cut, Way::Empty, Way::Junk, Way::Huge})
            out.push_back({Where::Install, std::string("textfile/") + t, w});
    const Way allJson[] = {Way::Cut, Way::Empty, Way::Junk, Way::Huge, Way::Deep};
    std::vector<std::string> libraries;
    for (const auto& e : fs::directory_iterator(fs::path(CAFE_SOURCE_DIR) / "assets/library"))
        if (e.path().extension() == ".json") libraries.push_back("assets/library/" + e.path().filename().string());
    std::sort(libraries.begin(), libraries.end());
    for (const auto& lib : libraries)
        for (Way w : allJson) out.push_back({Where::Install, lib, w});
    for (const char* gen : {"library/art.json", "sounds/manifest.json", "bitmaps/manifest.json"})
        for (Way w : allJson) out.push_back({Where::Generated, gen, w});
    for (const char* gen :
         {"suzDB_Master.db", "sounds/SE_BUTTON.wav", "bitmaps/DemoCup.png", "art/ART_ANIM_10001_SEAT_BEFORE_1.png"})
        for (Way w : {Way::Cut, Way::Empty, Way::Junk}) out.push_back({Where::Generated, gen, w});
    for (Way w : {Way::Intact, Way::Cut, Way::Empty, Way::Junk, Way::Deep})
        out.push_back({Where::Settings, "settings.json", w});
    for (Way w : allJson) out.push_back({Where::Profile, "profiles/android.json", w});
    return out;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n = info.param.file + "_" + wayName(info.param.way);
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedFile, ::testing::ValuesIn(cases()), caseName);

}  // namespace
