/*
 * Builds instrument notes and drum hits as sample buffers and supplies the mixing, filtering,
 * fading and reverb steps used to shape them. A note goes through voice(), which picks a generator
 * (decaying partials, swept or sustained oscillators, plucked delay line, noise), applies an
 * envelope and scales the result by velocity; drum() does the same for percussion. Filters, fades
 * and envelopes work in place, so their order matters. Random excitation comes from the caller's
 * Rng, whose state advances with each noise sample drawn, so adding or reordering noisy sounds
 * changes what later ones receive.
 */
#include "synth.h"

#include <algorithm>
#include <array>

namespace soundgen {

void mixAt(Buf& dst, const Buf& src, size_t at, float gain) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

// Adds src so that whatever passes the loop's end lands at its beginning, which lets a ringing
// note cross the seam. With loopLen 1000, at 900 and 300 source samples, the first 100 go to
// 900..999 and the other 200 to 0..199. loopLen must be above zero if src has samples.
void mixWrapped(Buf& dst, const Buf& src, size_t at, float gain, size_t loopLen) {
    if (dst.size() < loopLen) dst.resize(loopLen, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[(at + i) % loopLen] += src[i] * gain;
}

// One-pole smoother: each output moves a fraction of the way towards the input. The state starts
// at zero, and running it twice, as the Pad voice does, gives a steeper cut.
void lowpass(Buf& b, double cutoffHz) {
    const double a = 1.0 - std::exp(-2.0 * PI * cutoffHz / SR);
    double y = 0;
    for (float& s : b) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

// Tracks the low part with the same one-pole smoother as lowpass() and subtracts it from the
// input.
void highpass(Buf& b, double cutoffHz) {
    const double a = 1.0 - std::exp(-2.0 * PI * cutoffHz / SR);
    double low = 0;
    for (float& s : b) {
        low += a * (s - low);
        s = static_cast<float>(s - low);
    }
}

void bandpass(Buf& b, double centreHz, double q) {
    // Keeps the centre below half the sample rate. Beyond that sin(w) turns negative, alpha with
    // it, and the feedback would grow instead of decaying.
    centreHz = std::min(centreHz, SR * 0.45);
    const double w = 2.0 * PI * centreHz / SR, alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1 + alpha, b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& s : b) {
        // The x1 coefficient of this band-pass is zero, so it has no term here, but x1 must still
        // be kept because it becomes x2 on the next sample.
        const double x = s, y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        s = static_cast<float>(y);
    }
}

void normalise(Buf& b, float peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    // A silent or empty buffer has no peak to scale by; returning here avoids dividing by zero.
    if (m <= 0) return;
    const float g = peak / m;
    for (float& s : b) s *= g;
}

// Counts back from the end, so the last sample becomes exactly zero. With n = 4 the final gains
// are 0.75, 0.5, 0.25, 0. A fade longer than the buffer is cut to its length.
void fadeOut(Buf& b, double seconds) {
    const size_t n = std::min(b.size(), samples(seconds));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void fadeIn(Buf& b, double seconds) {
    const size_t n = std::min(b.size(), samples(seconds));
    for (size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(n);
}

namespace {

// A mono room after the well-known comb + all-pass design, tuned for 22050 Hz.
class Room {
  public:
    // The line lengths all differ, so the echoes of the separate lines do not pile up at one
    // spacing. At 22050 Hz the shortest comb, 558 samples, repeats about every 25 ms. The room
    // value is the comb feedback and must stay below 1 for the sound to die away.
    explicit Room(float room) : feedback_(room) {
        const std::array<int, 6> combs = {558, 594, 638, 678, 711, 745};
        const std::array<int, 3> alls = {278, 220, 170};
        for (int d : combs) comb_.push_back({std::vector<float>(static_cast<size_t>(d), 0.0f), 0, 0.0f});
        for (int d : alls) all_.push_back({std::vector<float>(static_cast<size_t>(d), 0.0f), 0, 0.0f});
    }
    // Feeds one sample through the combs in parallel, then through the all-passes in series, and
    // returns the wet signal without the dry input.
    float process(float in) {
        float out = 0;
        for (auto& c : comb_) {
            float& slot = c.line[c.pos];
            // The slot holds what was written one line length ago, so it has to be copied before
            // the new value overwrites it.
            const float y = slot;
            // Smoothing inside the feedback path makes high frequencies fade sooner than low ones
            // on each trip round the line.
            c.store = y * (1 - damp_) + c.store * damp_;
            slot = in * 0.03f + c.store * feedback_;
            c.pos = (c.pos + 1) % c.line.size();
            out += y;
        }
        for (auto& a : all_) {
            float& slot = a.line[a.pos];
            const float y = slot;
            slot = out + y * 0.5f;
            a.pos = (a.pos + 1) % a.line.size();
            out = y - out;
        }
        return out;
    }

  private:
    struct Line {
        std::vector<float> line;
        size_t pos;
        // Smoothed feedback of a comb; the all-pass lines leave it at zero.
        float store;
    };
    std::vector<Line> comb_, all_;
    float feedback_;
    float damp_ = 0.3f;
};

}  // namespace

// Keeps the buffer length, so the loop point stays put. The first pass discards its output and
// leaves the samples dry; the second then starts with the tail of the end already sounding.
void loopReverb(Buf& b, float wet, float room) {
    Room r(room);
    for (float s : b) r.process(s);  // first pass: fills the room with the loop's end
    for (float& s : b) s += wet * r.process(s);
}

void reverb(Buf& b, float wet, float room, double tailSeconds) {
    b.resize(b.size() + samples(tailSeconds), 0.0f);
    Room r(room);
    for (float& s : b) s += wet * r.process(s);
    // The room may still be ringing when the added tail runs out, so up to the last 50 ms are
    // ramped to zero to prevent a click.
    fadeOut(b, std::min(tailSeconds, 0.05));
}

// Sums decaying sines. Ratio multiplies hz, and decay is a rate per second: 2.2 leaves about 11%
// of the amplitude after one second. Zero decay gives a steady tone, which saws() relies on.
Buf partials(double hz, double seconds, const std::vector<Partial>& ps, double attack) {
    Buf b(samples(seconds), 0.0f);
    for (const auto& p : ps) {
        const double f = hz * p.ratio;
        // Partials close to or above half the sample rate would fold back as false pitches, so
        // they are dropped.
        if (f >= SR * 0.45) continue;
        const double w = 2.0 * PI * f / SR;
        const double c = std::cos(w), s = std::sin(w);
        double x = 1, y = 0;  // rotating phasor: y = sin(n w)
        const double dk = std::exp(-p.decay / SR);
        double env = p.amp;
        for (size_t i = 0; i < b.size(); ++i) {
            b[i] += static_cast<float>(y * env);
            // Rotating by a fixed angle replaces a sine call per sample. The new x is held in nx
            // because the y line still needs the old one.
            const double nx = x * c - y * s;
            y = x * s + y * c;
            x = nx;
            env *= dk;
            if ((i & 1023) == 0) {  // keep the phasor on the unit circle
                const double m = std::sqrt(x * x + y * y);
                x /= m;
                y /= m;
            }
        }
    }
    const size_t a = samples(attack);
    for (size_t i = 0; i < a && i < b.size(); ++i) b[i] *= static_cast<float>(i) / static_cast<float>(a);
    return b;
}

// Glides by equal ratios in equal times, so both frequencies must be above zero. From 120 to 45 Hz
// the halfway pitch is about 73.5 Hz, not 82.5.
Buf sweep(double hz0, double hz1, double seconds, double decay) {
    Buf b(samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double f = hz0 * std::pow(hz1 / hz0, t / seconds);
        // Summing phase steps keeps the wave continuous while the frequency moves.
        phase += 2 * PI * f / SR;
        b[i] = static_cast<float>(std::sin(phase) * std::exp(-decay * t));
    }
    fadeIn(b, 0.001);
    return b;
}

Buf noiseBurst(Rng& rng, double seconds, double centreHz, double q, double attack, double decay) {
    Buf b(samples(seconds));
    for (float& s : b) s = rng.next();
    // Filtering comes before the envelope, so the filter's own build-up and ringing are shaped by
    // it too.
    bandpass(b, centreHz, q);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Rises linearly, then decays from the end of the attack. With attack 0.012 and decay 13
        // it peaks at 12 ms and is down to 1/e near 89 ms. The zero-attack branch avoids 0/0 at
        // the first sample.
        const double env =
            (attack > 0 ? std::min(1.0, t / attack) : 1.0) * std::exp(-decay * std::max(0.0, t - attack));
        b[i] *= static_cast<float>(env);
    }
    return b;
}

namespace {

// Plucked string: a delay line one period long, fed back through an averaging filter.
Buf pluck(double hz, double seconds, double t60, double brightness, Rng& rng) {
    Buf y(samples(seconds), 0.0f);
    // Averaging two neighbouring points adds half a sample of delay, so that half is taken off
    // here to keep the pitch. At 22050 Hz a 220.5 Hz string has a period of 100 and d = 99.5.
    const double d = SR / hz - 0.5;
    // Enough noise is laid down first that the loop never reads before the buffer. With d = 99.5,
    // p is 102 and the first reads are at 2.5 and 1.5.
    const size_t p = static_cast<size_t>(std::ceil(d)) + 2;
    double lp = 0;
    for (size_t i = 0; i < p && i < y.size(); ++i) {
        // Brightness is the smoothing factor of the noise: 1 leaves it raw, smaller values give a
        // duller pluck.
        lp += brightness * (rng.next() - lp);
        y[i] = static_cast<float>(lp);
    }
    const double rho = std::pow(0.001, 1.0 / (t60 * SR));
    // Reads between samples by linear interpolation; rounding the delay to whole samples would put
    // high notes out of tune.
    auto at = [&](double t) {
        const size_t k = static_cast<size_t>(t);
        const double fr = t - static_cast<double>(k);
        return y[k] * (1 - fr) + y[k + 1] * fr;
    };
    for (size_t n = p; n < y.size(); ++n) {
        const double t = static_cast<double>(n) - d;
        y[n] = static_cast<float>(rho * 0.5 * (at(t) + at(t - 1)));
    }
    // Remove the offset of the excitation and soften the very start.
    highpass(y, 30);
    fadeIn(y, 0.002);
    return y;
}

// Applies a gate: full level while held, then an exponential release.
void release(Buf& b, double held, double rate) {
    const size_t h = samples(held);
    for (size_t i = h; i < b.size(); ++i) b[i] *= static_cast<float>(std::exp(-rate * static_cast<double>(i - h) / SR));
}

// Linear ramps at both ends, multiplied together, so a note shorter than its attack never reaches
// full level. The gain hits zero at held + rel; callers in voice() make their buffers just that
// long, so change both together. The minimum of one sample avoids dividing by zero.
void attackRelease(Buf& b, double attack, double held, double rel) {
    const size_t a = std::max<size_t>(1, samples(attack)), h = samples(held), r = std::max<size_t>(1, samples(rel));
    for (size_t i = 0; i < b.size(); ++i) {
        double g = i < a ? static_cast<double>(i) / static_cast<double>(a) : 1.0;
        if (i >= h) g *= std::max(0.0, 1.0 - static_cast<double>(i - h) / static_cast<double>(r));
        b[i] *= static_cast<float>(g);
    }
}

// A sustained tone of harmonics with vibrato; `bend` starts the pitch that many semitones off.
Buf sustained(double hz, double seconds, const std::vector<double>& amps, double vibHz, double vibDepth,
              double vibDelay, double bend, double bendTime) {
    Buf b(samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Vibrato depth is a fraction of the frequency (0.004 is 0.4% either way) and grows from
        // nothing over 0.3 s once the delay has passed.
        const double vib = vibDepth * std::min(1.0, std::max(0.0, (t - vibDelay) / 0.3)) * std::sin(2 * PI * vibHz * t);
        // The offset shrinks linearly to zero. A bend of -0.7 over 0.12 s starts at about 0.96 of
        // the pitch and is at -0.35 semitones after 0.06 s.
        const double bendNow = bendTime > 0 ? bend * std::max(0.0, 1.0 - t / bendTime) : 0.0;
        const double f = hz * std::pow(2.0, bendNow / 12.0) * (1 + vib);
        phase += 2 * PI * f / SR;
        double s = 0;
        for (size_t k = 0; k < amps.size(); ++k)
            if (f * static_cast<double>(k + 1) < SR * 0.45) s += amps[k] * std::sin(phase * static_cast<double>(k + 1));
        b[i] = static_cast<float>(s);
    }
    return b;
}

// Harmonics at 1/k amplitude approximate a sawtooth. Each detune factor adds a slightly shifted
// copy that beats against the others, and dividing by their number keeps the level from growing
// with it.
Buf saws(double hz, double seconds, const std::vector<double>& detune, int harmonics) {
    Buf b(samples(seconds), 0.0f);
    for (double dt : detune) {
        std::vector<Partial> ps;
        for (int k = 1; k <= harmonics; ++k) ps.push_back({k * dt, 1.0 / k, 0.0});
        const Buf one = partials(hz, seconds, ps, 0.0);
        for (size_t i = 0; i < b.size(); ++i) b[i] += one[i] / static_cast<float>(detune.size());
    }
    return b;
}

}  // namespace

// The result usually outlasts len because of its release or ring, so the caller must allow for
// overlap with the next note. Marimba and Pizz ignore len and have fixed durations.
Buf voice(Inst inst, double midi, double len, float vel, Rng& rng) {
    const double hz = midiHz(midi);
    Buf b;
    switch (inst) {
        case Inst::EPiano: {
            const double dur = len + 0.7;
            b.resize(samples(dur));
            double pc = 0, pm = 0;
            for (size_t i = 0; i < b.size(); ++i) {
                const double t = static_cast<double>(i) / SR;
                pc += 2 * PI * hz / SR;
                pm += 2 * PI * hz / SR;
                // Modulator and carrier run at the same frequency, so the overtones stay harmonic.
                // The index falls from 2.0 to 0.2 at full velocity, and softer notes are duller as
                // well as quieter.
                const double index = (1.8 * std::exp(-t * 5) + 0.2) * vel;
                double s = std::sin(pc + index * std::sin(pm));
                if (hz * 7 < SR * 0.45) s += 0.07 * std::sin(pc * 7) * std::exp(-t * 28);
                b[i] = static_cast<float>(s * std::exp(-t * 1.6));
            }
            fadeIn(b, 0.002);
            // The extra 0.7 s at rate 9 brings the gain down to about 0.002 before the buffer
            // ends. The other gated voices pair their added time and rate in the same way.
            release(b, len, 9);
            break;
        }
        case Inst::Piano: {
            std::vector<Partial> ps;
            const double scale = std::sqrt(hz / 262.0);
            for (int k = 1; k <= 10; ++k) {
                // Upper partials are stretched slightly sharp, as on a stiff string: the tenth
                // sits at about 10.2 times the fundamental instead of 10.
                const double ratio = k * std::sqrt(1 + 0.0004 * k * k);
                ps.push_back({ratio, 1.0 / std::pow(k, 1.4) * (k == 2 ? 1.3 : 1.0), (0.9 + 0.8 * k) * scale});
            }
            // Notes over 4 s are released at 4 s; the buffer length and the release must both use
            // this capped value.
            const double held = std::min(len, 4.0);
            b = partials(hz, held + 0.5, ps, 0.003);
            Buf hammer = noiseBurst(rng, 0.01, std::min(4000.0, hz * 6), 1.0, 0.0005, 400);
            mixAt(b, hammer, 0, 0.15f);
            release(b, held, 11);
            break;
        }
        case Inst::Bass: {
            b = partials(hz, len + 0.2, {{1, 1, 2.2}, {2, 0.35, 3.5}, {3, 0.12, 6}}, 0.008);
            release(b, len, 25);
            break;
        }
        case Inst::Pad: {
            b = saws(hz, len + 0.8, {1.0, 1.004, 0.996}, 12);
            lowpass(b, 1600);
            lowpass(b, 2400);
            attackRelease(b, 0.35, len, 0.8);
            break;
        }
        case Inst::Strings: {
            Buf a = sustained(hz, len + 0.45, {1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.12, 0.1}, 5.2, 0.004, 0.2, 0, 0);
            // A second layer, slightly sharp and with its own vibrato rate, drifts against the
            // first and sounds more like several players.
            Buf c = sustained(hz * 1.003, len + 0.45, {1, 0.5, 0.33, 0.25, 0.2, 0.16}, 4.7, 0.005, 0.25, 0, 0);
            mixAt(a, c, 0, 0.8f);
            lowpass(a, 2600);
            attackRelease(a, 0.18, len, 0.45);
            b = a;
            break;
        }
        case Inst::Celesta: {
            b = partials(hz, len + 1.2, {{1, 1, 2.6}, {2, 0.35, 4}, {3, 0.12, 7}, {4.07, 0.08, 10}}, 0.001);
            release(b, len + 0.3, 6);
            break;
        }
        case Inst::Marimba: {
            b = partials(hz, 1.0, {{1, 1, 6}, {3.93, 0.25, 18}, {9.2, 0.06, 40}}, 0.001);
            mixAt(b, noiseBurst(rng, 0.01, std::min(5000.0, hz * 4), 1.5, 0.0005, 500), 0, 0.08f);
            break;
        }
        case Inst::Flute:
        case Inst::Shakuhachi: {
            const bool sh = inst == Inst::Shakuhachi;
            const double dur = len + (sh ? 0.2 : 0.12);
            b = sustained(hz, dur, sh ? std::vector<double>{1, 0.18, 0.05} : std::vector<double>{1, 0.25, 0.08},
                          sh ? 4.5 : 5.0, sh ? 0.006 : 0.0035, sh ? 0.25 : 0.15, sh ? -0.7 : 0.0, sh ? 0.12 : 0.0);
            // The breath has the same length as the tone and is mixed in before the envelope, so
            // both start and stop together.
            Buf breath(b.size());
            for (float& s : breath) s = rng.next();
            bandpass(breath, hz * 2, sh ? 2.5 : 3.0);
            mixAt(b, breath, 0, sh ? 0.2f : 0.15f);
            attackRelease(b, sh ? 0.1 : 0.05, len, sh ? 0.2 : 0.12);
            break;
        }
        case Inst::Koto: {
            b = pluck(hz, std::min(len + 1.5, 2.5), 1.8, 0.9, rng);
            break;
        }
        case Inst::Guitar: {
            b = pluck(hz, std::min(len + 0.8, 2.0), 1.2, 0.45, rng);
            release(b, len + 0.2, 6);
            break;
        }
        case Inst::Pizz: {
            b = pluck(hz, 0.5, 0.35, 0.6, rng);
            break;
        }
        case Inst::Clarinet: {
            b = sustained(hz, len + 0.1, {1, 0.05, 0.45, 0.04, 0.22, 0.03, 0.1, 0.02, 0.05}, 5.0, 0.002, 0.3, 0, 0);
            lowpass(b, 3000);
            attackRelease(b, 0.035, len, 0.1);
            break;
        }
    }
    for (float& s : b) s *= vel;
    return b;
}

// Each hit has a fixed length, and vel scales the finished sound. The noise bursts mixed in are
// shorter than the tone beneath them, so they sharpen the strike without lengthening the buffer.
Buf drum(Drum d, float vel, Rng& rng) {
    Buf b;
    switch (d) {
        case Drum::Kick:
            b = sweep(120, 45, 0.35, 11);
            mixAt(b, noiseBurst(rng, 0.006, 2500, 0.8, 0.0005, 600), 0, 0.3f);
            break;
        case Drum::Brush: b = noiseBurst(rng, 0.28, 3500, 0.6, 0.012, 13); break;
        case Drum::Hat: b = noiseBurst(rng, 0.12, 8000, 1.0, 0.0005, 40); break;
        case Drum::Shaker: b = noiseBurst(rng, 0.1, 6000, 1.2, 0.015, 32); break;
        case Drum::Rim:
            b = partials(1700, 0.08, {{1, 1, 70}, {0.53, 0.6, 50}}, 0.0003);
            mixAt(b, noiseBurst(rng, 0.01, 3000, 1.0, 0.0003, 400), 0, 0.4f);
            break;
        case Drum::TickHi:
        case Drum::TickLo: {
            // The two ticks share everything but their base pitch.
            const double hz = d == Drum::TickHi ? 1250 : 930;
            b = partials(hz, 0.09, {{1, 1, 48}, {2.72, 0.35, 80}}, 0.0003);
            mixAt(b, noiseBurst(rng, 0.005, 4000, 1.0, 0.0002, 800), 0, 0.25f);
            break;
        }
        case Drum::Taiko:
            b = sweep(95, 58, 0.9, 4.5);
            {
                Buf skin = noiseBurst(rng, 0.2, 250, 0.7, 0.001, 18);
                mixAt(b, skin, 0, 0.5f);
            }
            break;
        case Drum::Chime: b = partials(midiHz(88), 2.0, {{1, 1, 1.6}, {2.76, 0.3, 3}, {5.4, 0.1, 6}}, 0.001); break;
    }
    for (float& s : b) s *= vel;
    return b;
}

}  // namespace soundgen
