#pragma once
// The character generator: a person's look (a row of traits) drawn as SVG for a given year, pose and frame.
// One function draws every figure of the game, so a change of style reaches every person and every mob.
#include <nlohmann/json.hpp>
#include <string>

namespace artgen {

enum class Pose { Stand, Walk, SeatBefore, SeatInside, Cook, Standby };

// Frames each pose has (the clip's distinct drawings).
int poseFrames(Pose p);
const char* poseName(Pose p);  // "stand", "walk", "seat_before", "seat_inside", "cook", "standby"
bool parsePose(const std::string& s, Pose& out);

// The figure's box at scale 1: width x height, its origin (feet, bottom centre) at (ORIGIN_X, ORIGIN_Y).
constexpr int FIG_W = 150, FIG_H = 210, ORIGIN_X = 75, ORIGIN_Y = 204;

struct Person {
    nlohmann::json traits;  // the trait row (see assets/art/characters/people.json)
    int born = 0;           // birth year; the age of a drawing is year - born
    std::string id;         // for errors and hashing
};

// The person's trait row as it stands in `year`: the row with the entries of its "decades" table (keys are the
// years a look begins, usually a decade's first) from the earliest up to `year` laid over it in order, so that
// a trait set in the 1990s holds on until a later entry changes it. Throws naming the person on a bad table.
nlohmann::json lookOf(const Person& p, int year);

// An SVG document of FIG_W*scale x FIG_H*scale pixels. year decides age and fashion. Throws
// std::runtime_error naming the person and the trait on a bad trait value.
std::string characterSvg(const Person& p, int year, Pose pose, int frame, double scale = 1.0);

// The same drawing as line art: every fill white and every line in the outline ink, so that only shapes remain.
std::string lineArt(const std::string& svg);

}  // namespace artgen
