// The whole game played from a first start to the ending by a player who only looks at the screen: the real
// start-up, title and café scenes over the shipped data and art, on the virtual clock at a fixed seed.
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>

#include "../cafe/cafe_fixture.h"
#include "player_bot.h"
#include "support/devserver_process.h"
#include "rt/audio.h"
#include "rt/backend.h"
#include "rt/bitmap.h"
#include "rt/render.h"
#include "pop/ConversationPop.h"
#include "pop/EndingPop.h"

using namespace cafetest;
using game::StoreScene;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kFps = 24;
constexpr int64_t kWallStart = 1780308000000;  // the wall clock of every run: 2026-06-01, 10:00 UTC

// What the run saw, in order: chapters opened, years entered, the ending, the title again.
struct Trace {
    std::vector<std::string> chapters;
    std::vector<int> years;
    std::vector<std::string> events;
    long long frames = 0;
    bool ended = false, titleBack = false;
    int reviewRequests = 0, banners = 0, newDishNotes = 0;
    std::vector<long> rssByYear;
    size_t rasterPeak = 0;  // bytes of cached shape and text rasters, at their most (with CAFE_PLAYTHROUGH_RENDER)
};

// A line of /proc/self/status in kB: "VmRSS:" (resident now), "VmHWM:" (the peak).
long statusKb(const char* key = "VmRSS:") {
    std::ifstream f("/proc/self/status");
    std::string k;
    long v = 0;
    while (f >> k) {
        if (k == key) {
            f >> v;
            return v;
        }
    }
    return 0;
}

// The main chapters of the chronology, in its order (sub stories are offers a player may decline).
std::vector<std::string> mainChapters(int lastYearLevel) {
    std::ifstream f(std::string(CAFE_SOURCE_DIR) + "/textfile/ScenarioChronologyData.txt");
    std::vector<std::string> out;
    std::string line;
    std::getline(f, line);
    while (std::getline(f, line)) {
        std::vector<std::string> cells;
        size_t a = 0;
        for (size_t b; (b = line.find('\t', a)) != std::string::npos; a = b + 1) cells.push_back(line.substr(a, b - a));
        cells.push_back(line.substr(a));
        if (cells.size() < 3) continue;
        std::string tag = cells[2];
        if (!tag.empty() && tag.back() == '\r') tag.pop_back();
        if (tag.find("_sub") != std::string::npos) continue;
        if (std::atoi(cells[1].c_str()) - 1982 > lastYearLevel) break;
        out.push_back(tag);
    }
    return out;
}

// The dish each key person's chapter releases (tag, dish), from the key persons' order data.
std::vector<std::pair<std::string, int>> releasedDishes() {
    std::ifstream f(std::string(CAFE_SOURCE_DIR) + "/textfile/KeyPersonOrderData.txt");
    std::vector<std::pair<std::string, int>> out;
    std::string tag, person, order, released;
    std::getline(f, tag);
    while (f >> tag >> person >> order >> released)
        if (std::atoi(released.c_str()) > 0) out.emplace_back(tag, std::atoi(released.c_str()));
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += x + " ";
    return s;
}

// Warning lines of the run: the log's own output (standard error) sent to a file while the run lasts.
class StderrToFile {
  public:
    explicit StderrToFile(std::string path) : path_(std::move(path)) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(path_.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    std::vector<std::string> finish() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::ifstream f(path_);
        std::vector<std::string> lines;
        for (std::string l; std::getline(f, l);) lines.push_back(l);
        return lines;
    }

  private:
    std::string path_;
    int saved_ = -1;
};

}  // namespace

class Playthrough : public CafeTest {
  protected:
    playbot::PlayerBot bot;
    std::function<bool()> stopWhen;  // a moment to stop at (the kills)
    // With CAFE_PLAYTHROUGH_RENDER=N: the stage is drawn headless every N steps, as a player's screen would show
    // it, so that its rasters are made (the memory figures then include them); CAFE_PLAYTHROUGH_RASTER_MB sets
    // their budget (to compare budgets).
    std::unique_ptr<rt::Backend> screen;
    long long renderEvery = 0;

    // The program's start-up with the build's generated sounds and bitmaps, as the program loads them.
    void start() {
        const std::string gen = std::string(CAFE_BINARY_DIR) + "/generated";
        rt::audio::loadManifest(gen + "/sounds/manifest.json");
        rt::loadBitmapManifest(gen + "/bitmaps/manifest.json");
        rt::clock::setWallStart(kWallStart);
        // The outside services talk to the local API host, as on a test device.
        static testsupport::DevServer server;
        rt::Settings::instance().set("api.host", server.url(""));
        rt::Settings::instance().set("push.host", server.url(""));
        launch(kFps);
        rt::log::setLevel(rt::LogLevel::Warning);
        if (const char* n = std::getenv("CAFE_PLAYTHROUGH_RENDER"); n && std::atoll(n) > 0) {
            renderEvery = std::atoll(n);
            if (const char* mb = std::getenv("CAFE_PLAYTHROUGH_RASTER_MB"))
                rt::Settings::instance().set("render.rasterBudgetMB", mb);
            auto& st = rt::Player::instance().stage();
            screen = rt::Backend::create({true, st.fullScreenWidth, st.fullScreenHeight, ""});
        }
    }

