/*
 * Turns float samples into 16-bit little-endian PCM bytes and back. writeWav lays a fixed 44-byte
 * header before the samples; readWav walks the chunks of a file and fills a Wav, whose measures
 * work on the interleaved samples. Both directions scale by 32767, so a sample within -1..1 comes
 * back to within about half a step of 1/32767.
 */
#pragma once
// 16-bit PCM WAV files for the sound tests: fixtures to play and captures to measure.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct Wav {
    int rate = 0, channels = 0;
    std::vector<float> samples;  // interleaved, -1..1
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    // RMS of the first channel over [fromMs, toMs).
    double rms(double fromMs, double toMs) const {
        // Times become frame indexes by truncation and the end is cut to the track: at 22050 Hz, 0
        // to 100 ms covers frames 0 to 2204. An empty range yields 0 instead of a division by
        // zero.
        const size_t a = static_cast<size_t>(fromMs * rate / 1000),
                     b = std::min(frames(), static_cast<size_t>(toMs * rate / 1000));
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += samples[i * channels] * samples[i * channels];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
    }
    double peak() const {
        double m = 0;
        for (float s : samples) m = std::max(m, static_cast<double>(std::fabs(s)));
        return m;
    }
};

inline bool writeWav(const std::string& path, int rate, int channels, const std::vector<float>& samples) {
    std::ofstream f(path, std::ios::binary);
    // Writes the low n bytes of v, least significant first: 44100 (0xAC44) in 4 bytes goes out as
    // 44 AC 00 00.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte head: 4 bytes of WAVE, 24 of the format chunk and 8
    // of the data head make 36.
    put(36 + data, 4);
    f.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    f.write("data", 4);
    put(data, 4);
    // Clamping comes before scaling so that the 16-bit cast cannot wrap: 1.5 is stored as 32767.
    for (float s : samples)
        put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::fmax(-1.f, std::fmin(1.f, s)) * 32767))), 2);
    return static_cast<bool>(f);
}

// A sine of the given amplitude, mono.
inline std::vector<float> tone(int rate, double ms, double hz, double amp) {
    std::vector<float> out(static_cast<size_t>(ms * rate / 1000));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(amp * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return out;
}

inline Wav readWav(const std::string& path) {
    Wav w;
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t o) { return static_cast<uint32_t>(b[o] | (b[o + 1] << 8)); };
    auto u32 = [&](size_t o) { return u16(o) | (u16(o + 2) << 16); };
    // A file that can't be opened gives no bytes and ends here too, with rate, channels and
    // samples all empty.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return w;
    size_t o = 12;
    int bits = 0;
    // Unknown chunks are stepped over. Samples are taken only once a format chunk has set bits to
    // 16, so that chunk has to come first.
    while (o + 8 <= b.size()) {
        const uint32_t len = u32(o + 4);
        if (std::memcmp(b.data() + o, "fmt ", 4) == 0 && o + 24 <= b.size()) {
            w.channels = static_cast<int>(u16(o + 10));
            w.rate = static_cast<int>(u32(o + 12));
            bits = static_cast<int>(u16(o + 22));
        } else if (std::memcmp(b.data() + o, "data", 4) == 0 && bits == 16) {
            const size_t end = std::min(b.size(), o + 8 + len);
            for (size_t i = o + 8; i + 1 < end; i += 2) w.samples.push_back(static_cast<int16_t>(u16(i)) / 32767.0f);
        }
        // Chunks start on even offsets: a length of 5 moves on by 8 + 5 + 1 = 14 bytes.
        o += 8 + len + (len & 1);
    }
    return w;
}
