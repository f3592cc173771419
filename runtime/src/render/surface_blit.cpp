// Images blended straight into an ARGB8888 surface with the samples and roundings of SDL's software renderer, so
// that a draw gives the pixels SDL would give (close to them for scaled, turned and smoothed images, which SDL
// filters twice), without its temporary surfaces.
#include "surface_blit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace rt::detail {

namespace {

inline uint32_t div255(uint32_t v) { return (v * 0x8081u) >> 23; }  // v / 255 rounded down, for v < 65536

inline uint32_t blendPlain(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t k = 255 - a;
    uint32_t out = (((255 * a) >> 8) + (((d >> 24) * k) >> 8)) << 24;
    for (int sh = 0; sh < 24; sh += 8) out |= ((((s >> sh) & 255) * a >> 8) + (((d >> sh) & 255) * k >> 8)) << sh;
    return out;
}

inline uint32_t blendModulated(uint32_t s, uint32_t d, const Modulation& m) {
    const uint32_t a = div255((s >> 24) * m.a), k = 255 - a;
    const uint32_t r = div255(div255(((s >> 16) & 255) * m.r) * a), g = div255(div255(((s >> 8) & 255) * m.g) * a),
                   b = div255(div255((s & 255) * m.b) * a);
    return ((a + div255((d >> 24) * k)) << 24) | ((r + div255(((d >> 16) & 255) * k)) << 16) |
           ((g + div255(((d >> 8) & 255) * k)) << 8) | (b + div255((d & 255) * k));
}

#ifdef __SSE2__
// The alpha of each of two pixels (16-bit lanes, ARGB unpacked as B G R A) in all four of its lanes.
inline __m128i spreadAlpha(__m128i v) {
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
}
inline __m128i div255x8(__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(short(0x8081))), 7); }

// Four pixels without modulation: the alpha lane blends 255 instead of the source alpha (SDL's rounding).
inline __m128i blendPlain4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
    const __m128i sv = _mm_or_si128(s, _mm_set1_epi32(int(0xFF000000u)));
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i s16 = half ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
        const __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        const __m128i a = spreadAlpha(half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero));
        const __m128i k = _mm_sub_epi16(c255, a);
        out[half] =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, k), 8));
    }
    const __m128i r = _mm_packus_epi16(out[0], out[1]);
    const __m128i sa = _mm_srli_epi32(s, 24);
    const __m128i opaque = _mm_cmpeq_epi32(sa, _mm_set1_epi32(255)), clear = _mm_cmpeq_epi32(sa, zero);
    // Opaque pixels are the source's, clear ones stay.
    const __m128i keep = _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(clear, d));
    return _mm_or_si128(_mm_andnot_si128(_mm_or_si128(opaque, clear), r), keep);
}

// Four pixels under modulation: mul holds the colour mods (B G R, and 255 in the alpha lane) twice, amod the
// alpha mod in every lane.
inline __m128i blendModulated4(__m128i s, __m128i d, __m128i mul, __m128i amod) {
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255),
                  alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i s16 = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        const __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        const __m128i a = div255x8(_mm_mullo_epi16(spreadAlpha(s16), amod)), k = _mm_sub_epi16(c255, a);
        __m128i c = div255x8(_mm_mullo_epi16(s16, mul));
        // The colour lanes times the alpha; the alpha lane is the modulated alpha itself.
        const __m128i f = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, c255));
        c = _mm_or_si128(_mm_andnot_si128(alphaLane, div255x8(_mm_mullo_epi16(c, f))), _mm_and_si128(alphaLane, a));
        out[half] = _mm_add_epi16(c, div255x8(_mm_mullo_epi16(d16, k)));
    }
    return _mm_packus_epi16(out[0], out[1]);
}
#endif

// Reduces [xa, xb) to the x where lo <= u0 + x·du < hi (exact integer arithmetic).
void limitSpan(int64_t u0, int64_t du, int64_t lo, int64_t hi, int64_t& xa, int64_t& xb) {
    auto floorDiv = [](int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); };
    auto ceilDiv = [&](int64_t n, int64_t d) { return -floorDiv(-n, d); };
    if (du == 0) {
        if (u0 < lo || u0 >= hi) xb = xa;
        return;
    }
    if (du > 0) {
        xa = std::max(xa, ceilDiv(lo - u0, du));
        xb = std::min(xb, ceilDiv(hi - u0, du));
    } else {
        xa = std::max(xa, floorDiv(u0 - hi, -du) + 1);
        xb = std::min(xb, floorDiv(u0 - lo, -du) + 1);
    }
    if (xb < xa) xb = xa;
}

inline uint32_t lerpChannel(uint32_t a, uint32_t b, int e, int sh) {
    const int ca = int((a >> sh) & 255), cb = int((b >> sh) & 255);
    return uint32_t((((cb - ca) * e) >> 16) + ca) & 0xFF;
}

