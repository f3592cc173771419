// assetgen RECIPES_DIR OUT_DIR: draws the bitmaps of the recipes and writes their manifest.
#include <cstdio>
#include <exception>

#include "recipe.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen RECIPES_DIR OUT_DIR\n");
        return 2;
    }
    try {
        int n = assetgen::generate(argv[1], argv[2]);
        std::printf("assetgen: %d bitmaps into %s\n", n, argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
