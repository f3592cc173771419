#pragma once
// The limiter on the mixer's sum: below kThreshold the signal passes untouched; above it a gain that falls
// within a few milliseconds and recovers over kReleaseMs brings loud passages down, and a soft knee between
// kThreshold and kCeiling takes the few samples of an attack, so that no output sample reaches full scale
// whatever the number and the volume of the channels.
#include <cstddef>

namespace rt::audio_detail {

class Limiter {
  public:
    static constexpr float kThreshold = 0.8f;  // levels at or below pass unchanged
    static constexpr float kCeiling = 0.95f;   // no output sample goes beyond
    static constexpr double kAttackMs = 1.5;   // time constant of the gain going down
    static constexpr double kReleaseMs = 250;  // time constant of the gain coming back
    void reset(int rate);
    // In place, on frames x channels interleaved samples; NaN becomes 0.
    void process(float* samples, size_t frames, int channels);
    float gain() const { return gain_; }

  private:
    float gain_ = 1;
    float attack_ = 1, release_ = 0;  // per-sample smoothing coefficients
};

}  // namespace rt::audio_detail
