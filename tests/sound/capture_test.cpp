// What really comes out of the mixer: a café track fading in over 1000 ms, captured to a WAV file on the
// headless null device, rises frame by frame by the fade's table; and the program's --capture-audio flag.
#include <array>
#include <cstdio>

#include "sound_fixture.h"

using namespace soundtest;

TEST(SoundCapture, AFadeInOver1000msRisesByTheTable) {
    constexpr int FPS = 25;  // 40 ms of virtual time per frame
    SoundRig rig(FPS);
    const std::string wav = (scratch() / "fade_in.wav").string();
    rt::audio::startCapture(wav);
    rig.front->playFadeBGM("BGM_MAIN1", 1000);
    constexpr int FRAMES = 40;
    ticks(FRAMES);
    rt::audio::stopCapture();

    const Wav out = readWav(wav);
    ASSERT_EQ(out.channels, 2);
    ASSERT_EQ(out.rate, 44100);
    ASSERT_GE(out.frames(), static_cast<size_t>(FRAMES * out.rate / FPS));
    const Wav src = readWav(std::string(CAFE_SOUNDS_DIR) + "/BGM_MAIN1.wav");
    ASSERT_EQ(src.rate, 22050);

    // The track resampled to the output rate: every other output frame lies half way between two source frames.
    auto source = [&](size_t outFrame) {
        const size_t i = outFrame / 2;
        const float a = src.samples[i], b = src.samples[std::min(i + 1, src.samples.size() - 1)];
        return outFrame % 2 ? 0.5 * (a + b) : static_cast<double>(a);
    };
    // The gain the mixer applied over frame j, fitted by least squares (the first 15 ms of each frame are left
    // out: a volume change is ramped over one mixing block).
    const size_t perFrame = static_cast<size_t>(out.rate / FPS);
    double previous = -1;
    for (int j = 0; j < FRAMES; ++j) {
        double cs = 0, ss = 0;
        for (size_t i = j * perFrame + 662; i < (j + 1) * perFrame; ++i) {
            const double s = source(i);
            cs += out.samples[i * 2] * s;
            ss += s * s;
        }
        ASSERT_GT(ss, 1e-3) << "frame " << j << " of the track is not silent";
        const double gain = cs / ss;
        // During frame j the channel has the level of the steps taken by the end of frame j - 1: one step
        // on each frame whose position entered a new 100 ms slot, 0.1 per step, up to 1.
        const double expected = std::min(1.0, 0.1 * std::ceil(40.0 * j / 100.0 - 1e-9));
        EXPECT_NEAR(gain, expected, 0.005) << "frame " << j;
        EXPECT_GE(gain, previous - 0.005) << "never falls";
        previous = gain;
    }
    EXPECT_NEAR(previous, 1.0, 0.005) << "full level after the fade";
}

TEST(SoundCapture, TheProgramWritesWhatItPlaysWithTheCaptureFlag) {
    const fs::path dir = scratch() / "program";
    fs::create_directories(dir);
    const std::string wav = (dir / "run.wav").string();
    const std::string cmd = std::string(CAFE_PROGRAM) + " --headless --fps 25 --frames 25 --storage " +
                            (dir / "store").string() + " --capture-audio " + wav + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    ASSERT_EQ(pclose(p), 0) << output;
    const Wav w = readWav(wav);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.channels, 2);
    // 25 frames of 40 ms, one second of mixing.
    EXPECT_NEAR(static_cast<double>(w.frames()) / w.rate, 1.0, 0.05);
    fs::remove_all(dir);
}

// Every effect at once over the music, again and again, each at the loudest level a registration can have,
// under a table of settings of the two volume sliders: the captured mix never reaches full scale, and it is
// limited, not silenced.
TEST(SoundCapture, ManyEffectsOverTheMusicNeverClip) {
    constexpr int FPS = 30;
    const char* effects[] = {"SE_BUTTON",          "SE_KETTEI",         "SE_LEAVING_STORE_1", "SE_LEAVING_STORE_2",
                             "SE_LEAVING_STORE_3", "SE_ORDER",          "SE_PLACE_PLATE",     "SE_DOOR_OPEN",
                             "SE_DOOR_CLOSE",      "SE_DEKIAGARI_BELL", "SE_MASTER_TAP",      "SE_PAPER_FRIP",
                             "SE_NEW_MENU",        "SE_PHONE_CALL",     "SE_CAMERA",          "SE_PHONE_HANGUP",
                             "SE_FALL_DOWN"};
    struct Setting {
        double music, effects;
        double minRms;  // the mix is at least this loud
    } settings[] = {
        {1, 1, 0.3}, {0, 1, 0.3}, {1, 0, 0.25}, {0.5, 1, 0.3}, {1, 0.5, 0.3}, {0.25, 0.25, 0.15}, {0.75, 0.1, 0.2},
    };
    for (const Setting& v : settings) {
        SoundRig rig(FPS);
        const std::string wav = (scratch() / "crowd.wav").string();
        auto& sm = rig.sm();
        sm.setBgmVol(v.music);
        sm.setSeVol(v.effects);
        for (const char* e : effects) sm.changeDefaultSeVol(e, 2.5);
        sm.changeDefaultBgmVol("BGM_MAIN3", 2.5);
        rig.front->playBGM("BGM_MAIN3");
        rt::audio::startCapture(wav);
        for (int round = 0; round < 6; ++round) {
            for (const char* e : effects) rig.front->playSE(e);
            ticks(FPS / 2);
        }
        ticks(FPS);
        rt::audio::stopCapture();

        const Wav out = readWav(wav);
        const std::string at = "music " + std::to_string(v.music) + ", effects " + std::to_string(v.effects);
        ASSERT_GT(out.frames(), static_cast<size_t>(out.rate * 3)) << at;
        size_t clipped = 0;
        for (float s : out.samples) clipped += std::fabs(s) >= 32766.0f / 32767.0f;
        EXPECT_EQ(clipped, 0u) << at;
        EXPECT_GT(out.rms(0, 3000), v.minRms) << at;
    }
}
