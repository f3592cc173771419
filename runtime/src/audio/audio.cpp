// The mixer: channels of decoded sounds mixed in float, through a limiter that keeps the sum below full scale,
// onto the SDL audio device (its own thread, through the device callback) or onto the null device (mixed
// forward on the game thread by advance()). Completions are handed to the player, which delivers them between
// frames.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "rt/audio.h"
#include "rt/files.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "limiter.h"
#include "wav.h"

namespace rt {

using audio_detail::Pcm;
using audio_detail::WavWriter;
using Clock = std::chrono::steady_clock;

namespace {
constexpr size_t kMaxVoices = 32;
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// Volumes above 1 amplify; the limiter in mixLocked() then holds the sum of the voices below full
// scale.
constexpr double kMaxVolume = 2.5;

// Brings a requested volume into 0 to kMaxVolume: -1 becomes 0, 0.8 stays, 4 becomes 2.5.
double clampVolume(double v) {
    if (!(v >= 0)) return 0;  // also NaN
    return std::min(v, kMaxVolume);
}

void logLine(LogLevel l, const std::string& method, const std::string& text) {
    log::write(l, "audio", method + "() @ " + text);
}
}  // namespace

struct Sound::Impl {
    std::string path;
    double lengthMs = 0;
    std::shared_ptr<const Pcm> pcm;  // loaded samples; playing channels hold their own reference
};

// One playing instance of a sound. The mixer moves it from Playing to Finished, stop() and
// stopAll() move it to Stopped, and it does not return to Playing from either.
struct SoundChannel::Impl {
    enum State { Playing, Finished, Stopped };
    // Shared with the mixer: guarded by the mixer's mutex.
    std::shared_ptr<const Pcm> pcm;
    // Where each further loop begins again, in source frames: a sound started at an offset repeats
    // from that offset, not from its beginning.
    double startFrame = 0;
    double pos = 0;  // in source frames
    // Repeats still to come after the current pass: 2 means the sound is heard three times in all.
    int loopsLeft = 0;
    // target is the volume asked for, applied the one the last mixed buffer ended on; mixVoice()
    // ramps from one to the other.
    float target = 1, applied = 1;
    State state = Playing;
    double ms0 = 0, ms1 = 0;  // position at the start and end of the last mixed buffer
    double frozenMs = 0;      // position once finished or stopped
    // Game thread only.
    bool userStopped = false;
    // Set once the completion has been delivered, so that onSoundComplete runs at most once per
    // channel.
    bool delivered = false;
    std::weak_ptr<SoundChannel> channel;

    double posMs() const { return pcm->rate > 0 ? pos * 1000.0 / pcm->rate : 0; }
};

namespace {

// All the mixer's state. The device callback runs on SDL's thread and takes mu for its whole mix,
// so game-thread code must hold mu to touch voices, finished, capture or a voice's shared fields.
// The mutex is not recursive: functions that take it must not be called with it held.
struct AudioState {
    std::mutex mu;
    bool inited = false;
    bool nullDevice = true;
    SDL_AudioDeviceID dev = 0;
    bool sdlUp = false;  // SDL's audio subsystem initialised by init()
    int rate = kRate;
    int channels = kChannels;
    std::vector<std::shared_ptr<SoundChannel::Impl>> voices;
    // Voices that ended in a mix and wait for deliverFinished(); the mixer only queues them here,
    // because completions must run on the game thread.
    std::vector<std::shared_ptr<SoundChannel::Impl>> finished;
    std::unique_ptr<WavWriter> capture;
    Clock::time_point mixTime{};
    double mixDurMs = 0;
    std::vector<float> scratch;
    // Fraction of a frame left over by the last advance(), below 1.
    double carry = 0;
    audio_detail::Limiter limiter;
    // Game thread only.
    std::vector<std::shared_ptr<SoundChannel>> live;  // channels kept alive until they end or stop
    std::map<std::string, std::shared_ptr<Sound>> sounds;

