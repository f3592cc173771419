// The start-up's cheap checks of data and asset files: text cut short or not UTF-8, PNG, WAV and SQLite files
// by their headers and ends.
#include "rt/filecheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "helpers.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(FileCheck, TextIsCheckedForItsEndAndItsEncoding) {
    struct Case {
        std::string text, damage;
    } cases[] = {
        {"a\tb\nc\td\n", ""},
        {"a\r\n", ""},
        {"メニュー\r", ""},
        {"", "empty"},
        {"a\tb\nc\t", "cut short"},                             // no line end at its end
        {"メニュー\n" + std::string("\xE3\x83"), "cut short"},  // the last character cut off
        {"a\xFF\n", "undecodable"},
        {"\xE3\x83"
         "a\n",
         "undecodable"},                // a character broken inside
        {"\xC0\xAF\n", "undecodable"},  // an overlong form
    };
    for (const auto& c : cases) EXPECT_EQ(rt::files::textDamage(c.text), c.damage) << c.text;
}

TEST(FileCheck, AssetsAreCheckedByTheirKind) {
    const std::string png =
        std::string("\x89PNG\r\n\x1A\n", 8) + std::string(25, 'h') + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    std::string wav = "RIFF" + std::string("\x10\0\0\0", 4) + "WAVEfmt " + std::string(8, '\0');
    const std::string db = readAll(std::string(CAFE_BINARY_DIR) + "/generated/suzDB_Master.db");
    ASSERT_GT(db.size(), 1024u);
    struct Case {
        std::string name, content, damage;
    } cases[] = {
        {"a.png", png, ""},
        {"b.PNG", png.substr(0, png.size() - 5), "cut short"},
        {"c.png", "junk" + png, "undecodable"},
        {"d.png", "", "empty"},
        {"a.wav", wav, ""},
        {"b.wav", wav.substr(0, 20), "cut short"},
        {"c.wav", "RIFX" + wav.substr(4), "undecodable"},
        {"a.db", db, ""},
        {"b.db", db.substr(0, db.size() / 2 + 100), "cut short"},
        {"c.db", db.substr(0, 512), "cut short"},  // whole pages, fewer than the header records
        {"d.db", "not a database at all, but long enough to hold a header" + std::string(100, ' '), "undecodable"},
        {"e.db", "", "empty"},
        {"a.txt", "cut", "cut short"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::files::damage(rtt::writeTemp(c.name, c.content)), c.damage) << c.name;
    EXPECT_EQ(rt::files::damage("/nonexistent/file.png"), "missing");
}
