#pragma once
// A dish plate of a story picture: shows the outlined dish picture ("BMP_COOK_EDGE_" + menu number) at a
// scale, anchored at its bottom centre on the plate's origin. A dish the library lacks leaves the plate empty.
#include "rt/display.h"

namespace game::StoryPlate {

void showDish(const rt::DisplayObjectPtr& plate, int cookNo, double scale);

}  // namespace game::StoryPlate
