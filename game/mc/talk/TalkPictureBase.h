#pragma once
// The base of every chapter picture: the persons placed in the picture fade out and in on cues of the story
// text (with their dish plates, and the door sound where a person leaves or enters through the door); a
// full-picture fade to black or white covers a change of scene, with hooks when it starts, when the picture
// is fully covered and when it ends; two hooks start and stop the picture's music.
//
// Character slots: 1 to 99 the placed clips mc_keyPerson + n, 100 mc_master, 101 mc_dirad; the plate of slot
// n is mc_cook_ + n. Every count is a call of play_loop (the story popup calls it twice per frame while the
// text runs). Every clip is optional: a picture without one lacks that feature. A screen fade whose cover
// the picture lacks (or whose colour is unknown) keeps its timing and its hooks with nothing drawn.
#include <memory>
#include <string>
#include <vector>

#include "rt/display.h"

namespace game {

class Main;

class TalkPictureBase : public rt::MovieClip {
  public:
    static constexpr int KEY_PERSON_MAX = 101;
    static constexpr int MASTER_NO = 100;
    static constexpr int DIRAD_NO = 101;
    static constexpr int ANIM_NONE = 0;
    static constexpr int ANIM_CHAR_HIDE = 1;
    static constexpr int ANIM_CHAR_DISP = 2;
    static constexpr int ANIM_FADE_IN = 3;
    static constexpr int ANIM_FADE_DELAY = 4;
    static constexpr int ANIM_FADE_OUT = 5;
    static constexpr double COOK_SCALE = 0.37;

    TalkPictureBase();
    ~TalkPictureBase() override;
    void construct() override;

    void play_loop();
    void remove();
    void setCookNo(int personNo, int cookNo);
    virtual void checkPrearrangedMc();
    void changeKeyPersonDisp(int keypersonNo);
    virtual void startAfterBGM() {}
    virtual void stopAfterBGM() {}
    void startCharExit(int charNo);
    void startCharLeave(int charNo);
    void startCharEnterShop(int charNo);
    void startCharSit(int charNo);
    void startFadeAnim(const std::string& tag);
    void scenarioSkipping();
    bool isCharaHideAnim() const;
    // Plates that the text serves later: the plates set so far are hidden until serveDish() shows them (once).
    void holdPlatesUntilServed();
    void serveDish();
    // An effect of the text played: "SE_PLACE_PLATE" serves the dish; a placed clip "mc_on_" + the effect's tag
    // (a prop that the moment brings, the photo of "SE_CAMERA") becomes visible.
    void effectPlayed(const std::string& tag);

    // Read-outs for the frame and for tests.
    int animStat() const { return animStat_; }
    rt::DisplayObjectPtr keyPerson(int n) const;
    rt::DisplayObjectPtr cook(int n) const;
    int cookNo(int n) const;  // the dish on plate n, 0 when none
    rt::DisplayObjectPtr fadeCover() const { return fadeAnimMC; }
    rt::DisplayObjectPtr spotlight() const { return spotlightMC; }

  protected:
    void keyPersonAllDisp();
    void keyPersonAllHide();
    void keyPersonIndividualDisp(int charNo);
    void keyPersonIndividualHide(int charNo);
    virtual void fadeAnimStart() {}
    virtual void fadeAnimSwitching() {}
    virtual void fadeAnimEnd();
    void dispCook(int personNo = 1);
    void hideCook(int personNo = 1);
    void dispSpotlight();
    void hideSpotlight();
    int fps() const;

    std::weak_ptr<Main> main;
    int fadeAnimNo = 0;

  private:
    bool hasSlot(int n) const;
    void startCharFade(int charNo, bool in);

    bool tablesMade = false;
    std::vector<rt::DisplayObjectPtr> keyPersons;
    std::vector<rt::DisplayObjectPtr> cooks;
    std::vector<int> cookNos;
    std::vector<int> heldPlates;
    std::vector<int> charFadeFlgs;
    std::vector<double> charaFadeSpeeds;
    std::vector<int> charaFadeCnts;
    std::vector<int> charaFadeMaxs;
    int animStat_ = ANIM_NONE;
    int fadeDelayCnt = 0;
    int charDispDelay = 0;
    int doorOpenEnterShopFlg = 0;
    rt::DisplayObjectPtr masterMC, diradMC, fadeBlackMC, fadeWhiteMC, spotlightMC, fadeAnimMC;
    bool fadeRunning = false;  // a screen fade runs (with or without a cover)
    double fadeAlpha = 0;      // its cover's alpha, kept also when there is no cover
};

}  // namespace game
