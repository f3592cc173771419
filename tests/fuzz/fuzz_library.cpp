// A symbol library file: the loader's checks, the reference check, and every symbol it defines built and
// drawn into a small bitmap (the numbers of placements and drawing commands reach the renderer).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "fuzz_support.h"
#include "rt/bitmap.h"
#include "rt/library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::scratchFile("library.json");
    fuzz::writeFile(path, data, size);
    rt::Library& lib = rt::Library::instance();
    lib.clear();
    try {
        lib.loadFile(path);
    } catch (const std::runtime_error&) {
        lib.clear();
        return 0;
    }
    (void)lib.check();
    auto canvas = std::make_shared<rt::BitmapData>(64, 64, true, 0);
    int built = 0;
    for (const auto& name : lib.symbolNames()) {
        if (++built > 16) break;
        if (auto obj = lib.create(name)) {
            if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(obj)) {
                clip->gotoAndStop(clip->totalFrames());
                clip->gotoAndStop(1);
            }
            canvas->draw(*obj, rt::Matrix{}, true);
            (void)obj->getBounds(obj.get());
        }
        (void)lib.bitmapData(name);
    }
    lib.clear();
    return 0;
}
