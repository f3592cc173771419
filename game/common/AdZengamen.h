#pragma once
// The page loader of the house full-screen ad (clip Zengamen): the page "/app_cm/300x250_disp_ver2.php" in a
// web view of kind "zengamen" over the area 80, 431, 480 x 400 stage units. After a failure its view is
// parked at y -1000, after a stop at y -2000; a stop forgets the page (ngFlg 99, compFlg 0).
#include <memory>
#include <string>

#include "common/HouseAdLoader.h"

namespace game {

class AdZengamen : public HouseAdLoader {
  public:
    // The display height comes before the width.
    AdZengamen(HouseAdClip* clip, const std::string& domain, int appID, const std::string& vNo, int displayHeight,
               int displayWidth);
    void _set(int x, int y);
    void _start() override;
    void _stop() override;

  protected:
    bool isFullScreen() const override { return true; }
};

}  // namespace game
