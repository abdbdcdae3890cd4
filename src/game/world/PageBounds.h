#pragma once
// The world rectangle that a page's tile layers cover, turned with the level (a level upside
// down about the origin covers the mirrored rectangle). Nothing when the scene has no tiles.

#include "engine/core/Math.h"

#include <optional>

namespace folio {

std::optional<Rect> PageWorldBounds();

}  // namespace folio
