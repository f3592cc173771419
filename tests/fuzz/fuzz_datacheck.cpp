// The data checker over files it was not made for: the first byte picks an asset list, a sound manifest or
// one of the twelve data files (the others absent); the checker reports findings and never fails itself.
#include <cstdint>
#include <filesystem>
#include <string>

#include "DataCheck.h"
#include "Tables.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    auto in = fuzz::pick(data, size);
    const fs::path dir = fuzz::scratchFile("textfile");
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    datacheck::Options o;
    o.folder = dir.string();
    const unsigned kind = in.pick % (game::Tables::FILE_COUNT + 2);
    if (kind == game::Tables::FILE_COUNT) {
        const std::string p = fuzz::scratchFile("assets.json");
        fuzz::writeFile(p, in.rest);
        o.assetSources.push_back(p);
    } else if (kind == game::Tables::FILE_COUNT + 1) {
        const std::string p = fuzz::scratchFile("sounds.json");
        fuzz::writeFile(p, in.rest);
        o.soundManifest = p;
    } else {
        fuzz::writeFile((dir / game::Tables::FILE_NAMES[kind]).string(), in.rest);
    }
    datacheck::DataCheck check(o);
    for (const auto& f : check.run()) (void)f.format();
    return 0;
}
