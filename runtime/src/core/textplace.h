#pragma once
// "line L, column C" of a byte offset in a text, for the messages about malformed files.
#include <cstddef>
#include <string>

namespace rt::detail {

inline std::string textPlace(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace rt::detail
