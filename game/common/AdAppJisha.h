#pragma once
// The page loader of the house wall ad (clip Appjisha): the page "/prof/index_ver3.php" in a web view of kind
// "wall", made at once. Its view is parked at y -2000; a stop keeps what it knows of the page, so opening the
// wall again shows a good page without a new request.
#include <string>

#include "common/HouseAdLoader.h"

namespace game {

class AdAppJisha : public HouseAdLoader {
  public:
    AdAppJisha(HouseAdClip* clip, int displayWidth, int displayHeight, const std::string& url);
    // The area: x, y (plus the root's own vertical position), width and height in stage units.
    void _set(int x, int y, int w, int h);
    void _start() override;
    void _stop() override;
};

}  // namespace game
