/*
 * Draws a dish as one named bitmap child of the plate; the name lets the next call find and
 * replace it.
 */
#include "mc/talk/StoryPlate.h"

#include <string>

#include "rt/bitmap.h"
#include "rt/library.h"

namespace game::StoryPlate {

namespace {
constexpr const char* DISH_CHILD = "bmp_storyDish";
}

void showDish(const rt::DisplayObjectPtr& plate, int cookNo, double scale) {
    auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(plate);
    if (!box) return;
    if (auto old = box->getChildByName(DISH_CHILD)) box->removeChild(old);
    auto data = rt::Library::instance().bitmapData("BMP_COOK_EDGE_" + std::to_string(cookNo));
    if (!data) return;
    auto bmp = std::make_shared<rt::Bitmap>(data, true);
    bmp->name = DISH_CHILD;
    bmp->scaleX = bmp->scaleY = scale;
    // A picture of 100 by 60 at scale 0.5 is placed at x -25 and y -30.
    bmp->x = -data->width() * scale / 2;
    bmp->y = -data->height() * scale;
    box->addChild(bmp);
}

}  // namespace game::StoryPlate
