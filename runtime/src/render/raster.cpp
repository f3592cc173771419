/*
 * Turns polygons into rows of pixel coverage and draws ARGB images through affine transforms, all
 * on the CPU. The rasteriser gathers directed edges as polygons are added, and a later sweep turns
 * them into coverage and passes it to a callback row by row. The compositor works the other way
 * round: it walks destination pixels, maps each centre back into the image, samples there, applies
 * the colour transform and blends. Sampling and blending use premultiplied floats, while stored
 * pixels and colour transforms use unpremultiplied ARGB, so colours are converted between the two
 * along the way.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace rt::detail {

IRect coverRect(const Rectangle& r) {
    return {int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.x + r.width)), int(std::ceil(r.y + r.height))};
}

void Rasterizer::addPolygon(const std::vector<Point>& pts) { addPolygon(pts.data(), pts.size()); }

void Rasterizer::addPolygon(const Point* pts, size_t n) {
    if (n < 3) return;
    for (size_t i = 0; i < n; ++i) {
        const Point& p = pts[i];
        const Point& q = pts[(i + 1) % n];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        // Horizontal edges cross no scanline, and the slope division in sweep relies on y0 and y1
        // being different.
        if (p.y == q.y) continue;
        // Edges are stored top to bottom; dir keeps the original direction (1 down, -1 up), which
        // the non-zero winding rule needs.
        if (p.y < q.y)
            edges_.push_back({p.x, p.y, q.x, q.y, 1});
        else
            edges_.push_back({q.x, q.y, p.x, p.y, -1});
    }
}

IRect Rasterizer::bounds() const {
    if (edges_.empty()) return {};
    double l = edges_[0].x0, t = edges_[0].y0, r = l, b = t;
    for (const Edge& e : edges_) {
        l = std::min({l, e.x0, e.x1});
        r = std::max({r, e.x0, e.x1});
        t = std::min(t, e.y0);
        b = std::max(b, e.y1);
    }
    // Keep far-away geometry from overflowing int.
    auto c = [](double v) { return std::clamp(v, -1.0e7, 1.0e7); };
    return coverRect({c(l), c(t), c(r) - c(l), c(b) - c(t)});
}

void Rasterizer::sweep(const IRect& clip, bool evenOdd, const RowFn& row) const {
    IRect b = bounds().intersect(clip);
    if (b.empty()) return;
    // Sixteen sub-scanlines per pixel row; crossings are exact in x, so edge pixels get fractional coverage.
    constexpr int S = 16;
    // Each sub-scanline adds at most 1/16 to a pixel, so a fully covered pixel sums to 1.
    constexpr float W = 1.0f / S;
    std::vector<const Edge*> sorted;
    sorted.reserve(edges_.size());
    for (const Edge& e : edges_)
        if (e.y1 > b.y0 && e.y0 < b.y1) sorted.push_back(&e);
    // Ordering by top edge lets next move forward only, picking up each edge once as the rows
    // advance.
    std::sort(sorted.begin(), sorted.end(), [](const Edge* a, const Edge* c) { return a->y0 < c->y0; });

    const int width = b.width();
    // cov takes the partly covered ends of spans. acc holds differences, +W where full coverage
    // starts and -W where it stops, so a long span costs no more than a short one. The spare slots
    // allow a span to end exactly at width.
    std::vector<float> cov(size_t(width) + 1), acc(size_t(width) + 2);
    std::vector<const Edge*> active;
    struct Cross {
        double x;
        int dir;
    };
    std::vector<Cross> cross;
    size_t next = 0;
    auto inside = [evenOdd](int w) { return evenOdd ? (w & 1) != 0 : w != 0; };
    // Adds one span, clipped to the bounds. With b.x0 = 0, a span from 1.25 to 3.5 adds 0.75 W to
    // pixel 1, full W to pixel 2 through acc, and 0.5 W to pixel 3.
    auto addSpan = [&](double xa, double xb) {
        xa = std::max(xa, double(b.x0)) - b.x0;
        xb = std::min(xb, double(b.x1)) - b.x0;
        if (xb <= xa) return;
        int ia = int(xa), ib = int(xb);
        if (ia == ib) {
            cov[ia] += float(xb - xa) * W;
            return;
        }
        cov[ia] += float(ia + 1 - xa) * W;
        acc[ia + 1] += W;
        acc[ib] -= W;
        if (ib < width) cov[ib] += float(xb - ib) * W;
    };
    for (int y = b.y0; y < b.y1; ++y) {
        // Drop edges that end above this row, pick up those that start in it.
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->y1 <= y; }),
                     active.end());
        while (next < sorted.size() && sorted[next]->y0 < y + 1) active.push_back(sorted[next++]);
        // An empty row may be just a gap between shapes, so the sweep stops only when no edges are
        // waiting.
        if (active.empty()) {
            if (next >= sorted.size()) break;
            continue;
        }
        std::fill(cov.begin(), cov.end(), 0.0f);
        std::fill(acc.begin(), acc.end(), 0.0f);
        bool any = false;
        for (int s = 0; s < S; ++s) {
            // Samples the middle of each sub-scanline: row 10 is sampled from 10.03125 to
            // 10.96875.
            double sy = y + (s + 0.5) / S;
            cross.clear();
            for (const Edge* e : active) {
                // The half-open range counts a vertex shared by two stacked edges once; counting
                // it twice would upset the winding.
                if (sy < e->y0 || sy >= e->y1) continue;
                double x = e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
                cross.push_back({x, e->dir});
            }
            if (cross.size() < 2) continue;
            std::sort(cross.begin(), cross.end(), [](const Cross& a, const Cross& c) { return a.x < c.x; });
            int w = 0;
            double start = 0;
            for (const Cross& c : cross) {
                bool before = inside(w);
                w += c.dir;
                bool after = inside(w);
                if (!before && after) start = c.x;
                if (before && !after) {
                    addSpan(start, c.x);
                    any = true;
                }
            }
        }
        if (!any) continue;
        // The running sum turns the differences in acc back into full coverage, and the cap at 1
        // absorbs float rounding.
        float run = 0;
        for (int i = 0; i < width; ++i) {
            run += acc[i];
            cov[i] = std::min(1.0f, cov[i] + run);
        }
        // cov is overwritten for the next row, so the callback must use or copy the values before
        // it returns.
        row(y, b.x0, b.x1, cov.data());
    }
}

PColor premul(uint32_t argb) {
    float a = float(argb >> 24) / 255.0f;
    return {float((argb >> 16) & 0xFF) / 255.0f * a, float((argb >> 8) & 0xFF) / 255.0f * a,
            float(argb & 0xFF) / 255.0f * a, a};
}

static inline uint32_t to8(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return uint32_t(v * 255.0f + 0.5f);
}

uint32_t unpremul(const PColor& c) {
    // Avoids dividing by zero; a fully transparent colour becomes 0 and loses its channels.
    if (c.a <= 0.0f) return 0;
    float ia = 1.0f / c.a;
    return (to8(c.a) << 24) | (to8(c.r * ia) << 16) | (to8(c.g * ia) << 8) | to8(c.b * ia);
}

// Offsets are in 0..255 units and are added after the multiplier: 200 with multiplier 0.5 and
// offset 20 gives 120.
uint32_t applyColor(uint32_t argb, const ColorTransform& ct) {
    auto ch = [](uint32_t v, double m, double o) {
        double r = v * m + o;
        return uint32_t(std::clamp(std::lround(r), 0L, 255L));
    };
    uint32_t a = ch(argb >> 24, ct.alphaMultiplier, ct.alphaOffset);
    uint32_t r = ch((argb >> 16) & 0xFF, ct.redMultiplier, ct.redOffset);
    uint32_t g = ch((argb >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset);
    uint32_t b = ch(argb & 0xFF, ct.blueMultiplier, ct.blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void applyColor(std::vector<uint32_t>& px, const ColorTransform& ct) {
    if (ct.isIdentity()) return;
    for (uint32_t& p : px) p = applyColor(p, ct);
}

void blendOver(uint32_t& dst, const PColor& src) {
    if (src.a <= 0.0f) return;
    // Nearly opaque sources replace the destination outright, with alpha forced to 1.
    if (src.a >= 0.999f) {
        dst = unpremul({src.r / src.a, src.g / src.a, src.b / src.a, 1.0f});
        return;
    }
    // Half-transparent white (0x80FFFFFF) over opaque black gives 0xFF808080.
    PColor d = premul(dst);
    float k = 1.0f - src.a;
    dst = unpremul({src.r + d.r * k, src.g + d.g * k, src.b + d.b * k, src.a + d.a * k});
}

static inline PColor fetch(const ConstPixelView& img, int x, int y, EdgeMode edge) {
    if (edge == EdgeMode::Wrap) {
        // The remainder keeps the sign of x in C++, so for width 4, x = -1 gives -1 and then 3.
        x %= img.w;
        if (x < 0) x += img.w;
        y %= img.h;
        if (y < 0) y += img.h;
    } else if (edge == EdgeMode::Clamp) {
        x = std::clamp(x, 0, img.w - 1);
        y = std::clamp(y, 0, img.h - 1);
    } else if (x < 0 || y < 0 || x >= img.w || y >= img.h) {
        return {};
    }
    return premul(img.row(y)[x]);
}

PColor sample(const ConstPixelView& img, double x, double y, bool smooth, EdgeMode wrap) {
    if (img.w <= 0 || img.h <= 0) return {};
    if (!smooth) return fetch(img, int(std::floor(x)), int(std::floor(y)), wrap);
    // Pixel centres lie at +0.5, so x = 2.5 reads pixel 2 alone, while x = 2.0 mixes pixels 1 and
    // 2 equally.
    double fx = x - 0.5, fy = y - 0.5;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = float(fx - x0), ty = float(fy - y0);
    PColor c00 = fetch(img, x0, y0, wrap), c10 = fetch(img, x0 + 1, y0, wrap);
    PColor c01 = fetch(img, x0, y0 + 1, wrap), c11 = fetch(img, x0 + 1, y0 + 1, wrap);
    auto mix = [](const PColor& a, const PColor& b, float t) {
        return PColor{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    return mix(mix(c00, c10, tx), mix(c01, c11, tx), ty);
}

void composite(const PixelView& dst, const IRect& clip, const ConstPixelView& img, const Matrix& srcToDst, bool smooth,
               const ColorTransform& ct) {
    if (img.w <= 0 || img.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    IRect area = coverRect(srcToDst.applyRect({0, 0, double(img.w), double(img.h)}))
                     .intersect(clip)
                     .intersect({0, 0, dst.w, dst.h});
    if (area.empty()) return;
    Matrix inv = srcToDst.inverted();
    // An inverse with no linear part cannot map destination pixels back to the image, so nothing
    // is drawn.
    if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return;
    const bool identityColor = ct.isIdentity();
    auto put = [&](uint32_t& out, PColor c) {
        if (c.a <= 0.0f && identityColor) return;
        if (!identityColor) {
            // Colour transforms act on unpremultiplied channels; the alpha offset may reveal transparent pixels
            // only inside the image, as elsewhere.
            uint32_t u = applyColor(unpremul(c), ct);
            c = premul(u);
        }
        blendOver(out, c);
    };
    if (srcToDst.a == 1 && srcToDst.b == 0 && srcToDst.c == 0 && srcToDst.d == 1 &&
        srcToDst.tx == std::floor(srcToDst.tx) && srcToDst.ty == std::floor(srcToDst.ty)) {
        // Unscaled at whole pixels: every pixel reads the one image pixel whose centre it meets (smoothing there
        // weighs that pixel alone), without the interpolation.
        const int ox = int(srcToDst.tx), oy = int(srcToDst.ty);
        for (int y = area.y0; y < area.y1; ++y) {
            if (y - oy < 0 || y - oy >= img.h) continue;
            uint32_t* out = dst.row(y);
            const uint32_t* src = img.row(y - oy);
            for (int x = std::max(area.x0, ox); x < std::min(area.x1, ox + img.w); ++x) {
                const uint32_t px = src[x - ox];
                // Under a non-identity transform even transparent pixels must go through put,
                // since an alpha offset can make them visible.
                if ((px >> 24) == 0 && identityColor) continue;
                put(out[x], premul(px));
            }
        }
        return;
    }
    for (int y = area.y0; y < area.y1; ++y) {
        uint32_t* out = dst.row(y);
        // Starts at the centre of the row's first pixel; one step right then adds (inv.a, inv.b).
        // Restarting on each row keeps rounding errors from building up down the image.
        Point p = inv.apply(area.x0 + 0.5, y + 0.5);
        for (int x = area.x0; x < area.x1; ++x, p.x += inv.a, p.y += inv.b) {
            // The area is a bounding box, so under rotation its corners hold pixels that map
            // outside the image.
            if (p.x < 0 || p.y < 0 || p.x >= img.w || p.y >= img.h) continue;
            put(out[x], sample(img, p.x, p.y, smooth, EdgeMode::Clamp));
        }
    }
}

}  // namespace rt::detail