    ~AudioState() {
        if (dev) SDL_CloseAudioDevice(dev);
    }
};

AudioState& S() {
    static AudioState s;
    return s;
}

// Mixes one voice into out (frames x channels). Called with the mutex held.
void mixVoice(AudioState& st, SoundChannel::Impl& v, float* out, int frames) {
    const Pcm& p = *v.pcm;
    const size_t total = p.frames();
    const int pc = p.channels, oc = st.channels;
    // Source frames to move per output frame: a 22050 Hz sound on a 44100 Hz output steps by 0.5,
    // so each source frame covers two output frames.
    const double step = static_cast<double>(p.rate) / st.rate;
    v.ms0 = v.posMs();
    float vol = v.applied;
    // Spreads a volume change over the whole buffer, since a jump would be heard as a click: from
    // 1 to 0 over 512 frames is -1/512 per frame. The max avoids a division by zero for an empty
    // buffer.
    const float dv = (v.target - v.applied) / static_cast<float>(std::max(frames, 1));
    auto finish = [&] {
        v.state = SoundChannel::Impl::Finished;
        v.frozenMs = p.lengthMs();
        v.pos = static_cast<double>(total);
    };
    for (int f = 0; f < frames; ++f) {
        if (v.pos >= static_cast<double>(total)) {
            if (v.loopsLeft > 0) {
                --v.loopsLeft;
                // Keeps the overshoot past the end, so loops stay in time: with 1000 frames and a
                // start at 200, position 1000.5 wraps to 200.5. If the overshoot is longer than
                // the loop itself, the next line falls back to the start.
                v.pos = v.startFrame + (v.pos - static_cast<double>(total));
                if (v.pos >= static_cast<double>(total)) v.pos = v.startFrame;
            } else {
                finish();
                break;
            }
        }
        // Linear interpolation between neighbouring source frames: position 10.25 takes frame 10
        // plus a quarter of the way to frame 11. On the last frame j stays at i, so nothing is
        // read past the samples.
        const size_t i = static_cast<size_t>(v.pos);
        const float fr = static_cast<float>(v.pos - static_cast<double>(i));
        const size_t j = i + 1 < total ? i + 1 : i;
        vol += dv;
        float* o = out + static_cast<size_t>(f) * oc;
        // A mono sound goes at full level to every output channel. A stereo one is averaged for a
        // mono output, else it fills the first two channels and leaves others untouched.
        if (pc == 1) {
            const float s = (p.samples[i] + (p.samples[j] - p.samples[i]) * fr) * vol;
            for (int c = 0; c < oc; ++c) o[c] += s;
        } else {
            const float l = (p.samples[2 * i] + (p.samples[2 * j] - p.samples[2 * i]) * fr) * vol;
            const float r = (p.samples[2 * i + 1] + (p.samples[2 * j + 1] - p.samples[2 * i + 1]) * fr) * vol;
            if (oc == 1) {
                o[0] += 0.5f * (l + r);
            } else {
                o[0] += l;
                o[1] += r;
            }
        }
        v.pos += step;
    }
    // Lands exactly on the target, free of rounding from the ramp, also when the voice ended
    // before the buffer did.
    v.applied = v.target;
    // Catches a voice whose last frame fell exactly on the end of the buffer; otherwise its
    // completion would wait for the next mix.
    if (v.state == SoundChannel::Impl::Playing && v.loopsLeft == 0 && v.pos >= static_cast<double>(total)) finish();
    v.ms1 = v.state == SoundChannel::Impl::Playing ? v.posMs() : v.frozenMs;
}

// Mixes `frames` frames of every playing voice into out. Called with the mutex held.
void mixLocked(AudioState& st, float* out, int frames) {
    // Voices add themselves to the buffer, so it must start at silence; with no voice playing it
    // stays silent.
    std::fill(out, out + static_cast<size_t>(frames) * st.channels, 0.0f);
    for (auto& v : st.voices) {
        if (v->state != SoundChannel::Impl::Playing) continue;
        mixVoice(st, *v, out, frames);
        if (v->state == SoundChannel::Impl::Finished) st.finished.push_back(v);
    }
    // Also drops voices stopped since the last mix: stop() only changes the state and leaves the
    // removal to this line.
    st.voices.erase(std::remove_if(st.voices.begin(), st.voices.end(),
                                   [](const auto& v) { return v->state != SoundChannel::Impl::Playing; }),
                    st.voices.end());
    // The limiter must see the finished sum, and the capture comes after it, so the file holds
    // what the output gets.
    st.limiter.process(out, static_cast<size_t>(frames), st.channels);
    if (st.capture) st.capture->write(out, static_cast<size_t>(frames) * st.channels);
}

void SDLCALL deviceCallback(void* user, Uint8* stream, int len) {
    auto& st = *static_cast<AudioState*>(user);
    std::lock_guard<std::mutex> lock(st.mu);
    const int frames = len / static_cast<int>(sizeof(float) * st.channels);
    // The start time of this buffer, from which positionLocked() interpolates.
    st.mixTime = Clock::now();
    st.mixDurMs = 1000.0 * frames / st.rate;
    mixLocked(st, reinterpret_cast<float*>(stream), frames);
}

// Position of a voice in ms, with the mutex held: with the device, interpolated from the time of the last
// mix, so that it moves smoothly between device buffers.
double positionLocked(const AudioState& st, const SoundChannel::Impl& v) {
    if (v.state != SoundChannel::Impl::Playing) return v.frozenMs;
    if (st.nullDevice) return v.posMs();
    if (v.ms1 < v.ms0) return v.ms1;  // wrapped into the next loop within the buffer
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - st.mixTime).count();
    // Never runs past the mixed part: for a buffer covering 100 to 123 ms, 10 ms after the mix
    // gives 110, and 40 ms after it still gives 123.
    return std::min(v.ms0 + std::max(0.0, elapsed), v.ms1);
}

void removeLive(AudioState& st, const SoundChannel* ch) {
    st.live.erase(std::remove_if(st.live.begin(), st.live.end(), [&](const auto& p) { return p.get() == ch; }),
                  st.live.end());
}

// Hands the channels that played to their end to the player (game thread).
void deliverFinished() {
    auto& st = S();
    std::vector<std::shared_ptr<SoundChannel::Impl>> fin;
    {
        // Only the swap is done under the mutex, so the audio thread is held up briefly and the
        // posting below runs without the lock.
        std::lock_guard<std::mutex> lock(st.mu);
        fin.swap(st.finished);
    }
    for (auto& impl : fin) {
        auto ch = impl->channel.lock();
        if (!ch) continue;
        std::weak_ptr<SoundChannel> weak = ch;
        // Captures a weak reference, so a queued completion doesn't keep the channel alive. By the
        // time it runs, stop() or stopAll() may have been called, and then the callback is left
        // out.
        Player::instance().post([weak] {
            auto c = weak.lock();
            if (!c || c->impl->userStopped || c->impl->delivered) return;
            c->impl->delivered = true;
            removeLive(S(), c.get());
            // Calls a copy of the handler, so a handler that replaces or clears onSoundComplete
            // doesn't destroy itself while running. The mutex is free here, so it may start or
            // stop sounds.
            if (auto f = c->onSoundComplete) f();
        });
    }
}

std::shared_ptr<const Pcm> load(const std::string& name, const std::string& path, std::string* error) {
    auto pcm = audio_detail::decodeWav(path, error);
    if (!pcm && error) *error = "sound \"" + name + "\" (" + path + "): " + *error;
    return pcm;
}

// A sound's length: from its file's header when that tells it (the samples are decoded when it first plays),
// else by decoding it; nothing, with the reason in *error, when it can't be read.
std::optional<double> lengthOf(const std::string& name, const std::string& path, std::string* error) {
    const double ms = audio_detail::wavLengthMs(path);
    if (ms >= 0) return ms;
    auto pcm = load(name, path, error);
    if (!pcm) return std::nullopt;
    return pcm->lengthMs();
}

}  // namespace