    std::shared_ptr<StoreScene> scene() const {
        return std::dynamic_pointer_cast<StoreScene>(m->sceneController->getStartScene());
    }
    bool atTitle() const { return m->sceneController->getStartClass() == game::TitleScene::sceneClass(); }

    // With CAFE_SHOTS_DIR set: one picture of the café per year on one contact sheet (6 columns of quarter-size
    // pictures), written again after each year.
    long long shotAt = -1;
    std::shared_ptr<rt::BitmapData> sheet;
    void yearShot(int yearLevel) {
        const char* d = std::getenv("CAFE_SHOTS_DIR");
        if (!d || !*d) return;
        constexpr int cols = 6, w = 160, h = 280;
        if (!sheet) sheet = std::make_shared<rt::BitmapData>(cols * w, 6 * h, false, 0xff202020);
        rt::Matrix mx;
        mx.a = mx.d = 0.25;
        mx.tx = (yearLevel % cols) * w;
        mx.ty = (yearLevel / cols) * h;
        rt::BitmapData full(640, 1120, false, 0xffffffff);
        full.draw(rt::Player::instance().stage());
        sheet->draw(full, mx, true);
        if (yearLevel % 10 == 1) full.savePNG(std::string(d) + "/year_" + std::to_string(1982 + yearLevel) + ".png");
        sheet->savePNG(std::string(d) + "/years.png");
    }

    // Plays until the title is back after the ending, until the year level passes `lastYear` or until stopWhen
    // holds; the trace records what was seen. `frameLimit` stops a run that stands still.
    void play(Trace& t, int lastYear, long long frameLimit) {
        auto& sd = *m->saveDataManager;
        std::string openTag;
        int year = -1;
        const int64_t started = rt::clock::getTimer();
        const long long base = t.frames;
        bool leftTitle = false, reviewShown = false, bannerShown = false, dishShown = false;
        const int verbose =
            std::getenv("CAFE_PLAYTHROUGH_VERBOSE") ? std::atoi(std::getenv("CAFE_PLAYTHROUGH_VERBOSE")) : 0;
        for (long long step = 0; step < frameLimit; ++step) {
            if (auto s = scene()) {
                leftTitle = true;
                auto story = s->storyPop();
                if (story && story->stat() > 0 && story->scenarioTag() != openTag) {
                    openTag = story->scenarioTag();
                    t.chapters.push_back(openTag);
                }
                if (story && story->stat() == 0) openTag.clear();
                if (story && story->endingPop() && story->endingPop()->stat() > 0) t.ended = true;
                const int y = sd.yearLevel();
                if (y != year) {
                    year = y;
                    t.years.push_back(y);
                    if (y > lastYear) return;
                    shotAt = t.frames + kFps * 60;  // the café a minute into the year
                }
                // The last year is its final chapter: its picture is the ending.
                const bool endingShown = story && story->endingPop() && story->endingPop()->stat() > 0;
                if (shotAt >= 0 && t.frames >= shotAt &&
                    ((!s->popLinks().newYear.animating() && story->stat() == 0) || endingShown)) {
                    shotAt = -1;
                    yearShot(year);
                }
                // Popups seen opening (for the invariants; the player finds them on the screen).
                const bool review = s->popLinks().review.shown(), banner = s->popLinks().newYear.animating(),
                           dish = s->popLinks().newMenu.shown();
                t.reviewRequests += review && !reviewShown;
                t.banners += banner && !bannerShown;
                t.newDishNotes += dish && !dishShown;
                reviewShown = review, bannerShown = banner, dishShown = dish;
                if (stopWhen && stopWhen()) return;
            } else if (leftTitle && atTitle()) {
                t.titleBack = true;
                return;
            }
            if (step % 2400 == 0) {
                if (year >= 0 && int(t.rssByYear.size()) <= year) t.rssByYear.resize(size_t(year) + 1, statusKb());
                if (verbose)
                    std::fprintf(stdout, "[%lld] year %d chapters %zu last '%s' taps %lld drags %lld\n", t.frames,
                                 sd.yearLevel(), t.chapters.size(), bot.lastAction.c_str(), bot.taps, bot.drags);
            }
            if (screen && step % renderEvery == 0) {
                screen->renderFrame(rt::Player::instance().stage());
                t.rasterPeak = std::max(t.rasterPeak, rt::rasterBytes());
            }
            if (step % 4 == 0 && bot.step()) {
                t.events.push_back(std::to_string(t.frames) + " " + bot.lastAction);
                if (verbose > 1) std::fprintf(stdout, "%s\n", t.events.back().c_str());
            } else {
                ticks(1);
            }
            t.frames = base + (rt::clock::getTimer() - started) * kFps / 1000;
        }
    }
};