// SDL's bilinear sample of a rotation: four neighbours, 16-bit weights, each step rounded down.
inline uint32_t bilinear(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const int t1 = int(lerpChannel(c00, c01, ex, sh)), t2 = int(lerpChannel(c10, c11, ex, sh));
        out |= (uint32_t((((t2 - t1) * ey) >> 16) + t1) & 0xFF) << sh;
    }
    return out;
}

// A row of n smoothed samples from (u, v) on in steps of (du, dv), each with its four neighbours inside the
// image (rows taken from the other end when flip, as the renderer mirrors them).
void bilinearSpan(const ConstPixelView& img, bool flip, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                  uint32_t* out) {
    const int last = img.h - 1;
    auto rows = [&](int64_t uu, int64_t vv, const uint32_t*& r0, const uint32_t*& r1) {
        const int dx = int(uu >> 16), dy = flip ? last - int(vv >> 16) : int(vv >> 16);
        r0 = img.row(dy) + dx;
        r1 = img.row(dy + 1) + dx;
        if (flip) std::swap(r0, r1);
    };
    int i = 0;
#ifdef __SSE2__
    // Two samples at a time, the four channels of each in four 16-bit lanes: (b − a)·e >> 16 by a signed
    // multiply of the high halves, with the weight's top bit put back.
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xFF000000u));
    auto lerp = [](__m128i a, __m128i b, __m128i w, __m128i top) {
        const __m128i d = _mm_sub_epi16(b, a);
        return _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epi16(d, w), _mm_and_si128(d, top)), a);
    };
    // Four at a time where the places fit 16 bits: the four places in one register, the offsets of their pixels
    // from one multiply-add of (x, y) by (1, stride).
    if (img.w < 32768 && img.h < 32768 && img.stride < 32768 && n >= 4) {
        const __m128i stepU = _mm_set1_epi32(int(4 * du)), stepV = _mm_set1_epi32(int(4 * dv));
        const __m128i lo16 = _mm_set1_epi32(0xFFFF), lastRow = _mm_set1_epi32(last),
                      strideMul = _mm_set1_epi32(1 | (img.stride << 16));
        __m128i U = _mm_setr_epi32(int(u), int(u + du), int(u + 2 * du), int(u + 3 * du));
        __m128i V = _mm_setr_epi32(int(v), int(v + dv), int(v + 2 * dv), int(v + 3 * dv));
        const uint32_t* topBase = img.px + (flip ? img.stride : 0);
        const uint32_t* bottomBase = img.px + (flip ? 0 : img.stride);
        alignas(16) int off[4];
        for (; i + 4 <= n; i += 4, u += 4 * du, v += 4 * dv, U = _mm_add_epi32(U, stepU), V = _mm_add_epi32(V, stepV)) {
            __m128i iy = _mm_srai_epi32(V, 16);
            if (flip) iy = _mm_sub_epi32(lastRow, iy);
            const __m128i xy = _mm_or_si128(_mm_srai_epi32(U, 16), _mm_slli_epi32(iy, 16));
            _mm_store_si128(reinterpret_cast<__m128i*>(off), _mm_madd_epi16(xy, strideMul));
            auto pair = [](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
            const __m128i top01 = _mm_unpacklo_epi32(pair(topBase + off[0]), pair(topBase + off[1]));
            const __m128i bottom01 = _mm_unpacklo_epi32(pair(bottomBase + off[0]), pair(bottomBase + off[1]));
            const __m128i top23 = _mm_unpacklo_epi32(pair(topBase + off[2]), pair(topBase + off[3]));
            const __m128i bottom23 = _mm_unpacklo_epi32(pair(bottomBase + off[2]), pair(bottomBase + off[3]));
            const __m128i any = _mm_or_si128(_mm_or_si128(top01, bottom01), _mm_or_si128(top23, bottom23));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, alpha), zero)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), zero);  // clear all round: blends to nothing
                continue;
            }
            const __m128i ex = _mm_and_si128(U, lo16), ey = _mm_and_si128(V, lo16);
            const __m128i ex01 = _mm_shufflelo_epi16(ex, _MM_SHUFFLE(2, 2, 0, 0)),
                          ey01 = _mm_shufflelo_epi16(ey, _MM_SHUFFLE(2, 2, 0, 0)),
                          ex23 = _mm_shufflehi_epi16(ex, _MM_SHUFFLE(2, 2, 0, 0)),
                          ey23 = _mm_shufflehi_epi16(ey, _MM_SHUFFLE(2, 2, 0, 0));
            auto sample = [&](__m128i top, __m128i bottom, __m128i wx, __m128i wy) {
                const __m128i hx = _mm_srai_epi16(wx, 15), hy = _mm_srai_epi16(wy, 15);
                const __m128i t1 = lerp(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), wx, hx);
                const __m128i t2 = lerp(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), wx, hx);
                return lerp(t1, t2, wy, hy);
            };
            const __m128i r01 = sample(top01, bottom01, _mm_unpacklo_epi32(ex01, ex01), _mm_unpacklo_epi32(ey01, ey01));
            const __m128i r23 = sample(top23, bottom23, _mm_unpackhi_epi32(ex23, ex23), _mm_unpackhi_epi32(ey23, ey23));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(r01, r23));
        }
    }
