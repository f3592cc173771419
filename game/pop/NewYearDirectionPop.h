#pragma once
// The new-year banner over the café: a year tag slides in from the left with the era name and the year, a
// greeting fades in, and after a second a tap fades the banner out. A plain clip, not a popup: the café
// calls openMoveSet when a year's last chapter ends, and openMoveSet with animStart once it has raised the
// year, then steps it every frame and reads its two notices.
#include <array>
#include <memory>
#include <string>

#include "rt/display.h"

namespace game {

class AnimHelperManager;

class NewYearDirectionPop : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "NewYearDirectionPop";
    static constexpr int ANIM_END = 0;
    static constexpr int ANIM_MOVE = 1;
    static constexpr int ANIM_TAP_DELAY = 2;
    static constexpr int ANIM_TAP = 3;
    static constexpr int ANIM_CLOSE = 4;
    static constexpr double TAG_PARK_X = -680;
    // Fades counted in frames (0.05 and 0.1 of alpha per frame).
    static constexpr int GREETING_FADE_IN_FRAMES = 20;
    static constexpr int GREETING_FADE_OUT_FRAMES = 10;
    static constexpr int BANNER_FADE_OUT_FRAMES = 20;
    static std::shared_ptr<NewYearDirectionPop> create();

    NewYearDirectionPop();
    ~NewYearDirectionPop() override;
    void construct() override;

    void openMoveSet();
    void animStart();
    bool isAnim() const { return animStat > ANIM_END; }
    void play_loop();
    void remove();

    // The greeting for a year level: "@" (the first) becomes the level, "##" (the first) a line break.
    static std::string greetingFor(const std::string& pattern, int yearLevel);
    static const std::string& lastMsg();
    static const std::array<std::string, 5>& randMsgs();

    // 1 when the banner is tapped away (this popup sets it); the café's popup links read and clear it (takeClose).
    int parentNotifyClose = 0;
    int parentAnimEnd = 0;
    int getAnimStat() const { return animStat; }
    std::string greetingText() const;
    std::string eraText() const;
    std::string yearText() const;

  private:
    void endStep();

    int animStat = ANIM_END;
    int animDelayCnt = 0;
    int fadeCnt = 0;
    double defaultTagPosX = 0;
    int tapFlg = 0;
    rt::DisplayObjectPtr mc_tag, txt_eraName, txt_eraChristian, txt_msg;
    std::unique_ptr<AnimHelperManager> tagAnimHelper;
    std::string lastMsgStr;
    std::vector<std::string> randMsgArr;
};

}  // namespace game
