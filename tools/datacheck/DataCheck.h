#pragma once
// Checks the twelve data files: each file's layout, and the rules between files that the game's lookups rely on.
// Files are read with the game's own parser, so a finding describes what the game will actually see.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace datacheck {

struct Finding {
    bool error = true;  // false: a warning
    std::string file;   // file name, "" for the data set as a whole
    int line = 0;       // from 1; 0 for the whole file
    int cell = 0;       // from 1; 0 for the whole line
    std::string text;
    std::string format() const;  // "FILE:LINE:CELL: error: text"
};

struct Options {
    std::string folder;  // the textfile/ folder
    // Sound manifest (JSON object name -> file) or a folder holding one; unused when missing.
    std::string soundManifest;
    // Asset names to check dishes, mobs and cooks against (JSON files or folders of them); empty: no check.
    std::vector<std::string> assetSources;
};

class DataCheck {
  public:
    explicit DataCheck(Options o);
    std::vector<Finding> run();
    static int errorCount(const std::vector<Finding>& f);

  private:
    struct File;
    struct Impl;
    Options opt_;
};

}  // namespace datacheck
