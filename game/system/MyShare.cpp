#include "system/MyShare.h"

#include <stdexcept>

#include "rt/bitmap.h"
#include "rt/share.h"

namespace game {

MyShare::MyShare(const std::string&, const std::string&, bool enableDebugLog) : BaseClass("MyShare", enableDebugLog) {
    isSupportedPlatform = rt::share::isSupported();
    if (!isSupportedPlatform) return;
    // The one listener of the platform's sheet; the service lives for the whole run.
    rt::share::setListener([this](rt::share::SheetEvent e) { onSheetEvent(static_cast<int>(e)); });
}

MyShare::~MyShare() {
    if (isSupportedPlatform) rt::share::setListener(nullptr);
}

void MyShare::onSheetEvent(int event) {
    const auto e = static_cast<rt::share::SheetEvent>(event);
    logDebug(std::string("shareStrImage() @ ") + rt::share::name(e));
    if (e != rt::share::SheetEvent::Closed) return;
    // Only the closed event ends the game's own suspension.
    if (auto p = std::move(pause_)) p->end();
}

void MyShare::shareStrImage(const std::string& message, std::shared_ptr<rt::BitmapData> image, const std::string& url) {
    if (!isSupportedPlatform) return;
    auto* shori = MainShori::instance();
    auto pause = shori ? shori->beginOwnPause() : nullptr;
    try {
        rt::share::open({message, std::move(image), url});
    } catch (const std::exception& ex) {
        // The sheet never opened, so no closed event will come: the game resumes at once.
        logError(std::string("shareStrImage() @ ") + ex.what());
        if (pause) pause->end();
        return;
    }
    ++opened_;
    if (pause_) pause_->end();  // a sheet whose close never came: its pause gives way to this one
    pause_ = std::move(pause);
}

}  // namespace game
