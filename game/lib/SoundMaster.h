#pragma once
// The game's one entry to sound: it creates the sound manager (`sm`), registers the game's 17 effects and
// 9 music tracks, sets the effect cache's limit, holds the titles of the six café tracks for the piano
// label, and forwards every other request to the manager by name.
#include <array>
#include <memory>
#include <string>

#include "system/MySoundManager.h"

namespace game {

class Main;

class SoundMaster {
  public:
    static constexpr int BGM_MAIN_MAX = 6;

    // Keeps nothing of the root object beyond handing it to the manager.
    explicit SoundMaster(const std::shared_ptr<Main>& main = nullptr);

    // Two lines joined by a line feed; "" outside 1..BGM_MAIN_MAX.
    std::string getMainMusicName(int musicNo) const;
    // Every registered sound takes the stored music or effect volume.
    void initMasterVolume();
    void muteSet() {}
    // A developer aid that no part of the game calls: counts testBGMNo round 1..TEST_MAX and asks for a
    // music "BGM_MAIN_" followed by it, a name that no registration has.
    void nextTestBGM();

    void playBGM(const std::string& name) { sm->playBGM(name); }
    void playFadeBGM(const std::string& name, double msec = 1000) { sm->playFadeBGM(name, msec); }
    void stopBGM() { sm->stopBGM(); }
    void stopFadeBGM(double msec = 1000) { sm->stopFadeBGM(msec); }
    void chudanBGM() { sm->chudanBGM(); }
    void rePlayBGM() { sm->rePlayBGM(); }
    void volOffBGM() { sm->volOffBGM(); }
    void volOnBGM() { sm->volOnBGM(); }
    void changeDefaultBgmVol(const std::string& name, double vol) { sm->changeDefaultBgmVol(name, vol); }
    double getBgmDefaultVolPer(const std::string& name) const { return sm->getBgmDefaultVolPer(name); }
    double getBgmCurrentVolPer(const std::string& name) const { return sm->getBgmCurrentVolPer(name); }
    void clearBGM(const std::string& name) { sm->clearBGM(name); }
    void resetBGM(const std::string& name) { sm->resetBGM(name); }
    void clearBGMAll() { sm->clearBGMAll(); }

    void playSE(const std::string& name) { sm->playSE(name); }
    void stopSE(const std::string& name) { sm->stopSE(name); }
    void stopSEAll() { sm->stopSEAll(); }
    void chudanSEAll() { sm->chudanSEAll(); }
    void rePlaySEAll() { sm->rePlaySEAll(); }
    void volOffSE() { sm->volOffSE(); }
    void volOnSE() { sm->volOnSE(); }
    void changeDefaultSeVol(const std::string& name, double vol) { sm->changeDefaultSeVol(name, vol); }
    double getSeDefaultVolPer(const std::string& name) const { return sm->getSeDefaultVolPer(name); }
    double getSeCurrentVolPer(const std::string& name) const { return sm->getSeCurrentVolPer(name); }
    void clearSE(const std::string& name) { sm->clearSE(name); }
    void resetSE(const std::string& name) { sm->resetSE(name); }
    void clearSEAll() { sm->clearSEAll(); }

    double bgmVol() const { return sm->bgmVol(); }
    void setBgmVol(double v) { sm->setBgmVol(v); }
    double seVol() const { return sm->seVol(); }
    void setSeVol(double v) { sm->setSeVol(v); }
    double masterVol() const { return sm->masterVol(); }
    void setMasterVol(double v) { sm->setMasterVol(v); }

    // Entries 1..6 hold the track titles; entry 0 stays empty.
    std::array<std::string, BGM_MAIN_MAX + 1> mainMusicNames;
    std::shared_ptr<MySoundManager> sm;
    int testBGMNo = 1;
    int TEST_MAX = 10;
};

}  // namespace game
