/*
 * Finds the surface at a contact from a tilemap's cell or a marker's tile, and exposes the
 * marker's surface name as a property.
 */
#include "effects/SurfaceMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"

namespace folio {

FOLIO_REGISTER(SurfaceMarker) {
    type.Property<std::string>(
        "surface", [](const SurfaceMarker& m) { return m.m_Tile.surface; },
        [](SurfaceMarker& m, std::string s) { m.m_Tile.surface = std::move(s); });
}

const Tile* SurfaceMarker::FindTileForOverride(const Collider2D* collider, Vector2 position, Vector2 direction) {
    if (!collider) return nullptr;
    // The 0.4 step carries a point on a cell border into the cell: y = 3 with direction (0, -1)
    // looks up y = 2.6.
    if (const Tilemap* map = collider->GetComponent<Tilemap>())
        return map->GetTile(map->WorldToCell(position + direction * 0.4f));
    if (const SurfaceMarker* marker = collider->GetComponent<SurfaceMarker>()) return &marker->tile();
    return nullptr;
}

}  // namespace folio
