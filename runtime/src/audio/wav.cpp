/*
 * Turns WAV files into interleaved float samples, measures a file's length without decoding it,
 * and writes 16-bit captures. decodeWav has SDL load and convert the whole file, while wavLengthMs
 * walks the chunks itself and returns -1 for whatever it doesn't handle. WavWriter first puts out
 * a header with a data size of zero, appends samples, and on close goes back to fill in the real
 * size.
 */
#include "wav.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt::audio_detail {

std::shared_ptr<Pcm> decodeWav(const std::string& path, std::string* error) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Frees SDL's buffer on each return below, the failures included.
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buf, [](Uint8* p) { SDL_FreeWAV(p); });
    if (spec.channels < 1 || spec.channels > 2 || spec.freq < 4000 || spec.freq > 192000) {
        if (error)
            *error = "unsupported layout (" + std::to_string(spec.channels) + " channels, " +
                     std::to_string(spec.freq) + " Hz)";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Rate and channel count are the same on both sides, so only the sample format changes here.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    // Drops an incomplete last frame: with 16-bit stereo a frame is 4 bytes, so 1003 bytes become
    // 1000.
    len -= len % static_cast<Uint32>(frameBytes);
    if (len == 0) {
        if (error) *error = "no samples";
        return nullptr;
    }
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = spec.freq;
    pcm->channels = spec.channels;
    // SDL converts in place, so the buffer must have room for the largest intermediate size, len
    // times len_mult.
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buf, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // len_cvt is set by SDL_ConvertAudio; when no conversion was needed, the input length stands.
    const size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : static_cast<size_t>(len);
    pcm->samples.resize(outBytes / sizeof(float));
    std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(float));
    for (float& s : pcm->samples)
        if (!std::isfinite(s)) s = 0;
    return pcm;
}

double wavLengthMs(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> owned(f, std::fclose);
    auto u32 = [](const uint8_t* b) {
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    };
    auto u16 = [](const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8; };
    uint8_t head[12];
    if (std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(f);
    if (size < 12 || std::fseek(f, 12, SEEK_SET) != 0) return -1;
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    // at is the offset of a chunk's 8-byte header, and the file position matches it at the start
    // of each pass.
    for (long at = 12; at + 8 <= size;) {
        uint8_t ch[8];
        if (std::fread(ch, 1, 8, f) != 8) return -1;
        const uint32_t len = u32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            uint8_t fmt[16];
            if (len < 16 || std::fread(fmt, 1, 16, f) != 16) return -1;
            format = u16(fmt), channels = u16(fmt + 2), rate = u32(fmt + 4), bits = u16(fmt + 14);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            // Format 1 is integer PCM, 3 is float. A data chunk that comes before "fmt " finds
            // format still 0 and ends in -1.
            const bool plain = (format == 1 && (bits == 8 || bits == 16 || bits == 32)) || (format == 3 && bits == 32);
            if (!plain || channels < 1 || channels > 2 || rate < 4000 || rate > 192000) return -1;
            if (int64_t(len) > int64_t(size) - (at + 8)) return -1;  // cut short: decodeWav tells what it holds
            // 176400 bytes of 16-bit stereo are 44100 frames, at 44100 Hz 1000 ms.
            const uint32_t frames = len / (bits / 8 * channels);
            if (frames == 0) return -1;
            return 1000.0 * double(frames) / double(rate);
        }
        // Chunks are padded to an even length: one of 5 bytes moves at by 14. The absolute seek
        // also skips fmt bytes beyond the 16 read.
        at += 8 + int64_t(len) + (len & 1);
        if (at > size || std::fseek(f, at, SEEK_SET) != 0) return -1;
    }
    return -1;
}

namespace {
// Byte by byte, so the file is little-endian on any host.
void put16(std::FILE* f, uint16_t v) {
    uint8_t b[2] = {uint8_t(v & 0xFF), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v) {
    uint8_t b[4] = {uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF), uint8_t((v >> 16) & 0xFF), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
}  // namespace

WavWriter::WavWriter(const std::string& path, int rate, int channels) : rate_(rate), channels_(channels) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_) writeHeader();
}

WavWriter::~WavWriter() { close(); }

void WavWriter::writeHeader() {
    // Capped so that 36 + data still fits the 32-bit RIFF size.
    const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(dataBytes_, 0xFFFFFFFFull - 36));
    std::fwrite("RIFF", 1, 4, file_);
    put32(file_, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, file_);
    put32(file_, 16);
    put16(file_, 1);
    put16(file_, static_cast<uint16_t>(channels_));
    put32(file_, static_cast<uint32_t>(rate_));
    put32(file_, static_cast<uint32_t>(rate_ * channels_ * 2));
    put16(file_, static_cast<uint16_t>(channels_ * 2));
    put16(file_, 16);
    std::fwrite("data", 1, 4, file_);
    put32(file_, data);
}

void WavWriter::write(const float* samples, size_t count) {
    if (!file_) return;
    std::vector<uint8_t> out(count * 2);
    for (size_t i = 0; i < count; ++i) {
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 maps -1 and 1 to -32767 and 32767, so neither end overflows int16_t.
        auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f)));
        out[2 * i] = static_cast<uint8_t>(v & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    std::fwrite(out.data(), 1, out.size(), file_);
    dataBytes_ += out.size();
}

// Runs again from the destructor; the null file_ makes a second call do nothing.
void WavWriter::close() {
    if (!file_) return;
    std::fflush(file_);
    std::fseek(file_, 0, SEEK_SET);
    // Same 44 bytes as the first header, so it overwrites that one exactly and leaves the samples
    // alone.
    writeHeader();
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace rt::audio_detail
