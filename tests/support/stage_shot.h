#pragma once
// A picture of the stage for looking at the screens a test leaves, when CAFE_SHOTS_DIR names a folder.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "rt/bitmap.h"
#include "rt/stage.h"

namespace testboot {

// A PNG of the stage as the player sees it, when CAFE_SHOTS_DIR names a folder (for looking at the screens):
// the whole display in stage units, so that on a tall profile the bands above and below the 640 x 1120 design
// area (where the game moves its corner buttons) are in the picture too; the letterbox is black.
inline void shot(const std::string& name) {
    const char* d = std::getenv("CAFE_SHOTS_DIR");
    if (!d || !*d) return;
    auto& stage = rt::Player::instance().stage();
    const rt::Matrix toStage = stage.stageToDevice().inverted();
    const rt::Point a = toStage.apply(0, 0), b = toStage.apply(stage.fullScreenWidth, stage.fullScreenHeight);
    const int w = int(std::lround(b.x - a.x)), h = int(std::lround(b.y - a.y));
    if (w <= 0 || h <= 0) return;
    auto data = std::make_shared<rt::BitmapData>(w, h, false, 0xff000000);
    data->draw(stage, rt::Matrix::translate(-a.x, -a.y));
    data->savePNG(std::string(d) + "/" + name + ".png");
}

}  // namespace testboot
