#pragma once
// One registered sound (a music track or an effect): loads its audio on demand from an asset of the sound
// library, plays it on one channel at a time, repeats it `loops` times in all, fades it in or out in steps
// of 100 ms of playing position, can follow a volume envelope of one level per 100 ms slot, survives the
// app's suspension by remembering its position, and works out its level from its default volume and the
// volume of its category. Only the sound manager uses it.
//
// The channel's volume is 0 while the sound is muted (by the user or the system) or its category is off,
// and the worked-out level `_soundTran` otherwise; the level keeps being worked out underneath.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Sound;
class SoundChannel;
}  // namespace rt

namespace game {

class MySoundManager;

class MySound : public std::enable_shared_from_this<MySound> {
  public:
    static constexpr int FADE_NONE = 0;
    static constexpr int FADE_OUT = 1;
    static constexpr int FADE_IN = 2;
    static constexpr double VOL_SIGNIFICANT_DIGIT = 1000;

    // The manager and `sugu` are not used. Nothing is loaded yet.
    MySound(MySoundManager* manager, std::string soundClass, double startTime, int loops, double volume, bool sugu,
            std::string name);
    ~MySound();
    MySound(const MySound&) = delete;
    MySound& operator=(const MySound&) = delete;

    // Starts or restarts a play; msec above 0 fades it in over msec.
    void _play(double msec = 0);
    // Stops and releases the audio; runs the fade-completion callback once.
    void _stop();
    // Fades out over msec, then stops and runs callback; without a channel it stops at once.
    void _stop_fade(double msec, std::function<void()> callback);
    void _chudan();
    void _rePlay();
    // One step of the level; the manager calls it every frame while the sound needs steps.
    void sound_loop();

    // The envelope.
    void _start_vol(double vol);
    void _end_vol(double vol);
    void _insert_vol(double millisecond, double vol);
    void _reset_vol();

    void mute(bool m);
    void volumeDisable() { volumeOffFlg = 1; }
    void volumeEnable() { volumeOffFlg = 0; }
    void changeMasterVol(double vol);
    void changeDefaultVol(double vol);
    void changeSoundTranVol(double vol) { _soundTran = vol; }
    void soundDelete();
    void traceEnable() { _isTrace = true; }
    void traceDisable() { _isTrace = false; }

    // The envelope level of slot `currentPos`.
    double getCurrentVolumeArr() const;
    // Applying a level: `_soundTran` takes it and the channel, if any, its volume.
    void applyLevel(double v);
    // Gives the channel its volume again (after a mute or category switch changed).
    void refreshChannel();

    // Properties.
    const std::string& soundName() const { return _soundName; }
    int soundLen() const { return _soundLen; }
    const std::shared_ptr<rt::SoundChannel>& channel() const { return channel_; }
    double currentVol() const { return _currentVol; }
    double defVol() const { return _defVol; }
    double lastPlayTime() const { return _lastPlayTime; }
    bool isTraceEnabled() const { return _isTrace; }
    double soundTran() const { return _isMuted ? mutedSoundTran : _soundTran; }
    void setSoundTran(double v) { _soundTran = v; }
    bool isPlay() const { return playFlg > 0; }
    bool isVolumeOff() const { return volumeOffFlg > 0; }
    bool isChudan() const { return chudanFlg > 0; }
    bool isName() const { return namiFlg > 0; }
    bool isLoop() const { return loopFlg > 0; }
    bool isFade() const { return fadeFlg > 0; }
    bool isMuted() const { return _isMuted; }
    bool isLoaded() const { return static_cast<bool>(sound_); }

    // State for the manager and for tests.
    const std::string& soundClass() const { return SoundClass; }
    int fadeDirection() const { return fadeFlg; }
    int fadeStep() const { return fadeCnt; }
    int fadeLength() const { return fadeLen; }
    const std::vector<double>& fadeTable() const { return fadeArray; }
    int position() const { return currentPos; }
    int suspendedPosition() const { return chudan_position; }
    int loopCount() const { return loop_cnt; }
    int loopsPerRequest() const { return loops; }
    double categoryVolume() const { return masterVol; }
    const std::vector<double>& envelope() const { return volumeArr; }
    // The level the channel is given now (0 while muted or with the category off).
    double channelLevel() const;

  private:
    void load();
    void dropInstance();
    void stopChannel();
    void onChannelComplete(const rt::SoundChannel* ch);
    void buildFadeTable();
    void rebuildEnvelope();
    double envelopeLevel(int slot) const;
    static int fadeSteps(double msec);

    std::string SoundClass;
    std::shared_ptr<rt::Sound> sound_;
    std::shared_ptr<rt::SoundChannel> channel_;
    double _soundTran = 0;
    static constexpr double mutedSoundTran = 0;
    std::string _soundName;
    int _soundLen = 0;
    double _defVol = 0;
    double _currentVol = 0;
    double masterVol = 1;
    bool _isMuted = false;
    int playFlg = 0;
    int volumeOffFlg = 0;
    int rePlayFlg = 0;
    int namiFlg = 0;
    int currentPos = 0;
    double startTime = 0;
    double _lastPlayTime = 0;
    int chudanFlg = 0;
    int chudan_position = -1;
    int loopFlg = 0;
    int loops = 1;
    int loop_cnt = 0;
    int fadeFlg = FADE_NONE;
    double fadeVol = 0;
    int fadeLen = 0;
    int fadeCnt = 0;
    std::vector<double> fadeArray;
    std::function<void()> fadeCompletionCallback;
    // The envelope: one level per slot 0.._soundLen, built from its points (slot -> level), which outlive
    // an unload so that the next load builds the same envelope again.
    std::vector<double> volumeArr;
    std::map<int, double> posArr;
    bool _isTrace = false;
};

}  // namespace game
