#pragma once
// Shared pieces of the drawing code (not part of the runtime's interface).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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

// The counters behind renderStats().
RenderStats& stats();

inline bool sameMatrix(const Matrix& x, const Matrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// One collected image draw: the pixels (valid until the list is drawn), their version, the image's texture set
// (held, so a new image can't take its place in a later list), placement, smoothing, colour and clip.
struct DrawOp {
    ConstPixelView view;
    uint64_t version = 0;
    std::shared_ptr<void> set;
    Matrix m;
    bool smooth = false;
    ColorTransform color;
    Rectangle clip;
    bool hasClip = false;
    IRect bounds;  // device pixels the draw may touch (from the placement and clip; not compared)
    // A solid fill of the w x h pixels at (m.tx, m.ty) in this ARGB colour (under `color`), drawn without a
    // raster; view.px is then null.
    bool isFill = false;
    uint32_t fill = 0;
    bool operator==(const DrawOp& o) const {
        return isFill == o.isFill && fill == o.fill && view.px == o.view.px && view.w == o.view.w &&
               view.h == o.view.h && view.stride == o.view.stride && version == o.version && set == o.set &&
               sameMatrix(m, o.m) && smooth == o.smooth && std::memcmp(&color, &o.color, sizeof color) == 0 &&
               hasClip == o.hasClip && (!hasClip || std::memcmp(&clip, &o.clip, sizeof clip) == 0);
    }
};

}  // namespace rt::detail

namespace rt {

struct DrawList::Impl {
    std::vector<detail::DrawOp> ops;
    int targetWidth = 0, targetHeight = 0;
    Rectangle clip;  // the renderer's clip at collection
    bool hasClip = false;
};

}  // namespace rt

namespace rt::detail {

// Draws an image through the context (renderer or software target) with the context's colour transform and clip.
// imageToDevice maps image pixels to device pixels. snap: round an unrotated, unscaled placement to whole pixels.
void drawImage(RenderContext& rc, const ImageSource& img, const Matrix& imageToDevice, bool smooth, bool snap);

// Draws a solid ARGB colour over whole device pixels (under the context's colour transform and clip), as a
// raster of that colour would; renderer path only.
void drawFill(RenderContext& rc, const IRect& area, uint32_t argb);
// Whether drawFill draws on the context's renderer (an accelerated one, or the software one into a surface it
// was told of); elsewhere solid rectangles are drawn from rasters.
bool drawsFills(const RenderContext& rc);

// Draws vector content under rc.matrix (rasterised at device resolution, cached per transform).
void drawGraphics(RenderContext& rc, const Graphics& g);

// Rasterises vector content under a transform into device pixels restricted to area.
DeviceImage rasterizeGraphics(const Graphics& g, const Matrix& m, const IRect& area);

}  // namespace rt::detail
