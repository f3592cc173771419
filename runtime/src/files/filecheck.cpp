#include "rt/filecheck.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "rt/files.h"

namespace rt::files {

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// Reads up to n bytes at the offset; the number read.
size_t readAt(std::ifstream& in, int64_t offset, uint8_t* out, size_t n) {
    in.clear();
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount());
}

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// A PNG: its signature first and its closing chunk (IEND) last.
std::string pngDamage(std::ifstream& in, int64_t size) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t head[8] = {};
    if (readAt(in, 0, head, 8) < 8 || std::memcmp(head, sig, 8) != 0) return "undecodable";
    uint8_t tail[12] = {};
    if (size < 8 + 12 || readAt(in, size - 12, tail, 12) < 12 || std::memcmp(tail + 4, "IEND", 4) != 0)
        return "cut short";
    return "";
}

// A WAV: "RIFF", the size of the rest, "WAVE"; the file holds at least that size.
std::string wavDamage(std::ifstream& in, int64_t size) {
    uint8_t head[12] = {};
    if (readAt(in, 0, head, 12) < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return "undecodable";
    if (int64_t(le32(head + 4)) + 8 > size) return "cut short";
    return "";
}

// An SQLite database: its header, and whole pages up to the size the header records.
std::string sqliteDamage(std::ifstream& in, int64_t size) {
    uint8_t head[100] = {};
    if (readAt(in, 0, head, 100) < 100 || std::memcmp(head, "SQLite format 3", 16) != 0) return "undecodable";
    const uint32_t raw = uint32_t(head[16]) << 8 | head[17];
    const int64_t page = raw == 1 ? 65536 : raw;
    if (page < 512 || (page & (page - 1)) != 0) return "undecodable";
    if (size % page != 0) return "cut short";
    // The recorded page count is valid when the change counter matches its "valid for" copy.
    if (be32(head + 24) == be32(head + 92) && int64_t(be32(head + 28)) * page > size) return "cut short";
    return "";
}

}  // namespace

std::string textDamage(const std::string& text) {
    if (text.empty()) return "empty";
    // UTF-8: a sequence broken at the very end is a file cut short, one broken inside is undecodable.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || (len == 2 && c < 0xC2) || (len == 4 && c > 0xF4)) return "undecodable";
        for (size_t k = 1; k < len; ++k) {
            if (i + k >= n) return "cut short";
            if ((p[i + k] & 0xC0) != 0x80) return "undecodable";
        }
        i += len;
    }
    if (text.back() != '\n' && text.back() != '\r') return "cut short";
    return "";
}

std::string damage(const std::string& path) {
    const int64_t size = files::size(path);
    if (size < 0) return "missing";
    if (size == 0) return "empty";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing";
    if (endsWith(path, ".png")) return pngDamage(in, size);
    if (endsWith(path, ".wav")) return wavDamage(in, size);
    if (endsWith(path, ".db")) return sqliteDamage(in, size);
    auto text = files::readText(path);
    if (!text) return "missing";
    return textDamage(*text);
}

}  // namespace rt::files
