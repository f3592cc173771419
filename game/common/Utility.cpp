/*
 * Computes distances without keeping state; swapping the two arguments gives the same result.
 */
#include "common/Utility.h"

#include <cmath>

namespace game {

double Utility::_absXY(const rt::Point& a, const rt::Point& b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

double Utility::_abs2pt(double a, double b) { return std::fabs(a - b); }

}  // namespace game
