/*
 * Reads the device profile once, derives the system name, tablet flag and version text from it,
 * and answers later questions from that stored result. Version texts are compared as three
 * numbers, part by part from the left. A profile that changes after the first question has no
 * effect until the stored result is reset.
 */
#include "lib/OSInfo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "rt/platform.h"

namespace game {
namespace {

struct Info {
    std::string os;
    std::string ver;
    bool ipad = false;
};

// osName() and osVer() return references into this object, so a reference kept across
// resetForTests() is no longer valid.
std::optional<Info>& cache() {
    static std::optional<Info> c;
    return c;
}

// Two spaces in a row give an empty piece, and an empty text gives one empty piece, so the result
// is never empty.
std::vector<std::string> splitSpaces(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = s.find(' ', start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

const Info& info() {
    auto& c = cache();
    if (c) return *c;
    const auto& prof = rt::DeviceProfile::current();
    Info i;
    const std::string& maker = prof.manufacturer;
    const std::string& desc = prof.os;
    if (maker.find("iOS") != std::string::npos) {
        i.os = "ios";
        i.ipad = desc.find("iPadOS") != std::string::npos;
    } else if (maker.find("Android") != std::string::npos) {
        i.os = "android";
    } else if (desc.find("Windows") != std::string::npos) {
        i.os = "windows";
    } else if (prof.platform == "ios" || prof.platform == "android" || prof.platform == "windows") {
        // A profile whose texts name no system still says which one it stands for.
        i.os = prof.platform;
        i.ipad = i.os == "ios" && desc.find("iPadOS") != std::string::npos;
    } else {
        i.os = "other";
    }
    i.ver = "-1";
    // Position of the version in the description, counted from 1: the third word in "iPhone OS
    // 17.4", the second in "iPadOS 17.4" or "Windows 10". 0 means that no version is read.
    size_t word = 0;
    if (i.os == "ios")
        word = i.ipad ? 2 : 3;
    else if (i.os == "windows")
        word = 2;
    if (word) {
        auto words = splitSpaces(desc);
        // Too few words: the version is unknown.
        if (words.size() >= word && !words[word - 1].empty()) i.ver = words[word - 1];
    }
    c = i;
    return *c;
}

// Leading digits of a piece (a leading sign counts); 0 without any. Saturates instead of overflowing.
int64_t leadingNumber(const std::string& piece) {
    size_t i = 0;
    bool neg = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
        neg = piece[i] == '-';
        ++i;
    }
    int64_t v = 0;
    bool any = false;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        any = true;
        // The bound leaves room for one more digit without overflow; once v has reached it,
        // further digits are skipped.
        if (v < INT64_MAX / 10) v = v * 10 + (piece[i] - '0');
    }
    if (!any) return 0;
    return neg ? -v : v;
}

std::array<int64_t, 3> versionParts(const std::string& ver) {
    std::array<int64_t, 3> parts{0, 0, 0};
    size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        size_t p = ver.find('.', start);
        parts[k] = leadingNumber(ver.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return parts;
}

}  // namespace

const std::string& OSInfo::osName() { return info().os; }
const std::string& OSInfo::osVer() { return info().ver; }
bool OSInfo::isIos() { return info().os == "ios"; }
bool OSInfo::isIpad() { return info().ipad; }
bool OSInfo::isAndroid() { return info().os == "android"; }
bool OSInfo::isWindows() { return info().os == "windows"; }

int OSInfo::compCurrentOSVer(const std::string& targetVer) {
    if (isAndroid()) throw std::runtime_error("Android のバージョン比較は未サポートです。");
    // An unknown version "-1" becomes {-1, 0, 0} and so ranks below any target that starts with 0
    // or more.
    return compOSVer(osVer(), targetVer);
}

// The first differing part decides. "10.2" against "9.8.1" gives 1 because 10 > 9, where comparing
// the texts would put "1" before "9".
int OSInfo::compOSVer(const std::string& ver1, const std::string& ver2) {
    auto a = versionParts(ver1), b = versionParts(ver2);
    for (int k = 0; k < 3; ++k) {
        if (a[k] > b[k]) return 1;
        if (a[k] < b[k]) return -1;
    }
    return 0;
}

void OSInfo::resetForTests() { cache().reset(); }

}  // namespace game
