#pragma once
// The Japanese line-edge rules the wrapping tests check laid-out lines against, written out independently of
// the text layout: the characters that may not begin a line (closing brackets, hyphens, dividing and middle
// marks, full stops and commas, iteration marks, the prolonged sound mark, small kana, halfwidth ones too)
// and those that may not end one (opening brackets); katakana, whose words must not be split.
#include <string>

namespace linerules {

inline std::u32string decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (size_t k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

inline bool noStart(char32_t c) {
    static const std::u32string list =
        U"’”）〕］｝〉》」』】〙〗〟｠»)]}"
        U"‐〜゠–"
        U"！？‼⁇⁈⁉!?"
        U"・：；:;"
        U"。．.、，,"
        U"ヽヾゝゞ々〻"
        U"ー"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ‥⋯";
    return list.find(c) != std::u32string::npos || (c >= 0xFF67 && c <= 0xFF70);
}

inline bool noEnd(char32_t c) {
    static const std::u32string list = U"‘“（〔［｛〈《「『【〘〖〝｟«([{";
    return list.find(c) != std::u32string::npos;
}

inline bool katakana(char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0x31F0 && c <= 0x31FF); }

// Phrase marks: where the layout best breaks a line; never drawn.
inline bool invisible(char32_t c) { return c == 0x200B; }

}  // namespace linerules
