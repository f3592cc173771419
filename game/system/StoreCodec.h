#pragma once
// The text form of store values: a type code and a text per row.
//   P            a scalar: the text itself, booleans "true"/"false", numbers in decimal
//   A            a list of scalars: every element's text followed by LF
//   AA           a list of rows: every row's element texts each followed by TAB, then LF
//   VI VUI VN VS VB       vectors of int32, uint32, real, text, boolean: as A
//   VVI VVUI VVN VVS VVB  vectors of such vectors: as AA
// Holes, NaN and the text "undefined" inside a list are written as "" and replaced by "" in the value itself
// (by 0 in a vector of reals); null is written "null". Nothing is escaped: an element holding LF or TAB does
// not survive. On reading, only the first CR LF of a list text becomes LF.
#include <string>
#include <string_view>

#include "system/StoreValue.h"

namespace game {

class StoreCodec {
  public:
    // The type code a value is written with.
    static const char* codeOf(const StoreValue& v);
    // Replaces holes, NaN and "undefined" elements as writing does, without building the text.
    static void normalize(StoreValue& v);
    // Code and text of a value; normalizes the value first.
    static void encode(StoreValue& v, std::string& code, std::string& text);
    // The same for a value normalize() has already been through (the flush normalizes every list first).
    static void encodeNormalized(const StoreValue& v, std::string& code, std::string& text);
    // A row read back. An unknown code reads as the scalar text.
    static StoreValue decode(std::string_view code, std::string_view text);
};

}  // namespace game
