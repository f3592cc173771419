// The sounds the build synthesises: every asset the game names, decodable, audible, and the music loopable.
#include <gtest/gtest.h>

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
        EXPECT_GE(sec, 8.0) << n;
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

}  // namespace
