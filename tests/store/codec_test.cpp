// The text form of store values: codes, texts and what comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "system/StoreCodec.h"

using namespace game;

namespace {

StoreList L(std::initializer_list<StoreValue> v) { return StoreList(v); }

// One value with the code and text it must be written as, and the value that text must be read
// back as. The last often differs from the first, since the text form does not keep every kind: 7
// goes out as "7" and returns as a text.
struct Case {
    const char* what;
    StoreValue value;
    const char* code;
    std::string text;
    StoreValue back;  // what a reload gives
};

}  // namespace

TEST(StoreCodec, RoundTripOverEveryCode) {
    // NaN has no text of its own. In a list it is written as an empty line, in a vector of reals
    // as 0, so the table holds it in both forms.
    const double nan = std::nan("");
    std::vector<Case> cases = {
        {"text", "abc", "P", "abc", "abc"},
        {"number comes back as text", 7, "P", "7", "7"},
        {"real", 0.25, "P", "0.25", "0.25"},
        {"boolean", true, "P", "true", true},
        {"list with a hole and a number", L({StoreValue(), 1}), "A", "\n1\n", L({"", "1"})},
        {"list of null, undefined text, NaN, false", L({StoreValue::null(), "undefined", nan, false}), "A",
         "null\n\n\nfalse\n", L({"null", "", "", false})},
        {"empty list", StoreList{}, "A", "", StoreList{}},
        {"rows", L({L({1, 2}), L({3})}), "AA", "1\t2\t\n3\t\n", L({L({"1", "2"}), L({"3"})})},
        {"three empty rows", L({StoreList{}, StoreList{}, StoreList{}}), "AA", "\n\n\n",
         L({StoreList{}, StoreList{}, StoreList{}})},
        {"a scalar among rows comes back as an empty row", L({L({1}), 5}), "AA", "1\t\n5\n",
         L({L({"1"}), StoreList{}})},
        {"a list inside a row is joined by commas", L({L({L({1, 2}), true})}), "AA", "1,2\ttrue\t\n",
         L({L({"1,2", true})})},
        {"ints", VecI{-3, 0, 2147483647}, "VI", "-3\n0\n2147483647\n", VecI{-3, 0, 2147483647}},
        {"uints", VecUI{0, 4294967295u}, "VUI", "0\n4294967295\n", VecUI{0, 4294967295u}},
        {"reals with NaN", VecN{1.5, nan, -2}, "VN", "1.5\n0\n-2\n", VecN{1.5, 0, -2}},
        {"texts with null and undefined", VecS{"a", std::nullopt, "undefined"}, "VS", "a\nnull\n\n",
         VecS{"a", std::nullopt, ""}},
        {"booleans", VecB{true, false}, "VB", "true\nfalse\n", VecB{true, false}},
        {"int rows", VecVI{{1, 2}, {}}, "VVI", "1\t2\t\n\n", VecVI{{1, 2}, {}}},
        {"uint rows", VecVUI{{7}}, "VVUI", "7\t\n", VecVUI{{7}}},
        {"real rows", VecVN{{0.5, nan}}, "VVN", "0.5\t0\t\n", VecVN{{0.5, 0}}},
        {"text rows", VecVS{{"x", std::nullopt}}, "VVS", "x\tnull\t\n", VecVS{{"x", std::nullopt}}},
        {"boolean rows", VecVB{{false, true}}, "VVB", "false\ttrue\t\n", VecVB{{false, true}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string code, text;
        // A copy, because encode may change the value it is given, and the table entry should stay
        // as written.
        StoreValue v = c.value;
        StoreCodec::encode(v, code, text);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(text, c.text);
        StoreValue back = StoreCodec::decode(code, text);
        EXPECT_TRUE(back.sameAs(c.back)) << back.toText();
        // The reloaded value must choose the same code again, or a key would change its type
        // column after a restart. An empty list therefore stays "A", and rows with an emptied row
        // stay "AA".
        EXPECT_EQ(StoreCodec::codeOf(back), std::string(c.code));
    }
}

// Texts longer than the writer's buffer, and long lists of every element kind, come out whole and in order.
TEST(StoreCodec, LongListsAndLongTextsComeOutWhole) {
    const std::string longText(5000, 'x');
    StoreList l;
    std::string want;
    for (int i = 0; i < 3000; ++i) {
        // The kinds alternate, 500 elements of each, so short and long pieces meet at many
        // different positions in the output.
        switch (i % 6) {
            case 0:
                // Adding to the minimum and subtracting from the maximum keeps every value within
                // 32 bits, while the first one is the extreme itself.
                l.push_back(INT32_MIN + i);
                want += std::to_string(INT32_MIN + i);
                break;
            case 1:
                l.push_back(INT32_MAX - i);
                want += std::to_string(INT32_MAX - i);
                break;
            case 2:
                l.push_back(-123456789012.0 - i);  // a whole real beyond 32 bits
                // The expected digits come from integer arithmetic, so the real must be written in
                // full, with no exponent and no decimal point. For i = 2 that is -123456789014.
                want += std::to_string(-123456789012LL - i);
                break;
            case 3:
                l.push_back(i % 2 ? longText : std::string("t"));
                want += i % 2 ? longText : std::string("t");
                break;
            case 4:
                l.push_back(StoreValue());  // a hole: written and kept as ""
                break;
            default:
                l.push_back(false);
                want += "false";
                break;
        }
        // Every element ends with a newline, the last one too. A hole is thus an empty line and
        // still counts as an element on reading.
        want += '\n';
    }
    StoreValue v = l;
    // The text starts out filled to show that encode replaces what the caller's string held
    // instead of appending to it.
    std::string code, text = "left over";
    StoreCodec::encode(v, code, text);
    EXPECT_EQ(code, "A");
    // The sizes are compared first, and the contents only as a yes or no, since a failed EXPECT_EQ
    // would print two texts of over 2.5 million characters.
    ASSERT_EQ(text.size(), want.size());
    EXPECT_TRUE(text == want);
    StoreValue back = StoreCodec::decode(code, text);
    ASSERT_EQ(back.size(), l.size());
    EXPECT_EQ(back.at(0).toText(), std::to_string(INT32_MIN));
    EXPECT_EQ(back.at(3).toText(), longText);

    // The same for a vector and for rows of a list.
    VecI ints;
    std::string wantInts;
    for (int i = -1500; i < 1500; ++i) {
        // The products stay between -11878500 and 11870581, well within an int, and cover both
        // signs and several lengths.
        ints.push_back(i * 7919);
        wantInts += std::to_string(i * 7919) + "\n";
    }
    StoreValue vi = ints;
    StoreCodec::encode(vi, code, text);
    EXPECT_EQ(code, "VI");
    EXPECT_TRUE(text == wantInts);
    // The scalar among the rows is written bare as "2", while every cell of a row is followed by a
    // tab.
    StoreValue rows = StoreList{L({1, longText}), 2, L({-3})};
    StoreCodec::encode(rows, code, text);
    EXPECT_EQ(code, "AA");
    EXPECT_TRUE(text == "1\t" + longText + "\t\n2\n-3\t\n");
}

TEST(StoreCodec, WritingReplacesHolesInTheOwnersList) {
    StoreValue v = L({StoreValue(), 1, std::nan(""), "undefined"});
    std::string code, text;
    StoreCodec::encode(v, code, text);
    // encode writes its replacements back into the caller's value: the hole, the NaN and the text
    // "undefined" all become "", and the number stays a number.
    EXPECT_TRUE(v.sameAs(L({"", 1, "", ""})));
    StoreValue r = VecN{std::nan(""), 2};
    StoreCodec::encode(r, code, text);
    // A vector of reals cannot hold a text, so its NaN becomes 0 instead.
    EXPECT_TRUE(r.sameAs(VecN{0, 2}));
}

TEST(StoreCodec, OnlyTheFirstCrLfLosesItsCr) {
    StoreValue v = StoreCodec::decode("A", "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(v.sameAs(L({"a", "b\r", "c\r"})));
    // Only the first row loses its CR. In the second it stands after the last tab, and what
    // follows the last tab is no cell, so both rows still have one. The same rule empties a scalar
    // among rows.
    StoreValue rows = StoreCodec::decode("AA", "1\t\r\n2\t\r\n");
    EXPECT_TRUE(rows.sameAs(L({L({"1"}), L({"2"})}))) << rows.toText();
}

TEST(StoreCodec, ElementConversionsOnReading) {
    struct Piece {
        const char* code;
        const char* text;
        StoreValue back;
    };
    // Integers are cut toward zero and wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1, and -1
    // read as unsigned gives 4294967295. Among booleans only empty, "false", "null" and
    // "undefined" are false, so "0" is true. In "A" and "P" just "true" and "false" change kind.
    std::vector<Piece> cases = {
        {"VI", "3.9\n-3.9\n\nabc\n4294967297\n", VecI{3, -3, 0, 0, 1}},
        {"VUI", "-1\n2.5\n", VecUI{4294967295u, 2}},
        {"VN", "\n1e3\n", VecN{0, 1000}},
        {"VS", "null\nundefined\n\n", VecS{std::nullopt, std::nullopt, ""}},
        {"VB", "true\nfalse\n\nnull\nundefined\nyes\n0\n", VecB{true, false, false, false, false, true, true}},
        {"A", "true\nfalse\nnull\n7\n", L({true, false, "null", "7"})},
        {"P", "false", false},
        {"P", "null", "null"},
        {"unknown code reads as text", "x\ny\n", "x\ny\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.text);
        std::string code = c.code;
        // The longest real code here has four letters, "VVUI". A longer entry is a description,
        // and an unknown code takes its place.
        if (code.size() > 4) code = "ZZ";
        EXPECT_TRUE(StoreCodec::decode(code, c.text).sameAs(c.back));
    }
    StoreValue vn = StoreCodec::decode("VN", "abc\n");
    ASSERT_EQ(vn.size(), 1u);
    // NaN is not equal to itself, so this case needs isnan. An unreadable real gives NaN, whereas
    // an empty line gives 0 and an unreadable integer gives 0.
    EXPECT_TRUE(std::isnan((*vn.get<VecN>())[0]));
}
