// The store's text form read back: a row's type code and text from the database file, decoded, read through
// the play state's conversions and written again.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "system/StoreCodec.h"

namespace {
const char* const kCodes[] = {"P",   "A",    "AA",  "VI",  "VUI", "VN", "VS", "VB",
                              "VVI", "VVUI", "VVN", "VVS", "VVB", "",   "X"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = fuzz::pick(data, size);
    const char* code = kCodes[in.pick % (sizeof kCodes / sizeof kCodes[0])];
    game::StoreValue v = game::StoreCodec::decode(code, in.rest);
    (void)v.toInt();
    (void)v.toNumber();
    (void)v.toText();
    (void)v.intIn(0, 100, -1);
    const size_t n = v.size();
    for (size_t i = 0; i < n && i < 64; ++i) {
        (void)v.intAt(i);
        (void)v.intAt(i, 3);
        (void)v.at(i).toText();
    }
    std::string c, t;
    game::StoreCodec::encode(v, c, t);
    (void)game::StoreCodec::decode(c, t);
    return 0;
}
