#pragma once
// Number <-> text conversions with the script-language rules the saved data was written with:
// shortest round-trip decimal text, text-to-number with "" as 0 and junk as NaN, and the wrapping
// 32-bit integer conversions.
#include <cstdint>
#include <string>
#include <string_view>

namespace game::numtext {

// Shortest decimal text that reads back as the same double; whole numbers below 1e21 without exponent;
// "NaN", "Infinity", "-Infinity".
std::string toText(double v);
// Surrounding white space ignored; "" gives 0; decimal, exponent, "0x" hex and "Infinity" forms; else NaN.
double toNumber(std::string_view s);
// Fraction cut toward zero, modulo 2^32; NaN and infinities give 0.
int32_t toInt32(double v);
uint32_t toUint32(double v);

}  // namespace game::numtext
