// Vector drawing: commands are recorded as groups (one fill and the outlines drawn while it was open) and
// rasterised anti-aliased at device resolution under the full transform.
#include "rt/graphics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "internal.h"
#include "raster_cache.h"
#include "rt/bitmap.h"

namespace rt {

using detail::EdgeMode;
using detail::IRect;
using detail::PColor;

namespace {

constexpr double kGradientHalf = 819.2;  // the unit gradient box spans -819.2..819.2

struct Paint {
    enum Kind { None, Solid, Gradient, BitmapFill } kind = None;
    uint32_t rgb = 0;
    double alpha = 1;
    GradientType gtype = GradientType::Linear;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<int> ratios;
    Matrix matrix;
    std::shared_ptr<BitmapData> bmp;
    bool repeat = true, smooth = false;
};

struct Seg {
    bool curve = false;
    Point c;  // control point of a curve
    Point p;  // end point
};

struct Contour {
    Point start;
    std::vector<Seg> segs;
};

struct LineStyle {
    double thickness = 1;
    uint32_t rgb = 0;
    double alpha = 1;
};

struct Stroke {
    LineStyle style;
    Contour path;
};

struct Group {
    Paint fill;
    std::vector<Contour> contours;
    std::vector<Stroke> strokes;
};

// Quadratic curve flattened into n steps appended to out (the start point is not appended).
void flattenQuad(Point p0, Point c, Point p1, int n, std::vector<Point>& out) {
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        out.push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
    }
}

// Steps for a curve so that the flattened chord stays within ~0.1 device pixel.
int curveSteps(Point p0, Point c, Point p1, double scale) {
    double dx = p0.x - 2 * c.x + p1.x, dy = p0.y - 2 * c.y + p1.y;
    double dd = std::sqrt(dx * dx + dy * dy) * scale;
    return std::clamp(int(std::ceil(std::sqrt(dd / 0.4))), 1, 256);
}

// Flattened contour in local space.
std::vector<Point> flatten(const Contour& ct, double scale) {
    std::vector<Point> pts{ct.start};
    Point cur = ct.start;
    for (const Seg& s : ct.segs) {
        if (s.curve)
            flattenQuad(cur, s.c, s.p, curveSteps(cur, s.c, s.p, scale), pts);
        else
            pts.push_back(s.p);
        cur = s.p;
    }
    return pts;
}

double deviceScale(const Matrix& m) {
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

double signedArea(const std::vector<Point>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

// Outline polygons of a stroke (segment quads and round joins/caps), transformed, all wound the same way so
// that the non-zero rule gives their union.
void strokePolygons(const Stroke& st, const Matrix& m, detail::Rasterizer& ras) {
    double scale = deviceScale(m);
    if (scale <= 0) return;
    double half = st.style.thickness > 0 ? st.style.thickness / 2 : 0.5 / scale;  // 0: one device pixel
    std::vector<Point> pts = flatten(st.path, scale);
    auto add = [&](std::vector<Point> poly) {
        for (Point& p : poly) p = m.apply(p);
        if (signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
        ras.addPolygon(poly);
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Point a = pts[i], b = pts[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (len <= 1e-12) continue;
        double nx = -dy / len * half, ny = dx / len * half;
        add({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    int n = std::clamp(int(std::ceil(2 * M_PI * half * scale / 1.5)), 8, 64);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0 && pts[i].x == pts[i - 1].x && pts[i].y == pts[i - 1].y) continue;
        std::vector<Point> disc;
        disc.reserve(n);
        for (int k = 0; k < n; ++k) {
            double t = 2 * M_PI * k / n;
            disc.push_back({pts[i].x + half * std::cos(t), pts[i].y + half * std::sin(t)});
        }
        add(std::move(disc));
    }
}

// 256 premultiplied colours along a gradient.
std::vector<PColor> gradientTable(const Paint& p) {
    std::vector<PColor> lut(256);
    size_t n = std::min({p.colors.size(), p.alphas.size(), p.ratios.size()});
    if (n == 0) return lut;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p.ratios[a] < p.ratios[b]; });
    auto stop = [&](size_t k) {
        size_t i = order[k];
        double a = std::clamp(p.alphas[i], 0.0, 1.0);
        uint32_t argb = (uint32_t(std::lround(a * 255)) << 24) | (p.colors[i] & 0xFFFFFF);
        return std::pair{std::clamp(p.ratios[i], 0, 255), argb};
    };
    for (int t = 0; t < 256; ++t) {
        size_t k = 0;
        while (k + 1 < n && stop(k + 1).first <= t) ++k;
        auto [r0, c0] = stop(k);
        if (t <= r0 || k + 1 >= n) {
            lut[t] = detail::premul(c0);
            continue;
        }
        auto [r1, c1] = stop(k + 1);
        float f = r1 > r0 ? float(t - r0) / float(r1 - r0) : 0.0f;
        const auto from = c0, to = c1;  // copies: a lambda may not capture structured bindings in every compiler
        auto ch = [&](int shift) {
            float a = float((from >> shift) & 0xFF), b = float((to >> shift) & 0xFF);
            return a + (b - a) * f;
        };
        float a = ch(24) / 255.0f;
        lut[t] = {ch(16) / 255.0f * a, ch(8) / 255.0f * a, ch(0) / 255.0f * a, a};
    }
    return lut;
}

// Point on a quadratic curve at parameter t.
Point quadAt(Point p0, Point c, Point p1, double t) {
    double u = 1 - t;
    return {u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y};
}

struct Extent {
    double l = 0, t = 0, r = 0, b = 0;
    bool any = false;
    void add(Point p, double grow = 0) {
        if (!any) {
            l = p.x - grow, r = p.x + grow, t = p.y - grow, b = p.y + grow;
            any = true;
            return;
        }
        l = std::min(l, p.x - grow), r = std::max(r, p.x + grow);
        t = std::min(t, p.y - grow), b = std::max(b, p.y + grow);
    }
};

// Exact extent of a contour (curve extrema included, control points not).
void addContour(Extent& e, const Contour& ct, double grow) {
    if (ct.segs.empty()) return;
    e.add(ct.start, grow);
    Point cur = ct.start;
    for (const Seg& s : ct.segs) {
        if (s.curve) {
            for (int axis = 0; axis < 2; ++axis) {
                double p0 = axis ? cur.y : cur.x, c = axis ? s.c.y : s.c.x, p1 = axis ? s.p.y : s.p.x;
                double den = p0 - 2 * c + p1;
                if (den != 0) {
                    double t = (p0 - c) / den;
                    if (t > 0 && t < 1) e.add(quadAt(cur, s.c, s.p, t), grow);
                }
            }
        }
        e.add(s.p, grow);
        cur = s.p;
    }
}

bool pointInPolygon(const std::vector<Point>& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

double distToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

struct Graphics::Impl {
    std::vector<Group> groups;
    bool fillOpen = false;
    bool contourOpen = false;  // the last contour of the current group takes further segments
    bool strokeOpen = false;   // the last stroke of the current group takes further segments
    std::optional<LineStyle> line;
    Point pen;
    uint64_t version = detail::nextVersion();

    // Device rasters of the last transforms used (a shape usually shows under one or two), within the rasters'
    // budget: one let go has no image and is made again when next drawn.
    struct Raster : detail::CachedRaster {
        uint64_t version = 0;
        double a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
        IRect area;
        std::shared_ptr<detail::DeviceImage> img;
        uint64_t imgVersion = 0;
        std::shared_ptr<void> slot;
        ~Raster() override { forget(); }
        // A new image (drawn in this frame).
        void keep(detail::DeviceImage made) {
            img = std::make_shared<detail::DeviceImage>(std::move(made));
            imgVersion = detail::nextVersion();
            kept(img->px.size() * sizeof(uint32_t));
        }
        void clear() {
            forget();
            drop();
        }

      protected:
        void drop() override {
            img.reset();
            slot.reset();
            version = 0;
        }
    };
    mutable Raster cache[2];
    mutable int cacheNext = 0;
    // While the shape moves (its transform changes from frame to frame) it is drawn from one raster made at its
    // drawn scale without rotation (a, d: the scale; tx, ty: where the content's origin lies in it), turned,
    // moved, faded and shrunk by the renderer; it is made again when the shape grows clearly past that scale.
    mutable Raster moving;
    mutable Matrix lastDrawn;  // the transform of the last frame's draw
    mutable bool drawnBefore = false;

    void changed() { version = detail::nextVersion(); }
    Group& group() {
        if (groups.empty()) groups.emplace_back();
        return groups.back();
    }
    void segment(const Seg& s) {
        Group& g = group();
        if (fillOpen) {
            if (!contourOpen) {
                g.contours.push_back({pen, {}});
                contourOpen = true;
            }
            g.contours.back().segs.push_back(s);
        }
        if (line) {
            if (!strokeOpen) {
                g.strokes.push_back({*line, {pen, {}}});
                strokeOpen = true;
            }
            g.strokes.back().path.segs.push_back(s);
        }
        pen = s.p;
        changed();
    }
    void startFill(Paint p) {
        endFill();
        groups.push_back({std::move(p), {}, {}});
        fillOpen = true;
        contourOpen = strokeOpen = false;
        changed();
    }
    void endFill() {
        if (!fillOpen) return;
        // Later outlines belong to a group without a fill, drawn above this one.
        groups.emplace_back();
        fillOpen = contourOpen = strokeOpen = false;
        changed();
    }
};

Graphics::Graphics() : impl_(std::make_unique<Impl>()) {}
Graphics::~Graphics() = default;

void Graphics::clear() {
    impl_->groups.clear();
    impl_->fillOpen = impl_->contourOpen = impl_->strokeOpen = false;
    impl_->line.reset();
    impl_->pen = {};
    impl_->changed();
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
    Paint p;
    p.kind = Paint::Solid;
    p.rgb = rgb & 0xFFFFFF;
    p.alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    impl_->startFill(std::move(p));
}

void Graphics::beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                                 std::vector<int> ratios, Matrix matrix) {
    Paint p;
    p.kind = Paint::Gradient;
    p.gtype = type;
    p.colors = std::move(colors);
    p.alphas = std::move(alphas);
    p.ratios = std::move(ratios);
    p.matrix = matrix;
    impl_->startFill(std::move(p));
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bmp, Matrix matrix, bool repeat, bool smooth) {
    Paint p;
    p.kind = bmp ? Paint::BitmapFill : Paint::None;
    p.bmp = std::move(bmp);
    p.matrix = matrix;
    p.repeat = repeat;
    p.smooth = smooth;
    impl_->startFill(std::move(p));
}

void Graphics::endFill() { impl_->endFill(); }

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
    if (!std::isfinite(thickness) || thickness < 0)
        impl_->line.reset();
    else
        impl_->line = LineStyle{std::min(thickness, 255.0), rgb & 0xFFFFFF,
                                std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0};
    impl_->strokeOpen = false;
}

void Graphics::moveTo(double x, double y) {
    impl_->pen = {x, y};
    impl_->contourOpen = impl_->strokeOpen = false;
}

void Graphics::lineTo(double x, double y) { impl_->segment({false, {}, {x, y}}); }

void Graphics::curveTo(double cx, double cy, double ax, double ay) { impl_->segment({true, {cx, cy}, {ax, ay}}); }

void Graphics::drawRect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    lineTo(x, y);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
    if (ellipseH < 0 || !std::isfinite(ellipseH)) ellipseH = ellipseW;
    double rx = std::clamp(ellipseW / 2, 0.0, std::abs(w) / 2), ry = std::clamp(ellipseH / 2, 0.0, std::abs(h) / 2);
    if (rx <= 0 || ry <= 0) {
        drawRect(x, y, w, h);
        return;
    }
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    // Each corner as two curves (45 degrees each), close to a true ellipse arc.
    const double k = std::tan(M_PI / 8), s = std::sin(M_PI / 4);
    auto corner = [&](double cx, double cy, double sx, double sy, bool firstHorizontal) {
        // Arc of the corner centred at (cx, cy) from the edge point to the other edge point.
        Point a0 = firstHorizontal ? Point{cx, cy + sy * ry} : Point{cx + sx * rx, cy};
        Point mid{cx + sx * rx * s, cy + sy * ry * s};
        Point a1 = firstHorizontal ? Point{cx + sx * rx, cy} : Point{cx, cy + sy * ry};
        Point c0 = firstHorizontal ? Point{cx + sx * rx * k, cy + sy * ry} : Point{cx + sx * rx, cy + sy * ry * k};
        Point c1 = firstHorizontal ? Point{cx + sx * rx, cy + sy * ry * k} : Point{cx + sx * rx * k, cy + sy * ry};
        (void)a0;
        curveTo(c0.x, c0.y, mid.x, mid.y);
        curveTo(c1.x, c1.y, a1.x, a1.y);
    };
    moveTo(x + rx, y);
    lineTo(x + w - rx, y);
    corner(x + w - rx, y + ry, 1, -1, true);
    lineTo(x + w, y + h - ry);
    corner(x + w - rx, y + h - ry, 1, 1, false);
    lineTo(x + rx, y + h);
    corner(x + rx, y + h - ry, -1, 1, true);
    lineTo(x, y + ry);
    corner(x + rx, y + ry, -1, -1, false);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    // Eight curves, one per 45 degrees.
    const double step = M_PI / 4, k = 1 / std::cos(step / 2);
    moveTo(cx + rx, cy);
    for (int i = 0; i < 8; ++i) {
        double a1 = (i + 1) * step, am = a1 - step / 2;
        curveTo(cx + rx * k * std::cos(am), cy + ry * k * std::sin(am), cx + rx * std::cos(a1), cy + ry * std::sin(a1));
    }
}

void Graphics::drawCircle(double x, double y, double r) { drawEllipse(x - r, y - r, 2 * r, 2 * r); }

Matrix Graphics::createGradientBox(double w, double h, double rotation, double tx, double ty) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    double sx = w / (2 * kGradientHalf), sy = h / (2 * kGradientHalf);
    return {cs * sx, sn * sy, -sn * sx, cs * sy, tx + w / 2, ty + h / 2};
}

Rectangle Graphics::bounds() const {
    Extent e;
    for (const Group& g : impl_->groups) {
        if (g.fill.kind != Paint::None)
            for (const Contour& c : g.contours) addContour(e, c, 0);
        for (const Stroke& s : g.strokes) addContour(e, s.path, s.style.thickness / 2);
    }
    if (!e.any) return {};
    return {e.l, e.t, e.r - e.l, e.b - e.t};
}

bool Graphics::hitTest(double x, double y) const {
    for (const Group& g : impl_->groups) {
        if (g.fill.kind != Paint::None) {
            // Even-odd over all contours of the fill, as it is drawn.
            bool in = false;
            for (const Contour& c : g.contours) {
                if (c.segs.empty()) continue;
                if (pointInPolygon(flatten(c, 4), x, y)) in = !in;
            }
            if (in) return true;
        }
        for (const Stroke& s : g.strokes) {
            std::vector<Point> pts = flatten(s.path, 4);
            double half = std::max(s.style.thickness / 2, 0.5);
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                if (distToSegment({x, y}, pts[i], pts[i + 1]) <= half) return true;
        }
    }
    return false;
}

bool Graphics::empty() const {
    for (const Group& g : impl_->groups) {
        if (!g.strokes.empty()) return false;
        if (g.fill.kind != Paint::None)
            for (const Contour& c : g.contours)
                if (!c.segs.empty()) return false;
    }
    return true;
}

namespace detail {

DeviceImage rasterizeGraphics(const Graphics& gr, const Matrix& m, const IRect& area) {
    DeviceImage out;
    if (area.empty()) return out;
    out.x = area.x0, out.y = area.y0, out.w = area.width(), out.h = area.height();
    std::vector<PColor> acc(size_t(out.w) * size_t(out.h));
    const Matrix inv = m.inverted();
    const double scale = deviceScale(m);
    auto blend = [](PColor& d, const PColor& s, float cov) {
        float a = s.a * cov, k = 1 - a;
        d = {s.r * cov + d.r * k, s.g * cov + d.g * k, s.b * cov + d.b * k, a + d.a * k};
    };
    auto solid = [](uint32_t rgb, double alpha) {
        return premul((uint32_t(std::lround(alpha * 255)) << 24) | (rgb & 0xFFFFFF));
    };
    for (const Group& g : gr.impl()->groups) {
        if (g.fill.kind != Paint::None && !g.contours.empty()) {
            Rasterizer ras;
            for (const Contour& c : g.contours) {
                if (c.segs.empty()) continue;
                std::vector<Point> pts = flatten(c, scale);
                for (Point& p : pts) p = m.apply(p);
                ras.addPolygon(pts);
            }
            const Paint& p = g.fill;
            std::vector<PColor> lut;
            Matrix toPaint;
            ConstPixelView bmp;
            PColor color;
            if (p.kind == Paint::Solid) color = solid(p.rgb, p.alpha);
            if (p.kind == Paint::Gradient) {
                lut = gradientTable(p);
                toPaint = p.matrix.inverted() * inv;
            }
            if (p.kind == Paint::BitmapFill) {
                bmp = {p.bmp->pixels().data(), p.bmp->width(), p.bmp->height(), p.bmp->width()};
                toPaint = p.matrix.inverted() * inv;
            }
            ras.sweep(area, true, [&](int y, int x0, int x1, const float* cov) {
                PColor* row = acc.data() + size_t(y - area.y0) * out.w;
                for (int x = x0; x < x1; ++x) {
                    float c = cov[x - x0];
                    if (c <= 0) continue;
                    PColor src = color;
                    if (p.kind == Paint::Gradient) {
                        Point q = toPaint.apply(x + 0.5, y + 0.5);
                        double t = p.gtype == GradientType::Linear ? (q.x + kGradientHalf) / (2 * kGradientHalf)
                                                                   : std::sqrt(q.x * q.x + q.y * q.y) / kGradientHalf;
                        src = lut[size_t(std::clamp(std::lround(t * 255), 0L, 255L))];
                    } else if (p.kind == Paint::BitmapFill) {
                        Point q = toPaint.apply(x + 0.5, y + 0.5);
                        src = sample(bmp, q.x, q.y, p.smooth, p.repeat ? EdgeMode::Wrap : EdgeMode::Clamp);
                    }
                    blend(row[x - area.x0], src, c);
                }
            });
        }
        for (const Stroke& s : g.strokes) {
            Rasterizer ras;
            strokePolygons(s, m, ras);
            PColor color = solid(s.style.rgb, s.style.alpha);
            ras.sweep(area, false, [&](int y, int x0, int x1, const float* cov) {
                PColor* row = acc.data() + size_t(y - area.y0) * out.w;
                for (int x = x0; x < x1; ++x)
                    if (cov[x - x0] > 0) blend(row[x - area.x0], color, cov[x - x0]);
            });
        }
    }
    out.px.resize(acc.size());
    for (size_t i = 0; i < acc.size(); ++i) out.px[i] = unpremul(acc[i]);
    return out;
}

namespace {

// Shapes and placements further out than this are not drawn: pixel coordinates stay far inside int, so that
// no cover, margin or offset below can overflow whatever numbers a shape was given.
constexpr double kPixelLimit = double(1 << 28);

// The cover of a rectangle in whole pixels, its edges held within the pixel limit (NaN as 0).
IRect saneCover(const Rectangle& r) {
    auto hold = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kPixelLimit, kPixelLimit); };
    const double x0 = hold(r.x), y0 = hold(r.y), x1 = hold(r.x + r.width), y1 = hold(r.y + r.height);
    return coverRect({x0, y0, x1 - x0, y1 - y0});
}

constexpr double kGrowthBeforeRedraw = 1.1;  // a moving shape is rasterised again past this share of its scale
constexpr int kMovingRasterMax = 4096;       // larger moving rasters are not kept: the shape is drawn exactly
constexpr int64_t kMovingRasterMaxPixels = int64_t(4) << 20;
// A moving raster this large is let go once its shape stands still (smaller ones stay for the next motion).
constexpr int64_t kMovingRasterKeptPixels = int64_t(256) << 10;

// The exact raster of a translated-only shape: the cached raster of the same linear part at another phase or
// position, placed at the nearest whole pixel, when it covers all of the shape that the target shows.
Graphics::Impl::Raster* shiftedRaster(const Graphics::Impl& im, const Rectangle& lb, const Matrix& m, int tw, int th,
                                      int& ox, int& oy) {
    for (auto& c : im.cache) {
        if (!c.img || c.version != im.version || c.a != m.a || c.b != m.b || c.c != m.c || c.d != m.d) continue;
        Matrix r{m.a, m.b, m.c, m.d, c.tx, c.ty};
        IRect full = saneCover(r.applyRect(lb));
        full = {full.x0 - 1, full.y0 - 1, full.x1 + 1, full.y1 + 1};
        ox = int(std::lround(m.tx - c.tx));
        oy = int(std::lround(m.ty - c.ty));
        IRect need = full.intersect({-ox, -oy, tw - ox, th - oy});
        if (need.empty() ||
            (need.x0 >= c.area.x0 && need.y0 >= c.area.y0 && need.x1 <= c.area.x1 && need.y1 <= c.area.y1))
            return &c;
    }
    return nullptr;
}

// The raster of a moving shape (scaled, unrotated), made when there is none that is large enough; null when the
// shape is too large to keep one.
Graphics::Impl::Raster* movingRaster(const Graphics& g, const Rectangle& lb, double kx, double ky) {
    const Graphics::Impl& im = *g.impl();
    Graphics::Impl::Raster& mv = im.moving;
    if (mv.img && mv.version == im.version) {
        if (kx <= mv.a * kGrowthBeforeRedraw && ky <= mv.d * kGrowthBeforeRedraw) {
            mv.drawn();
            return &mv;
        }
        // Growing: rasterised with the same headroom, so a growing shape is not rasterised again every frame.
        kx = std::max(kx, mv.a) * kGrowthBeforeRedraw;
        ky = std::max(ky, mv.d) * kGrowthBeforeRedraw;
    }
    Matrix s = Matrix::scale(kx, ky);
    IRect full = saneCover(s.applyRect(lb));
    if (full.empty() || full.width() + 2 > kMovingRasterMax || full.height() + 2 > kMovingRasterMax ||
        int64_t(full.width() + 2) * (full.height() + 2) > kMovingRasterMaxPixels)
        return nullptr;
    s.tx = 1 - full.x0;
    s.ty = 1 - full.y0;
    mv.version = im.version;
    mv.a = kx, mv.d = ky, mv.tx = s.tx, mv.ty = s.ty;
    mv.area = {0, 0, full.width() + 2, full.height() + 2};
    mv.keep(rasterizeGraphics(g, s, mv.area));
    ++stats().shapeRasters;
    return &mv;
}

}  // namespace

