#pragma once
// Outlines of the solid regions of a boolean grid, as closed paths. The tilemap collider merges
// tile squares into these, and the sketch renderer draws them.

#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace folio {

// Cell (x, y) of a grid covers the unit square [x, x + 1] × [y, y + 1]; y points up.
using GridSolid = std::function<bool(int x, int y)>;

// The boundaries between solid cells and empty cells (or the outside of the grid) of a
// `width` × `height` grid, in grid units, as closed loops: the last point joins the first and
// is not repeated. Outer boundaries run counter-clockwise and the boundaries of holes clockwise,
// each its own path, so the solid always lies to the left of the direction of travel. Only
// corners are kept: no point lies on the straight line between its neighbours.
//
// Solid cells join through shared edges only: solid cells that touch at a corner alone lie on
// separate loops that share that point. Empty cells join across such a corner instead, so holes
// that touch at a corner make one loop that passes their shared point twice (as does the outline
// of a region that touches itself at a corner).
//
// Each path starts at its lowest point (the leftmost among the lowest); paths are ordered by
// that start point, lowest first, then leftmost. Empty for an empty grid.
std::vector<std::vector<Vector2>> TraceGridOutlines(int width, int height, const GridSolid& solid);

}  // namespace folio
