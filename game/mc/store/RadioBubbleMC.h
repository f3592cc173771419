#pragma once
// The radio-news speech bubble over the café's radio: one news item of a year, fading in, held for two
// seconds and fading out; a tap during the hold closes it quickly. Also used by the developer radio scene.
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/text.h"

namespace game {

class RadioBubbleMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "RadioBubbleMC";
    static constexpr int ANIM_STOP = 0;
    static constexpr int ANIM_FADE_IN = 1;
    static constexpr int ANIM_DELAY = 2;
    static constexpr int ANIM_FADE_OUT = 3;
    static constexpr int ANIM_QUICK_FADE_OUT = 4;
    // Steps of the fades: 20 frames in and out, 5 for the quick fade (counted, not summed).
    static constexpr int FADE_STEPS = 20;
    static constexpr int QUICK_FADE_STEPS = 5;

    static void registerClass();
    static std::shared_ptr<RadioBubbleMC> create();

    void construct() override;

    // Shows one news item of the year, chosen at random; an empty item still shows (one-row frame).
    void dispShow(int date);
    void play_loop();
    void dispHide();
    bool isMove() const { return animStat != ANIM_STOP; }
    const std::string& newsStr() const { return _newsStr; }
    int animState() const { return animStat; }
    // Tap handler (also reached by tests): only raises the flag that the next step takes.
    void onTap() { tapFlg = 1; }
    void remove();

    std::shared_ptr<rt::TextField> txtNews() const { return txt_news; }
    std::shared_ptr<rt::DisplayObject> oneRowFrame() const { return oneRows; }
    std::shared_ptr<rt::DisplayObject> twoRowFrame() const { return twoRows; }

    // The news text is shown (only while the bubble is held at full alpha).
    bool newsShown() const { return visible && mc_news && mc_news->visible; }

  private:
    void showText(const std::string& text);
    void showNews(bool on);

    std::shared_ptr<rt::DisplayObjectContainer> mc_news;
    std::shared_ptr<rt::TextField> txt_news;
    std::shared_ptr<rt::DisplayObject> oneRows, twoRows;
    int animStat = ANIM_STOP;
    int animCnt = 0;  // frames of the hold, or steps of the running fade
    int tapFlg = 0;
    double oneRowHeight = 0;
    double newsX = 0, newsY = 0;  // the text field's place inside mc_news as laid out
    std::string _newsStr;
};

}  // namespace game
