#include "system/MySound.h"

#include <algorithm>
#include <cmath>

#include "rt/audio.h"
#include "rt/platform.h"
#include "rt/time.h"

namespace game {

namespace {

// Several names may share one asset (the three leaving sounds): the asset's samples are freed when the
// last sound that loaded it lets it go, so one name's stop never makes another name decode again.
std::map<std::string, int>& loadCounts() {
    static std::map<std::string, int> counts;
    return counts;
}

double cut(double v) { return std::trunc(v * MySound::VOL_SIGNIFICANT_DIGIT) / MySound::VOL_SIGNIFICANT_DIGIT; }

}  // namespace

MySound::MySound(MySoundManager* /*manager*/, std::string soundClass, double start, int loopCount, double volume,
                 bool /*sugu*/, std::string name)
    : SoundClass(std::move(soundClass)),
      _soundName(std::move(name)),
      _defVol(volume),
      _currentVol(volume),
      startTime(std::isfinite(start) ? std::max(0.0, start) : 0.0),
      loops(std::max(1, loopCount)) {}

MySound::~MySound() {
    stopChannel();
    dropInstance();
}

// ---- loading ----

void MySound::load() {
    if (sound_) return;
    sound_ = rt::Sound::byName(SoundClass);
    if (!sound_) return;
    ++loadCounts()[SoundClass];
    const double len = (sound_->length() - startTime) / 100;
    _soundLen = len > 0 ? static_cast<int>(std::trunc(len)) : 0;
    rebuildEnvelope();
}

void MySound::dropInstance() {
    if (!sound_) return;
    auto& counts = loadCounts();
    if (--counts[SoundClass] <= 0) {
        counts.erase(SoundClass);
        sound_->unload();
    }
    sound_.reset();
}

void MySound::stopChannel() {
    if (!channel_) return;
    auto ch = std::move(channel_);
    channel_.reset();
    ch->onSoundComplete = nullptr;
    ch->stop();
}

// ---- levels ----

double MySound::channelLevel() const { return (_isMuted || volumeOffFlg) ? 0.0 : _soundTran; }

void MySound::refreshChannel() {
    if (channel_) channel_->setVolume(channelLevel());
}

void MySound::applyLevel(double v) {
    _soundTran = v;
    refreshChannel();
}

void MySound::mute(bool m) {
    _isMuted = m;
    refreshChannel();
}

int MySound::fadeSteps(double msec) {
    // A fade shorter than one slot still takes one step (its first step ends it), so its table never
    // divides by zero.
    const double n = std::isfinite(msec) ? std::trunc(msec / 100) : 0;
    return n >= 1 ? static_cast<int>(std::min(n, 1e6)) : 1;
}

void MySound::buildFadeTable() {
    const int n = fadeLen;
    fadeArray.assign(static_cast<size_t>(n) + 1, 0.0);
    for (int i = 0; i <= n; ++i) {
        if (fadeFlg == FADE_IN)
            fadeArray[static_cast<size_t>(i)] = std::min(fadeVol, fadeVol / n * i);
        else
            fadeArray[static_cast<size_t>(i)] = std::max(0.0, fadeVol - fadeVol / n * i);
    }
}

void MySound::changeMasterVol(double vol) {
    masterVol = vol;
    _currentVol = cut(_defVol * vol);
    if (fadeFlg != FADE_NONE) {
        fadeVol = _currentVol;
        buildFadeTable();
        if (!_isMuted && !volumeOffFlg) applyLevel(fadeArray[static_cast<size_t>(std::clamp(fadeCnt, 0, fadeLen))]);
    } else if (namiFlg) {
        // The next step takes the envelope with the new volume.
    } else if (playFlg) {
        if (!_isMuted && !volumeOffFlg) applyLevel(_currentVol);
    }
}

void MySound::changeDefaultVol(double vol) {
    _defVol = vol;
    changeMasterVol(masterVol);
}

// ---- playing ----

void MySound::_play(double msec) {
    load();
    if (!sound_) return;  // an asset the library does not have: nothing plays
    stopChannel();        // only the new channel's completion counts
    const bool resume = rePlayFlg == 1;
    double level = 0;
    if (!volumeOffFlg) {
        if (!resume) currentPos = 0;
        if (namiFlg) {
            level = envelopeLevel(currentPos);
        } else if (msec > 0) {
            fadeFlg = FADE_IN;
            fadeCnt = 0;
            fadeVol = _currentVol;
            fadeLen = fadeSteps(msec);
            buildFadeTable();
            level = 0;
        } else if (fadeFlg != FADE_NONE) {
            level = fadeArray.empty() ? _currentVol : fadeArray[static_cast<size_t>(std::clamp(fadeCnt, 0, fadeLen))];
        } else {
            level = _currentVol;
        }
    }
    _soundTran = level;
    const double from = (resume && chudan_position >= 0) ? chudan_position : startTime;
    channel_ = sound_->play(from, 0, channelLevel());
    rePlayFlg = 0;
    if (!channel_) {  // the mixer has no channel left
        playFlg = 0;
        return;
    }
    std::weak_ptr<MySound> weak = weak_from_this();
    const rt::SoundChannel* ch = channel_.get();
    channel_->onSoundComplete = [weak, ch] {
        if (auto self = weak.lock()) self->onChannelComplete(ch);
    };
    playFlg = 1;
    _lastPlayTime = static_cast<double>(rt::clock::nowMs());
}

void MySound::onChannelComplete(const rt::SoundChannel* ch) {
    if (!channel_ || channel_.get() != ch) return;
    ++loop_cnt;
    if (loop_cnt >= loops) {
        channel_.reset();
        playFlg = 0;  // the audio stays loaded until the next stop or unload
        return;
    }
    _play();
}

void MySound::_stop() {
    playFlg = 0;
    chudanFlg = 0;
    loop_cnt = 0;
    fadeFlg = FADE_NONE;
    if (channel_) chudan_position = static_cast<int>(std::trunc(channel_->position()));
    stopChannel();
    dropInstance();
    if (fadeCompletionCallback) {
        auto cb = std::move(fadeCompletionCallback);
        fadeCompletionCallback = nullptr;
        cb();
    }
}

void MySound::_stop_fade(double msec, std::function<void()> callback) {
    fadeCompletionCallback = std::move(callback);
    if (!channel_) {
        _stop();
        return;
    }
    fadeFlg = FADE_OUT;
    fadeCnt = 0;
    fadeVol = channelLevel();
    fadeLen = fadeSteps(msec);
    buildFadeTable();
}

void MySound::_chudan() {
    if (!playFlg) return;
    const int fade = fadeFlg;
    playFlg = 0;
    loop_cnt = 0;
    if (channel_) chudan_position = static_cast<int>(std::trunc(channel_->position()));
    stopChannel();
    dropInstance();
    chudanFlg = 1;
    fadeFlg = fade;
}

void MySound::_rePlay() {
    if (!chudanFlg) return;
    chudanFlg = 0;
    if (chudan_position >= 0) rePlayFlg = 1;
    _play();
}

void MySound::sound_loop() {
    if (!channel_) return;
    const int s = static_cast<int>(std::ceil(channel_->position() / 100));
    if (s == currentPos) return;
    if (volumeOffFlg) {
        // With the category off the sound is silent and its steps wait, except a fade-out: it runs to its
        // end (silently) so that the sound stops and its callback runs.
        if (fadeFlg != FADE_OUT) return;
        currentPos = s;
        if (++fadeCnt >= fadeLen)
            _stop();
        else
            applyLevel(fadeArray[static_cast<size_t>(fadeCnt)]);
        return;
    }
    currentPos = s;
    if (fadeFlg == FADE_OUT) {
        if (++fadeCnt >= fadeLen)
            _stop();
        else
            applyLevel(fadeArray[static_cast<size_t>(fadeCnt)]);
    } else if (fadeFlg == FADE_IN) {
        if (++fadeCnt >= fadeLen) {
            applyLevel(fadeVol);
            fadeFlg = FADE_NONE;
        } else {
            applyLevel(fadeArray[static_cast<size_t>(fadeCnt)]);
        }
    } else if (namiFlg) {
        const double v = envelopeLevel(s);
        if (v != _soundTran) applyLevel(v);
    }
}

void MySound::soundDelete() {
    if (!sound_) return;
    _stop();
    _soundLen = 0;
    volumeArr.clear();
}

// ---- the envelope ----
// Levels are given relative to the sound as recorded; a slot plays at its level times the category volume,
// cut to thousandths. Slots before the first point keep the first point's level, slots after the last
// point the last point's level.

void MySound::rebuildEnvelope() {
    if (!namiFlg || !sound_) {
        volumeArr.assign(static_cast<size_t>(_soundLen) + 1, -1.0);
        loopFlg = 0;
        return;
    }
    volumeArr.assign(static_cast<size_t>(_soundLen) + 1, -1.0);
    std::vector<std::pair<int, double>> pts;
    for (const auto& [slot, level] : posArr)
        if (slot >= 0 && slot <= _soundLen) pts.emplace_back(slot, level);
    if (pts.empty()) {
        loopFlg = 0;
        return;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const auto [a, A] = pts[i];
        const auto [b, B] = pts[i + 1];
        for (int k = a; k <= b; ++k) volumeArr[static_cast<size_t>(k)] = std::max(0.0, A + (B - A) / (b - a) * (k - a));
    }
    for (int k = 0; k <= pts.front().first; ++k) volumeArr[static_cast<size_t>(k)] = pts.front().second;
    for (int k = pts.back().first; k <= _soundLen; ++k) volumeArr[static_cast<size_t>(k)] = pts.back().second;
    loopFlg = (pts.size() > 2 || volumeArr.front() != volumeArr.back()) ? 1 : 0;
}

double MySound::envelopeLevel(int slot) const {
    if (volumeArr.empty()) return _currentVol;
    const size_t i = static_cast<size_t>(std::clamp(slot, 0, static_cast<int>(volumeArr.size()) - 1));
    const double v = volumeArr[i];
    return v < 0 ? _currentVol : cut(v * masterVol);
}

double MySound::getCurrentVolumeArr() const { return envelopeLevel(currentPos); }

void MySound::_start_vol(double vol) {
    load();
    namiFlg = 1;
    posArr[0] = vol < 0 ? 0 : vol;
    rebuildEnvelope();
}

void MySound::_end_vol(double vol) {
    load();
    namiFlg = 1;
    posArr[_soundLen] = vol < 0 ? 0 : vol;
    rebuildEnvelope();
}

void MySound::_insert_vol(double millisecond, double vol) {
    load();
    namiFlg = 1;
    if (!(millisecond >= 100)) millisecond = 100;
    const double p = std::trunc(millisecond / 100);
    if (p > _soundLen) {
        _end_vol(vol);
        return;
    }
    posArr[static_cast<int>(p)] = vol < 0 ? 0 : vol;
    rebuildEnvelope();
}

void MySound::_reset_vol() {
    // A sound that is playing stops properly (its channel too) before the envelope goes.
    if (playFlg || channel_) _stop();
    posArr.clear();
    volumeArr.clear();
    namiFlg = 0;
    loopFlg = 0;
    playFlg = 0;
    chudanFlg = 0;
    stopChannel();
    dropInstance();
}

}  // namespace game
