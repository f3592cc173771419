#pragma once
// Software raster primitives shared by the renderer, vector drawing, bitmaps and text: an anti-aliased
// scanline rasteriser with exact horizontal coverage, an affine image compositor with colour transforms, and
// small pixel helpers. Pixels are ARGB (not premultiplied) unless a name says otherwise.
#include <cstdint>
#include <functional>
#include <vector>

#include "rt/geom.h"

namespace rt::detail {

struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    IRect intersect(const IRect& o) const {
        IRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        if (r.empty()) return {};
        return r;
    }
    bool operator==(const IRect&) const = default;
};

// Pixel bounds that cover a rectangle (rounded outwards).
IRect coverRect(const Rectangle& r);

// A view on ARGB pixels.
struct PixelView {
    uint32_t* px = nullptr;
    int w = 0, h = 0;
    int stride = 0;  // in pixels
    uint32_t* row(int y) const { return px + size_t(y) * size_t(stride); }
};
struct ConstPixelView {
    const uint32_t* px = nullptr;
    int w = 0, h = 0;
    int stride = 0;
    const uint32_t* row(int y) const { return px + size_t(y) * size_t(stride); }
};

// Polygon coverage. Polygons are closed implicitly; coordinates are device pixels.
class Rasterizer {
  public:
    void addPolygon(const std::vector<Point>& pts);
    void addPolygon(const Point* pts, size_t n);
    void clear() { edges_.clear(); }
    bool empty() const { return edges_.empty(); }
    // Bounds of everything added, in pixels (rounded outwards).
    IRect bounds() const;
    // Calls row(y, x0, x1, cov) for each pixel row inside clip that the polygons touch; cov[i] in 0..1 is the
    // coverage of pixel x0 + i, for x0 + i < x1.
    using RowFn = std::function<void(int y, int x0, int x1, const float* cov)>;
    void sweep(const IRect& clip, bool evenOdd, const RowFn& row) const;

  private:
    struct Edge {
        double x0, y0, x1, y1;  // y0 < y1
        int dir;
    };
    std::vector<Edge> edges_;
};

// Premultiplied float colour.
struct PColor {
    float r = 0, g = 0, b = 0, a = 0;
};
PColor premul(uint32_t argb);
uint32_t unpremul(const PColor& c);

// Colour transform applied to one ARGB pixel (clamped).
uint32_t applyColor(uint32_t argb, const ColorTransform& ct);
// Whole-image colour transform.
void applyColor(std::vector<uint32_t>& px, const ColorTransform& ct);

// Source-over of a premultiplied colour onto an ARGB destination pixel.
void blendOver(uint32_t& dst, const PColor& src);

// What a sample outside the image reads.
enum class EdgeMode { Transparent, Clamp, Wrap };
// Samples an image at a point in pixel space (pixel centres at +0.5): bilinear when smooth, nearest otherwise.
PColor sample(const ConstPixelView& img, double x, double y, bool smooth, EdgeMode edge);

// Draws img into dst through srcToDst (image pixel space -> dst pixel space), clipped to clip, with a colour
// transform (alpha included in alphaMultiplier). Pixels whose centre maps inside the image are drawn; smoothing
// blends neighbours and clamps at the image's edges.
void composite(const PixelView& dst, const IRect& clip, const ConstPixelView& img, const Matrix& srcToDst, bool smooth,
               const ColorTransform& ct);

// A device-space image: pixels cover [x, x+w) x [y, y+h) of the target.
struct DeviceImage {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint32_t> px;
};

}  // namespace rt::detail
