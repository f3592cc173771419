#pragma once
// Rasterising SVG text through librsvg into RGBA pixels, and the few pixel operations the art needs (outline,
// composing contact sheets, PNG out). Only the build-time art tools link this; the game loads PNGs.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// printf into a string (SVG text is numbers in a template).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Straight (not premultiplied) RGBA, row by row.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Draws the SVG document into a width x height image (the document's viewBox stretched over it). Throws
// std::runtime_error starting with `what` (a file name or a generated name) when librsvg refuses the text.
Image rasterise(const std::string& svg, int width, int height, const std::string& what);
// The natural size of an SVG document (its width and height attributes, else its viewBox).
void svgSize(const std::string& svg, const std::string& what, double& width, double& height);

// The smallest part of the image that holds every drawn pixel (alpha above 0), with a margin; left and top
// give where it lay. An empty image gives a 1 x 1 transparent one.
Image cropped(const Image& src, int margin, int& left, int& top);

// The same picture with a light rim of `radius` px around everything drawn (the outlined dish pictures).
Image outlined(const Image& src, int radius, uint32_t rgb);

// Writes a PNG; throws naming the path on failure.
void writePng(const Image& img, const std::string& path);

// A contact sheet: a canvas to paste images and labels on.
class Sheet {
  public:
    Sheet(int width, int height, uint32_t background);
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    void paste(const Image& img, double x, double y, double scale = 1.0);
    void label(const std::string& utf8, double x, double y, double size, uint32_t rgb = 0x4a3428);
    void save(const std::string& path);
    // The same sheet without colour (luma), to see what shapes and values alone tell apart.
    void saveGrey(const std::string& path);

  private:
    struct Impl;
    Impl* impl_;
};

}  // namespace artgen
