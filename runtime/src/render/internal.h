#pragma once
// Shared pieces of the drawing code (not part of the runtime's interface).
#include <cstdint>
#include <memory>

#include "raster.h"
#include "rt/render.h"

namespace rt {
class Graphics;
class BitmapData;
}  // namespace rt

namespace rt::detail {

// Process-wide increasing numbers for content versions (never reused, so a cache can't mistake new content
// for old after a clear).
uint64_t nextVersion();

// An image to draw: its pixels, the version of their content and the slot where the renderer keeps textures
// made from it.
struct ImageSource {
    ConstPixelView view;
    uint64_t version = 0;
    std::shared_ptr<void>* slot = nullptr;
};

// Draws an image through the context (renderer or software target) with the context's colour transform and clip.
// imageToDevice maps image pixels to device pixels. snap: round an unrotated, unscaled placement to whole pixels.
void drawImage(RenderContext& rc, const ImageSource& img, const Matrix& imageToDevice, bool smooth, bool snap);

// Draws vector content under rc.matrix (rasterised at device resolution, cached per transform).
void drawGraphics(RenderContext& rc, const Graphics& g);

// Rasterises vector content under a transform into device pixels restricted to area.
DeviceImage rasterizeGraphics(const Graphics& g, const Matrix& m, const IRect& area);

}  // namespace rt::detail
