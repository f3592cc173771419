/*
 * Keeps the log as one markup string plus a table of entry ranges, and turns it into text fields
 * only where the reader can see them. addLog just appends; the layout work waits for popOpen,
 * which measures the new entries, sizes the extent, resets the scroller and builds the visible
 * fields. From then on play_loop moves the scroller and lets updateView swap fields as entries
 * enter or leave the window. The table must stay sorted by position, because updateView searches
 * it by halves.
 */
#include "pop/LogPop.h"

#include <algorithm>

#include "Main.h"
#include "Tables.h"
#include "common/TextWrite.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "rt/library.h"
#include "pop/StoryAds.h"
#include "system/MyScroll.h"

namespace game {

// The content's full height for the scroller: bounds as tall as every entry, nothing drawn.
class LogPop::Extent : public rt::DisplayObject {
  public:
    double w = 0, h = 0;
    rt::Rectangle selfBounds() const override { return {0, 0, w, h}; }
};

void LogPop::registerClass() { rt::Library::instance().registerClass<LogPop>(SYMBOL); }

LogPop::LogPop() = default;
LogPop::~LogPop() = default;

void LogPop::construct() {
    stop();  // opens and closes by its own states: a timeline that played would drop every press
    takeDialogAndBackground();
    auto dialog = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(dialogMC);
    if (dialog) {
        container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(dialog->getChildByName("mc_container"));
        maskMC = dialog->getChildByName("mc_mask");
        knob = dialog->getChildByName("mc_scrollButton");
        bar = dialog->getChildByName("mc_scrollBar");
        addCloseButton(dialog->getChildByName("button_close"), [this](rt::Event& e) { onClose(e); });
    }
    if (container) {
        logTxt = std::dynamic_pointer_cast<rt::TextField>(container->getChildByName("txt_log"));
        if (maskMC) container->setMask(maskMC);
        scroll = std::make_unique<MyScroll>(container);
        if (knob && bar) scroll->toUseDepthMeter(knob, bar);
    }
    if (logTxt) {
        logTxt->embedFonts = true;
        logTxt->multiline = true;
        logTxt->wordWrap = true;
        logTxt->setAutoSize(rt::AutoSize::Left);
        logTxt->mouseEnabled = false;
        // The placed field lends its format, place and width to the entries' fields; it shows nothing.
        if (container) container->removeChild(logTxt);
        // This field is never added to the container; it exists only to give heights.
        measureTxt = entryField();
        extent = std::make_shared<Extent>();
        // The extent starts where the first entry starts, so its height alone describes the whole
        // log.
        extent->x = logTxt->x;
        extent->y = logTxt->y;
        extent->mouseEnabled = false;
        if (container) container->addChild(extent);
    }
}

// Makes an empty field with the placed field's format, width and scale, so that a height taken
// from measureTxt also holds for the field shown later. The caller sets text and y.
std::shared_ptr<rt::TextField> LogPop::entryField() const {
    auto f = std::make_shared<rt::TextField>();
    f->setDefaultTextFormat(logTxt->defaultTextFormat());
    f->embedFonts = true;
    f->multiline = true;
    f->wordWrap = true;
    f->setBoxSize(logTxt->boxWidth(), logTxt->boxHeight());
    f->setAutoSize(rt::AutoSize::Left);
    f->mouseEnabled = false;
    f->x = logTxt->x;
    f->scaleX = logTxt->scaleX;
    f->scaleY = logTxt->scaleY;
    return f;
}

// Fields still on show are not touched here; setting addLogFlg makes the next popOpen drop them
// before it measures.
void LogPop::logReset() {
    logStr.clear();
    entries.clear();
    measured = 0;
    nextY = 0;
    addLogFlg = 1;
}

// Each new entry is laid out once in the measuring field for its height, then let go; it begins where the
// previous one's blank line ends, as it would in one field holding the whole log.
void LogPop::measureEntries() {
    if (!measureTxt) return;
    const double leading = logTxt->defaultTextFormat().leading.value_or(0);
    for (; measured < entries.size(); ++measured) {
        Entry& e = entries[measured];
        measureTxt->setHtmlText(entryMarkup(e));
        // nextY counts in unscaled text units, while y is a place in the container, hence the
        // scale. With the log field at y 20, scale 1, a text height of 90 and a leading of 10, the
        // first entry lies at 20 and the second at 120.
        e.y = logTxt->y + nextY * logTxt->scaleY;
        e.height = measureTxt->height();
        nextY += measureTxt->textHeight() + leading;
    }
    measureTxt->setHtmlText("");
    if (extent) {
        extent->w = logTxt->boxWidth() * logTxt->scaleX;
        // The height runs from the log field's top to the last field's bottom: a last entry at 120
        // with height 94 and the field at 20 gives 194.
        extent->h = entries.empty() ? 0 : entries.back().y + entries.back().height - logTxt->y;
    }
}

void LogPop::dropShown() {
    for (const Shown& s : shown)
        if (container) container->removeChild(s.field);
    shown.clear();
}

// The entries that lie under the mask or within the margin around it get a field; the others lose theirs.
void LogPop::updateView() {
    if (!container || !logTxt) return;
    // Without a placed mask the window shrinks to the line at the container's offset, and the
    // margin alone gives it its height.
    double top = -container->y, bottom = top;
    if (maskMC && maskMC->parent()) {
        // Taking the mask's bounds in the container's own coordinates makes them comparable with
        // the entries' y at any scroll position.
        const rt::Rectangle mb = maskMC->getBounds(container.get());
        top = mb.top(), bottom = mb.bottom();
    }
    top -= VIEW_MARGIN, bottom += VIEW_MARGIN;
    // Entries added since the last measuring still have y 0; letting them in would break the
    // sorted order that both searches rely on.
    const auto end = entries.begin() + std::ptrdiff_t(measured);
    // For a window from 200 to 1400, margin included, an entry ending at exactly 200 is out, one
    // starting at 1399 is in and one starting at 1400 is out.
    const auto a = std::partition_point(entries.begin(), end, [&](const Entry& e) { return e.y + e.height <= top; });
    const auto b = std::partition_point(a, end, [&](const Entry& e) { return e.y < bottom; });
    const size_t first = size_t(a - entries.begin()), last = size_t(b - entries.begin());
    std::vector<Shown> next;
    next.reserve(last - first);
    size_t k = 0;
    for (size_t i = first; i < last; ++i) {
        // Old and new ranges both ascend, so one walk merges them. If 3 to 6 are shown and 5 to 8
        // are wanted, 3 and 4 are removed, 5 and 6 keep their fields, and 7 and 8 get new ones.
        for (; k < shown.size() && shown[k].entry < i; ++k) container->removeChild(shown[k].field);
        if (k < shown.size() && shown[k].entry == i) {
            next.push_back(shown[k++]);
            continue;
        }
        auto f = entryField();
        f->setHtmlText(entryMarkup(entries[i]));
        f->y = entries[i].y;
        container->addChild(f);
        next.push_back({i, f});
    }
    for (; k < shown.size(); ++k) container->removeChild(shown[k].field);
    shown = std::move(next);
}

std::string LogPop::shownText() const {
    std::string out;
    for (const Shown& s : shown) out += s.field->text() + "\r";
    return out;
}

void LogPop::addLog(const std::string& nameStr, const std::string& textStr) {
    auto m = main.lock();
    // Without the name colouring the name is escaped here, so that characters special to markup
    // show as plain text.
    const std::string name = m && m->pro ? m->pro->changeCharacterNameColor(nameStr) : TextWrite::escapeMarkup(nameStr);
    const std::string entry =
        "【" + name + "】\n" + TextWrite::escapeMarkup(Tables::replaceNewLine(textStr, "\n")) + "\n";
    // The offset is taken before the append and the size leaves out the final newline. Offsets
    // stay valid when the string grows and moves its storage.
    entries.push_back({logStr.size(), entry.size(), 0, 0});
    logStr += entry + "\n";
    addLogFlg = 1;
}

void LogPop::popOpen() {
    openDisp();
    StoryAds::closeRectan();
    if (addLogFlg == 1) {
        addLogFlg = 0;
        dropShown();  // after a reset the same index may stand for another entry
        // This has to precede checkMySize, which would otherwise see the extent's old height.
        measureEntries();
    }
    if (scroll) {
        scroll->checkMySize();
        scroll->OrderDepth(1);
        scroll->OrderDepth(0);
        scroll->movementReset();
        scroll->_start();
        // One step before updateView, so that the first fields are chosen from the position the
        // scroller has set.
        scroll->play_loop();
    }
    updateView();
    const bool taller = container && maskMC && container->height() > maskMC->height();
    if (knob) knob->visible = taller;
    if (bar) bar->visible = taller;
}

void LogPop::play_loop() {
    if (_stat == 0) return;
    const int button = takeButton();
    if (scroll) scroll->play_loop();
    // Runs after the scroller's step, so the fields follow the movement of the same frame.
    updateView();
    if (button == BUTTON_CLOSE) frameEnd();
}

void LogPop::frameEnd() {
    BasePop::frameEnd();
    // play_loop returns early once the popup is closed, so the scroller is stopped here and
    // started again by the next popOpen.
    if (scroll) scroll->_stop();
}

void LogPop::remove() {
    if (logTxt) logTxt->setHtmlText("");
    // The entries' fields and the extent leave the container while it still exists; the disposer
    // and the resets come after.
    dropShown();
    if (extent && container) container->removeChild(extent);
    extent.reset();
    measureTxt.reset();
    entries.clear();
    McInBmpDisposer disposer;
    for (const rt::DisplayObjectPtr& c : {std::static_pointer_cast<rt::DisplayObject>(container), maskMC, knob, bar})
        if (c) disposer.deleteDisplayObject(c);
    if (scroll) scroll->_remove();
    scroll.reset();
    container.reset();
    maskMC = knob = bar = nullptr;
    logTxt.reset();
    BasePop::remove();
}

}  // namespace game
