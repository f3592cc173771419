#pragma once
// The registry and player of named sounds behind the sound front: music and effects in two categories,
// one current music with fades, an effect cache that keeps at most `cacheSEMax` effects loaded (the one
// started longest ago goes first), suspension and resume with the app, category switches, user and system
// mute, the music and effect volumes kept in the local store (written `fps` frames after the last change),
// and a per-frame handler of its own for fades and envelopes.
//
// Operations marked R do nothing while the app is suspended (the root object's chudanFlg is 1); a refused
// request is dropped, not queued. An empty or unregistered name makes any operation do nothing.
#include <map>
#include <memory>
#include <string>

#include "system/MySound.h"

namespace rt {
class Sprite;
}

namespace game {

class Main;
class MySqlLite;

class MySoundManager {
  public:
    // VOLME_n is n / 100.
    static constexpr double VOLME_0 = 0.0, VOLME_10 = 0.1, VOLME_20 = 0.2, VOLME_30 = 0.3, VOLME_40 = 0.4,
                            VOLME_50 = 0.5, VOLME_60 = 0.6, VOLME_70 = 0.7, VOLME_80 = 0.8, VOLME_90 = 0.9,
                            VOLME_100 = 1.0, VOLME_110 = 1.1, VOLME_120 = 1.2, VOLME_130 = 1.3, VOLME_140 = 1.4,
                            VOLME_150 = 1.5, VOLME_160 = 1.6, VOLME_170 = 1.7, VOLME_180 = 1.8, VOLME_190 = 1.9,
                            VOLME_200 = 2.0, VOLME_210 = 2.1, VOLME_220 = 2.2, VOLME_230 = 2.3, VOLME_240 = 2.4,
                            VOLME_250 = 2.5;

    // Reads the root object's store (first run: the default volumes, flushed at once) and frame rate, and
    // attaches the per-frame handler. main null: the registered root object.
    explicit MySoundManager(const std::shared_ptr<Main>& main = nullptr);
    ~MySoundManager();
    MySoundManager(const MySoundManager&) = delete;
    MySoundManager& operator=(const MySoundManager&) = delete;

    // Registration: the first registration of a name wins; volumes above 2.5 become 2.5.
    void addSE(const std::string& name, const std::string& soundClass, double startTime, int loops, double volume,
               bool sugu = false);
    void addBGM(const std::string& name, const std::string& soundClass, double startTime, int loops, double volume,
                bool sugu = false);

    // The current music (R).
    void playBGM(const std::string& name);
    void playFadeBGM(const std::string& name, double msec);
    void stopBGM();
    void stopFadeBGM(double msec);
    const std::string& currentBGM() const { return currentBGM_; }

    // Suspension (always) and resume (R).
    void chudanBGM();
    void chudanSEAll();
    void rePlayBGM();
    void rePlaySEAll();

    // Effects (R).
    void playSE(const std::string& name);
    void stopSE(const std::string& name);
    void stopSEAll();

    // Category switches (R).
    void volOffBGM();
    void volOnBGM();
    void volOffSE();
    void volOnSE();

    // Mute: a sound is silent while either flag holds.
    void mute(bool fromSystem = false);
    void unMute(bool fromSystem = false);
    bool isMuted() const { return _isMuted || _isMutedFromSystem; }
    bool isMutedFromSystem() const { return _isMutedFromSystem; }

    // The scene change (R): every sound that is not playing lets its audio go.
    void no_play_del_all();

    // Volumes 0..1, cut to hundredths; NaN is 0. Reading masterVol changes nothing.
    double bgmVol() const { return _bgmVol; }
    void setBgmVol(double v);
    double seVol() const { return _seVol; }
    void setSeVol(double v);
    double masterVol() const;
    void setMasterVol(double v);
    void changeBgmVol();
    void changeSeVol();
    void changeMasterVol();

    void changeDefaultBgmVol(const std::string& name, double vol);
    void changeDefaultSeVol(const std::string& name, double vol);
    double getBgmDefaultVolPer(const std::string& name) const;
    double getSeDefaultVolPer(const std::string& name) const;
    double getBgmCurrentVolPer(const std::string& name) const;
    double getSeCurrentVolPer(const std::string& name) const;

    // Unloading.
    void clearBGM(const std::string& name);
    void clearSE(const std::string& name);
    void clearBGMAll();
    void clearSEAll();

    // Envelopes.
    void startVolBGM(const std::string& name, double vol);
    void endVolBGM(const std::string& name, double vol);
    void startVolSE(const std::string& name, double vol);
    void endVolSE(const std::string& name, double vol);
    void insertVolBGM(const std::string& name, double millisecond, double vol);
    void insertVolSE(const std::string& name, double millisecond, double vol);
    void resetBGM(const std::string& name);
    void resetSE(const std::string& name);
    // A fade-in and fade-out envelope over msec at each end of every play (R).
    void setLoopFedeBGM(const std::string& name, double msec = 1000);

    int cacheSEMax() const { return _cacheSEMax; }
    void setCacheSEMax(int n) { _cacheSEMax = n; }

    void traceEnable();
    void traceDisable();
    bool isTraceEnabled() const { return _isTrace; }

    // The platform's global stop of all sound output, with every sound told: a sound that had a channel is
    // stopped (suspended sounds keep their positions), and a current music so stopped is current no more.
    void stopAllOutput();

    // One frame of the handler: the delayed flush (also while suspended), then the steps.
    void play_loop();

    // Lookups (tests and the front).
    std::shared_ptr<MySound> bgm(const std::string& name) const;
    std::shared_ptr<MySound> se(const std::string& name) const;
    bool isCachedSE(const std::string& name) const { return cacheSEArray.count(name) > 0; }
    size_t cachedSECount() const { return cacheSEArray.size(); }

    int soDelayFlg = 0;
    int soDelayCnt = 0;
    int soDelayMax = 24;

  private:
    bool suspended() const;
    std::shared_ptr<MySqlLite> store() const;
    void add(std::map<std::string, std::shared_ptr<MySound>>& sounds, const std::string& name,
             const std::string& soundClass, double startTime, int loops, double volume, bool sugu);
    void startCurrent(const std::string& name, double msec);
    void switchOn(std::map<std::string, std::shared_ptr<MySound>>& sounds);
    static double volumeFrom(double v);
    static std::shared_ptr<MySound> find(const std::map<std::string, std::shared_ptr<MySound>>& m,
                                         const std::string& name);

    std::weak_ptr<Main> main;
    double _bgmVol = 1;
    double _seVol = 1;
    std::string currentBGM_;
    int _cacheSEMax = 5;
    bool _isMuted = false;
    bool _isMutedFromSystem = false;
    bool _isTrace = false;
    std::shared_ptr<rt::Sprite> loopObject;
    std::map<std::string, std::shared_ptr<MySound>> mySoundBGMArr;
    std::map<std::string, std::shared_ptr<MySound>> mySoundSEArr;
    std::map<std::string, std::shared_ptr<MySound>> cacheSEArray;
};

}  // namespace game
