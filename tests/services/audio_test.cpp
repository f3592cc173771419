/*
 * Checks sound playback from loading and lengths to positions, completions, volume and the
 * recorded mix. Most tests use a fixture without a sound device, where time moves only when a test
 * moves it. A player tick advances the clock and the mix and then delivers completions, while
 * audio::advance moves the mix alone and leaves a completion waiting for the next tick. Several
 * tests rest on that gap. The last test plays through SDL's dummy driver in real time instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "rt/audio.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/time.h"
#include "temp_dir.h"
#include "wav_io.h"

using namespace rt;

namespace {

// Fixtures: a 500 ms tone at amplitude 0.5 and a 200 ms one, at the rate of the generated sounds.
class Audio : public ::testing::Test {
  protected:
    // The order matters: the sound files must exist before the manifest is loaded, because an
    // entry without its file is an error, and the manifest must be loaded before Sound::byName can
    // find the names. At 30 frames per second a tick is 33 or 34 ms, which the millisecond figures
    // in the tests build on.
    void SetUp() override {
        Player::instance().reset();
        Player::instance().stage().setFrameRate(30);
        clock::setVirtual(true);
        audio::init(true);
        ASSERT_TRUE(writeWav(dir / "tone.wav", 22050, 1, tone(22050, 500, 441, 0.5)));
        ASSERT_TRUE(writeWav(dir / "short.wav", 22050, 1, tone(22050, 200, 882, 0.5)));
        // File names in the manifest are relative to the manifest's own folder.
        ASSERT_TRUE(files_ok(dir / "manifest.json", R"({"T_TONE": "tone.wav", "T_SHORT": "short.wav"})"));
        audio::loadManifest(dir / "manifest.json");
        toneSound = Sound::byName("T_TONE");
        shortSound = Sound::byName("T_SHORT");
        ASSERT_TRUE(toneSound && shortSound);
    }
    void TearDown() override { audio::shutdown(); }

    // Gives false when the file could not be opened or written. The stream closes on return, so
    // callers can load the file right away.
    static bool files_ok(const std::string& path, const std::string& text) {
        std::ofstream f(path);
        f << text;
        return static_cast<bool>(f);
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) Player::instance().tick();
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // folder.
    TempDir dir;
    std::shared_ptr<Sound> toneSound, shortSound;
};

TEST_F(Audio, SoundsByNameWithTheirLength) {
    EXPECT_NEAR(toneSound->length(), 500.0, 0.1);
    EXPECT_NEAR(shortSound->length(), 200.0, 0.1);
    EXPECT_EQ(toneSound->name(), "T_TONE");
    EXPECT_EQ(Library::instance().soundPath("T_TONE"), dir / "tone.wav");
    // An unknown name gives null and does not throw.
    EXPECT_EQ(Sound::byName("NO_SUCH_SOUND"), nullptr);
    EXPECT_EQ(Sound::byName("T_TONE"), toneSound) << "one object per name";
}

TEST_F(Audio, PositionFollowsTheClockSmoothlyFromTheStart) {
    auto ch = toneSound->play(100);
    ASSERT_TRUE(ch);
    EXPECT_DOUBLE_EQ(ch->position(), 100.0);
    double last = ch->position();
    // Eight frames from 100 ms end near 367 ms, well inside the 500 ms tone, so the end of the
    // sound cannot disturb the steps.
    for (int i = 0; i < 8; ++i) {
        Player::instance().tick();  // 1000 / 30 ms of virtual time, in whole milliseconds of the clock
        const double p = ch->position();
        // A frame of 33.33 ms comes out as 33 or 34 whole milliseconds; the bounds add 0.05 ms on
        // either side.
        EXPECT_GE(p - last, 32.95);
        EXPECT_LE(p - last, 34.05);
        last = p;
    }
    audio::advance(7);  // any step, not only whole frames
    EXPECT_NEAR(ch->position() - last, 7.0, 0.05);
}

TEST_F(Audio, CompletionComesExactlyOnceAtTheEnd) {
    auto ch = shortSound->play();
    int completions = 0;
    double positionAtCompletion = -1;
    ch->onSoundComplete = [&] {
        ++completions;
        positionAtCompletion = ch->position();
    };
    ticks(5);  // 167 ms
    EXPECT_EQ(completions, 0);
    ticks(2);  // 233 ms
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ch->playing());
    // The tick that delivers the completion ends at 233 ms, but the position stops at the sound's
    // own end, 200 ms.
    EXPECT_NEAR(positionAtCompletion, 200.0, 0.1);
    ticks(30);
    EXPECT_EQ(completions, 1);

    // With extra loops: one completion after all of them.
    int looped = 0;
    // Two extra loops make three rounds, 600 ms in all. After 550 ms and one tick the channel
    // stands near 583 ms and is silent about it; the second tick passes 600 ms and delivers the
    // single completion.
    auto ch2 = shortSound->play(0, 2);
    ch2->onSoundComplete = [&] { ++looped; };
    audio::advance(550);
    ticks(1);
    EXPECT_EQ(looped, 0);
    ticks(1);
    EXPECT_EQ(looped, 1);
}

TEST_F(Audio, NoCompletionAfterAStop) {
    int completions = 0;
    auto early = shortSound->play();
    early->onSoundComplete = [&] { ++completions; };
    ticks(2);
    const double at = early->position();
    early->stop();
    EXPECT_FALSE(early->playing());
    ticks(20);
    EXPECT_DOUBLE_EQ(early->position(), at) << "a stopped channel keeps the position it stopped at";

    // The mixer has already played this one to its end, but the player has not delivered the completion yet.
    auto late = shortSound->play();
    late->onSoundComplete = [&] { ++completions; };
    // 250 ms is past the end at 200 ms, but advance delivers nothing, so the stop comes in time to
    // cancel the waiting completion.
    audio::advance(250);
    late->stop();
    ticks(5);
    EXPECT_EQ(completions, 0);
}

TEST_F(Audio, SeveralChannelsOfOneSoundAndAGlobalStop) {
    int completions = 0;
    auto a = toneSound->play();
    ticks(3);
    auto b = toneSound->play();
    auto c = toneSound->play(0, 5);
    for (auto& ch : {a, b, c}) ch->onSoundComplete = [&] { ++completions; };
    EXPECT_EQ(audio::playingChannels(), 3u);
    // Three ticks of head start at 30 frames per second are 100 ms.
    EXPECT_NEAR(a->position() - b->position(), 100.0, 0.05);
    b->stop();
    // With its head start, a has now had 15 frames, exactly its 500 ms. b was stopped and reports
    // nothing, and c has six rounds or 3000 ms to play, so one completion is right.
    ticks(12);  // a ends, c goes on
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(c->playing());

    audio::stopAll();
    EXPECT_FALSE(c->playing());
    EXPECT_EQ(audio::playingChannels(), 0u);
    // 100 ticks are about 3333 ms, longer than c would have needed to finish, so a late completion
    // would show.
    ticks(100);
    EXPECT_EQ(completions, 1);
}

// The range is 0 to 2.5 and holds for the volume given to play as well as for setVolume.
TEST_F(Audio, VolumeIsClampedToTheRange) {
    auto ch = toneSound->play(0, 0, 9);
    EXPECT_DOUBLE_EQ(ch->volume(), 2.5);
    // NaN compares false with both ends of the range, so it has a row of its own: it must come out
    // as 0.
    const std::pair<double, double> cases[] = {{0.5, 0.5}, {2.5, 2.5}, {3.0, 2.5}, {-1, 0}, {NAN, 0}, {0, 0}};
    for (auto [in, want] : cases) {
        ch->setVolume(in);
        EXPECT_DOUBLE_EQ(ch->volume(), want) << in;
    }
}

// Unloading drops the sound's samples but must not pull them from under a channel that is still
// playing: 8 ticks are 267 ms, enough for the 200 ms sound to end and report as usual.
TEST_F(Audio, UnloadKeepsPlayingChannelsAndTheNextPlayLoadsAgain) {
    int completions = 0;
    auto ch = shortSound->play();
    ch->onSoundComplete = [&] { ++completions; };
    shortSound->unload();
    ticks(8);
    EXPECT_EQ(completions, 1);
    auto again = shortSound->play();
    ASSERT_TRUE(again);
    ticks(1);
    EXPECT_GT(again->position(), 0);
}

// Builds a timeline of 200 ms at full volume, 200 ms at half, 100 ms of silence and 150 ms of two
// loud sounds, 650 ms in all. A sine's RMS is its amplitude divided by the square root of 2, so
// 0.5 gives 0.354 and 0.25 gives 0.177. The measured windows keep at least 10 ms away from each
// change, so that a transition cannot blur the figures.
TEST_F(Audio, CaptureRecordsTheRealMix) {
    const std::string cap = dir / "capture.wav";
    audio::startCapture(cap);
    auto ch = toneSound->play();  // amplitude 0.5: RMS 0.354
    audio::advance(200);
    ch->setVolume(0.5);
    audio::advance(200);
    ch->stop();
    audio::advance(100);
    auto loud = shortSound->play(0, 0, 2.5);  // 1.25 before the clamp
    auto loud2 = shortSound->play(0, 0, 2.5);
    audio::advance(150);
    audio::stopCapture();
    (void)loud;
    (void)loud2;

    const Wav w = readWav(cap);
    ASSERT_EQ(w.rate, audio::outputRate());
    ASSERT_EQ(w.channels, 2);
    EXPECT_NEAR(w.frames() / static_cast<double>(w.rate) * 1000, 650.0, 1.0);
    EXPECT_NEAR(w.rms(20, 190), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(w.rms(220, 390), 0.25 / std::sqrt(2.0), 0.01);
    EXPECT_LT(w.rms(410, 490), 0.001) << "silence after the stop";
    // Two channels at 2.5 sum far above full scale: the limiter keeps them loud but below it.
    EXPECT_GT(w.rms(510, 640), 0.5);
    EXPECT_LT(w.peak(), 0.96);
}

TEST_F(Audio, LengthsOfTheLayoutsAFileMayHold) {
    // Lengths come from the file's header where it tells them (plain PCM and float, with or without other
    // chunks), and from decoding the samples otherwise (a data chunk that claims more than the file holds).
    auto raw = [](uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames, bool extra,
                  uint32_t claimed) {
        // Builds the file byte by byte, so that a header can claim a size its data does not have.
        // A claimed size of 0 means the true one.
        std::string f;
        // Writes the lowest n bytes of v, least significant first, as WAV wants them: 44100 in
        // four bytes is 44 AC 00 00.
        auto put = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) f += char((v >> (8 * i)) & 0xFF);
        };
        const uint32_t data = frames * channels * (bits / 8);
        f += "RIFF";
        put(0, 4);  // the RIFF size is not read
        f += "WAVEfmt ";
        put(16, 4), put(format, 2), put(channels, 2), put(rate, 4), put(rate * channels * bits / 8, 4);
        put(channels * bits / 8, 2), put(bits, 2);
        // Four bytes of id, four of size, three of content and one of padding make 12. The length
        // is passed explicitly because the text contains zero bytes and would otherwise end at the
        // first one.
        if (extra) f += std::string("LIST\x03\0\0\0abc\0", 12);  // an odd chunk, padded
        f += "data";
        put(claimed ? claimed : data, 4);
        // Silence is 0x80 in 8-bit samples, which are unsigned, and 0 in the other formats.
        f += std::string(data, bits == 8 ? char(0x80) : '\0');
        return f;
    };
    // The expected length is frames divided by rate: 22050 / 44100 is 500 ms. The cut file claims
    // 16000 bytes, or 1000 ms, but holds 800 frames, or 100 ms; its -1 stands for no exact
    // expectation.
    const struct {
        const char* name;
        std::string bytes;
        double ms;
    } cases[] = {
        {"u8 mono", raw(1, 1, 11025, 8, 11025, false, 0), 1000},
        {"s16 stereo", raw(1, 2, 44100, 16, 22050, true, 0), 500},
        {"float stereo", raw(3, 2, 48000, 32, 12000, false, 0), 250},
        {"s16 mono, its data cut short", raw(1, 1, 8000, 16, 800, false, 8000 * 2), -1},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = dir / ("layout" + std::to_string(n) + ".wav");
        // A new name for each file, since Sound::byName keeps one object per name.
        const std::string name = "T_LAYOUT" + std::to_string(n++);
        ASSERT_TRUE(files_ok(file, c.bytes));
        Library::instance().addSound(name, file);
        auto snd = Sound::byName(name);
        if (c.ms < 0) {
            // What decoding finds, whatever that is: never the length the header claims.
            if (snd) { EXPECT_LT(snd->length(), 1000.0) << c.name; }
            continue;
        }
        ASSERT_TRUE(snd) << c.name;
        EXPECT_NEAR(snd->length(), c.ms, 1e-6) << c.name;
    }
}

TEST_F(Audio, ManifestErrorsNameTheSound) {
    ASSERT_TRUE(files_ok(dir / "not-a-wav.wav", "this is text"));
    // A missing file, a file that is no sound, a value that is no string, and broken JSON. The
    // last has no sound to blame, so the message must name the manifest file.
    const struct {
        const char* manifest;
        const char* mustMention;
    } cases[] = {
        {R"({"SE_GONE": "missing.wav"})", "SE_GONE"},
        {R"({"SE_TEXT": "not-a-wav.wav"})", "SE_TEXT"},
        {R"({"SE_NUM": 5})", "SE_NUM"},
        {R"({"SE_X": )", "bad.json"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(files_ok(dir / "bad.json", c.manifest));
        try {
            audio::loadManifest(dir / "bad.json");
            ADD_FAILURE() << "no error for " << c.manifest;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustMention), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(audio::loadManifest(dir / "none.json"), std::runtime_error);
}

// The SDL device (the dummy driver in tests): the mixer runs on its own thread and positions are interpolated
// between its buffers.
TEST(AudioDevice, PositionMovesInSmallStepsBetweenDeviceBuffers) {
    // SDL's silent driver, whatever the environment holds (ctest drops all but the first variable it is given).
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Player::instance().reset();
    TempDir dir;
    // Three seconds of sound against 600 ms of listening: the end cannot fall into the loop.
    ASSERT_TRUE(writeWav(dir / "long.wav", 22050, 1, tone(22050, 3000, 441, 0.3)));
    Library::instance().addSound("T_LONG", dir / "long.wav");
    audio::init(false);
    // The skip leaves the test at once, so the audio has to be shut down before it.
    if (audio::nullDevice()) {
        audio::shutdown();
        GTEST_SKIP() << "no audio device here";
    }
    auto sound = Sound::byName("T_LONG");
    ASSERT_TRUE(sound);
    auto ch = sound->play();
    std::vector<double> steps;
    double last = ch->position();
    // Real time here, because the device's thread does not follow the virtual clock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const double p = ch->position();
        ASSERT_GE(p, last) << "never backwards";
        if (p > last) steps.push_back(p - last);
        last = p;
    }
    ASSERT_GT(last, 100.0) << "the device plays";
    ASSERT_GE(steps.size(), 3u);
    // The median is judged, so a few long pauses of a busy machine do not fail the test, while a
    // position that moves only once per large buffer does.
    std::sort(steps.begin(), steps.end());
    EXPECT_LT(steps[steps.size() / 2], 20.0) << "typical step between readings 2 ms apart";

    bool done = false;
    ch->onSoundComplete = [&] { done = true; };
    ch->stop();
    audio::advance(0);
    Player::instance().tick();
    EXPECT_FALSE(done);
    audio::shutdown();
}

}  // namespace
