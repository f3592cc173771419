#include "rt/render.h"

#include "rt/bitmap.h"
#include "rt/display.h"

namespace rt {

void renderTree(SDL_Renderer*, const DisplayObject&, const Matrix&) {}
void renderTreeSoftware(BitmapData&, const DisplayObject&, const Matrix&, bool) {}
void releaseRenderer(SDL_Renderer*) {}

}  // namespace rt
