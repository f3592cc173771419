#pragma once
// The dish generator: every dish of the menu drawn as SVG from its trait row (a vessel, the food, its garnish),
// in three-quarter top view on a transparent ground.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "svg.h"

namespace artgen {

constexpr int DISH_W = 200, DISH_H = 170;

// The SVG document of one dish (DISH_W*scale x DISH_H*scale). Throws std::runtime_error naming the dish and
// the field when the row names an unknown kind.
std::string dishSvg(int menuNo, const nlohmann::json& row, double scale = 1.0);

// The scale an order balloon on the floor shows a dish at, in stage pixels: the balloon draws the picture at
// 0.5 held inside 96 px (0.48 for a 200 px wide picture) and the floor draws the balloon at 0.8.
constexpr double BALLOON_DISH_SCALE = 0.48 * 0.8;
// The balloon's body at that scale (its 104 x 92 body at 0.8), the dish centred in it.
constexpr int BALLOON_W = 83, BALLOON_H = 74;

// A dish as an order balloon shows it: the balloon's cream body with the picture in it, BALLOON_W x BALLOON_H,
// opaque.
Image dishInBalloon(int menuNo, const nlohmann::json& row);

// Every kind the generator draws (for the checker and the docs).
std::vector<std::string> dishKinds();

}  // namespace artgen
