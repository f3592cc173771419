#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt::base64 {
std::string encode(const std::vector<uint8_t>& bytes);
std::string encode(const std::string& bytes);
// nullopt on malformed input.
std::optional<std::vector<uint8_t>> decode(const std::string& text);
}  // namespace rt::base64
