/*
 * Turns SVG text into RGBA pixels with librsvg and cairo, edits those pixels and writes PNGs.
 * Drawing parses the text with open, renders it to a cairo surface and brings the result back
 * through fromSurface; toSurface goes the other way for writePng and Sheet::paste. cropped and
 * outlined work on Image alone and return new images. A Sheet holds one surface and context for
 * its whole life, so pastes and labels pile up in call order until save or saveGrey writes them
 * out.
 */
#include "svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <stdexcept>

namespace artgen {

// The first pass goes to the stack buffer, and vsnprintf reports the full length even when it had
// to cut. 4095 characters still fit beside the terminator; from 4096 on the text is formatted
// again into a string of the right size.
std::string format(const char* fmt, ...) {
    char buf[4096];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return {};
    if (size_t(n) < sizeof buf) return buf;
    std::string out(size_t(n) + 1, '\0');
    // The first vsnprintf used up the argument list, so it has to be started afresh.
    va_start(ap, fmt);
    std::vsnprintf(out.data(), out.size(), fmt, ap);
    va_end(ap);
    out.resize(size_t(n));
    return out;
}

namespace {

// Cairo's ARGB32 is premultiplied, native-endian.
Image fromSurface(cairo_surface_t* s) {
    // Cairo may hold back drawing; the flush makes the pixel memory current before it is read
    // directly.
    cairo_surface_flush(s);
    Image img;
    img.width = cairo_image_surface_get_width(s);
    img.height = cairo_image_surface_get_height(s);
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    // Rows may be padded, so rows are stepped by the stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint32_t p = *reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride) + size_t(x) * 4);
            uint8_t a = uint8_t(p >> 24);
            uint8_t* o = img.at(x, y);
            // Undoes the premultiplying with rounding: 64 at alpha 128 gives (64 * 255 + 64) / 128
            // = 128. Alpha 0 has no colour to recover and would divide by zero, so it gives 0; the
            // cap keeps a channel larger than its alpha from wrapping in uint8_t.
            auto un = [a](uint32_t c) { return a ? uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : 0; };
            o[0] = un((p >> 16) & 0xFF);
            o[1] = un((p >> 8) & 0xFF);
            o[2] = un(p & 0xFF);
            o[3] = a;
        }
    return img;
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* toSurface(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* i = img.at(x, y);
            uint32_t a = i[3];
            // Rounded inverse of the division in fromSurface: 128 at alpha 128 gives (16384 + 127)
            // / 255 = 64.
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            *reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride) + size_t(x) * 4) =
                (a << 24) | (pm(i[0]) << 16) | (pm(i[1]) << 8) | pm(i[2]);
        }
    cairo_surface_mark_dirty(s);
    return s;
}

// Parses the text; the caller owns the handle and releases it with g_object_unref. The error
// message is copied before the GError is freed.
RsvgHandle* open(const std::string& svg, const std::string& what) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!h) {
        std::string msg = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw std::runtime_error(what + ": not a valid SVG document: " + msg);
    }
    return h;
}

}  // namespace

void svgSize(const std::string& svg, const std::string& what, double& width, double& height) {
    RsvgHandle* h = open(svg, what);
    gdouble w = 0, hh = 0;
    // When librsvg can't give a size in pixels, the viewBox's width and height stand in for it.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh)) {
        gboolean hasW, hasH, hasVb;
        RsvgLength lw, lh;
        RsvgRectangle vb;
        rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasVb, &vb);
        if (hasVb) w = vb.width, hh = vb.height;
    }
    g_object_unref(h);
    // Written as a negated range so that NaN fails too. The outputs are set only after this test,
    // so a throw leaves them untouched.
    if (!(w >= 1 && hh >= 1 && w <= 8192 && hh <= 8192))
        throw std::runtime_error(what + ": the SVG document needs a size (width and height, or a viewBox)");
    width = w;
    height = hh;
}

Image rasterise(const std::string& svg, int width, int height, const std::string& what) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        throw std::runtime_error(what + ": cannot draw at " + std::to_string(width) + " x " + std::to_string(height));
    RsvgHandle* h = open(svg, what);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    RsvgRectangle vp{0, 0, double(width), double(height)};
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(h, cr, &vp, &err);
    // The message is copied out here so that the error, context, handle and surface can all be
    // released before the throw.
    std::string msg = err ? err->message : "";
    if (err) g_error_free(err);
    cairo_destroy(cr);
    g_object_unref(h);
    if (!ok) {
        cairo_surface_destroy(s);
        throw std::runtime_error(what + ": librsvg cannot draw it: " + msg);
    }
    Image img = fromSurface(s);
    cairo_surface_destroy(s);
    return img;
}

Image cropped(const Image& src, int margin, int& left, int& top) {
    // The box starts inside out, so the first drawn pixel sets all four sides, and x1 still at -1
    // means nothing was drawn.
    int x0 = src.width, y0 = src.height, x1 = -1, y1 = -1;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            if (src.at(x, y)[3] > 0)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < 0) {
        left = top = 0;
        Image e;
        e.width = e.height = 1;
        e.rgba.assign(4, 0);
        return e;
    }
    // The margin stops at the image edge: drawn columns 3 to 10 with margin 5 in a 200 px image
    // give 0 to 15, so the width is 16 and left is 0.
    x0 = std::max(0, x0 - margin), y0 = std::max(0, y0 - margin);
    x1 = std::min(src.width - 1, x1 + margin), y1 = std::min(src.height - 1, y1 + margin);
    Image out;
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) std::copy_n(src.at(x0, y0 + y), size_t(out.width) * 4, out.at(0, y));
    left = x0;
    top = y0;
    return out;
}

