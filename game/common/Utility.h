#pragma once
// Distances.
#include "rt/geom.h"

namespace game {

class Utility {
  public:
    // Straight-line distance between two points.
    static double _absXY(const rt::Point& a, const rt::Point& b);
    // Absolute difference.
    static double _abs2pt(double a, double b);
};

}  // namespace game
