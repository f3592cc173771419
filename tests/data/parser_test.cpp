// The data-file reader: line ends, trimming, the first empty line and the first empty cell.
#include <gtest/gtest.h>

#include "Tables.h"
#include "system/TextLoader.h"

using game::Tables;
using game::TextLoader;
using Table = Tables::Table;

namespace {
// Takes the same two steps as a loaded file: line ends and outer blanks first, then the split into
// rows and cells.
Table parse(const std::string& raw) { return Tables::textToTwoDimensionalArray(TextLoader::normalise(raw)); }
}  // namespace

TEST(DataParser, LineEndsGiveTheSameTable) {
    const Table expected{{"年", "和暦"}, {"1982", "昭和57"}, {"1983", "昭和58"}};
    // The last text mixes both line ends and has none after its final row, which must not lose
    // that row.
    for (const char* raw : {"年\t和暦\r\n1982\t昭和57\r\n1983\t昭和58\r\n", "年\t和暦\n1982\t昭和57\n1983\t昭和58\n",
                            "年\t和暦\r1982\t昭和57\r1983\t昭和58\r", "年\t和暦\r\n1982\t昭和57\n1983\t昭和58"}) {
        EXPECT_EQ(parse(raw), expected) << raw;
        // The parser reads raw text the same way as the loader's normalised text.
        EXPECT_EQ(Tables::textToTwoDimensionalArray(raw), expected) << raw;
    }
}

TEST(DataParser, Cases) {
    struct Case {
        const char* what;
        std::string raw;
        Table expected;
    };
    // An empty line and a line of spaces differ. In "h\n1\n\n2\n3" the empty line ends the table,
    // so 2 and 3 are dropped; in "h\n   \ny" the spaces give a row without cells and y is still
    // read.
    const Case cases[] = {
        {"blank lines and spaces around the file go", "\r\n  \n a\tb\n\n  \r\n", {{"a", "b"}}},
        {"a blank line ends the table", "h\n1\n\n2\n3", {{"h"}, {"1"}}},
        {"a blank line ending the file is harmless", "h\n1\n\n", {{"h"}, {"1"}}},
        {"the first empty cell ends the row", "h\na\t\tb\nc\t", {{"h"}, {"a"}, {"c"}}},
        {"a line starting with a tab has no cells", "h\n\tx\ny", {{"h"}, {}, {"y"}}},
        {"a line of spaces gives an empty row and goes on", "h\n   \ny", {{"h"}, {}, {"y"}}},
        {"only the line's two ends are trimmed", " a \t b \n", {{"a ", " b"}}},
        {"the filler keeps the row going", "h\tx\ty\n+\t+\tz", {{"h", "x", "y"}, {"+", "+", "z"}}},
        {"tabs and full-width spaces are not trimmed",
         "\xE3\x80\x80"
         "a\tb",
         {{"\xE3\x80\x80"
           "a",
           "b"}}},
        {"an empty text has no rows", " \r\n ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.raw), c.expected) << c.what;
}

TEST(DataParser, NormaliseMakesEveryLineEndACrAndTrims) {
    // A "\r\n" pair must become one CR. Two would look like an empty line, and that ends the
    // table.
    EXPECT_EQ(TextLoader::normalise(" \r\na\r\nb\nc\rd\n\n "), "a\rb\rc\rd");
    EXPECT_EQ(TextLoader::normalise("\ta\t"), "\ta\t");  // tabs stay
}

TEST(DataParser, NumbersAndLineBreaks) {
    EXPECT_EQ(Tables::toInt("1982"), 1982);
    EXPECT_EQ(Tables::toInt("-3"), -3);
    EXPECT_EQ(Tables::toInt("+"), 0);
    // The whole cell has to be a number; leading digits alone do not count, and a value too large
    // for int gives 0 as well.
    EXPECT_EQ(Tables::toInt("12abc"), 0);
    EXPECT_EQ(Tables::toInt("3_sub"), 0);
    EXPECT_EQ(Tables::toInt("99999999999"), 0);
    EXPECT_EQ(Tables::toInt(""), 0);
    // Marks are taken in pairs from the left, so four of them make two line feeds.
    EXPECT_EQ(Tables::replaceNewLine("a##b####c"), "a\nb\n\nc");
    EXPECT_EQ(std::regex_replace(std::string("x##y"), Tables::newLineRegExp, "\n"), "x\ny");
}
