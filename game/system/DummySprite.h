#pragma once
// An invisible filled rectangle that serves as its user clip's hit area, so that the gaps between a
// list's rows take the pointer too.
#include <memory>

#include "rt/display.h"

namespace game {

class DummySprite : public rt::Sprite {
  public:
    // Adds itself to the user's children at the layer index, draws the rectangle, hides itself and becomes
    // the user's hit area.
    void _start(const std::shared_ptr<rt::DisplayObjectContainer>& user, double x = -100, double y = -100,
                double width = 840, double height = 1160, int layerIndex = 0);
    // Detaches itself, clears its drawing and its user's hit area (when it is this rectangle).
    void _remove();
};

}  // namespace game
