// Base64 with the standard alphabet and "=" padding. Decoding is strict: only alphabet characters, a length
// that is a multiple of four and padding at the very end; anything else is malformed.
#include "rt/base64.h"

#include <array>

namespace rt::base64 {
namespace {

// Turns bytes into Base64 text and back. Both encode overloads pass their buffer to one routine
// that packs three bytes into 24 bits and cuts these into four six-bit indexes into this alphabet.
// decode goes the other way through a 256-entry table built from the same alphabet at compile
// time, so the two directions cannot drift apart, and it reports malformed text as nullopt.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes outside the alphabet, "=" among them, stay -1, which decode takes as malformed.
constexpr std::array<int8_t, 256> makeReverse() {
    std::array<int8_t, 256> r{};
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return r;
}
constexpr std::array<int8_t, 256> kReverse = makeReverse();

std::string encodeRaw(const uint8_t* p, size_t n) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((n + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    if (n - i == 1) {
        uint32_t v = uint32_t(p[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (n - i == 2) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

}  // namespace

std::string encode(const std::vector<uint8_t>& bytes) { return encodeRaw(bytes.data(), bytes.size()); }

std::string encode(const std::string& bytes) {
    return encodeRaw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Empty text is valid and gives an empty vector, not nullopt.
std::optional<std::vector<uint8_t>> decode(const std::string& text) {
    const size_t n = text.size();
    if (n % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(n / 4 * 3);
    for (size_t i = 0; i < n; i += 4) {
        const bool last = i + 4 == n;
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            // Elsewhere "=" falls through to the table and fails there.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt;  // data after padding
            v[k] = kReverse[c];
            if (v[k] < 0) return std::nullopt;
        }
        const uint32_t bits = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        out.push_back(static_cast<uint8_t>(bits >> 16));
        // Each "=" drops one byte: "TQ==" has the values 19 and 16, so bits >> 16 is 77 and only
        // that byte is kept.
        if (pad < 2) out.push_back(static_cast<uint8_t>(bits >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(bits));
    }
    return out;
}

}  // namespace rt::base64
