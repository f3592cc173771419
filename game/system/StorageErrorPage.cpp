/*
 * Draws a message with an optional button over the whole display and keeps it the topmost child of
 * its parent. The display objects are built once, at the first show(), and later calls refill
 * them. One host record, shared by all pages, supplies the parent, the display size and the
 * suspension test: the first two are read at each show(), the last at each frame. Clicks and frame
 * events come back through two listeners that capture the page.
 */
#include "system/StorageErrorPage.h"

#include <cmath>

#include "rt/bitmap.h"
#include "rt/events.h"
#include "rt/stage.h"

namespace game {
namespace {

StoragePageHost& hostRef() {
    static StoragePageHost h;
    return h;
}

constexpr double FONT_SIZE = 24;

// html is inserted as it stands, so the caller's text is read as markup. The 24 repeats FONT_SIZE
// and must change with it.
std::string fontMarkup(const std::string& html) {
    return "<FONT FACE=\"" + rt::fonts::defaultFace() + "\" SIZE=\"24\">" + html + "</FONT>";
}

void applyFont(rt::TextField& tf) {
    rt::TextFormat f;
    f.font = rt::fonts::defaultFace();
    f.size = FONT_SIZE;
    f.color = 0x000000;
    tf.setDefaultTextFormat(f);
}

}  // namespace

void StorageErrorPage::setHost(StoragePageHost host) { hostRef() = std::move(host); }
const StoragePageHost& StorageErrorPage::host() { return hostRef(); }

StorageErrorPage::~StorageErrorPage() {
    // A page that was never shown has neither object. Leaving the parent also drops the reference
    // the parent holds to the layer.
    if (button_) button_->removeAllEventListeners();
    if (layer_) {
        layer_->removeAllEventListeners();
        if (auto p = layer_->parent()) p->removeChild(layer_);
    }
}

void StorageErrorPage::build() {
    if (layer_) return;
    layer_ = std::make_shared<rt::Sprite>();
    layer_->name = "storageErrorPage";
    background_ = std::make_shared<rt::Bitmap>();
    layer_->addChild(background_);

    text_ = std::make_shared<rt::TextField>();
    text_->multiline = true;
    text_->wordWrap = true;
    text_->selectable = false;
    applyFont(*text_);
    text_->x = 50;
    text_->y = 50;
    text_->setBoxSize(540, 100);
    layer_->addChild(text_);

    button_ = std::make_shared<rt::Sprite>();
    button_->buttonMode = true;
    // The label and the backing bitmap take no mouse events of their own, so a click on either
    // counts as a click on the button.
    button_->mouseChildren = false;
    buttonBack_ = std::make_shared<rt::Bitmap>();
    button_->addChild(buttonBack_);
    buttonLabel_ = std::make_shared<rt::TextField>();
    buttonLabel_->selectable = false;
    applyFont(*buttonLabel_);
    button_->addChild(buttonLabel_);
    button_->visible = false;
    layer_->addChild(button_);

    // The page outlives its handlers: the destructor takes them off before the layer can outlive the page.
    button_->addEventListener(rt::Ev::CLICK, [this](rt::Event&) { pressButton(); });
    layer_->addEventListener(rt::Ev::ENTER_FRAME, [this](rt::Event&) { keepOnTop(); });
}

void StorageErrorPage::show(const std::string& message, const std::string& buttonText, std::function<void()> action) {
    build();
    action_ = nullptr;  // the previous page's action is detached first
    message_ = message;
    buttonText_ = buttonText;

    text_->setHtmlText(fontMarkup(message));
    // The width stays fixed for wrapping and the height follows the measured text: a text 90 high
    // gets a box of 110, and the button below then starts at 50 + 110 = 160.
    text_->setBoxSize(540, text_->textHeight() + 20);

    // Display size: the root object's when known, else the design stage at its origin.
    double dw = STAGE_W, dh = STAGE_H;
    const auto& h = hostRef();
    if (h.displaySize) {
        if (auto sz = h.displaySize(); sz && sz->x > 0 && sz->y > 0) {
            dw = sz->x;
            dh = sz->y;
        }
    }
    // Rounded up, so a fractional display size leaves no uncovered strip at the edge.
    int bw = static_cast<int>(std::ceil(dw)), bh = static_cast<int>(std::ceil(dh));
    background_->setBitmapData(std::make_shared<rt::BitmapData>(bw, bh, false, 0xFF000000u | BACK_COLOR));
    // Centred on the design stage, so the page covers the whole display.
    layer_->x = (STAGE_W - dw) / 2;
    // A display of 800 x 1280 puts the layer at -80, -80; the positions of the text and the button
    // count from that corner.
    layer_->y = (STAGE_H - dh) / 2;

    if (!buttonText.empty()) {
        buttonLabel_->setHtmlText(fontMarkup(buttonText));
        double lw = buttonLabel_->textWidth() + 20, lh = buttonLabel_->textHeight() + 20;
        buttonLabel_->setBoxSize(lw, lh);
        buttonLabel_->x = 10;
        buttonLabel_->y = 10;
        buttonBack_->setBitmapData(std::make_shared<rt::BitmapData>(
            static_cast<int>(std::ceil(lw)), static_cast<int>(std::ceil(lh)), false, 0xFF000000u | BUTTON_COLOR));
        button_->x = 100;
        button_->y = text_->y + text_->boxHeight();
        button_->visible = true;
        // The action is kept only together with a button; given without a button text it is
        // dropped.
        action_ = std::move(action);
    } else {
        button_->visible = false;
    }

    // The host's parent is held weakly, so a root object that is gone falls back to the stage.
    std::shared_ptr<rt::DisplayObjectContainer> parent = h.parent.lock();
    if (!parent) parent = rt::Player::instance().stagePtr();
    if (auto old = layer_->parent(); old && old != parent) old->removeChild(layer_);
    parent->addChild(layer_);  // on top
    shown_ = true;
}

bool StorageErrorPage::buttonVisible() const { return shown_ && button_ && button_->visible; }

void StorageErrorPage::pressButton() {
    if (!buttonVisible() || !action_) return;
    auto act = action_;  // the action may show the next page, which detaches it
    act();
}

void StorageErrorPage::keepOnTop() {
    if (!shown_) return;
    const auto& h = hostRef();
    if (h.suspended && h.suspended()) return;
    auto parent = layer_->parent();
    // A layer taken off its parent from outside stays off until the next show().
    if (!parent) return;
    int top = parent->numChildren() - 1;
    // The child list is touched only when something has been placed above the page since the last
    // frame.
    if (parent->getChildIndex(layer_.get()) != top) parent->setChildIndex(layer_, top);
}

}  // namespace game
