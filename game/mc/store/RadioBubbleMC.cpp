/*
 * Runs the news bubble as a small state machine that play_loop() advances by one step per call.
 * dispShow() fetches the text, chooses the frame from the measured text height and restarts at the
 * fade-in. onTap() only raises a flag, which the next play_loop() takes. Both fade-outs end in
 * dispHide(), which stops the machine and makes isMove() false.
 */
#include "mc/store/RadioBubbleMC.h"

#include "Main.h"
#include "Tables.h"
#include "lib/McInBmpDisposer.h"
#include "mc/store/StoreClip.h"
#include "rt/library.h"
#include "system/MyClickManager.h"

namespace game {

void RadioBubbleMC::registerClass() { rt::Library::instance().registerClass<RadioBubbleMC>(SYMBOL); }

std::shared_ptr<RadioBubbleMC> RadioBubbleMC::create() { return createStoreClip<RadioBubbleMC>(SYMBOL); }

void RadioBubbleMC::construct() {
    mc_news = getChild<rt::DisplayObjectContainer>("mc_news");
    if (mc_news) txt_news = mc_news->getChild<rt::TextField>("txt_news");
    oneRows = getChildByName("mc_speechBubbleOneRows");
    twoRows = getChildByName("mc_speechBubbleTwoRows");
    if (txt_news) {
        txt_news->embedFonts = true;
        txt_news->multiline = true;
        txt_news->wordWrap = true;
        txt_news->mouseEnabled = false;
        // Has to be read before auto-size is turned on, since from then on the height follows the
        // text. It is the measure for one row in dispShow().
        oneRowHeight = txt_news->height();
        txt_news->setAutoSize(rt::AutoSize::Left);  // grows downward from its top-left corner
        newsX = txt_news->x;
        newsY = txt_news->y;
    }
    if (auto m = Main::getInstance(); m && m->myClickManager) {
        // The handler holds a weak pointer, so it does not keep the bubble alive by itself, and a
        // tap after the bubble is gone does nothing.
        std::weak_ptr<RadioBubbleMC> weak = std::static_pointer_cast<RadioBubbleMC>(shared_from_this());
        m->myClickManager->addEventListener(shared_from_this(), [weak](rt::Event&) {
            if (auto b = weak.lock()) b->onTap();
        });
    }
    dispHide();
}

void RadioBubbleMC::showText(const std::string& text) {
    if (!txt_news) return;
    txt_news->setText(text);
    // Centred on the bubble's origin once it has grown to fit.
    txt_news->x = -txt_news->width() / 2;
    txt_news->y = -txt_news->height() / 2;
}

void RadioBubbleMC::dispShow(int date) {
    if (oneRows) oneRows->visible = false;
    if (twoRows) twoRows->visible = false;
    if (txt_news) {
        // The field is emptied and put back to its one-row height before the new text is measured,
        // so an earlier two-row item cannot affect the choice of frame.
        txt_news->setText("");
        txt_news->setAutoSize(rt::AutoSize::None);
        txt_news->setOwnHeight(oneRowHeight);
        txt_news->setAutoSize(rt::AutoSize::Left);
    }
    auto m = Main::getInstance();
    _newsStr = (m && m->dataTable) ? m->dataTable->getRadioNews(date) : std::string();
    showText(_newsStr);
    // The half pixel absorbs rounding: with a row height of 30, a text of 30.4 is one row and a
    // text of 31 takes the two-row frame.
    const bool twoRowsText = txt_news && txt_news->height() > oneRowHeight + 0.5;
    if (twoRowsText ? twoRows : oneRows) (twoRowsText ? twoRows : oneRows)->visible = true;
    animStat = ANIM_FADE_IN;
    animCnt = 0;
    tapFlg = 0;
    visible = true;
    setAlpha(0);
    showNews(false);
}

void RadioBubbleMC::showNews(bool on) {
    // The text shows only on the whole bubble: through a fading one it ran over the clock and the radio behind.
    if (mc_news) mc_news->visible = on;
}

void RadioBubbleMC::play_loop() {
    // The flag is taken and cleared on every step, so a tap during a fade is dropped and does not
    // cut the coming hold short.
    const int tap = tapFlg;
    tapFlg = 0;
    auto m = Main::getInstance();
    const int fps = m ? m->fps : 24;
    switch (animStat) {
        case ANIM_FADE_IN:
            ++animCnt;
            // Alpha comes from the step count, so step 5 of 20 gives exactly 0.25 and no rounding
            // error builds up.
            setAlpha(double(animCnt) / FADE_STEPS);
            if (animCnt >= FADE_STEPS) {
                setAlpha(1);
                animStat = ANIM_DELAY;
                animCnt = 0;
                showNews(true);
            }
            break;
        case ANIM_DELAY:
            ++animCnt;
            // At 24 frames per second the hold ends on step 48.
            if (animCnt >= fps * 2) {
                animStat = ANIM_FADE_OUT;
                animCnt = 0;
            }
            // Tested after the time limit, so a tap on the last step of the hold still gets the
            // quick fade.
            if (tap) {
                animStat = ANIM_QUICK_FADE_OUT;
                animCnt = 0;
            }
            if (animStat != ANIM_DELAY) showNews(false);
            break;
        case ANIM_FADE_OUT:
            ++animCnt;
            setAlpha(1.0 - double(animCnt) / FADE_STEPS);
            if (animCnt >= FADE_STEPS) dispHide();
            break;
        case ANIM_QUICK_FADE_OUT:
            ++animCnt;
            // Gives 0.8, 0.6, 0.4, 0.2 and 0 over five steps.
            setAlpha(1.0 - double(animCnt) / QUICK_FADE_STEPS);
            if (animCnt >= QUICK_FADE_STEPS) dispHide();
            break;
        default: break;
    }
}

void RadioBubbleMC::dispHide() {
    animStat = ANIM_STOP;
    animCnt = 0;
    visible = false;
    // Alpha returns to 1 while the clip is hidden; dispShow() sets it to 0 again before the next
    // fade-in.
    setAlpha(1);
    showNews(false);
}

void RadioBubbleMC::remove() {
    if (txt_news) txt_news->setText("");
    if (auto m = Main::getInstance(); m && m->myClickManager)
        m->myClickManager->removeEventListener(shared_from_this());
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

}  // namespace game
