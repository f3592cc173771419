#pragma once
// The backlog: placed inside the story popup, it collects every row the text window shows ("【" coloured
// speaker "】", the body, a blank line) and lists them in a scrolled text, newest at the bottom. It holds the
// current chapter only (the story popup empties it at every load) and keeps its text across openings.
// Each entry is measured once; only the entries under the mask, and a margin above and below it, are laid out
// and drawn (one text field each, made from the placed log field), so its memory stays bounded however long
// the chapter. An invisible extent as tall as all entries gives the scroller the content's full height.
#include <memory>
#include <string>
#include <vector>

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
    void logReset();
    void popOpen();
    void play_loop() override;
    void frameEnd() override;
    void remove() override;

    const std::string& markup() const { return logStr; }
    // The placed log field: the format and width of every entry's field; it is not shown itself.
    std::shared_ptr<rt::TextField> logField() const { return logTxt; }
    // The entries laid out now (under the mask and its margin), in order: their index and field.
    struct Shown {
        size_t entry = 0;
        std::shared_ptr<rt::TextField> field;
    };
    const std::vector<Shown>& shownEntries() const { return shown; }
    size_t entryCount() const { return entries.size(); }
    // The plain text of the entries laid out now, in order.
    std::string shownText() const;
    // Pixels above and below the mask whose entries are laid out too, so a short scroll finds them ready.
    static constexpr double VIEW_MARGIN = 400;
    MyScroll* scroller() const { return scroll.get(); }
    rt::DisplayObjectPtr scrollKnob() const { return knob; }
    rt::DisplayObjectPtr scrollBar() const { return bar; }

  private:
    // One entry: its markup in logStr (its closing blank line left out), its top in the container and the
    // height of its field.
    struct Entry {
        size_t from = 0, size = 0;
        double y = 0, height = 0;
    };
    class Extent;
    std::string entryMarkup(const Entry& e) const { return logStr.substr(e.from, e.size); }
    std::shared_ptr<rt::TextField> entryField() const;
    void measureEntries();
    void dropShown();
    void updateView();

    std::string logStr;
    int addLogFlg = 0;
    std::vector<Entry> entries;
    size_t measured = 0;  // entries[0, measured) have their place
    double nextY = 0;     // where the next entry begins, from the log field's top
    std::vector<Shown> shown;
    std::shared_ptr<Extent> extent;
    std::shared_ptr<rt::TextField> measureTxt;
    std::shared_ptr<rt::DisplayObjectContainer> container;
    rt::DisplayObjectPtr maskMC, knob, bar;
    std::shared_ptr<rt::TextField> logTxt;
    std::unique_ptr<MyScroll> scroll;
};

}  // namespace game
