#pragma once
// The share sheet: a text, an optional picture and an optional link, handed to the system's sheet while the
// game suspends itself. The game resumes on the sheet's closed event, or at once when the platform call
// that opens the sheet fails. A device without a share sheet (the desktop) shares nothing and does not
// suspend. Completed, cancelled and failed are only logged.
#include <memory>
#include <string>

#include "system/BaseClass.h"
#include "system/MainShori.h"

namespace rt {
class BitmapData;
}

namespace game {

class MyShare : public BaseClass {
  public:
    // The two keys are not used by the share platform; kept for the callers' shape.
    explicit MyShare(const std::string& iosKey = "", const std::string& androidKey = "", bool enableDebugLog = false);
    ~MyShare() override;

    virtual void shareStrImage(const std::string& message, std::shared_ptr<rt::BitmapData> image = nullptr,
                               const std::string& url = "");
    bool isSupported() const { return isSupportedPlatform; }
    // Shares a started (opened, not yet closed) sheet has not ended.
    bool sheetOpen() const { return pause_ != nullptr; }
    // Calls of shareStrImage that opened a sheet.
    int sharesOpened() const { return opened_; }

  private:
    void onSheetEvent(int event);
    std::shared_ptr<MainShori::OwnPause> pause_;
    int opened_ = 0;
};

}  // namespace game
