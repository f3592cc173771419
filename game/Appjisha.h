#pragma once
// The house wall ad: the library clip "Appjisha" (assets/library/housead.json) with its page loader
// AdAppJisha. Children: haikei (backdrop), close_btn, moji (title), _in (an invisible placeholder whose
// place and size become the page's area) and loading (spinner); the backdrop, close button and title
// pictures are handed in as bitmap data. The page fills the display under the title (height capped at 1280)
// and is waited for without limit; the clip reports its close to the root through call_appJisha_stop.
#include <memory>
#include <string>

#include "common/HouseAdLoader.h"
#include "rt/display.h"

namespace rt {
class BitmapData;
}

namespace game {

class Main;
class AdAppJisha;

class Appjisha : public rt::MovieClip, public HouseAdClip {
  public:
    static constexpr const char* SYMBOL = "Appjisha";
    static constexpr int HEIGHT_CAP = 1280;

    static std::shared_ptr<Appjisha> create(const std::shared_ptr<Main>& root, const std::string& domain, int appID,
                                            const std::string& vNo, int mode,
                                            const std::shared_ptr<rt::BitmapData>& haikei,
                                            const std::shared_ptr<rt::BitmapData>& closeBtn,
                                            const std::shared_ptr<rt::BitmapData>& title);
    ~Appjisha() override;

    void _start();
    void _complete() override;
    void _error() override;
    void call_stop(int flg);
    void _remove();
    void _chudan();
    void _onActive();

    int stat = 0;
    int displayWidth = 640, displayHeight = 1120;
    std::string adUrl;
    // Named as its sibling's loader is.
    std::unique_ptr<AdAppJisha> adZengamen;

  private:
    void setup(const std::shared_ptr<Main>& root, const std::string& domain, int appID, const std::string& vNo,
               const std::shared_ptr<rt::BitmapData>& haikeiBmp, const std::shared_ptr<rt::BitmapData>& closeBmp,
               const std::shared_ptr<rt::BitmapData>& titleBmp);

    std::weak_ptr<Main> root_;
    rt::DisplayObjectPtr haikei, close_btn, moji, in_, loading;
};

}  // namespace game