// The whole game in the normal build; the first three years under the sanitizers.
TEST_F(Playthrough, FromTheFirstStartToTheEnding) {
    start();
    StderrToFile err((root / "stderr.txt").string());
    const auto wall0 = std::chrono::steady_clock::now();
    Trace t;
    const int lastYear = kSanitized ? 2 : 99;
    const char* limit = std::getenv("CAFE_PLAYTHROUGH_FRAMES");
    play(t, lastYear, limit ? std::atoll(limit) : 24LL * 3600 * 40);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const auto warnings = err.finish();
    const double gameSec = double(t.frames) / kFps;
    std::printf(
        "playthrough: %.0f s of game time in %.1f s of wall time (%.0fx real time), peak memory %ld kB, %lld "
        "taps, %lld drags\n",
        gameSec, wall, gameSec / std::max(wall, 1e-3), statusKb("VmHWM:"), bot.taps, bot.drags);
    if (screen) {
        const rt::RenderStats rs = rt::renderStats();
        std::printf(
            "drawn every %lld steps: cached rasters at most %.1f MB, %.1f MB at the end; %llu shape and %llu "
            "text rasters made\n",
            renderEvery, double(t.rasterPeak) / (1 << 20), double(rt::rasterBytes()) / (1 << 20),
            (unsigned long long)rs.shapeRasters, (unsigned long long)rs.textRasters);
    }
    std::printf("chapters: %s\n", joined(t.chapters).c_str());
    std::printf("longest wait of a balloon %lld s\n", (long long)(bot.longestWaitMs / 1000));
    std::printf("review requests %d, new-year banners %d, new-dish announcements %d\n", t.reviewRequests, t.banners,
                t.newDishNotes);
    for (auto& l : warnings) ADD_FAILURE() << "log: " << l;

    // Every main chapter once, in the chronology's order; the years one after another.
    auto expected = mainChapters(lastYear);
    if (kSanitized) t.chapters.resize(std::min(t.chapters.size(), expected.size()));
    EXPECT_EQ(joined(t.chapters), joined(expected));
    for (size_t i = 0; i < t.years.size(); ++i) EXPECT_EQ(t.years[i], int(i)) << "year levels in order";
    auto& sd = *m->saveDataManager;
    if (!kSanitized) {
        EXPECT_EQ(t.years.back(), 35) << "the last year is 2017";
        EXPECT_TRUE(t.ended) << "the ending played";
        EXPECT_TRUE(t.titleBack) << "the title came back";
        EXPECT_TRUE(sd.isLastScenarioNotWatched()) << "the last chapter is recorded as watched";
        EXPECT_EQ(t.reviewRequests, 1) << "the review request comes the first time only";
        EXPECT_EQ(t.banners, 35) << "one new-year banner per change of year";
    }
    // Every dish released so far has lain in the kitchen; no guest waited for ever.
    // (A dish released in the last years may simply not be ordered before the ending, nor one of the last year
    // a shortened run plays: the dishes of the years before are asked to have been cooked.)
    for (const auto& [tag, d] : releasedDishes()) {
        if (std::atoi(tag.c_str()) - 1982 >= std::min(lastYear, 2016 - 1982)) continue;
        EXPECT_TRUE(sd.getMenuReleased(d)) << "dish " << d << " of " << tag << " released";
        EXPECT_TRUE(bot.kitchenDishes.count(d)) << "dish " << d << " of " << tag << " released, never cooked";
    }
    EXPECT_LT(bot.longestWaitMs, 15 * 60 * 1000) << "the longest a guest's balloon stood";
    // Memory over the years: the floor's figures and popups are reused, and the library keeps its decoded
    // pictures within its budget, so after the first years resident memory stays nearly flat. The growth from
    // the fourth year on stays within 1.5 MB a year; keeping every picture decoded grew by 3.3 MB, a figure
    // keeping every guest it showed by nearly 5 MB.
    if (t.rssByYear.size() > 10) {
        const long early = t.rssByYear[3], late = t.rssByYear.back();
        const double perYear = double(late - early) / 1024 / double(t.rssByYear.size() - 4);
        std::string curve;
        for (long kb : t.rssByYear) curve += std::to_string(kb / 1024) + " ";
        std::printf("resident memory by year (MB): %s\n", curve.c_str());
        EXPECT_LT(perYear, 1.5) << "MB a year; by year: " << curve;
    }
}

