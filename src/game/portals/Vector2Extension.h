#pragma once
// 2D vector helpers of the portal placement.

#include "engine/core/Math.h"

namespace folio::Vector2Extension {

// `v` turned counter-clockwise by `degrees`, with the degree-to-radian factor 0.017453292.
Vector2 Rotated(Vector2 v, float degrees);

}  // namespace folio::Vector2Extension