struct SoundFactory {
    // Makes a sound without samples: pcm stays null until the first play() decodes the file.
    static std::shared_ptr<Sound> make(const std::string& name, const std::string& path, double lengthMs) {
        auto s = std::make_shared<Sound>();
        s->name_ = name;
        s->impl = std::make_shared<Sound::Impl>();
        s->impl->path = path;
        s->impl->lengthMs = lengthMs;
        return s;
    }
};

// Returns the same Sound for a name on every call, from the cache when it is there. Failures are
// logged and not cached, so a later call tries again.
std::shared_ptr<Sound> Sound::byName(const std::string& className) {
    auto& st = S();
    auto it = st.sounds.find(className);
    if (it != st.sounds.end()) return it->second;
    const std::string path = className.empty() ? std::string() : Library::instance().soundPath(className);
    if (path.empty()) {
        logLine(LogLevel::Error, "byName", "no sound named \"" + className + "\"");
        return nullptr;
    }
    std::string err;
    auto ms = lengthOf(className, path, &err);
    if (!ms) {
        logLine(LogLevel::Error, "byName", err);
        return nullptr;
    }
    auto s = SoundFactory::make(className, path, *ms);
    st.sounds[className] = s;
    return s;
}

double Sound::length() const { return impl ? impl->lengthMs : 0; }

