// Makes every sound of the game into a folder: 22050 Hz mono 16-bit WAV files and manifest.json
// (class name -> file name relative to the manifest).
// Usage: cafe_soundgen OUTPUT_DIR
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "effects.h"
#include "music.h"

namespace {

// Assembles the whole file in memory, puts it under a temporary name and renames that, so the
// final name only ever appears through the rename. An empty buffer still gives a 44-byte header
// with a data size of zero.
bool writeWav(const std::filesystem::path& path, const soundgen::Buf& b) {
    std::vector<uint8_t> out;
    // Emits the low bytes of v, least significant first, as RIFF requires, whatever the host's
    // byte order: put(0x0102, 2) appends 02 01.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    };
    // Two bytes per sample. The RIFF size counts what follows its own field, so 22050 samples give
    // 44100 data bytes and a RIFF size of 44136.
    const uint32_t data = static_cast<uint32_t>(b.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(soundgen::SR, 4);
    put(soundgen::SR * 2, 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(data, 4);
    for (float s : b) {
        // Without the clamp 1.2 would scale to 39320, which does not fit in int16_t and would come
        // out as a loud negative sample.
        const float c = std::fmax(-1.0f, std::fmin(1.0f, s));
        put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))), 2);
    }
    const auto tmp = path.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary);
        f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: cafe_soundgen OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error code keeps this call from throwing outside the try block; a folder that could not
    // be made shows up when the first WAV cannot be written.
    std::filesystem::create_directories(dir, ec);
    try {
        nlohmann::json manifest = nlohmann::json::object();
        auto emit = [&](const std::vector<soundgen::Track>& tracks) {
            for (const auto& t : tracks) {
                const std::string file = t.name + ".wav";
                if (!writeWav(dir / file, t.samples)) throw std::runtime_error("cannot write " + (dir / file).string());
                manifest[t.name] = file;
            }
        };
        // The first failure throws, so the manifest is written last and only when each file it
        // lists has been written.
        emit(soundgen::makeEffects());
        emit(soundgen::makeMusic());
        const auto tmp = (dir / "manifest.json.tmp").string();
        {
            std::ofstream f(tmp);
            f << manifest.dump(2) << "\n";
            if (!f) throw std::runtime_error("cannot write " + tmp);
        }
        std::filesystem::rename(tmp, dir / "manifest.json");
    } catch (const std::exception& e) {
        std::cerr << "cafe_soundgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
