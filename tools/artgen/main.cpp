// artgen ART_DIR TEXTFILE_DIR OUT_DIR [--sheets DIR]
//   draws every character clip and dish picture the data set needs and every SVG under ART_DIR into
//   OUT_DIR/art/*.png, listed in OUT_DIR/library/art.json; --sheets also writes the contact sheets.
// artgen --person P --year Y [--pose K] [--frame F] [--scale S] --out FILE ART_DIR TEXTFILE_DIR
//   one figure as a PNG (the chapter pictures' figures at a larger scale).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "artgen.h"
#include "svg.h"

int main(int argc, char** argv) {
    artgen::Options o;
    std::vector<std::string> pos;
    std::string out, pose = "stand";
    int person = 0, year = 0, frame = 1;
    double scale = 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--sheets")
            o.sheetsDir = next();
        else if (a == "--person")
            person = std::atoi(next().c_str());
        else if (a == "--year")
            year = std::atoi(next().c_str());
        else if (a == "--pose")
            pose = next();
        else if (a == "--frame")
            frame = std::atoi(next().c_str());
        else if (a == "--scale")
            scale = std::atof(next().c_str());
        else if (a == "--out")
            out = next();
        else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr,
                         "usage: artgen ART_DIR TEXTFILE_DIR OUT_DIR [--sheets DIR]\n"
                         "       artgen --person P --year Y [--pose K] [--frame F] [--scale S] --out FILE ART_DIR "
                         "TEXTFILE_DIR\n");
            return 2;
        } else
            pos.push_back(a);
    }
    try {
        if (!out.empty()) {
            if (pos.size() != 2) throw std::runtime_error("--out needs ART_DIR and TEXTFILE_DIR");
            auto data = artgen::readDataSet(pos[1]);
            auto tr = artgen::readTraits(pos[0], data);
            artgen::Pose k;
            if (!artgen::parsePose(pose, k)) throw std::runtime_error("unknown pose \"" + pose + "\"");
            auto it = tr.persons.find(person);
            if (it == tr.persons.end()) throw std::runtime_error("no person " + std::to_string(person));
            if (!(scale > 0 && scale <= 8)) throw std::runtime_error("--scale must be above 0 and at most 8");
            int w = int(artgen::FIG_W * scale + 0.5), h = int(artgen::FIG_H * scale + 0.5);
            artgen::writePng(artgen::rasterise(artgen::characterSvg(it->second, year, k, frame - 1, scale), w, h, out),
                             out);
            return 0;
        }
        if (pos.size() != 3) {
            std::fprintf(stderr, "usage: artgen ART_DIR TEXTFILE_DIR OUT_DIR [--sheets DIR]\n");
            return 2;
        }
        o.artDir = pos[0];
        o.textfileDir = pos[1];
        o.outDir = pos[2];
        auto r = artgen::build(o);
        std::printf("artgen: %d pictures, %d clips into %s\n", r.pngs, r.symbols, o.outDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
