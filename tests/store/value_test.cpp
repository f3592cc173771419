// Reading store values: loose equality of the flush, identity of lists, and the guarded integer readers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "system/StoreData.h"
#include "system/StoreValue.h"

using namespace game;

// Each pair is compared in both operand orders. A number against a string compares as numbers, so
// 7 equals "7 " and 2 equals "0x2", while two strings compare as text, so "5" and "5.0" differ.
// true counts as 1 but "true" is no number, so that pair is unequal.
TEST(StoreValue, LooseEqualityOfScalars) {
    struct Case {
        StoreValue a, b;
        bool equal;
    };
    // NaN is unequal even to itself, so a pair of the same NaN must come out false.
    const double nan = std::nan("");
    std::vector<Case> cases = {
        {5, "5", true},
        {0, "", true},
        {5, 5.0, true},
        {"5", "5.0", false},
        {true, 1, true},
        {true, "1", true},
        {false, "", true},
        {true, "true", false},
        {"abc", 0, false},
        {nan, nan, false},
        {StoreValue::null(), 0, false},
        {StoreValue::null(), StoreValue(), true},
        {7, "7 ", true},
        {2, "0x2", true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StoreValue::looseEquals(cases[i].a, cases[i].b), cases[i].equal);
        EXPECT_EQ(StoreValue::looseEquals(cases[i].b, cases[i].a), cases[i].equal);
    }
}

// sameAs goes by content, order, element kind and container kind: 1 and 1.0 are the same number, 1
// and "1" are not, and a StoreList, a VecI and a VecN do not match across kinds even with equal
// numbers.
TEST(StoreValue, ListIdentityCoversKindsOfElementsAndContainers) {
    StoreValue numbers = StoreList{1, 2};
    EXPECT_TRUE(numbers.sameAs(StoreList{1.0, 2}));
    EXPECT_FALSE(numbers.sameAs(StoreList{"1", "2"}));
    EXPECT_FALSE(numbers.sameAs(StoreList{1, 2, 3}));
    EXPECT_FALSE(numbers.sameAs(StoreList{2, 1}));
    EXPECT_FALSE(numbers.sameAs(VecI{1, 2}));
    EXPECT_FALSE(StoreValue(VecI{1, 2}).sameAs(VecN{1, 2}));
    EXPECT_TRUE(StoreValue(StoreList{StoreList{1}}).sameAs(StoreList{StoreList{1}}));
    EXPECT_FALSE(StoreValue(StoreList{StoreValue()}).sameAs(StoreList{""}));
}

TEST(StoreValue, GuardedReadersNeverGiveAnIndexOutOfRange) {
    struct Case {
        StoreValue v;
        int32_t got;
    };
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Case> cases = {
        {"3", 3},    {3.9, 3},           {"-1", -1},    {"", 0},    {StoreValue(), -1},
        {"abc", -1}, {std::nan(""), -1}, {inf, -1},     {1e12, -1}, {"4294967299", -1},
        {11, -1},    {StoreList{3}, -1}, {VecI{3}, -1}, {true, 1},  {StoreValue::null(), 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // The arguments are lowest, highest and fallback. 3.9 is cut to 3, while 11 lies above 10
        // and gives the fallback; "4294967299" does too, although the plain reader below wraps it.
        EXPECT_EQ(cases[i].v.intIn(-1, 10, -1), cases[i].got);
    }
    // The plain reader follows the saved data's rules: junk and missing read as 0, wide numbers wrap.
    EXPECT_EQ(StoreValue("abc").toInt(), 0);
    // 4294967299 is 2^32 + 3, so the low 32 bits leave 3.
    EXPECT_EQ(StoreValue("4294967299").toInt(), 3);
    EXPECT_EQ(StoreValue(-2.7).toInt(), -2);
}

TEST(StoreValue, ElementReadersAndMissingKeys) {
    StoreData data;
    EXPECT_EQ(data.get("nothing").toInt(), 0);
    EXPECT_FALSE(data.has("nothing"));
    const StoreData& cdata = data;
    EXPECT_TRUE(cdata["nothing"].isUndefined());
    EXPECT_FALSE(data.has("nothing"));  // reading through a const map creates nothing

    data["seats"] = StoreList{StoreList{"1001", "2"}, StoreList{}};
    EXPECT_EQ(data["seats"].intAt(0, 1), 2);
    EXPECT_EQ(data["seats"].intAt(1, 0), 0);
    EXPECT_EQ(data["seats"].intAt(9, 9), 0);
    data["stock"] = VecI{4, 5};
    EXPECT_EQ(data["stock"].intAt(1), 5);
    EXPECT_EQ(data["stock"].intAt(2), 0);
    EXPECT_EQ(data["stock"].size(), 2u);
    // The value is above the largest int32, so it has to stay unsigned on its way to a double;
    // read as signed it would be -1.
    EXPECT_EQ(StoreValue(VecUI{4294967295u}).at(0).toNumber(), 4294967295.0);
}
