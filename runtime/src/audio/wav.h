#pragma once
// WAV decoding (through SDL) into float samples, and a small 16-bit PCM WAV writer for capture.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace rt::audio_detail {

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double lengthMs() const { return rate > 0 ? 1000.0 * static_cast<double>(frames()) / rate : 0; }
};

// Decodes a WAV file; on failure returns nullptr and a reason in *error.
std::shared_ptr<Pcm> decodeWav(const std::string& path, std::string* error);

// The length in milliseconds of a plain PCM or float WAV file (one or two channels, 4 to 192 kHz) whose samples
// are all in the file, read from its header alone; -1 for any other file (decodeWav tells what it holds).
double wavLengthMs(const std::string& path);

class WavWriter {
  public:
    WavWriter(const std::string& path, int rate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    bool ok() const { return file_ != nullptr; }
    // Interleaved float samples, clamped to -1..1 and written as 16-bit.
    void write(const float* samples, size_t count);
    void close();

  private:
    void writeHeader();
    std::FILE* file_ = nullptr;
    int rate_, channels_;
    uint64_t dataBytes_ = 0;
};

}  // namespace rt::audio_detail
