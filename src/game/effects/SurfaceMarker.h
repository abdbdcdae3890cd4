#pragma once
// Names the surface kind ("Wood", "Metal", ...) of ground that is not a tile: a crate, a
// platform, a prop. Footstep sounds and dust puffs pick their variant by it as they do by a
// tile's surface.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tiled/Tilemap.h"

#include <string>

namespace folio {

class Collider2D;

class SurfaceMarker : public Component {
    FOLIO_TYPE(SurfaceMarker)
public:
    // The surface as a tile with no picture of its own; lives as long as this component.
    const Tile& tile() const { return m_Tile; }
    const std::string& surface() const { return m_Tile.surface; }
    void SetSurface(std::string surface) { m_Tile.surface = std::move(surface); }

    // The surface under a contact with `collider` at `position`: for a tilemap the tile of the
    // cell at position + direction × 0.4, for a marked collider its marker's, else null. The
    // pointer is valid until the tilemap or the marker goes.
    static const Tile* FindTileForOverride(const Collider2D* collider, Vector2 position, Vector2 direction);

private:
    Tile m_Tile;
};

}  // namespace folio
