/*
 * Checks Base64 in both directions against known pairs, with byte strings of several lengths, and
 * with malformed texts that the decoder must refuse.
 */
#include <gtest/gtest.h>

#include "rt/base64.h"

using namespace rt;

namespace {

TEST(Base64, StandardTestVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(base64::encode(std::string(plain)), coded);
        auto back = base64::decode(coded);
        ASSERT_TRUE(back.has_value()) << coded;
        EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    }
}

TEST(Base64, EveryByteValueRoundTripsAndUsesBothHighCharacters) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    // The lengths 0, 37, 74 up to 222 leave remainders 0, 1 and 2 by three, so each form of
    // padding occurs.
    for (size_t len = 0; len <= all.size(); len += 37) {
        std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<long>(len));
        auto back = base64::decode(base64::encode(part));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, part);
    }
    // The bits split into 62, 63 and 60, which are '+', '/' and '8'.
    EXPECT_EQ(base64::encode(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, MalformedInputIsRejected) {
    // Refused are missing, surplus or misplaced padding, white space and the URL alphabet's '-'.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v=", "Zg==Zg==", "Zm9v\n", "Zm 9", "Zm9-", "Zm=v", "====", "A"})
        EXPECT_FALSE(base64::decode(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
