#pragma once
// Rendering of the display tree: the one drawing path of the backends (rt/backend.h) and of BitmapData::draw.
#include <cstdint>
#include <memory>

#include "rt/geom.h"

struct SDL_Renderer;

namespace rt {

class DisplayObject;
class BitmapData;

// State handed to renderSelf: transform to device pixels, colour transform, clip rectangle.
class RenderContext {
  public:
    SDL_Renderer* renderer = nullptr;
    Matrix matrix;         // object space -> device pixels
    ColorTransform color;  // concatenated colour transform (alpha folded into alphaMultiplier)
    Rectangle clip;        // device pixels; empty width = no clip
    bool hasClip = false;
    // Size of the drawing surface in device pixels (content outside it is not rasterised).
    int targetWidth = 0, targetHeight = 0;
    // Software target (BitmapData::draw): when set, pixels go here instead of through the renderer.
    BitmapData* softTarget = nullptr;
    bool smoothAll = false;  // smooth every bitmap (BitmapData::draw with smoothing)
    // Renderer-side state of `renderer` (texture caches); opaque.
    std::shared_ptr<void> device;
};

// Draws a display subtree with a base transform (the stage's "show all" transform for the stage).
// The root's own transform, alpha and colour transform are not applied; its content and children are.
void renderTree(SDL_Renderer* r, const DisplayObject& root, const Matrix& base);
// Same, into a bitmap's pixels, without any renderer (used by BitmapData::draw).
void renderTreeSoftware(BitmapData& target, const DisplayObject& root, const Matrix& base, bool smoothing);
// Must be called before SDL_DestroyRenderer on a renderer that renderTree drew with: forgets its textures.
void releaseRenderer(SDL_Renderer* r);

}  // namespace rt
