#pragma once
// A developer scene for the radio news: the news items of one year come one by one over the radio in two
// bubbles, a gauge counts the items seen and a log lists them; dancing masters fill the floor, one per year
// since the opening; the year changer picks another year. No control of the shipped game opens it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "system/BaseScene.h"

namespace game {

class LineAtPop;
class MenuPop;
class RadioBubbleMC;
class SharePop;
class TestTimePop;
class TitleMC;

class RadioScene : public BaseScene {
  public:
    static constexpr const char* SYMBOL = "RadioScene";
    static constexpr int RADIO_BUBBLE_MAX = 2;
    static constexpr int MASTER_MAX = 100;
    static constexpr int BUTTON_MENU = 1;
    static constexpr int BUTTON_TESTTIME = 4;
    static SceneClassRef sceneClass();

    RadioScene();
    void construct() override;
    void _start() override;
    void play_loop(rt::Event& e) override;
    void _remove() override;
    void _delete() override;
    void hideAllRadioNews();

    // One year's news from the start (also what a year reported by the year changer does).
    void yearReload(int date);
    // One step of the news counter (the frame step runs it outside the tutorial).
    void newsStep();

    int year() const { return year_; }
    int newsTotal() const { return newsTotal_; }
    int newsSeen() const { return newsSeen_; }
    const std::string& logText() const { return log_; }
    int dancerCount() const { return dancerCount_; }
    double gaugeFraction() const;
    std::string gaugeText() const;
    std::shared_ptr<RadioBubbleMC> bubble(int i) const {
        return i >= 1 && i <= RADIO_BUBBLE_MAX ? bubbles[i] : nullptr;
    }
    std::shared_ptr<TestTimePop> yearChanger() const { return pop_testTime; }
    // Which of the two bubbles the next item goes to; the random draw by default.
    void setBubbleChooser(std::function<int()> choose) { chooseBubble = std::move(choose); }

  private:
    void showNews(const std::string& item);
    void removeDancers();
    void popupsStep();
    int buttonFlg = 0;
    int year_ = 0;
    int newsTotal_ = 0, newsSeen_ = 0;
    std::vector<std::string> seen;
    std::string log_;
    int newsCnt = 0, newsLimit = 0;
    double gaugeFullW = 0;
    int dancerCount_ = 0;
    std::array<std::shared_ptr<RadioBubbleMC>, RADIO_BUBBLE_MAX + 1> bubbles{};
    std::array<rt::DisplayObjectPtr, RADIO_BUBBLE_MAX + 1> bubbleMarkers{};
    std::array<rt::DisplayObjectPtr, MASTER_MAX + 1> dancers{};
    std::function<int()> chooseBubble;
    rt::DisplayObjectPtr button_menu, button_testTime, mc_backGround, mc_gauge, gaugeMask, mc_radioAnim,
        mc_radioLightningAnim, txt_gauge, txt_log;
    std::shared_ptr<TitleMC> mc_title;
    std::shared_ptr<MenuPop> pop_menu;
    std::shared_ptr<LineAtPop> pop_lineAt;
    std::shared_ptr<SharePop> pop_share;
    std::shared_ptr<TestTimePop> pop_testTime;
};

}  // namespace game
