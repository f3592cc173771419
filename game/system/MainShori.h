#pragma once
// The lifecycle service: stage scaling and the display size at start-up, the outside services, suspension
// and resume (caused by the platform or by the game itself around a video ad or the share sheet), the
// restart at the title after a suspension of rebootMinutes or more, the resume interstitial and the exit.
//
// The game suspends itself through beginOwnPause(): the returned pause ends exactly once, when its end()
// is called or when the last reference to it goes (a failure path that forgets to end it cannot leave the
// game frozen at frame rate 0); the game resumes when the last open pause has ended.
#include <memory>
#include <set>
#include <string>

#include "system/BaseClass.h"

namespace rt {
class Timer;
}

namespace game {

class Main;
class MyTenjin;
class MyAnalytics;
class MyOptIn;
class MyShare;
class MyNotifications;

class MainShori : public BaseClass, public std::enable_shared_from_this<MainShori> {
  public:
    // Display values for placing native views in screen pixels.
    inline static bool chudanSystemFlg = false;
    inline static bool kuroobiFlg = false;
    inline static bool USE_FILL_BLACK = false;
    inline static double STAGE_WIDTH = 0;
    inline static double STAGE_HEIGHT = 0;
    inline static double originalDisplayWidth = 0;
    inline static double originalDisplayHeight = 0;
    inline static double screenScale = 0;
    inline static double screenResolutionX = 0;
    inline static double screenResolutionY = 0;
    inline static std::string airVer;
    inline static std::string vNo;

    // The first living instance registers itself as the single one.
    MainShori();
    ~MainShori() override;
    static MainShori* instance();

    void init(bool enableDebugLog = false);
    void deactivate(bool fromSystem = true);
    void activate(bool fromSystem = true);
    void reboot(const std::shared_ptr<Main>& main);
    void exit() override;

    static std::string getAirVerFromManifest();
    static std::string getAppVerFromManifest();
    // Runtime version: the descriptor's namespace, split at "/", last piece; "0" when anything fails.
    static std::string airVerOf(const std::string& descriptor);
    // The text of the descriptor's versionNumber element; "" when absent.
    static std::string appVerOf(const std::string& descriptor);

    [[deprecated]] static void _active(const std::shared_ptr<Main>& main, double chudanSec = 900);
    [[deprecated]] static void _chudan(const std::shared_ptr<Main>& main, bool playVideo = false);

    // Steps 8 to 12 of the set-up: the display size in stage units from the stage's size in device pixels
    // and the screen resolution.
    struct Display {
        int displayWidth = 640, displayHeight = 1120;
        double originalDisplayWidth = 640, originalDisplayHeight = 1120;
        double screenScale = 1;
    };
    static Display computeDisplay(double stageW, double stageH, double resX, double resY, bool windows,
                                  int designW = 640, int designH = 1120, int heightMax = 1270);

    // A suspension caused by the game itself; see above.
    class OwnPause {
      public:
        ~OwnPause() { end(); }
        OwnPause(const OwnPause&) = delete;
        OwnPause& operator=(const OwnPause&) = delete;
        void end();
        bool ended() const { return ended_; }

      private:
        friend class MainShori;
        OwnPause(std::weak_ptr<MainShori> owner, uint64_t id) : owner_(std::move(owner)), id_(id) {}
        std::weak_ptr<MainShori> owner_;
        uint64_t id_;
        bool ended_ = false;
    };
    std::shared_ptr<OwnPause> beginOwnPause();
    size_t openPauses() const { return pauses_.size(); }

    // The outside services, created in init and kept for the whole run.
    std::shared_ptr<MyTenjin> tenjin;
    std::shared_ptr<MyAnalytics> analytics;
    std::shared_ptr<MyOptIn> optIn;
    std::shared_ptr<MyShare> share;
    std::shared_ptr<MyNotifications> notification;

    // True when the restart test passes now (a platform suspension of rebootMinutes or more just ended).
    bool rebootDue() const;
    // True while the sound check runs (suspended).
    bool soundCheckRunning() const;

  private:
    void endOwnPause(uint64_t id);
    void tryResumeInterstitial(const std::shared_ptr<Main>& m);
    void startSoundCheck(const std::shared_ptr<Main>& m);
    void stopSoundCheck();
    static void stopAllSound(const std::shared_ptr<Main>& m);
    void setIDFA(const std::string& idfa);
    std::shared_ptr<Main> root() const;

    bool registered_ = false;
    std::shared_ptr<rt::Timer> soundCheck_;
    std::set<uint64_t> pauses_;
};

}  // namespace game
