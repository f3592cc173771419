#pragma once
// Display utilities: pointer input on or off for a clip, and stopping or playing every clip of a subtree.
#include <memory>

#include "rt/display.h"

namespace game {

class Tutility {
  public:
    // Sets the clip's enabled flag (its button behaviour), whether it takes pointer events and whether its
    // children do. Nothing for a null clip.
    static void toEnabled(rt::DisplayObject* clip, bool enabled);
    static void toEnabled(const std::shared_ptr<rt::DisplayObject>& clip, bool enabled) {
        toEnabled(clip.get(), enabled);
    }
    // Stops (plays) the container if it is a clip, then every clip below it, depth first, through
    // containers that are not clips.
    static void _stopAllClips(rt::DisplayObject* container);
    static void _stopAllClips(const std::shared_ptr<rt::DisplayObject>& c) { _stopAllClips(c.get()); }
    static void _playAllClips(rt::DisplayObject* container);
    static void _playAllClips(const std::shared_ptr<rt::DisplayObject>& c) { _playAllClips(c.get()); }
};

}  // namespace game
