/*
 * Holds the mixed signal under full scale in two stages: one gain, shared by a frame's channels so
 * their balance stays, follows the peak, then a tanh curve bends what still exceeds the threshold.
 * The gain carries over between process calls, so a stream may be split at any frame.
 */
#include "limiter.h"

#include <algorithm>
#include <cmath>

namespace rt::audio_detail {

void Limiter::reset(int rate) {
    gain_ = 1;
    const double r = rate > 0 ? rate : 44100;
    // Share of the remaining gap closed per frame: at 44100 Hz about 0.015 for the attack.
    attack_ = static_cast<float>(1.0 - std::exp(-1000.0 / (kAttackMs * r)));
    release_ = static_cast<float>(1.0 - std::exp(-1000.0 / (kReleaseMs * r)));
}

namespace {
// Identity up to the threshold, then a curve with the same slope there that approaches the ceiling.
float knee(float x) {
    const float a = std::fabs(x);
    if (a <= Limiter::kThreshold) return x;
    constexpr float span = Limiter::kCeiling - Limiter::kThreshold;
    const float y = Limiter::kThreshold + span * std::tanh((a - Limiter::kThreshold) / span);
    return x < 0 ? -y : y;
}
}  // namespace

void Limiter::process(float* samples, size_t frames, int channels) {
    if (channels < 1) return;
    const size_t ch = static_cast<size_t>(channels);
    for (size_t f = 0; f < frames; ++f) {
        float* s = samples + f * ch;
        float peak = 0;
        for (size_t c = 0; c < ch; ++c) {
            if (!std::isfinite(s[c])) s[c] = 0;
            peak = std::max(peak, std::fabs(s[c]));
        }
        const float want = peak > kThreshold ? kThreshold / peak : 1.0f;
        // A peak of 1.6 wants gain 0.5.
        gain_ += (want - gain_) * (want < gain_ ? attack_ : release_);
        for (size_t c = 0; c < ch; ++c) s[c] = knee(s[c] * gain_);
    }
}

}  // namespace rt::audio_detail