// Content that is one solid fill of one axis-aligned rectangle (no outline): the rectangle and its ARGB colour.
static bool solidRect(const Graphics::Impl& im, Rectangle& rect, uint32_t& argb) {
    // endFill leaves an empty group for later outlines.
    for (size_t i = 1; i < im.groups.size(); ++i)
        if (!im.groups[i].contours.empty() || !im.groups[i].strokes.empty()) return false;
    if (im.groups.empty()) return false;
    const Group& g = im.groups[0];
    if (g.fill.kind != Paint::Solid || !g.strokes.empty() || g.contours.size() != 1) return false;
    const Contour& c = g.contours[0];
    if (c.segs.size() != 4 || c.segs[3].p.x != c.start.x || c.segs[3].p.y != c.start.y) return false;
    Point prev = c.start;
    double l = c.start.x, t = c.start.y, r = l, b = t;
    for (const Seg& s : c.segs) {
        if (s.curve || (s.p.x != prev.x && s.p.y != prev.y)) return false;
        l = std::min(l, s.p.x), r = std::max(r, s.p.x), t = std::min(t, s.p.y), b = std::max(b, s.p.y);
        prev = s.p;
    }
    if (!(r > l && b > t) || !std::isfinite(r - l) || !std::isfinite(b - t)) return false;
    // Four axis-parallel sides through the four corners of the box and back to the start.
    unsigned corners = 0;
    for (const Seg& s : c.segs) {
        if ((s.p.x != l && s.p.x != r) || (s.p.y != t && s.p.y != b)) return false;
        corners |= 1u << ((s.p.x == r ? 1 : 0) + (s.p.y == b ? 2 : 0));
    }
    if (corners != 15) return false;
    rect = {l, t, r - l, b - t};
    argb = (uint32_t(std::lround(g.fill.alpha * 255)) << 24) | g.fill.rgb;
    return true;
}

