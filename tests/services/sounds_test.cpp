// The sounds the build synthesises: every asset the game names, decodable, audible, and the music loopable.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "rt/audio.h"
#include "wav_io.h"

namespace {

const char* const kEffects[] = {"SE_BUTTON",      "SE_KETTEI",       "SE_LEAVING_STORE", "SE_ORDER",
                                "SE_PLACE_PLATE", "SE_DOOR_OPEN",    "SE_DOOR_CLOSE",    "SE_DEKIAGARI_BELL",
                                "SE_MASTER_TAP",  "SE_PAPER_FRIP",   "SE_NEW_MENU",      "SE_PHONE_CALL",
                                "SE_CAMERA",      "SE_PHONE_HANGUP", "SE_FALL_DOWN"};
const char* const kMusic[] = {"BGM_MAIN1", "BGM_MAIN2",          "BGM_MAIN3",     "BGM_MAIN4", "BGM_MAIN5",
                              "BGM_MAIN6", "BGM_AFTER_THANKYOU", "BGM_NEXT_DOOR", "BGM_ENDING"};

class GeneratedSounds : public ::testing::Test {
  protected:
    static nlohmann::json manifest() {
        std::ifstream f(std::string(CAFE_SOUNDS_DIR) + "/manifest.json");
        return nlohmann::json::parse(f);
    }
    static Wav load(const std::string& name) {
        return readWav(std::string(CAFE_SOUNDS_DIR) + "/" + manifest().at(name).get<std::string>());
    }
};

// The pitch classes heard in each quarter second of a mono track: the power at every semitone from C3 to
// B6 (Goertzel, on the track averaged down to a quarter of its rate), folded into 12 classes and scaled to
// unit length. What a listener follows as melody and harmony; drums and noise spread over all classes.
std::vector<std::array<double, 12>> chroma(const Wav& w) {
    std::vector<double> d;
    for (size_t i = 0; i + 4 <= w.samples.size(); i += 4)
        d.push_back((w.samples[i] + w.samples[i + 1] + w.samples[i + 2] + w.samples[i + 3]) / 4.0);
    const double rate = w.rate / 4.0;
    const size_t frame = static_cast<size_t>(rate / 4);
    std::vector<std::array<double, 12>> out;
    for (size_t at = 0; at + frame <= d.size(); at += frame) {
        std::array<double, 12> c{};
        for (int m = 48; m < 96; ++m) {
            const double k = 2 * std::cos(2 * M_PI * 440 * std::pow(2, (m - 69) / 12.0) / rate);
            double s1 = 0, s2 = 0;
            for (size_t i = 0; i < frame; ++i) {
                const double s0 = d[at + i] + k * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            c[static_cast<size_t>(m % 12)] += s1 * s1 + s2 * s2 - k * s1 * s2;
        }
        double norm = 0;
        for (double v : c) norm += v * v;
        norm = std::sqrt(norm) + 1e-12;
        for (double& v : c) v /= norm;
        out.push_back(c);
    }
    return out;
}

double cosine(const std::array<double, 12>& a, const std::array<double, 12>& b) {
    double dot = 0, na = 0, nb = 0;
    for (size_t k = 0; k < 12; ++k) dot += a[k] * b[k], na += a[k] * a[k], nb += b[k] * b[k];
    return dot / (std::sqrt(na * nb) + 1e-12);
}

// How much the track, played round and round, sounds like itself shifted by any lag from 8 s to its length
// less 8 s: the mean likeness of each quarter second to the one a lag later (wrapping round), at the lag
// where it is highest. A loop of a shorter phrase scores close to 1 at the phrase's length.
double selfLikeness(const std::vector<std::array<double, 12>>& c) {
    const size_t n = c.size(), minLag = 32;
    double best = 0;
    for (size_t lag = minLag; lag + minLag < n; ++lag) {
        double sum = 0;
        for (size_t t = 0; t < n; ++t) sum += cosine(c[t], c[(t + lag) % n]);
        best = std::max(best, sum / static_cast<double>(n));
    }
    return best;
}

// The mean pitch classes of the frames [from, from + count).
std::array<double, 12> meanChroma(const std::vector<std::array<double, 12>>& c, size_t from, size_t count) {
    std::array<double, 12> m{};
    for (size_t t = from; t < from + count && t < c.size(); ++t)
        for (size_t k = 0; k < 12; ++k) m[k] += c[t][k];
    return m;
}

TEST_F(GeneratedSounds, TheManifestRegistersEveryAsset) {
    EXPECT_NO_THROW(rt::audio::loadManifest(std::string(CAFE_SOUNDS_DIR) + "/manifest.json"));
    const auto m = manifest();
    EXPECT_EQ(m.size(), std::size(kEffects) + std::size(kMusic));
    for (const char* n : kEffects) EXPECT_TRUE(m.contains(n)) << n;
    for (const char* n : kMusic) EXPECT_TRUE(m.contains(n)) << n;
}

TEST_F(GeneratedSounds, EffectsAreShortAudibleAndDistinct) {
    struct Print {
        std::string name;
        double seconds, rms, crossings;
    };
    std::vector<Print> prints;
    for (const char* n : kEffects) {
        const Wav w = load(n);
        ASSERT_EQ(w.channels, 1) << n;
        const double sec = static_cast<double>(w.frames()) / w.rate;
        EXPECT_GE(sec, 0.03) << n;
        EXPECT_LE(sec, 3.0) << n;
        EXPECT_GT(w.rms(0, sec * 1000), 0.03) << n;
        EXPECT_LT(w.peak(), 0.99) << n << " must not clip";
        EXPECT_LT(std::fabs(w.samples.back()), 0.01) << n << " ends without a click";
        size_t zc = 0;
        for (size_t i = 1; i < w.samples.size(); ++i) zc += (w.samples[i - 1] < 0) != (w.samples[i] < 0);
        prints.push_back({n, sec, w.rms(0, sec * 1000), static_cast<double>(zc) / sec});
    }
    // No two effects alike in length, loudness and brightness at once.
    for (size_t i = 0; i < prints.size(); ++i)
        for (size_t j = i + 1; j < prints.size(); ++j) {
            const auto &a = prints[i], &b = prints[j];
            const double d = std::fabs(std::log(a.seconds / b.seconds)) + std::fabs(std::log(a.rms / b.rms)) +
                             std::fabs(std::log(a.crossings / b.crossings));
            EXPECT_GT(d, 0.15) << a.name << " and " << b.name << " are nearly the same sound";
        }
}

TEST_F(GeneratedSounds, MusicLastsAndLoopsWithoutASeam) {
    for (const char* n : kMusic) {
        const Wav w = load(n);
        const double sec = static_cast<double>(w.frames()) / w.rate;
        EXPECT_GE(sec, 60.0) << n << " is heard as a short loop";
        EXPECT_LT(w.peak(), 0.99) << n;
        // Where the loop closes, the wave goes on as smoothly as it does anywhere else ...
        double typical = 0;
        for (size_t i = 1; i < w.samples.size(); ++i) typical += std::fabs(w.samples[i] - w.samples[i - 1]);
        typical /= static_cast<double>(w.samples.size() - 1);
        EXPECT_LT(std::fabs(w.samples.front() - w.samples.back()), 4 * typical + 0.002) << n;
        // ... and neither end is a gap of silence.
        EXPECT_GT(w.rms(0, 100), 0.005) << n;
        EXPECT_GT(w.rms(sec * 1000 - 100, sec * 1000), 0.005) << n;
    }
}

// Each track, heard as the game plays it over and over: no shorter phrase repeats through it, and after its
// opening comes a section in other harmony. The same measures on a 15 s phrase played five times (what the
// café played before) show why they are set where they are.
TEST_F(GeneratedSounds, MusicIsNotAShortLoopAndHasSections) {
    constexpr double kLoopLike = 0.9;
    {
        const Wav one = load("BGM_MAIN1");
        Wav looped = one;
        looped.samples.assign(one.samples.begin(), one.samples.begin() + 15 * one.rate);
        for (int k = 0; k < 4; ++k)
            looped.samples.insert(looped.samples.end(), one.samples.begin(), one.samples.begin() + 15 * one.rate);
        EXPECT_GT(selfLikeness(chroma(looped)), kLoopLike) << "a phrase played five times is found out";
    }
    for (const char* n : kMusic) {
        const auto c = chroma(load(n));
        EXPECT_LT(selfLikeness(c), kLoopLike) << n << " repeats a phrase shorter than the track";
        // The opening 8 s against each later 8 s: somewhere the harmony moves well away from it.
        constexpr size_t win = 32;
        const auto opening = meanChroma(c, 0, win);
        double least = 1;
        for (size_t at = win; at + win <= c.size(); at += win / 2)
            least = std::min(least, cosine(opening, meanChroma(c, at, win)));
        EXPECT_LT(least, 0.9) << n << " has no second section";
    }
}

}  // namespace
