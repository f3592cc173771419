#pragma once
// The share popup: shows the share text and hands it, with the share picture, to the share sheet; it stays
// open after sharing until its close button is pressed.
//
// The share text: the product title, a carriage return, "アプリ→" and the store redirect link (the API host
// with its scheme, "/" and the push app id), the line break, then the hashtags. The text shown has one line
// feed before the hashtags, the text sent (shareStr) two.
#include <string>

#include "base/BasePop.h"

namespace rt {
class Bitmap;
}

namespace game {

class SharePop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "SharePop";
    static constexpr const char* BMP_SHARE = "BMP_SHARE";
    static constexpr int BUTTON_SHARE = 1;
    static std::shared_ptr<SharePop> create();

    // The share text with the given line break before the hashtags.
    static std::string buildShareText(const std::string& apiHost, const std::string& pushAppId,
                                      const std::string& appName, const std::string& lineBreak);

    void construct() override;
    void popOpen();
    void play_loop() override;
    void remove() override;

    const std::string& getShareStr() const { return shareStr; }
    std::string shownText() const;

  private:
    rt::DisplayObjectPtr button_share;
    rt::DisplayObjectPtr txt_share;
    std::shared_ptr<rt::Bitmap> sharePicture;
    std::string shareStr;
};

}  // namespace game
