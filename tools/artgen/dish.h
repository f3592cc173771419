#pragma once
// The dish generator: every dish of the menu drawn as SVG from its trait row (a vessel, the food, its garnish),
// in three-quarter top view on a transparent ground.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artgen {

constexpr int DISH_W = 200, DISH_H = 170;

// The SVG document of one dish (DISH_W*scale x DISH_H*scale). Throws std::runtime_error naming the dish and
// the field when the row names an unknown kind.
std::string dishSvg(int menuNo, const nlohmann::json& row, double scale = 1.0);

// Every kind the generator draws (for the checker and the docs).
std::vector<std::string> dishKinds();

}  // namespace artgen
