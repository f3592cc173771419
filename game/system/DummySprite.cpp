/*
 * Draws a filled rectangle, hides it and makes it the hit area of a container, and later detaches
 * it again.
 */
#include "system/DummySprite.h"

#include <algorithm>

#include "rt/graphics.h"

namespace game {

void DummySprite::_start(const std::shared_ptr<rt::DisplayObjectContainer>& user, double x, double y, double width,
                         double height, int layerIndex) {
    if (!user) return;
    auto self = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
    // With two children, an index of 5 becomes 2 and a negative one 0.
    user->addChildAt(self, std::clamp(layerIndex, 0, user->numChildren()));
    graphics().clear();
    graphics().beginFill(0xFFFFFF);
    graphics().drawRect(x, y, width, height);
    graphics().endFill();
    visible = false;
    user->setHitArea(self);
}

void DummySprite::_remove() {
    auto p = parent();
    if (!p) return;
    // Held so that losing the parent's references cannot destroy the object mid-call.
    auto self = shared_from_this();
    p->removeChild(self);
    graphics().clear();
    if (p->hitArea().get() == this) p->setHitArea(nullptr);
}

}  // namespace game
