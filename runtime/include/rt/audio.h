#pragma once
// Sounds by class name, channels with a fractional playing position, a small mixer of our own over the SDL
// audio device (a null device headless, whose positions follow the clock).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {

class SoundChannel;

class Sound : public std::enable_shared_from_this<Sound> {
  public:
    // nullptr (and one log line) for an unknown class name.
    static std::shared_ptr<Sound> byName(const std::string& className);
    double length() const;  // milliseconds
    // Starts a channel at startMs with a volume (0..2.5); loops extra plays after the first. nullptr when the
    // mixer has no channel left.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0, double volume = 1.0);
    void unload();  // frees the samples; the next play loads them again
    const std::string& name() const { return name_; }
    struct Impl;
    std::shared_ptr<Impl> impl;

  private:
    std::string name_;
    friend struct SoundFactory;
};

class SoundChannel : public std::enable_shared_from_this<SoundChannel> {
  public:
    double position() const;  // milliseconds, smooth (finer than 100 ms)
    void stop();              // no completion after a stop
    double volume() const;
    void setVolume(double v);  // clamped 0..2.5
    bool playing() const;
    // Exactly once when played to the end, on the game thread.
    std::function<void()> onSoundComplete;
    struct Impl;
    std::shared_ptr<Impl> impl;
};

namespace audio {
// Opens the SDL audio device, or the null device (headless or no device).
void init(bool nullDevice);
void shutdown();
void stopAll();  // global stop of every channel (no completions)
// Capture: everything the mixer plays is also written to a WAV file (closed at shutdown/stopCapture).
void startCapture(const std::string& wavPath);
void stopCapture();
// Called by the player once per tick, in every mode: the null device mixes ms of virtual time forward (so
// positions follow the clock); both devices then hand the channels that played to their end to
// Player::post, which delivers their completions in step 2.
void advance(double ms);
bool nullDevice();         // true with the null device (also when no device could be opened)
int outputRate();          // the mixer's frames per second
size_t playingChannels();  // channels the mixer is playing now
// Registers the sounds listed in a manifest (JSON: name -> wav path relative to the manifest) in the Library.
// Every file is decoded once here: a missing or undecodable one throws std::runtime_error naming the sound.
void loadManifest(const std::string& path);
}  // namespace audio

}  // namespace rt