// Returns null when the file can't be decoded or all kMaxVoices voices are taken. Without an
// earlier init() it starts the null device.
std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, double volume) {
    auto& st = S();
    if (!st.inited) audio::init(true);
    if (!impl) return nullptr;
    if (!impl->pcm) {
        std::string err;
        impl->pcm = load(name_, impl->path, &err);
        if (!impl->pcm) {
            logLine(LogLevel::Error, "play", err);
            return nullptr;
        }
        // The decoded length replaces the one taken from the header.
        impl->lengthMs = impl->pcm->lengthMs();
    }
    auto ch = std::make_shared<SoundChannel>();
    ch->impl = std::make_shared<SoundChannel::Impl>();
    auto& v = *ch->impl;
    v.pcm = impl->pcm;
    v.channel = ch;
    // Negative, infinite or NaN start times begin at 0. The next line turns ms into source frames:
    // 500 ms at 22050 Hz is frame 11025.
    const double start = std::isfinite(startMs) ? std::max(0.0, startMs) : 0.0;
    v.startFrame = start * v.pcm->rate / 1000.0;
    v.pos = v.startFrame;
    v.loopsLeft = std::max(0, loops);
    // Both are set alike so that the sound starts at its volume at once, with no ramp from the
    // default of 1.
    v.target = v.applied = static_cast<float>(clampVolume(volume));
    v.ms0 = v.ms1 = v.posMs();
    {
        std::lock_guard<std::mutex> lock(st.mu);
        if (st.voices.size() >= kMaxVoices) {
            logLine(LogLevel::Warning, "play", "no channel left for \"" + name_ + "\"");
            return nullptr;
        }
        // From here the mixer may use the voice on its own thread, so everything above had to be
        // filled in first.
        st.voices.push_back(ch->impl);
    }
    // Keeps the channel, and with it its completion, alive when the caller drops the returned
    // pointer.
    st.live.push_back(ch);
    return ch;
}

// Drops only this sound's reference: channels that are playing go on with theirs, and the next
// play() decodes the file again.
void Sound::unload() {
    if (impl) impl->pcm.reset();
}

double SoundChannel::position() const {
    auto& st = S();
    std::lock_guard<std::mutex> lock(st.mu);
    return positionLocked(st, *impl);
}

