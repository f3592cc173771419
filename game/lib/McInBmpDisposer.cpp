#include "lib/McInBmpDisposer.h"

#include "rt/bitmap.h"

namespace game {

void McInBmpDisposer::deleteDisplayObject(const rt::DisplayObjectPtr& object, bool parentDelete) const {
    try {
        teardown(object, parentDelete);
    } catch (...) {
        // A teardown that fails half-way leaves what it did; nothing is reported.
    }
}

void McInBmpDisposer::teardown(const rt::DisplayObjectPtr& object, bool parentDelete) {
    if (!object) return;
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(object.get());
    auto* bitmap = dynamic_cast<rt::Bitmap*>(object.get());

    if (!container && !bitmap) {
        // Shapes, text fields and the like leave their parent whatever parentDelete says.
        if (auto p = object->parent()) p->removeChild(object);
        return;
    }

    if (container) {
        if (auto* clip = dynamic_cast<rt::MovieClip*>(object.get())) {
            clip->cacheAsBitmap = false;
            clip->stop();
        }
        int steps = 0, index = 0;
        while (container->numChildren() > index) {
            if (++steps > STEP_MAX) break;
            auto child = container->getChildAt(index);
            if (!child) {
                ++index;
                continue;
            }
            teardown(child, true);
        }
    } else if (auto data = bitmap->bitmapData()) {
        bitmap->setBitmapData(nullptr);
        // Only pixels that nobody else holds are freed; shared data (the bitmap cache's) stays usable.
        if (data.use_count() == 1) data->dispose();
    }

    if (parentDelete) {
        if (auto p = object->parent()) p->removeChild(object);
    }
}

}  // namespace game