void drawGraphics(RenderContext& rc, const Graphics& g) {
    if (g.empty()) return;
    Rectangle lb = g.bounds();
    const Matrix& m = rc.matrix;
    if (!std::isfinite(m.tx) || !std::isfinite(m.ty) || std::fabs(m.tx) > kPixelLimit || std::fabs(m.ty) > kPixelLimit)
        return;
    const Graphics::Impl& im = *g.impl();
    // Only frames on a renderer count as motion (a BitmapData::draw is always exact).
    const bool moving = rc.list && im.drawnBefore && !sameMatrix(m, im.lastDrawn);
    if (rc.list) {
        im.lastDrawn = m;
        im.drawnBefore = true;
    }
    // Rasterise at the sub-pixel phase of the placement (eighths of a pixel) and place at whole pixels, so a
    // shape that only moves reuses its raster.
    double ix = std::floor(m.tx), iy = std::floor(m.ty);
    double fx = std::round((m.tx - ix) * 8) / 8, fy = std::round((m.ty - iy) * 8) / 8;
    Matrix r = m;
    r.tx = fx;
    r.ty = fy;
    IRect full = saneCover(r.applyRect(lb));
    full = {full.x0 - 1, full.y0 - 1, full.x1 + 1, full.y1 + 1};
    IRect target{int(-ix), int(-iy), int(rc.targetWidth - ix), int(rc.targetHeight - iy)};
    IRect area = full.intersect(target);
    if (area.empty()) return;
    if (m.b == 0 && m.c == 0 && drawsFills(rc)) {
        // A solid rectangle whose edges fall on whole device pixels (or off the target) covers every pixel
        // inside wholly: drawn as a fill, without a raster.
        Rectangle rect;
        uint32_t argb = 0;
        if (solidRect(im, rect, argb)) {
            const Rectangle d = m.applyRect(rect);
            const double x0 = std::max(d.x, 0.0), y0 = std::max(d.y, 0.0);
            const double x1 = std::min(d.right(), double(rc.targetWidth)),
                         y1 = std::min(d.bottom(), double(rc.targetHeight));
            if (x0 == std::floor(x0) && y0 == std::floor(y0) && x1 == std::floor(x1) && y1 == std::floor(y1)) {
                if (x1 > x0 && y1 > y0) drawFill(rc, {int(x0), int(y0), int(x1), int(y1)}, argb);
                return;
            }
        }
    }
    Graphics::Impl::Raster* hit = nullptr;
    for (auto& c : im.cache)
        if (c.img && c.version == im.version && c.a == r.a && c.b == r.b && c.c == r.c && c.d == r.d && c.tx == fx &&
            c.ty == fy && c.area == area)
            hit = &c;
    if (!hit && moving) {
        // In motion: what is cached is moved, turned and scaled rather than rasterised again.
        int ox = 0, oy = 0;
        if (auto* c = shiftedRaster(im, lb, m, rc.targetWidth, rc.targetHeight, ox, oy)) {
            c->drawn();
            const DeviceImage& img = *c->img;
            ImageSource src{{img.px.data(), img.w, img.h, img.w}, c->imgVersion, &c->slot};
            drawImage(rc, src, Matrix::translate(ox + img.x, oy + img.y), false, false);
            return;
        }
        const double kx = std::hypot(m.a, m.b), ky = std::hypot(m.c, m.d);
        if (kx <= 0 || ky <= 0) return;
        if (auto* mv = movingRaster(g, lb, kx, ky)) {
            const DeviceImage& img = *mv->img;
            ImageSource src{{img.px.data(), img.w, img.h, img.w}, mv->imgVersion, &mv->slot};
            Matrix place = m * Matrix::scale(1 / mv->a, 1 / mv->d) * Matrix::translate(-mv->tx, -mv->ty);
            drawImage(rc, src, place, true, false);
            return;
        }
    }
    if (!moving && rc.list && im.moving.img && int64_t(im.moving.img->w) * im.moving.img->h > kMovingRasterKeptPixels)
        im.moving.clear();
    if (!hit) {
        hit = &im.cache[im.cacheNext];
        im.cacheNext = (im.cacheNext + 1) % 2;
        hit->version = im.version;
        hit->a = r.a, hit->b = r.b, hit->c = r.c, hit->d = r.d, hit->tx = fx, hit->ty = fy;
        hit->area = area;
        hit->keep(rasterizeGraphics(g, r, area));
        ++stats().shapeRasters;
        // Keep the slot: the renderer updates its texture in place when the size matches.
    } else {
        hit->drawn();
    }
    const DeviceImage& img = *hit->img;
    ImageSource src{{img.px.data(), img.w, img.h, img.w}, hit->imgVersion, &hit->slot};
    drawImage(rc, src, Matrix::translate(ix + img.x, iy + img.y), false, false);
}

}  // namespace detail

}  // namespace rt