void SoundChannel::stop() {
    auto& st = S();
    impl->userStopped = true;
    {
        std::lock_guard<std::mutex> lock(st.mu);
        if (impl->state == Impl::Playing) {
            // The position must be taken before the state changes, as positionLocked() answers
            // frozenMs for a voice that isn't playing.
            impl->frozenMs = positionLocked(st, *impl);
            impl->state = Impl::Stopped;
        }
    }
    // Comes last, because live may hold the last reference to this channel.
    removeLive(st, this);
}

// Answers the volume asked for (after clamping), not the point the ramp has reached.
double SoundChannel::volume() const {
    std::lock_guard<std::mutex> lock(S().mu);
    return impl->target;
}

void SoundChannel::setVolume(double v) {
    std::lock_guard<std::mutex> lock(S().mu);
    impl->target = static_cast<float>(clampVolume(v));
}

bool SoundChannel::playing() const {
    std::lock_guard<std::mutex> lock(S().mu);
    return impl->state == Impl::Playing;
}

namespace audio {

void init(bool nullDevice) {
    auto& st = S();
    // A second init() starts afresh: every playing channel is stopped and a running capture
    // closed. Known sounds stay in the cache.
    if (st.inited) shutdown();
    st.nullDevice = true;
    st.rate = kRate;
    st.channels = kChannels;
    if (!nullDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine(LogLevel::Warning, "init", std::string("no audio: ") + SDL_GetError() + "; using the null device");
        } else {
            SDL_AudioSpec want{}, have{};
            want.freq = kRate;
            want.format = AUDIO_F32SYS;
            want.channels = kChannels;
            want.samples = 1024;
            want.callback = deviceCallback;
            want.userdata = &st;
            // Only the rate and channel count may differ from the request; the sample format may
            // not, so the callback can rely on float samples.
            st.dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                         SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
            // Without a device SDL's audio stays up until shutdown: quitting it waits for its device watch
            // (a tenth of a second), which would hold back the first frame.
            st.sdlUp = true;
            if (st.dev == 0) {
                logLine(LogLevel::Warning, "init",
                        std::string("cannot open the audio device: ") + SDL_GetError() + "; using the null device");
            } else {
                st.nullDevice = false;
                st.rate = have.freq;
                st.channels = have.channels;
            }
        }
    }
    // Must be set before startCapture(), which would otherwise call init() again.
    st.inited = true;
    st.carry = 0;
    st.limiter.reset(st.rate);
    const std::string cap = Settings::instance().get("audio.capture");
    if (!cap.empty()) startCapture(cap);
    // SDL opens a device paused. It is released only now, when rate, limiter and capture are
    // ready, so the callback doesn't meet half-set state.
    if (st.dev) SDL_PauseAudioDevice(st.dev, 0);
    logLine(LogLevel::Info, "init",
            std::string(st.nullDevice ? "null device" : "audio device") + " at " + std::to_string(st.rate) + " Hz");
}

void shutdown() {
    auto& st = S();
    if (st.dev) {
        // Must be called without the mutex: a callback that is waiting for it could never return.
        SDL_CloseAudioDevice(st.dev);  // waits for the callback to return
        st.dev = 0;
    }
    if (st.sdlUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        st.sdlUp = false;
    }
    stopAll();
    {
        std::lock_guard<std::mutex> lock(st.mu);
        if (st.capture) st.capture->close();
        st.capture.reset();
    }
    st.inited = false;
}

// Stops everything without completions: finished voices not yet handed over are dropped, and
// userStopped silences completions already posted to the player.
void stopAll() {
    auto& st = S();
    {
        std::lock_guard<std::mutex> lock(st.mu);
        for (auto& v : st.voices) {
            if (v->state == SoundChannel::Impl::Playing) {
                v->frozenMs = positionLocked(st, *v);
                v->state = SoundChannel::Impl::Stopped;
            }
        }
        st.voices.clear();
        st.finished.clear();
    }
    for (auto& ch : st.live) ch->impl->userStopped = true;
    st.live.clear();
}

