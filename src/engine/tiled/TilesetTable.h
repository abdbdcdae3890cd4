#pragma once
// The tilesets of a map, embedded or external (.tsj, resolved from the map's folder within the
// asset root), and the lookup from a cell's global tile id to a tileset tile. External tilesets
// are read when a tile first needs them, so a fault names the layer or object that used it.
// Internal to engine/tiled.

#include "engine/tiled/TiledProperties.h"
#include "engine/tiled/Tilemap.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace folio::tiled {

class MapContext;

struct TileRef {
    int tileset = 0;  // index in the table
    int id = 0;       // within the tileset
    int flip = k_FlipNone;
    const nlohmann::json* definition = nullptr;  // the tileset's entry for this tile, if it has one
};

class TilesetTable {
public:
    explicit TilesetTable(const MapContext& map);
    ~TilesetTable();

    // A global tile id as Tiled stores it (flip flags in the top bits; 0 is no tile). Throws
    // through MapContext::Fail, naming `place`, when no tileset holds it or its tileset cannot
    // be read.
    TileRef Resolve(uint32_t gid, const std::string& place);

    const TilesetInfo& Info(int tileset) const;
    // The tileset's own custom properties, which its tiles inherit.
    std::vector<TiledProperty> Properties(int tileset) const;
    // Where the tileset's relative paths start.
    const std::string& Directory(int tileset) const;

private:
    struct Entry;
    Entry& Load(size_t index, const std::string& place);
    // The picture of a tileset cut into tiles: its image, and how many tiles it holds.
    void ReadSheet(Entry& e, const std::string& where);

    const MapContext& m_map;
    std::vector<Entry> m_entries;  // by first global id
};

}  // namespace folio::tiled
