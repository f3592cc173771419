/*
 * Does the arithmetic for placing and colouring things: points, axis-aligned rectangles, affine
 * matrices and per-channel colour transforms, as plain values with no shared state. Both transform
 * types compose with operator*, whose right operand takes effect first, so a parent's transform
 * goes on the left of its child's. Rectangles pass through a matrix by way of their corners and
 * come back as upright bounds. Nothing here rounds or clamps.
 */
#pragma once
// Geometry value types of the display tree.
#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
    double x = 0, y = 0;
};

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Left and top edges are inside, right and bottom edges outside, so a point on the border of
    // two adjoining rectangles belongs to one of them.
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    // Union; an empty rectangle adds nothing.
    Rectangle unite(const Rectangle& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch do not intersect: x 0..10 and x 10..15 give l = r = 10, and
        // the result is the empty rectangle at the origin.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
};

// 2D affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(double px, double py) const { return {a * px + c * py + tx, b * px + d * py + ty}; }
    Point apply(Point p) const { return apply(p.x, p.y); }
    // this * o : apply o first, then this.
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Matrix inverted() const {
        double det = a * d - b * c;
        // A matrix that flattens the plane has no inverse; the all-zero result sends every point
        // to (0, 0) instead of dividing by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone after the linear part: for scale 2 and tx 10, ia is 0.5 and
        // the new tx is -5, so 12 goes back to 1.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Bounds of a rectangle after this transform.
    Rectangle applyRect(const Rectangle& r) const {
        // An empty rectangle keeps its transformed position but loses any width or height it had.
        if (r.isEmpty()) {
            Point p = apply(r.x, r.y);
            return {p.x, p.y, 0, 0};
        }
        // Rotation or a negative scale can make any corner the outermost, so all four are
        // compared.
        Point p[4] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()), apply(r.right(), r.bottom())};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotate(double degrees) {
        double r = degrees * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

// Colour transform: channel' = channel * multiplier + offset (offsets in 0..255 units).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
    // Concatenation: apply o first, then this.
    ColorTransform operator*(const ColorTransform& o) const {
        // This transform's multiplier also scales o's offset: multiplier 0.5 and offset 10 over an
        // offset of 100 give 60.
        return {redMultiplier * o.redMultiplier,
                greenMultiplier * o.greenMultiplier,
                blueMultiplier * o.blueMultiplier,
                alphaMultiplier * o.alphaMultiplier,
                redOffset + redMultiplier * o.redOffset,
                greenOffset + greenMultiplier * o.greenOffset,
                blueOffset + blueMultiplier * o.blueOffset,
                alphaOffset + alphaMultiplier * o.alphaOffset};
    }
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
};

}  // namespace rt
