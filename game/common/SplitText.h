#pragma once
// Splitting the lists of the data files: "1,2,3" into its parts (empty parts kept, so that positions hold),
// and into numbers (each part read as Tables::toInt reads a cell: anything else is 0).
#include <string>
#include <vector>

#include "Tables.h"

namespace game {

inline std::vector<std::string> splitText(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t p = text.find(sep, start);
        out.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

inline std::vector<int> splitNumbers(const std::string& text, char sep = ',') {
    std::vector<int> out;
    for (const auto& part : splitText(text, sep)) out.push_back(Tables::toInt(part));
    return out;
}

}  // namespace game
