#pragma once
// A volume slider of the game menu: a knob (mc_handler) on a track (mc_dummyWidth, whose x is the left end
// and whose width is the knob's range). The owner passes it every pointer event of the menu; the slider
// keeps the last one and acts on it in its next step: a press inside its own bounds starts a drag, moves
// set the volume in hundredths (the ratio cut toward zero), a release ends the drag and plays the release
// effect, a roll-out ends it silently. The sound engine clamps the value to 0..1 and stores it; the knob
// then shows the value the engine kept.
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/events.h"

namespace game {

class BaseSoundSlider : public rt::MovieClip {
  public:
    static constexpr int TOUCH_DOWN = 1;
    static constexpr int TOUCH_UP = 2;
    static constexpr int TOUCH_OUT = 3;
    static constexpr int TOUCH_MOVE = 4;

    void checkAlreadyInstalled();
    void setTouchSe(const std::string& name) { touchSeStr = name; }
    virtual void refreshVol() {}
    void onDown(rt::Event& e);
    void onUp(rt::Event& e);
    void onOut(rt::Event& e);
    void onMove(rt::Event& e);
    void play_loop();
    void remove();

    double getVol() const { return vol; }
    bool dragging() const { return touchDownFlg == 1; }
    // The value a pointer at stage x gives: int(x in track units / track width x 100) / 100, unclamped.
    double perAt(double stageX) const;

  protected:
    virtual void changeVol(double per);
    void placeKnob();

    double vol = 1;
    int touchDownFlg = 0;
    int touchFlg = 0;
    std::string touchSeStr;
    rt::Point touchStagePoint;
    rt::Point touchPoint;
    rt::DisplayObjectPtr mc_handler;
    rt::DisplayObjectPtr mc_dummyWidth;
};

class SoundBgmSlider : public BaseSoundSlider {
  public:
    void refreshVol() override;

  protected:
    void changeVol(double per) override;
};

class SoundSeSlider : public BaseSoundSlider {
  public:
    void refreshVol() override;

  protected:
    void changeVol(double per) override;
};

}  // namespace game
