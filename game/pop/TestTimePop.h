#pragma once
// The year changer, a developer tool: four digit panels (panel n shows the digit of 10^(n-1)) with a switch
// above each to step its digit down and one below to step it up, a start button and a close button. In the
// café it sets the café's year and restarts the café scene; opened from the radio scene (radio mode) it
// reports the chosen year instead. No control of the shipped game opens it.
#include <array>
#include <memory>

#include "base/BasePop.h"

namespace game {

// A panel that shows one bitmap; the derived class decides what a panel number shows.
class BasePanelMC : public rt::MovieClip {
  public:
    void construct() override;
    virtual void changePanel(int panelNo) { (void)panelNo; }
    void nextPanelChange() { changePanel(_dispPanelNo + 1); }
    void beforePanelChange() { changePanel(_dispPanelNo - 1); }
    virtual void panelReset() {}
    virtual void remove();
    int dispPanelNo() const { return _dispPanelNo; }

  protected:
    int _dispPanelNo = 0;
    std::shared_ptr<rt::Bitmap> bmp;
};

// One digit 0..9; stepping past 9 shows 0 and raises carryUp, below 0 shows 9 and raises carryDown.
class TestTimePanelMC : public BasePanelMC {
  public:
    static constexpr const char* SYMBOL = "TestTimePanelMC";
    static constexpr int PANEL_MIN = 0;
    static constexpr int PANEL_MAX = 9;
    void changePanel(int panelNo) override;
    void panelReset() override { changePanel(0); }
    int carryUp = 0;
    int carryDown = 0;
};

class TestTimePop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "TestTimePop";
    static constexpr int PANEL_MAX = 4;
    static constexpr int BUTTON_START = 1;
    static std::shared_ptr<TestTimePop> create();
    void construct() override;
    void popOpen();
    void popOpenRadio(int period);
    void play_loop() override;
    void remove() override;

    // The year chosen (this popup sets it); the radio scene reads it, reloads that year and clears it.
    int notifyParentPeriodChange = 0;
    int currentPeriod() const { return _currentPeriod; }
    bool radioMode() const { return radioModeFlg != 0; }
    std::shared_ptr<TestTimePanelMC> panel(int n) const { return n >= 1 && n <= PANEL_MAX ? panels[n] : nullptr; }
    bool switchesShown(int n) const;
    // A tap on a switch (what its handler does): the step acts on it.
    void touchTop(int n) { touchTopNo = n; }
    void touchBottom(int n) { touchBottomNo = n; }

  private:
    void dispPeriod(int period);
    int readPeriod() const;
    void showSwitches();
    void clampAndSound();
    int radioModeFlg = 0;
    int _currentPeriod = 0;
    int touchTopNo = 0, touchBottomNo = 0;
    std::array<std::shared_ptr<TestTimePanelMC>, PANEL_MAX + 1> panels{};
    std::array<rt::DisplayObjectPtr, PANEL_MAX + 1> tops{}, bottoms{};
    rt::DisplayObjectPtr button_start;
};

void registerTestTimeClasses();

}  // namespace game
