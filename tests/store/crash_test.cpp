// A process that flushes in a loop is killed at random moments: afterwards the database and its backup are
// sound and hold one whole flush, never a mix of two.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "StoreFixture.h"

using namespace game;
using storetest::readRows;

namespace {

constexpr int KEYS = 20;
constexpr int LIST = 11000;

[[noreturn]] void flushForever(int reportFd) {
    auto so = MySqlLite::getLocal("suz");
    int gen = so->data["k0"].toInt();
    while (true) {
        ++gen;
        for (int k = 0; k < KEYS; ++k) so->data["k" + std::to_string(k)] = gen;
        StoreList list(LIST, StoreValue(gen));
        so->data["list"] = std::move(list);
        so->flush();
        if (gen % 3 == 0) so->backupEXE();
        if (::write(reportFd, &gen, sizeof gen) != sizeof gen) _exit(3);
    }
}

// The generation every row holds; -1 for a mix, 0 for an empty table.
int generationOf(const std::string& path) {
    auto rows = readRows(path);
    if (rows.empty()) return 0;
    if (rows.size() != KEYS + 1) return -1;
    int gen = std::stoi(rows["k0"].first);
    for (int k = 0; k < KEYS; ++k)
        if (rows["k" + std::to_string(k)].first != std::to_string(gen)) return -1;
    const std::string& list = rows["list"].first;
    std::string one = std::to_string(gen) + "\n";
    if (list.size() != one.size() * LIST) return -1;
    for (size_t i = 0; i < list.size(); i += one.size())
        if (list.compare(i, one.size(), one) != 0) return -1;
    return gen;
}

class Crash : public storetest::StoreTest {};

}  // namespace

TEST_F(Crash, KilledWhileFlushingLeavesOneWholeFlush) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int lastSeen = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        MySqlLite::resetForTests();  // no connection crosses the fork
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            flushForever(fds[1]);
        }
        ::close(fds[1]);
        // Wait for the first completed flush of this round, then kill at a random moment.
        int gen = 0;
        ASSERT_EQ(::read(fds[0], &gen, sizeof gen), static_cast<ssize_t>(sizeof gen));
        int reported = gen;
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &gen, sizeof gen) == static_cast<ssize_t>(sizeof gen)) reported = gen;
        ::close(fds[0]);

        // The store opens cleanly and holds the last reported flush or the one after it.
        auto so = open();
        ASSERT_FALSE(so->sql().page().shown()) << so->sql().page().message();
        so.reset();
        MySqlLite::resetForTests();
        ASSERT_EQ(storetest::integrity(userPath()), "ok");
        int onDisk = generationOf(userPath());
        ASSERT_TRUE(onDisk == reported || onDisk == reported + 1) << onDisk << " after " << reported;
        ASSERT_GE(onDisk, lastSeen);
        lastSeen = onDisk;
        // The backup is a sound database of one whole flush (or the empty first backup).
        ASSERT_EQ(storetest::integrity(backupPath()), "ok");
        int backupGen = generationOf(backupPath());
        ASSERT_GE(backupGen, 0);
        ASSERT_LE(backupGen, onDisk);
    }
}