// Two runs of the same start at the same seed play the same game, tap for tap.
TEST_F(Playthrough, TwoRunsAtOneSeedAreIdentical) {
    auto run = [&] {
        rt::random::seed(7);
        game::MySqlLite::resetForTests();
        for (auto f : {"suzDB.db", "suzDB.db-journal", "suzDB_BACKUP.db"})
            std::filesystem::remove(root / "storage" / f);
        start();
        bot = {};
        Trace t;
        play(t, 0, 24LL * 3600);
        game::Main::releaseInstance();
        m.reset();
        main.reset();
        return t;
    };
    const Trace a = run(), b = run();
    ASSERT_GT(a.events.size(), 100u);
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.chapters, b.chapters);
    EXPECT_EQ(a.frames, b.frames);
}

// Killed (SIGKILL) at three moments and started again on the same store, the game resumes from its last save:
// nothing saved is lost, nothing is doubled, and the play goes on to the same end.
TEST_F(Playthrough, KilledThreeTimesItResumesFromItsLastSave) {
    constexpr int lastYear = 2;  // through 1984
    struct Moment {
        const char* what;
        std::function<bool()> at;
    };
    const std::vector<Moment> moments = {
        {"mid-café",
         [this] {
             auto s = scene();
             return m->saveDataManager->yearLevel() == 1 && bot.drags >= 4 && s && s->storyPop()->stat() == 0;
         }},
        {"mid-chapter",
         [this] {
             auto s = scene();
             return s && s->storyPop()->stat() > 0 && s->storyPop()->scenarioTag() == "1983_2" && bot.taps >= 10;
         }},
        {"during a year change", [this] {
             auto s = scene();
             return s && s->popLinks().newYear.animating() && m->saveDataManager->yearLevel() == 2;
         }}};
    const std::string dir = root.string();
    std::vector<std::string> chapters;
    for (size_t k = 0; k < moments.size(); ++k) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            start();
            const int watchedAtStart = m->saveDataManager->scenarioWatchedNum();
            const int yearAtStart = m->saveDataManager->yearLevel();
            stopWhen = moments[k].at;
            Trace t;
            play(t, lastYear, 24LL * 3600 * 4);
            std::ofstream out(dir + "/run" + std::to_string(k) + ".txt");
            out << watchedAtStart << " " << yearAtStart << " " << m->saveDataManager->scenarioWatchedNum() << " "
                << m->saveDataManager->yearLevel() << " " << (stopWhen() ? 1 : 0) << "\n"
                << joined(t.chapters) << "\n";
            out.close();
            std::raise(SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << moments[k].what;
        std::ifstream in(dir + "/run" + std::to_string(k) + ".txt");
        int w0 = 0, y0 = 0, w1 = 0, y1 = 0, reached = 0;
        in >> w0 >> y0 >> w1 >> y1 >> reached;
        std::string line;
        std::getline(in, line);
        std::getline(in, line);
        EXPECT_EQ(reached, 1) << "the run reached the moment " << moments[k].what;
        for (size_t a = 0, b; (b = line.find(' ', a)) != std::string::npos; a = b + 1)
            chapters.push_back(line.substr(a, b - a));
        // The next start finds what this run had saved.
        std::fflush(stdout);
        const pid_t check = ::fork();
        if (check == 0) {
            start();
            const bool same = m->saveDataManager->scenarioWatchedNum() == w1 && m->saveDataManager->yearLevel() == y1;
            std::fflush(stdout);
            ::_exit(same ? 0 : 10 + m->saveDataManager->scenarioWatchedNum());
        }
        ::waitpid(check, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "after the kill " << moments[k].what << ": watched " << w1 << " year " << y1 << ", restart code "
            << WEXITSTATUS(status);
    }
    // The last run plays on to the end of the shortened game.
    start();
    Trace t;
    play(t, lastYear, 24LL * 3600 * 4);
    chapters.insert(chapters.end(), t.chapters.begin(), t.chapters.end());
    // A chapter cut by a kill plays again from its start: one repetition in a row is no doubling.
    chapters.erase(std::unique(chapters.begin(), chapters.end()), chapters.end());
    EXPECT_EQ(joined(chapters), joined(mainChapters(lastYear)));
    EXPECT_EQ(m->saveDataManager->scenarioWatchedNum(), int(mainChapters(lastYear).size()) + 0)
        << "each chapter recorded once";
    EXPECT_EQ(m->saveDataManager->yearLevel(), lastYear + 1);
}
