#pragma once
// The tiles of one tile layer of a page: a grid of cells, each empty or holding a tile of a
// tileset, with the tiles' properties (the surface kind that footsteps and effects look up, and
// whether the tile is solid). The Tiled map loader fills it; the tilemap collider, the tile
// renderer and surface lookups read it.
//
// Frame: cell (x, y) covers [x, x + 1] × [y, y + 1] cells from `origin`, x to the right and y up,
// in the local frame of the tilemap's object; a cell is `cellSize` world units (1 × 1 for maps
// loaded from Tiled, where one tile is one unit and the map's bottom-left corner is the origin).
//
// Document fields: width, height, cellSize, origin, collision, sortingOrder, tilesets, tiles
// (the palette of tiles used by this layer), cells (width × height palette numbers, row by row
// from the bottom row, 0 for an empty cell and n for tiles[n - 1]) and flips (empty when no cell
// is flipped, else one TileFlip mask per cell). Cells that do not fill the grid are an error when
// the layer wakes, and the layer is left empty (0 × 0).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace folio {

struct TileCell {
    int x = 0, y = 0;
    bool operator==(const TileCell&) const = default;
};

// A custom property of a tile, as Tiled typed it (colours and files arrive as strings).
using TileProperty = std::variant<bool, int, float, std::string>;

// Where the pictures of a tileset's tiles come from.
struct TilesetInfo {
    std::string name;
    std::string image;                  // resource name of the tile sheet; "" when each tile has its own picture
    int tileWidth = 0, tileHeight = 0;  // pixels
    int columns = 0, margin = 0, spacing = 0;
    int imageWidth = 0, imageHeight = 0;  // pixels
};

struct Tile {
    int tileset = 0;      // index in Tilemap::tilesets()
    int id = 0;           // the tile's id within its tileset
    std::string image;    // its own picture (resource name) in an image-collection tileset, else ""
    bool solid = true;    // collides when its layer is a collision layer
    std::string surface;  // the surface kind ("Grass", "Stone"), "" for none
    std::map<std::string, TileProperty, std::less<>> properties;  // every custom property, by name
};

// Their document forms, as listed above.
void to_json(nlohmann::json& j, const TilesetInfo& t);
void from_json(const nlohmann::json& j, TilesetInfo& t);
void to_json(nlohmann::json& j, const Tile& t);
void from_json(const nlohmann::json& j, Tile& t);

// How a cell's tile is mirrored, as Tiled stores it; combine as a mask.
enum TileFlip : int { k_FlipNone = 0, k_FlipHorizontal = 1, k_FlipVertical = 2, k_FlipDiagonal = 4 };

class Tilemap : public Component {
    FOLIO_TYPE(Tilemap)
public:
    Tilemap();
    ~Tilemap() override;

    // Calls f(const Tilemap&) on each layer on an active object, neither of them being
    // destroyed, in the order the layers were made: what a search of the loaded scenes would
    // find, without the search. Each layer lists itself while it exists, so code asking for the
    // page's tiles every frame costs a pass over the layers alone.
    template <class F>
    static void ForEachActive(F&& f);

    void Awake() override;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Vector2 cellSize() const { return m_cellSize; }
    Vector2 origin() const { return m_origin; }
    // Whether this layer's solid tiles collide; only one layer of a page usually does.
    bool collision() const { return m_collision; }
    // Draw order among the tile layers of a page, back to front as in Tiled.
    int sortingOrder() const { return m_sortingOrder; }
    const std::vector<TilesetInfo>& tilesets() const { return m_tilesets; }

    bool InBounds(TileCell cell) const;
    // The cell containing a point of the tilemap's local frame, or of the world; it may lie
    // outside the grid.
    TileCell LocalToCell(Vector2 local) const;
    TileCell WorldToCell(Vector2 world) const;
    // The bottom-left corner of a cell in the local frame, and its centre.
    Vector2 CellToLocal(TileCell cell) const;
    Vector2 CellCenterLocal(TileCell cell) const;

    // Null for an empty cell or one outside the grid.
    const Tile* GetTile(TileCell cell) const;
    // TileFlip mask of a cell.
    int GetFlip(TileCell cell) const;
    // Null when the cell is empty or its tile has no such property.
    const TileProperty* GetTileProperty(TileCell cell, std::string_view name) const;
    // The surface kind of the tile under a world point; "" for none.
    const std::string& GetSurface(Vector2 worldPoint) const;

    // A solid tile on a collision layer; false outside the grid.
    bool IsSolid(int x, int y) const;
    // The merged outlines of the solid cells in the local frame, as TraceGridOutlines gives them.
    std::vector<std::vector<Vector2>> SolidOutlines() const;

    // Building in code. Resize empties every cell; SetTile reuses the palette entry of an equal
    // tileset and id, so each tile's properties are stored once.
    void Resize(int width, int height);
    void SetTile(TileCell cell, const Tile& tile, int flip = k_FlipNone);
    void ClearTile(TileCell cell);
    void SetCollision(bool collision) { m_collision = collision; }
    void SetTilesets(std::vector<TilesetInfo> tilesets) { m_tilesets = std::move(tilesets); }

private:
    static const std::vector<Tilemap*>& All();
    int CellIndex(TileCell cell) const;

    int m_width = 0, m_height = 0;
    Vector2 m_cellSize = Vector2::one();
    Vector2 m_origin;
    bool m_collision = false;
    int m_sortingOrder = 0;
    std::vector<TilesetInfo> m_tilesets;
    std::vector<Tile> m_tiles;
    std::vector<int> m_cells;
    std::vector<int> m_flips;
};

template <class F>
void Tilemap::ForEachActive(F&& f) {
    for (const Tilemap* map : All()) {
        const GameObject* go = map->gameObject();
        if (go && go->activeInHierarchy() && !go->IsDestroyRequested() && !map->IsDestroyRequested()) f(*map);
    }
}

}  // namespace folio