#endif
    for (; i < n; ++i, u += du, v += dv) {
        const uint32_t *r0, *r1;
        rows(u, v, r0, r1);
        out[i] = bilinear(r0[0], r0[1], r1[0], r1[1], int(u & 0xFFFF), int(v & 0xFFFF));
    }
}

}  // namespace

void blendRow(uint32_t* dst, const uint32_t* src, int n, const Modulation& mod) {
    int i = 0;
    if (mod.none()) {
#ifdef __SSE2__
        for (; i + 4 <= n; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i sa = _mm_srli_epi32(s, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_setzero_si128())) == 0xFFFF) continue;  // all clear
            __m128i* d = reinterpret_cast<__m128i*>(dst + i);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_set1_epi32(255))) == 0xFFFF) {
                _mm_storeu_si128(d, s);
                continue;
            }
            _mm_storeu_si128(d, blendPlain4(s, _mm_loadu_si128(d)));
        }
#endif
        for (; i < n; ++i) dst[i] = blendPlain(src[i], dst[i]);
        return;
    }
#ifdef __SSE2__
    const __m128i mul = _mm_set_epi16(255, short(mod.r), short(mod.g), short(mod.b), 255, short(mod.r), short(mod.g),
                                      short(mod.b)),
                  amod = _mm_set1_epi16(short(mod.a));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128())) == 0xFFFF) continue;
        __m128i* d = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(d, blendModulated4(s, _mm_loadu_si128(d), mul, amod));
    }
#endif
    for (; i < n; ++i) dst[i] = blendModulated(src[i], dst[i], mod);
}

void blitImage(const PixelView& dst, const IRect& clip, const ConstPixelView& img, int x, int y,
               const Modulation& mod) {
    const IRect r = clip.intersect({x, y, x + img.w, y + img.h});
    if (r.empty()) return;
    for (int yy = r.y0; yy < r.y1; ++yy) blendRow(dst.row(yy) + r.x0, img.row(yy - y) + (r.x0 - x), r.width(), mod);
}

