#pragma once
// Cheap checks of the files the program loads, for the start-up's warning about damaged files: a few bytes
// at each end of a file, never the whole of it (the whole of a text file, which is read anyway).
#include <string>

namespace rt::files {

// What is wrong with a file, by its kind (.png, .wav, .db: the SQLite header; anything else: UTF-8 text that
// ends in a line end): "" when nothing is, else "missing", "empty", "cut short" or "undecodable".
std::string damage(const std::string& path);
// The same for a text already read.
std::string textDamage(const std::string& text);

}  // namespace rt::files
