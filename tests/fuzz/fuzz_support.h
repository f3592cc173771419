#pragma once
// Helpers of the fuzz targets: a scratch folder of this process, whole files written and read, the input as
// text and split at its first byte.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

// A folder of its own for this process (fuzz jobs run side by side), made on first use.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("cafe-fuzz-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

inline std::string scratchFile(const std::string& name) { return scratchDir() + "/" + name; }

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input's first byte picks a case; the rest is the input of that case.
struct Picked {
    unsigned pick = 0;
    std::string rest;
};
inline Picked pick(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    return {data[0], text(data + 1, size - 1)};
}

}  // namespace fuzz