void blitTurned(const PixelView& dst, const IRect& clip, const ConstPixelView& img, const TurnedPlacement& p,
                bool smooth, const Modulation& mod) {
    if (img.w <= 0 || img.h <= 0 || p.w <= 0 || p.h <= 0) return;
    // The turn as the renderer takes it: sine and cosine of the angle, exact for quarter turns.
    const double rad = p.angle * (M_PI / -180.0);
    double sn = std::sin(rad), cs = std::cos(rad);
    int quarter = int(p.angle / 90);
    const bool right = quarter == p.angle / 90;
    if (right) {
        quarter %= 4;
        if (quarter < 0) quarter += 4;
        cs = quarter == 0 ? 1 : quarter == 2 ? -1 : 0;
        sn = quarter == 1 ? -1 : quarter == 3 ? 1 : 0;
        smooth = false;  // a quarter turn moves pixels, unfiltered
    }
    const int icos = int(cs * 65536.0), isin = int(sn * 65536.0);
    const int half = 1 << 15;  // samples are taken half a pixel up and left, smoothed or not
    // Scaled and nearest, the renderer first stretches the image to w x h (pixel i of the stretch is taken from
    // (incx / 2 + i * incx) >> 16) and turns the stretch: the samples are whole pixels of the stretch, mapped to
    // the image's. Scaled and smoothed, the image itself is sampled at the same place (one filter instead of two).
    const bool scaled = p.w != img.w || p.h != img.h;
    const bool stretch = scaled && !smooth;
    const bool resample = scaled && smooth;
    const double kx = double(img.w) / p.w, ky = double(img.h) / p.h;
    static thread_local std::vector<int> cols, rows;
    if (stretch) {
        cols.resize(size_t(p.w));
        rows.resize(size_t(p.h));
        const uint32_t incx = (uint32_t(img.w) << 16) / uint32_t(p.w), incy = (uint32_t(img.h) << 16) / uint32_t(p.h);
        for (int i = 0; i < p.w; ++i) cols[size_t(i)] = std::min(img.w - 1, int((incx / 2 + uint64_t(i) * incx) >> 16));
        for (int j = 0; j < p.h; ++j) rows[size_t(j)] = std::min(img.h - 1, int((incy / 2 + uint64_t(j) * incy) >> 16));
    }
    const int sw = stretch ? p.w : img.w, sh = stretch ? p.h : img.h;  // the size of what is sampled

    // The pixels the turned rectangle covers (with a pixel to spare), inside the clip.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (double qx : {0.0, double(p.w)})
        for (double qy : {0.0, double(p.h)}) {
            const double rx = qx - p.cx, ry = qy - p.cy;
            const double X = p.x + p.cx + rx * cs + ry * sn, Y = p.y + p.cy - rx * sn + ry * cs;
            minX = std::min(minX, X), maxX = std::max(maxX, X), minY = std::min(minY, Y), maxY = std::max(maxY, Y);
        }
    const IRect cover{int(std::max(-1e9, std::floor(minX))) - 1, int(std::max(-1e9, std::floor(minY))) - 1,
                      int(std::min(1e9, std::ceil(maxX))) + 1, int(std::min(1e9, std::ceil(maxY))) + 1};
    const IRect area = clip.intersect(cover);
    if (area.empty()) return;

    // The sample's whole-pixel part must lie where its neighbours are inside (smooth) or inside (nearest); a
    // mirrored row index is taken from the other end, so its valid range moves by one. Resampled, the samples
    // are those of the stretch's valid range, carried over to the image (their neighbours cut to its edges).
    const int64_t one = 65536;
    int64_t uLo = 0, uHi = (smooth ? sw - 1 : sw) * one;
    int64_t vLo = (smooth && p.flip ? 1 : 0) * one, vHi = (smooth ? (p.flip ? sh : sh - 1) : sh) * one;
    if (resample) {
        uLo = int64_t(std::floor((0.5 * kx - 0.5) * one)), uHi = int64_t(std::floor(((p.w - 0.5) * kx - 0.5) * one));
        vLo = int64_t(std::floor((0.5 * ky - 0.5) * one)), vHi = int64_t(std::floor(((p.h - 0.5) * ky - 0.5) * one));
    }
    static thread_local std::vector<uint32_t> buf;
    buf.resize(size_t(area.width()));
    for (int Y = area.y0; Y < area.y1; ++Y) {
        const double rx = area.x0 + 0.5 - p.x - p.cx, ry = Y + 0.5 - p.y - p.cy;
        int64_t u0, v0, du, dv;
        if (!resample) {
            u0 = int64_t(std::trunc((icos * rx - isin * ry) + p.cx * 65536.0 - half));  // cut as SDL cuts it
            v0 = int64_t(std::trunc((isin * rx + icos * ry) + p.cy * 65536.0 - half));
            du = icos, dv = isin;
        } else {
            // Where the stretch would be sampled (mirrored as the renderer mirrors it), in the image.
            double vs = (isin * rx + icos * ry) + p.cy * 65536.0 - half;
            double dvs = isin;
            if (p.flip) vs = p.h * 65536.0 - vs, dvs = -dvs;
            u0 = int64_t(std::floor(((icos * rx - isin * ry) + p.cx * 65536.0) * kx - half));
            v0 = int64_t(std::floor((vs + half) * ky - half));
            du = std::llround(icos * kx), dv = std::llround(dvs * ky);
        }
        int64_t xa = 0, xb = area.width();
        limitSpan(u0, du, uLo, uHi, xa, xb);
        limitSpan(v0, dv, vLo, vHi, xa, xb);
        const int n = int(xb - xa);
        if (n <= 0) continue;
        int64_t u = u0 + xa * du, v = v0 + xa * dv;
        uint32_t* out = buf.data();
        if (resample) {
            for (int i = 0; i < n; ++i, u += du, v += dv) {
                const int dx = int(u >> 16), dy = int(v >> 16);
                const int x0 = std::clamp(dx, 0, img.w - 1), x1 = std::clamp(dx + 1, 0, img.w - 1);
                const uint32_t* r0 = img.row(std::clamp(dy, 0, img.h - 1));
                const uint32_t* r1 = img.row(std::clamp(dy + 1, 0, img.h - 1));
                out[i] = bilinear(r0[x0], r0[x1], r1[x0], r1[x1], int(u & 0xFFFF), int(v & 0xFFFF));
            }
        } else if (smooth) {
            bilinearSpan(img, p.flip, u, v, du, dv, n, out);
        } else {
            for (int i = 0; i < n; ++i, u += du, v += dv) {
                int dx = int(u >> 16), dy = int(v >> 16);
                if (p.flip) dy = sh - 1 - dy;
                if (stretch) dx = cols[size_t(dx)], dy = rows[size_t(dy)];
                out[i] = img.row(dy)[dx];
            }
        }
        blendRow(dst.row(Y) + area.x0 + xa, out, n, mod);
    }
}

}  // namespace rt::detail
