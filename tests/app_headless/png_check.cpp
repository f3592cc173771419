// Exits 0 when the PNG exists and shows something: several colours, no single colour covering it all.
#include <cstdio>
#include <map>

#include "rt/bitmap.h"

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, while 1 means that the picture failed a check.
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_check FILE [min-width min-height]\n");
        return 2;
    }
    auto bd = rt::BitmapData::loadPNG(argv[1]);
    if (!bd || bd->width() <= 0 || bd->height() <= 0) {
        std::fprintf(stderr, "png_check: %s: not a readable PNG\n", argv[1]);
        return 1;
    }
    // The size is checked only when both minimums are given; a width alone is ignored.
    if (argc >= 4 && (bd->width() < std::atoi(argv[2]) || bd->height() < std::atoi(argv[3]))) {
        std::fprintf(stderr, "png_check: %s: %dx%d is smaller than %sx%s\n", argv[1], bd->width(), bd->height(),
                     argv[2], argv[3]);
        return 1;
    }
    std::map<uint32_t, size_t> counts;
    // Alpha is forced to opaque, so pixels that differ only in transparency count as one colour.
    for (uint32_t p : bd->pixels()) ++counts[p | 0xFF000000u];
    size_t most = 0;
    for (auto& [c, n] : counts) most = n > most ? n : most;
    // The size check above rules out an empty picture, so this never divides by zero.
    double share = double(most) / double(bd->pixels().size());
    std::printf("png_check: %s: %dx%d, %zu colours, largest share %.3f\n", argv[1], bd->width(), bd->height(),
                counts.size(), share);
    // Either test fails the picture: 9,800 of 10,000 pixels in one colour is a share of 0.98, too
    // much however many colours there are.
    if (counts.size() < 8 || share > 0.97) {
        std::fprintf(stderr, "png_check: %s looks blank\n", argv[1]);
        return 1;
    }
    return 0;
}