// The result keeps the source's size, so the rim is cut off where the drawing lies closer than
// radius to an edge.
Image outlined(const Image& src, int radius, uint32_t rgb) {
    Image out = src;
    const int w = src.width, h = src.height;
    // Rim alpha: the strongest source alpha within the radius (a disc).
    std::vector<uint8_t> rim(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t best = 0;
            for (int dy = -radius; dy <= radius && best < 255; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // Keeps the reach round: at radius 2 the offset (2, 0) counts, while (2, 1)
                    // with 5 > 4 does not.
                    if (dx * dx + dy * dy > radius * radius) continue;
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    best = std::max(best, src.at(sx, sy)[3]);
                }
            rim[size_t(y) * size_t(w) + size_t(x)] = best;
        }
    const double rr = (rgb >> 16) & 0xFF, rg = (rgb >> 8) & 0xFF, rb = rgb & 0xFF;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = src.at(x, y);
            uint8_t* o = out.at(x, y);
            double sa = s[3] / 255.0, ba = rim[size_t(y) * size_t(w) + size_t(x)] / 255.0;
            // Source over rim: where sa is 0.5 and ba is 1, the result is opaque and its colour
            // half source, half rim. Outside the shape sa is 0 and the rim colour shows alone.
            double a = sa + ba * (1 - sa);
            if (a <= 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            auto mix = [&](double c, double bc) { return uint8_t(std::lround((c * sa + bc * ba * (1 - sa)) / a)); };
            o[0] = mix(s[0], rr);
            o[1] = mix(s[1], rg);
            o[2] = mix(s[2], rb);
            o[3] = uint8_t(std::lround(a * 255));
        }
    return out;
}

void writePng(const Image& img, const std::string& path) {
    cairo_surface_t* s = toSurface(img);
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

struct Sheet::Impl {
    cairo_surface_t* s = nullptr;
    cairo_t* cr = nullptr;
};

Sheet::Sheet(int width, int height, uint32_t bg) : impl_(new Impl) {
    impl_->s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    impl_->cr = cairo_create(impl_->s);
    // The colour is opaque, so the paint leaves no transparent pixel on the canvas.
    cairo_set_source_rgb(impl_->cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0);
    cairo_paint(impl_->cr);
}

Sheet::~Sheet() {
    cairo_destroy(impl_->cr);
    cairo_surface_destroy(impl_->s);
    delete impl_;
}

// Translating before scaling keeps x and y in sheet pixels: a 200 px wide image at x 100 and scale
// 0.5 covers 100 to 200. The save and restore pair keeps this transform from reaching later pastes
// and labels.
void Sheet::paste(const Image& img, double x, double y, double scale) {
    cairo_surface_t* src = toSurface(img);
    cairo_save(impl_->cr);
    cairo_translate(impl_->cr, x, y);
    cairo_scale(impl_->cr, scale, scale);
    cairo_set_source_surface(impl_->cr, src, 0, 0);
    cairo_paint(impl_->cr);
    cairo_restore(impl_->cr);
    cairo_surface_destroy(src);
}

// The point (x, y) is the left end of the text's baseline, not its top corner.
void Sheet::label(const std::string& text, double x, double y, double size, uint32_t rgb) {
    cairo_select_font_face(impl_->cr, "IPAGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(impl_->cr, size);
    cairo_set_source_rgb(impl_->cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_move_to(impl_->cr, x, y);
    cairo_show_text(impl_->cr, text.c_str());
}

void Sheet::save(const std::string& path) {
    cairo_surface_flush(impl_->s);
    if (cairo_surface_write_to_png(impl_->s, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

// The grey copy goes to a surface of its own, so the sheet keeps its colours and can still be
// drawn on or saved.
void Sheet::saveGrey(const std::string& path) {
    cairo_surface_flush(impl_->s);
    const int w = cairo_image_surface_get_width(impl_->s), h = cairo_image_surface_get_height(impl_->s);
    const int stride = cairo_image_surface_get_stride(impl_->s);
    cairo_surface_t* g = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    const unsigned char* src = cairo_image_surface_get_data(impl_->s);
    unsigned char* dst = cairo_image_surface_get_data(g);
    const int gstride = cairo_image_surface_get_stride(g);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = *reinterpret_cast<const uint32_t*>(src + y * stride + x * 4);
            // The weights add up to 1000, so white stays 255, while pure red becomes 299 * 255 /
            // 1000 = 76.
            uint32_t l = (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000;
            *reinterpret_cast<uint32_t*>(dst + y * gstride + x * 4) = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
        }
    cairo_surface_mark_dirty(g);
    cairo_status_t st = cairo_surface_write_to_png(g, path.c_str());
    cairo_surface_destroy(g);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
