// datacheck [--sounds MANIFEST_OR_FOLDER] [--assets JSON_OR_FOLDER]... TEXTFILE_FOLDER
// Prints one line per finding ("FILE:LINE:CELL: error: text") and exits 1 when any error was found.
#include <cstring>
#include <iostream>

#include "DataCheck.h"

int main(int argc, char** argv) {
    datacheck::Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A flag given as the last argument has no value to take, so it falls through to the next
        // branch and ends with the usage text and exit code 2. The conditional calls emplace_back
        // only for --assets, so those add up, while a second --sounds replaces the first.
        if ((a == "--sounds" || a == "--assets") && i + 1 < argc) {
            (a == "--sounds" ? o.soundManifest : o.assetSources.emplace_back()) = argv[++i];
        } else if (a == "--help" || a == "-h" || (!a.empty() && a[0] == '-')) {
            std::cerr
                << "usage: datacheck [--sounds MANIFEST_OR_FOLDER] [--assets JSON_OR_FOLDER]... TEXTFILE_FOLDER\n";
            return a == "--help" || a == "-h" ? 0 : 2;
        } else {
            // The last folder given wins.
            o.folder = a;
        }
    }
    if (o.folder.empty()) {
        std::cerr << "usage: datacheck [--sounds MANIFEST_OR_FOLDER] [--assets JSON_OR_FOLDER]... TEXTFILE_FOLDER\n";
        return 2;
    }
    auto findings = datacheck::DataCheck(o).run();
    for (const auto& f : findings) std::cout << f.format() << "\n";
    int errors = datacheck::DataCheck::errorCount(findings);
    std::cout << o.folder << ": " << errors << " error(s), " << findings.size() - static_cast<size_t>(errors)
              << " warning(s)\n";
    // Warnings alone still exit 0; code 2 is kept for bad arguments.
    return errors ? 1 : 0;
}
