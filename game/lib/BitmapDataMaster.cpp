/*
 * Makes scaled, single-colour, grey and tinted versions of library bitmaps, and keeps the named
 * ones in one map. The getGameBmp family builds a text key from name, scale and variant, looks it
 * up, and on a miss makes the bitmap and stores it. The silhouette and grey variants start from
 * the plain scaled bitmap, so asking for one also caches the plain one. The static helpers never
 * touch the map, and the pixel filters write only to a copy of their own.
 */
#include "lib/BitmapDataMaster.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "rt/library.h"

namespace game {

namespace {

// Shortest decimal text that reads back as the same double; whole numbers without a fraction.
std::string shortestNumber(double v) {
    char buf[64];
    double a = std::fabs(v);
    // Fixed notation in this range keeps keys plain: scale 0.5 gives "50", never an exponent form.
    auto fmt = (a == 0 || (a >= 1e-6 && a < 1e21)) ? std::chars_format::fixed : std::chars_format::general;
    auto r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    if (r.ec != std::errc()) return "NaN";
    return std::string(buf, r.ptr);
}

// Calls fn(argb&) for every pixel whose alpha is above 0.
template <class Fn>
void forVisiblePixels(rt::BitmapData& bmp, Fn fn) {
    for (uint32_t& p : bmp.pixels())
        if ((p >> 24) > 0) fn(p);
}

// Filters must work on such a copy, because the bitmap they are given may be a shared cache entry.
rt::BitmapDataPtr copyOf(const rt::BitmapData& src) {
    auto out = std::make_shared<rt::BitmapData>(src.width(), src.height(), true, 0x00FFFFFF);
    out->pixels() = src.pixels();
    return out;
}

}  // namespace

std::string BitmapDataMaster::sizeKey(const std::string& name, double scale) {
    return name + "_SIZE_" + shortestNumber(scale * 100);
}

rt::BitmapDataPtr BitmapDataMaster::resizeBitmap(const rt::BitmapDataPtr& source, double widthScale,
                                                 double heightScale) {
    if (!source) return nullptr;
    // No copy here: at scale 1 the cache holds the library's own bitmap, so writing to the result
    // would change the library's picture.
    if (widthScale == 1 && heightScale == 1) return source;
    // Rounding up keeps a partly covered last row or column: 101 pixels at 0.5 give 50.5, so 51.
    double w = std::ceil(source->width() * widthScale), h = std::ceil(source->height() * heightScale);
    // A scale that gives no pixels (0, negative, not a number) or an absurd size makes nothing.
    if (!(w >= 1 && h >= 1 && w <= 16384 && h <= 16384)) return nullptr;
    auto out = std::make_shared<rt::BitmapData>(static_cast<int>(w), static_cast<int>(h), true, 0x00FFFFFF);
    out->draw(*source, rt::Matrix::scale(widthScale, heightScale), true);
    return out;
}

rt::BitmapDataPtr BitmapDataMaster::getGameBmp(const std::string& name, double scale) {
    const std::string key = sizeKey(name, scale);
    auto it = GAME_BMP_DIC.find(key);
    // A stored null counts as a miss, so a failed request is tried again instead of sticking.
    if (it != GAME_BMP_DIC.end() && it->second) return it->second;
    rt::BitmapDataPtr made;
    try {
        if (auto src = rt::Library::instance().bitmapData(name)) made = resizeBitmap(src, scale, scale);
    } catch (...) { made = nullptr; }
    GAME_BMP_DIC[key] = made;
    return made;
}

rt::BitmapDataPtr BitmapDataMaster::getGameBmpSilhouette(const std::string& name, uint32_t colour, double scale) {
    // The whole colour value goes into the key, though only its lower 24 bits reach the pixels.
    const std::string key = sizeKey(name, scale) + "_COLOR_SILHOUETTE_" + std::to_string(colour);
    auto it = GAME_BMP_DIC.find(key);
    if (it != GAME_BMP_DIC.end() && it->second) return it->second;
    rt::BitmapDataPtr made;
    if (auto plain = getGameBmp(name, scale)) {
        made = copyOf(*plain);
        const uint32_t rgb = colour & 0xFFFFFF;
        forVisiblePixels(*made, [rgb](uint32_t& p) { p = (p & 0xFF000000u) | rgb; });
    }
    GAME_BMP_DIC[key] = made;
    return made;
}

rt::BitmapDataPtr BitmapDataMaster::glayFilter(const rt::BitmapDataPtr& source) {
    if (!source) return nullptr;
    auto out = copyOf(*source);
    forVisiblePixels(*out, [](uint32_t& p) {
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Integer division drops the remainder: pure red (255, 0, 0) becomes 85 in each channel.
        uint32_t grey = (r + g + b) / 3;
        p = (p & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
    });
    return out;
}

rt::BitmapDataPtr BitmapDataMaster::getGameBmpColorFilter(const std::string& name, double scale) {
    const std::string key = sizeKey(name, scale) + "_COLOR_FILTER_GLAY";
    auto it = GAME_BMP_DIC.find(key);
    if (it != GAME_BMP_DIC.end() && it->second) return it->second;
    rt::BitmapDataPtr made;
    if (auto plain = getGameBmp(name, scale)) made = glayFilter(plain);
    GAME_BMP_DIC[key] = made;
    return made;
}

rt::BitmapDataPtr BitmapDataMaster::colorFilter(const rt::BitmapDataPtr& source, uint32_t colour, double lightness) {
    if (!source) return nullptr;
    // NaN would pass through clamp unchanged, so any value that is not finite counts as 0, which
    // leaves the colours as they are.
    double l = std::isfinite(lightness) ? std::clamp(lightness, 0.0, 1.0) : 0.0;
    auto out = copyOf(*source);
    forVisiblePixels(*out, [colour, l](uint32_t& p) {
        auto mix = [l](uint32_t from, uint32_t to) {
            // The difference is taken in double because it can be negative and would wrap in
            // uint32_t: from 200 towards 100 at 0.25 gives 175.
            return static_cast<uint32_t>(std::lround(from + (double(to) - double(from)) * l)) & 0xFF;
        };
        uint32_t r = mix((p >> 16) & 0xFF, (colour >> 16) & 0xFF);
        uint32_t g = mix((p >> 8) & 0xFF, (colour >> 8) & 0xFF);
        uint32_t b = mix(p & 0xFF, colour & 0xFF);
        p = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
    });
    return out;
}

}  // namespace game