void startCapture(const std::string& wavPath) {
    auto& st = S();
    // The file's header needs the output rate and channel count, which init() settles. It must run
    // before the lock, since init() may take the mutex itself.
    if (!st.inited) init(true);
    std::lock_guard<std::mutex> lock(st.mu);
    if (st.capture) st.capture->close();
    st.capture = std::make_unique<WavWriter>(wavPath, st.rate, st.channels);
    if (!st.capture->ok()) {
        logLine(LogLevel::Error, "startCapture", "cannot write " + wavPath);
        st.capture.reset();
    }
}

void stopCapture() {
    auto& st = S();
    std::lock_guard<std::mutex> lock(st.mu);
    if (st.capture) st.capture->close();
    st.capture.reset();
}

// Called on the game thread. Only the null device is mixed forward here, but completions are
// delivered with a real device too, so this has to be called regularly in both cases.
void advance(double ms) {
    auto& st = S();
    if (st.inited && st.nullDevice && ms > 0 && std::isfinite(ms)) {
        std::lock_guard<std::mutex> lock(st.mu);
        const double want = ms * st.rate / 1000.0 + st.carry;
        int64_t frames = static_cast<int64_t>(std::floor(want));
        // Keeps the null device from drifting: 41.667 ms at 44100 Hz is 1837.5 frames, so 1837 are
        // mixed now and 1838 in the next equal step.
        st.carry = want - static_cast<double>(frames);
        constexpr int kChunk = 512;
        st.scratch.resize(static_cast<size_t>(kChunk) * st.channels);
        // Mixes in pieces to keep the scratch buffer small: 1837 frames become three chunks of 512
        // and one of 301.
        while (frames > 0) {
            const int n = static_cast<int>(std::min<int64_t>(frames, kChunk));
            mixLocked(st, st.scratch.data(), n);
            frames -= n;
        }
    }
    deliverFinished();
}

// Reads a JSON object of sound names to files and throws on the first problem, naming the
// manifest. Entries handled before a bad one stay registered.
void loadManifest(const std::string& path) {
    auto text = files::readText(path);
    if (!text) throw std::runtime_error("sound manifest " + path + ": cannot read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const std::exception& e) { throw std::runtime_error("sound manifest " + path + ": " + e.what()); }
    if (!j.is_object()) throw std::runtime_error("sound manifest " + path + ": not an object of name -> file");
    std::string dir = path;
    const size_t slash = dir.rfind('/');
    // File names are relative to the manifest's own folder: "snd/list.json" gives "snd", and a
    // bare "list.json" gives ".".
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    auto& st = S();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string() || it.key().empty())
            throw std::runtime_error("sound manifest " + path + ": entry \"" + it.key() + "\" is not a file name");
        const std::string rel = it.value().get<std::string>();
        const std::string file = (!rel.empty() && rel[0] == '/') ? rel : files::join(dir, rel);
        std::string err;
        // Reading the length here makes a missing or unreadable file fail at loading rather than
        // at its first play.
        auto ms = lengthOf(it.key(), file, &err);
        if (!ms) throw std::runtime_error("sound manifest " + path + ": " + err);
        Library::instance().addSound(it.key(), file);
        // Replaces a cached sound of the same name; Sound objects already handed out keep their
        // old file.
        st.sounds[it.key()] = SoundFactory::make(it.key(), file, *ms);
    }
}

}  // namespace audio
}  // namespace rt

namespace rt::audio {
// After shutdown() this and outputRate() still tell the last device's values, until the next
// init().
bool nullDevice() { return S().nullDevice; }
int outputRate() { return S().rate; }
size_t playingChannels() {
    std::lock_guard<std::mutex> lock(S().mu);
    // A voice stopped since the last mix is still listed until the mixer drops it; it plays no more.
    return static_cast<size_t>(std::count_if(S().voices.begin(), S().voices.end(),
                                             [](const auto& v) { return v->state == SoundChannel::Impl::Playing; }));
}
}  // namespace rt::audio
