#pragma once
// Drawing images straight into an ARGB8888 surface, with the arithmetic of SDL's software renderer: an unscaled
// image blended at whole pixels, and a rotated (and scaled, or mirrored) image resampled and blended in one pass
// instead of through a temporary rotated surface.
#include <cstdint>

#include "raster.h"

namespace rt::detail {

// Colour and alpha modulation of a draw (0..255 each, as the renderer's colour and alpha mods).
struct Modulation {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool none() const { return (r & g & b & a) == 255; }
};

// Source-over of n straight-alpha ARGB pixels onto dst: without modulation each channel becomes
// (s·a >> 8) + (d·(255 − a) >> 8) (a pixel of alpha 0 leaves dst, one of alpha 255 replaces it); with modulation
// the colour and alpha are first multiplied (each product divided by 255, rounded down), then
// d' = s·a/255 + d·(255 − a)/255. These are the roundings of SDL's own blended blits.
void blendRow(uint32_t* dst, const uint32_t* src, int n, const Modulation& mod);

// An unscaled image with its first pixel at (x, y), inside clip (which lies inside dst).
void blitImage(const PixelView& dst, const IRect& clip, const ConstPixelView& img, int x, int y, const Modulation& mod);

// Where a transformed image lands, in the renderer's terms: the image scaled to w x h at (x, y), mirrored
// vertically when flip, then turned by angle degrees (clockwise on screen) about (x + cx, y + cy).
struct TurnedPlacement {
    int x = 0, y = 0, w = 0, h = 0;
    double cx = 0, cy = 0;
    double angle = 0;
    bool flip = false;
};

// The image placed by p, resampled (bilinear when smooth, nearest otherwise; a quarter turn moves pixels
// unfiltered) and blended inside clip, which lies inside dst. The samples are SDL's, except for an image both
// scaled and smoothed: SDL stretches it, then turns the stretch; here it is sampled once, at the same places. Each
// row's span of pixels whose sample lies inside the image is found from the row's first sample and the step, in 16.16
// fixed point; a smoothed sample needs all four of its neighbours inside the image, as in SDL's rotation.
void blitTurned(const PixelView& dst, const IRect& clip, const ConstPixelView& img, const TurnedPlacement& p,
                bool smooth, const Modulation& mod);

}  // namespace rt::detail
