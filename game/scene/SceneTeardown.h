#pragma once
// What every scene does the same way when it is removed, deleted or put on standby.
#include "rt/display.h"

namespace game {

// _remove: the scene's touch entries and standard buttons go, every ad closes, its clips stop.
void releaseSceneInput(rt::DisplayObjectContainer& scene);
// _delete: every clip stops and every child is torn down with its pixel data.
void disposeSceneChildren(rt::DisplayObjectContainer& scene);
// _taiki: every ad closes and the music stops.
void standbySceneOutput();

}  // namespace game
