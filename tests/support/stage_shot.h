#pragma once
// A picture of the stage for looking at the screens a test leaves, when CAFE_SHOTS_DIR names a folder.
#include <cstdlib>
#include <memory>
#include <string>

#include "rt/bitmap.h"
#include "rt/stage.h"

namespace testboot {

// A PNG of the stage as the player sees it, when CAFE_SHOTS_DIR names a folder (for looking at the screens).
inline void shot(const std::string& name) {
    const char* d = std::getenv("CAFE_SHOTS_DIR");
    if (!d || !*d) return;
    auto data = std::make_shared<rt::BitmapData>(640, 1120, false, 0xffffffff);
    data->draw(rt::Player::instance().stage());
    data->savePNG(std::string(d) + "/" + name + ".png");
}

}  // namespace testboot
