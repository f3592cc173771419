#pragma once
#include <string>
#include <vector>

#include "music.h"

namespace soundgen {
// Every sound effect asset of the game: short and clearly different from each other.
std::vector<Track> makeEffects();
}  // namespace soundgen
