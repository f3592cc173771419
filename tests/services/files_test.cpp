/*
 * Exercises the file helpers on real files in a temporary folder: whole-file reads and writes,
 * copying, times, free space, path joining and reads that finish later. Failures come back as
 * return values, such as -1, false or an empty optional, and not as exceptions. The asynchronous
 * reads depend on the player, whose ticks deliver their callbacks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "rt/files.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "temp_dir.h"

using namespace rt;

namespace {

// Sets access and modification time alike. It returns void because ASSERT_EQ can only be used in
// such a function; a failure ends the helper, not the test that called it.
void setMtime(const std::string& path, time_t t) {
    struct utimbuf ub {
        t, t
    };
    ASSERT_EQ(::utime(path.c_str(), &ub), 0);
}

class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        Player::instance().reset();
        clock::setVirtual(true);
    }
    // The override is shared by the whole process, so it is taken back here even when a test stops
    // early.
    void TearDown() override { files::setFreeSpaceOverride(std::nullopt); }
    TempDir dir;
};

TEST_F(Files, WriteReadSizeExistsRemove) {
    const std::string f = dir / "a.bin";
    EXPECT_FALSE(files::exists(f));
    EXPECT_EQ(files::size(f), -1);
    EXPECT_EQ(files::modificationTime(f), -1);
    EXPECT_FALSE(files::readBytes(f).has_value());

    // Zero, line feed and carriage return are included to show that nothing is cut off or
    // translated.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 10, 13};
    ASSERT_TRUE(files::writeBytes(f, bytes));
    EXPECT_TRUE(files::exists(f));
    EXPECT_EQ(files::size(f), 7);
    EXPECT_EQ(*files::readBytes(f), bytes);

    // Overwriting replaces the whole file, also with something shorter.
    ASSERT_TRUE(files::writeText(f, "日本"));
    // Two characters of three UTF-8 bytes each.
    EXPECT_EQ(files::size(f), 6);
    EXPECT_EQ(*files::readText(f), "日本");

    EXPECT_TRUE(files::remove(f));
    EXPECT_FALSE(files::exists(f));
    EXPECT_TRUE(files::remove(f)) << "a file that is already gone counts as removed";
    EXPECT_FALSE(files::remove(dir.path)) << "folders are not files";
}

// Writing does not create missing folders; makeDirs does, all three levels in one call.
TEST_F(Files, WritesIntoAMissingFolderFailWithoutLeavingAnything) {
    const std::string f = dir / "no/such/folder/x.txt";
    EXPECT_FALSE(files::writeText(f, "x"));
    EXPECT_FALSE(files::exists(f));
    ASSERT_TRUE(files::makeDirs(dir / "no/such/folder"));
    EXPECT_TRUE(files::makeDirs(dir / "no/such/folder")) << "an existing folder is fine";
    EXPECT_TRUE(files::writeText(f, "x"));
    // Nothing but the file itself is left in the folder (no temporary files).
    size_t n = 0;
    // The folder is counted after a successful write, so a temporary file left beside the target
    // would make it 2.
    for (auto& e : std::filesystem::directory_iterator(dir / "no/such/folder")) {
        (void)e;
        ++n;
    }
    EXPECT_EQ(n, 1u);
}

TEST_F(Files, CopyOverwritesAndStampsTheTimeOfCopying) {
    const std::string src = dir / "src.db", dst = dir / "dst.db";
    ASSERT_TRUE(files::writeText(src, "new contents"));
    ASSERT_TRUE(files::writeText(dst, "old and longer contents"));
    // Both files are dated far back, so a target time at or after the moment noted below can only
    // come from the copy itself. Times are whole seconds, hence "not earlier" rather than "later".
    setMtime(src, 1000000000);  // 2001
    setMtime(dst, 1000000000);
    const int64_t before = static_cast<int64_t>(std::time(nullptr));

    ASSERT_TRUE(files::copy(src, dst));
    EXPECT_EQ(*files::readText(dst), "new contents");
    EXPECT_GE(files::modificationTime(dst), before);
    EXPECT_EQ(files::modificationTime(src), 1000000000) << "the source is not touched";

    // A failed copy leaves the target as it was.
    EXPECT_FALSE(files::copy(dir / "missing.db", dst));
    EXPECT_EQ(*files::readText(dst), "new contents");
    // Like writing, copying does not create the target's folder.
    EXPECT_FALSE(files::copy(src, dir / "missing-folder/x.db"));
}

TEST_F(Files, ModificationTimeIsWholeSecondsSince1970) {
    const std::string f = dir / "t.txt";
    ASSERT_TRUE(files::writeText(f, "t"));
    setMtime(f, 1234567890);
    EXPECT_EQ(files::modificationTime(f), 1234567890);
}

TEST_F(Files, FreeSpaceIsRealUnlessOverridden) {
    EXPECT_GT(files::freeSpace(dir.path), 0);
    EXPECT_GT(files::freeSpace(dir / "not/made/yet"), 0) << "measured on the nearest existing folder";
    files::setFreeSpaceOverride(49999999);
    EXPECT_EQ(files::freeSpace(dir.path), 49999999);
    files::setFreeSpaceOverride(std::nullopt);
    // With the override gone the disk is measured again, and a match with the made-up number would
    // be a coincidence.
    EXPECT_NE(files::freeSpace(dir.path), 49999999);
}

TEST_F(Files, AsyncReadsCompleteOnceBetweenFrames) {
    const std::string text = dir / "t.txt", bin = dir / "b.bin";
    // A byte order mark is dropped and a malformed sequence becomes U+FFFD.
    ASSERT_TRUE(files::writeBytes(text, {0xEF, 0xBB, 0xBF, 'a', 0xFF, 'b', 0xE3, 0x81, 0x82}));
    ASSERT_TRUE(files::writeBytes(bin, {0, 0, 7}));

    int textCalls = 0, binCalls = 0, missingCalls = 0;
    std::string gotText;
    std::vector<uint8_t> gotBytes;
    bool missingOk = true;
    files::readTextAsync(text, [&](bool ok, std::string t) {
        ++textCalls;
        EXPECT_TRUE(ok);
        gotText = std::move(t);
    });
    files::readBytesAsync(bin, [&](bool ok, std::vector<uint8_t> b) {
        ++binCalls;
        EXPECT_TRUE(ok);
        gotBytes = std::move(b);
    });
    // A failed read still calls back once, with ok false, so a caller waiting for it is not left
    // hanging.
    files::readTextAsync(dir / "missing.txt", [&](bool ok, std::string) {
        ++missingCalls;
        missingOk = ok;
    });
    // The callbacks write to locals of this test, and the caller can finish setting up its state
    // before any of them comes.
    EXPECT_EQ(textCalls + binCalls + missingCalls, 0) << "never inside the call";
    for (int i = 0; i < 3; ++i) Player::instance().tick();
    EXPECT_EQ(textCalls, 1);
    EXPECT_EQ(binCalls, 1);
    EXPECT_EQ(missingCalls, 1);
    EXPECT_FALSE(missingOk);
    // The nine bytes lose the three of the mark, and 0xFF becomes EF BF BD. The literal is split
    // because the 'b' would otherwise be read as another hex digit of \xBD.
    EXPECT_EQ(gotText,
              "a\xEF\xBF\xBD"
              "b\xE3\x81\x82");
    EXPECT_EQ(gotBytes, (std::vector<uint8_t>{0, 0, 7}));
}

// All slashes at the end of the folder and the one before the name fold into one. An empty part
// adds no slash: "" and "c.txt" stay "c.txt", "/a" and "" stay "/a".
TEST(FilesJoin, OneSlashBetween) {
    const struct {
        const char *folder, *name, *want;
    } cases[] = {
        {"/a/b", "c.txt", "/a/b/c.txt"},
        {"/a/b/", "c.txt", "/a/b/c.txt"},
        {"/a/b", "/c.txt", "/a/b/c.txt"},
        {"/", "c.txt", "/c.txt"},
        {"", "c.txt", "c.txt"},
        {"/a", "", "/a"},
        {"/a//", "textfile/x.txt", "/a/textfile/x.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(files::join(c.folder, c.name), c.want) << c.folder << " + " << c.name;
}

}  // namespace
