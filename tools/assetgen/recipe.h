#pragma once
// Bitmap recipes: JSON descriptions of flat vector pictures, drawn with the runtime's Graphics and text fields
// into bitmap data (the format is described in docs/ASSETS.md, section "Bitmap recipes").
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rt/bitmap.h"

namespace assetgen {

struct Drawn {
    std::string name;  // class name in the library, also the PNG's file name
    std::shared_ptr<rt::BitmapData> bitmap;
};

// Draws every bitmap of one recipe file (its "bitmaps" and "families"). Throws std::runtime_error naming the
// file, the bitmap and the field on malformed input.
std::vector<Drawn> drawRecipe(const nlohmann::json& recipe, const std::string& file);

// Draws every *.json recipe below recipesDir into outDir as NAME.png and writes outDir/manifest.json
// ({"bitmaps": {"NAME": "NAME.png"}}); PNGs of bitmaps no recipe makes any more are removed. Returns the count.
int generate(const std::string& recipesDir, const std::string& outDir);

}  // namespace assetgen
