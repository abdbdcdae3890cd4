/*
 * Turns a 2D vector by an angle in degrees with the usual rotation formula: (1, 0) turned by 90
 * gives about (0, 1).
 */
#include "portals/Vector2Extension.h"

#include <cmath>

namespace folio::Vector2Extension {

Vector2 Rotated(Vector2 v, float degrees) {
    const float theta = degrees * Mathf::Deg2Rad;
    const float c = std::cos(theta), s = std::sin(theta);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace folio::Vector2Extension
