#pragma once
// The café's running state that is never saved: the cooking clock (queued orders into kitchen dishes), the
// arrival clock (guests let in), the door sound's cool-down and the turn of the leaving sounds, the seat
// hand-off flags between a walking and a seated figure, the tutorial hint mailbox, the screen offsets, the
// music wrappers, the test mode and the colouring of speaker names.
//
// The café scene and its clips drive it once per café frame, so its clocks stand still while the café frame
// returns early (a popup open, a change of year) and while the app is in the background. Counts are "reached"
// when they are at least their limit.
#include <memory>
#include <string>
#include <vector>

namespace game {

class Main;
class SaveDataManager;
class SoundMaster;
class Tables;

class Pro {
  public:
    explicit Pro(const std::shared_ptr<Main>& main);

    // 1 while the tutorial hints run in the café.
    int tutorialFlg = 0;
    // The hint mailbox: TUTORIAL_COOK, TUTORIAL_SWIPE, TUTORIAL_STORY or TUTORIAL_CLOSE posted by the café's
    // clips, read and cleared by the café scene; 0 when empty.
    // The hint to show next (the floor's clips set it); the café's popup loop reads and clears it.
    int parentNotifyTutorialWindow = 0;

    int dispCorrectionX() const { return _dispCorrectionX; }
    int dispCorrectionY() const { return _dispCorrectionY; }

    // One café frame of the door cool-down, then the save cycle. The café scene calls it last in each frame
    // that runs to its end.
    void playLoop();

    // ---- cooking clock
    void changeMenuCookSpeed(int frame) { menuCookCntMax = frame; }
    // A dish is queued and fewer than 6 kitchen slots are taken.
    bool isCreateMenu() const;
    // Once per café frame: the menu number of a dish finished now, else 0. While cooking cannot run the dish
    // in progress is lost (the count returns to 0).
    int menuCookingCountUp();
    // At a change of year: the head dish is finished at once when cooking can run.
    void menuOrdersFirstCook();
    double cookingCountPercent() const;
    void tapMenuCreateSpeedUp(int upSpeedPer);
    void menuCreateGaugeReset() { menuCookCnt = 0; }
    int cookCount() const { return menuCookCnt; }
    int cookCountMax() const { return menuCookCntMax; }

    // ---- arrival clock
    // Once per café frame: the seat of a guest let in now (already in the arrival order), else 0. The wait is
    // 0 until the first guest of the run has come, then fps x 7 calls; a check that lets nobody in keeps it.
    int guestComingCountUp();
    void guestComingSpeedUp(int upSpeedPer);
    int comingCount() const { return guestComingCnt; }
    int comingCountMax() const { return guestComingCntMax; }

    // ---- sounds
    // For every arrival, just before the door opens: doorCountFlg 1 while the door is still open.
    void playDoorSe(int doorCountFlg);
    // Whenever a guest leaves its seat.
    void playGuestResetSe();
    void playBGM(const std::string& bgmName);
    void playFadeBGM(const std::string& bgmName);
    void stopBGM();
    void stopFadeBGM(int msec = 1000);
    const std::string& playedBGM() const { return _playedBGM; }

    // ---- seat hand-off
    void initSeatingFlgs();
    void resetAlltSeatingFlgs();
    // The walking figure has reached the seat: the flag rises and the guest is recorded as sitting.
    void setSeatingFlgs(int seatNo);
    bool isSeatingFlgs(int seatNo) const;
    void resetSeatingFlgs(int seatNo);
    // Once per café frame, before the cooking clock: arrival entries whose guest now sits leave the order and
    // their dishes join the cooking queue, in the order the guests sat down.
    void checkGuestSitting();

    // ---- others
    // The developer test mode: the title copies the store key "isNoAd" into it; while it is on no
    // interstitial follows a chapter.
    int testMode = 0;
    bool isTestMode() const { return testMode > 0; }
    // Speaker names as simple HTML, each name in its colour; names joined by "&" lose their spaces.
    std::string changeCharacterNameColor(const std::string& nameStr) const;

  private:
    SaveDataManager* save() const;
    Tables* tables() const;
    SoundMaster* sound() const;
    int fps() const;
    int cookingMenu();
    int checkComingGuest();

    std::weak_ptr<Main> main_;
    int _dispCorrectionX = 0;
    int _dispCorrectionY = 0;
    std::string _playedBGM;
    int doorSePlayCnt = 0;
    int doorSePlayFlg = 0;
    std::vector<int> _seatSeatingFlgs;
    int menuCookCnt = 0;
    int menuCookCntMax = 0;
    int guestComingCnt = 0;
    int guestComingCntMax = 0;
    int leavingSeCnt = 0;
};

}  // namespace game
