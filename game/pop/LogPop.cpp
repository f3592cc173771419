#include "pop/LogPop.h"

#include "Main.h"
#include "Tables.h"
#include "common/TextWrite.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "rt/library.h"
#include "pop/StoryAds.h"
#include "system/MyScroll.h"

namespace game {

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
    }
}

void LogPop::addLog(const std::string& nameStr, const std::string& textStr) {
    auto m = main.lock();
    const std::string name = m && m->pro ? m->pro->changeCharacterNameColor(nameStr) : TextWrite::escapeMarkup(nameStr);
    logStr += "【" + name + "】\n" + TextWrite::escapeMarkup(Tables::replaceNewLine(textStr, "\n")) + "\n\n";
    addLogFlg = 1;
}

void LogPop::popOpen() {
    openDisp();
    StoryAds::closeRectan();
    if (addLogFlg == 1) {
        addLogFlg = 0;
        if (logTxt) logTxt->setHtmlText(logStr);
    }
    if (scroll) {
        scroll->checkMySize();
        scroll->OrderDepth(1);
        scroll->OrderDepth(0);
        scroll->movementReset();
        scroll->_start();
        scroll->play_loop();
    }
    const bool taller = container && maskMC && container->height() > maskMC->height();
    if (knob) knob->visible = taller;
    if (bar) bar->visible = taller;
}

void LogPop::play_loop() {
    if (_stat == 0) return;
    const int button = takeButton();
    if (scroll) scroll->play_loop();
    if (button == BUTTON_CLOSE) frameEnd();
}

void LogPop::frameEnd() {
    BasePop::frameEnd();
    if (scroll) scroll->_stop();
}

void LogPop::remove() {
    if (logTxt) logTxt->setHtmlText("");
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
