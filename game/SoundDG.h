#pragma once
// A static facade over the sound front (never instantiated). Its one member in use, regist(), applies the
// store key "soundNg" at start-up: 1 switches music and effects off, anything else on. The other members
// forward to the front and the manager once regist() has run, and do nothing before.
#include <memory>
#include <string>

namespace game {

class Main;
class SoundMaster;

class SoundDG {
  public:
    SoundDG() = delete;

    static void regist(const std::shared_ptr<Main>& main = nullptr);

    static void setLoopFade(const std::string& name, double msec = 1000);
    static void addBGM(const std::string& name, const std::string& soundClass, double startTime, int loops,
                       double volume = 0.3, bool sugu = false);
    static void addSE(const std::string& name, const std::string& soundClass, double startTime, int loops,
                      double volume = 0.8, bool sugu = false);
    static void playSE(const std::string& name);
    static void playBGM(const std::string& name);
    static void stopBGM();
    static void stopSE(const std::string& name);
    static void playFadeBGM(const std::string& name);
    static void stopFadeBGM();

  private:
    static std::shared_ptr<SoundMaster> front();
    static std::weak_ptr<SoundMaster>& slot();
};

}  // namespace game
