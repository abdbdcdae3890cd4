/*
 * Folds the corners of the active tilemaps, taken to world space, into one upright rectangle. Four
 * corners are needed because a turned map can put a different one at each extreme.
 */
#include "world/PageBounds.h"

#include "engine/core/Transform.h"
#include "engine/tiled/Tilemap.h"

#include <algorithm>
#include <limits>

namespace folio {

std::optional<Rect> PageWorldBounds() {
    constexpr float inf = Mathf::Infinity;
    Vector2 lo{inf, inf}, hi{-inf, -inf};
    Tilemap::ForEachActive([&](const Tilemap& map) {
        const Vector2 a = map.origin();
        const Vector2 b = a + Vector2{map.width() * map.cellSize().x, map.height() * map.cellSize().y};
        for (const Vector2 corner : {a, b, Vector2{a.x, b.y}, Vector2{b.x, a.y}}) {
            const Vector3 w = map.transform()->TransformPoint({corner.x, corner.y, 0});
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
        }
    });
    // Without a map the limits stay inverted, so this test fails, as it does for zero width or
    // height.
    if (!(lo.x < hi.x && lo.y < hi.y)) return std::nullopt;
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace folio
