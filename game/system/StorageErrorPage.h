#pragma once
// The full-screen message page of the local store: a pale background of the display size, a word-wrapped
// message and an optional button. Once shown it is kept above every other child of its parent each frame
// (except while the app is suspended); the game keeps running beneath it.
//
// Where it goes: the root object hands itself over with setHost() (parent, display size, suspension check).
// Until then a page goes on the stage itself and is laid out for the 640 x 1120 design stage at its origin.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "rt/display.h"
#include "rt/geom.h"
#include "rt/text.h"

namespace game {

struct StoragePageHost {
    // The root object; the stage when unset or gone.
    std::weak_ptr<rt::DisplayObjectContainer> parent;
    // Display width and height (Main's displayWidth/displayHeight); unset or nullopt: not known yet.
    std::function<std::optional<rt::Point>()> displaySize;
    // True while the app is suspended (Main's chudanFlg == 1).
    std::function<bool()> suspended;
};

class StorageErrorPage {
  public:
    static constexpr double STAGE_W = 640, STAGE_H = 1120;
    static constexpr uint32_t BACK_COLOR = 0xFAFAD2;
    static constexpr uint32_t BUTTON_COLOR = 0x66CCFF;

    static void setHost(StoragePageHost host);
    static const StoragePageHost& host();

    StorageErrorPage() = default;
    ~StorageErrorPage();
    StorageErrorPage(const StorageErrorPage&) = delete;
    StorageErrorPage& operator=(const StorageErrorPage&) = delete;

    // Shows (or replaces) the page. An empty button text hides the button; the action replaces the last one.
    void show(const std::string& message, const std::string& buttonText = "", std::function<void()> action = {});
    bool shown() const { return shown_; }
    const std::string& message() const { return message_; }
    const std::string& buttonText() const { return buttonText_; }
    bool buttonVisible() const;
    // What a click on the button does (also for scripted input and tests).
    void pressButton();

    std::shared_ptr<rt::Sprite> layer() const { return layer_; }
    std::shared_ptr<rt::Sprite> button() const { return button_; }
    std::shared_ptr<rt::TextField> textField() const { return text_; }

  private:
    void build();
    void keepOnTop();

    bool shown_ = false;
    std::string message_, buttonText_;
    std::function<void()> action_;
    std::shared_ptr<rt::Sprite> layer_;
    std::shared_ptr<rt::Bitmap> background_;
    std::shared_ptr<rt::TextField> text_;
    std::shared_ptr<rt::Sprite> button_;
    std::shared_ptr<rt::Bitmap> buttonBack_;
    std::shared_ptr<rt::TextField> buttonLabel_;
};

}  // namespace game
