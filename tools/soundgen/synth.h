#pragma once
// A small synthesiser: oscillators, envelopes, filters and instrument voices that render mono float buffers.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int SR = 22050;
constexpr double PI = 3.14159265358979323846;
using Buf = std::vector<float>;

inline size_t samples(double seconds) { return static_cast<size_t>(std::lround(seconds * SR)); }
inline double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Deterministic noise so that every build makes the same files.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    uint32_t nextU() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float next() { return static_cast<float>(nextU() / 4294967295.0 * 2.0 - 1.0); }  // -1..1
    float uniform() { return static_cast<float>(nextU() / 4294967296.0); }           // 0..1
};

// Adds src into dst at sample offset `at`, growing dst as needed.
void mixAt(Buf& dst, const Buf& src, size_t at, float gain = 1.0f);
// The same, but samples beyond `loopLen` wrap around to the start (for loops without a seam).
void mixWrapped(Buf& dst, const Buf& src, size_t at, float gain, size_t loopLen);

// Filters (in place).
void lowpass(Buf& b, double cutoffHz);             // one pole
void highpass(Buf& b, double cutoffHz);            // one pole
void bandpass(Buf& b, double centreHz, double q);  // biquad
void normalise(Buf& b, float peak);
void fadeOut(Buf& b, double seconds);
void fadeIn(Buf& b, double seconds);
// Room reverb over a loop: the loop is run through twice and the second pass kept, so its tail wraps into
// its start.
void loopReverb(Buf& b, float wet, float room);
// One-shot reverb: the tail is appended.
void reverb(Buf& b, float wet, float room, double tailSeconds);

// Decaying sine partials: freq ratios, amplitudes and decay rates (1/s).
struct Partial {
    double ratio, amp, decay;
};
Buf partials(double hz, double seconds, const std::vector<Partial>& ps, double attack = 0.002);
// Sine sweep from hz0 to hz1 (exponential), with an exponential decay.
Buf sweep(double hz0, double hz1, double seconds, double decay);
// Noise shaped by a band-pass and an envelope of attack and exponential decay.
Buf noiseBurst(Rng& rng, double seconds, double centreHz, double q, double attack, double decay);

// Instrument voices. `len` is how long the note is held (seconds); the buffer includes the release.
enum class Inst {
    EPiano,
    Piano,
    Bass,
    Pad,
    Celesta,
    Marimba,
    Flute,
    Shakuhachi,
    Koto,
    Guitar,
    Strings,
    Clarinet,
    Pizz
};
Buf voice(Inst inst, double midi, double len, float vel, Rng& rng);

// Percussion.
enum class Drum { Kick, Brush, Hat, Shaker, Rim, TickHi, TickLo, Taiko, Chime };
Buf drum(Drum d, float vel, Rng& rng);

}  // namespace soundgen
