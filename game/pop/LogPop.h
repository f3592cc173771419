#pragma once
// The backlog: placed inside the story popup, it collects every row the text window shows ("【" coloured
// speaker "】", the body, a blank line) and lists them in a scrolled text, newest at the bottom. It holds the
// current chapter only (the story popup empties it at every load) and keeps its text across openings.
#include <memory>
#include <string>

#include "base/BasePop.h"
#include "rt/text.h"

namespace game {

class MyScroll;

class LogPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "LogPop";
    static void registerClass();

    LogPop();
    ~LogPop() override;
    void construct() override;

    void addLog(const std::string& nameStr, const std::string& textStr);
    void logReset() { logStr.clear(), addLogFlg = 1; }
    void popOpen();
    void play_loop() override;
    void frameEnd() override;
    void remove() override;

    const std::string& markup() const { return logStr; }
    std::shared_ptr<rt::TextField> logField() const { return logTxt; }
    MyScroll* scroller() const { return scroll.get(); }
    rt::DisplayObjectPtr scrollKnob() const { return knob; }
    rt::DisplayObjectPtr scrollBar() const { return bar; }

  private:
    std::string logStr;
    int addLogFlg = 0;
    std::shared_ptr<rt::DisplayObjectContainer> container;
    rt::DisplayObjectPtr maskMC, knob, bar;
    std::shared_ptr<rt::TextField> logTxt;
    std::unique_ptr<MyScroll> scroll;
};

}  // namespace game
