#pragma once
// The house full-screen ad: the library clip "Zengamen" (assets/library/housead.json) with its page loader
// AdZengamen. Children: ad_waku (the frame around the 480 x 400 page, frame 1 or 2 by language, with the
// close button close_btn inside), haikei (the backdrop over the display), loading (the spinner), dummy.
// Parked at -3000, -3000 while not shown; it shows its page within 3000 ms or closes itself. It reports to
// the root through call_zengamen_ok, call_zengamen_ng and call_zengamen_stop.
#include <memory>
#include <string>

#include "common/HouseAdLoader.h"
#include "rt/display.h"

namespace rt {
class Timer;
}

namespace game {

class Main;
class AdZengamen;

class Zengamen : public rt::MovieClip, public HouseAdClip {
  public:
    static constexpr const char* SYMBOL = "Zengamen";
    static constexpr double TIMEOUT_MS = 3000;

    // Made from the library; a bare clip (no frame, backdrop or spinner) when the library lacks it.
    static std::shared_ptr<Zengamen> create(const std::shared_ptr<Main>& root, const std::string& domain, int appID,
                                            const std::string& vNo, int lang);
    ~Zengamen() override;

    void set_alpha(double alpha = 0.6);
    void _start();
    void _complete() override;
    void _error() override;
    void call_zengamen_stop(int flg);
    void _remove();
    void _chudan();
    void _onActive();

    int stat = 0;  // 0 new, 2 shown, 9 failed
    int timerFlg = 0;
    int displayWidth = 640, displayHeight = 1120;
    std::unique_ptr<AdZengamen> adZengamen;

  private:
    void setup(const std::shared_ptr<Main>& root, const std::string& domain, int appID, const std::string& vNo,
               int lang);
    void onTimer();
    void stopTimer();
    void detach();
    bool attachedToRoot() const;

    std::weak_ptr<Main> root_;
    rt::DisplayObjectPtr ad_waku, haikei, loading, closeBtn;
    std::shared_ptr<rt::Timer> timer;
};

}  // namespace game
