/*
 * Turns one Tiled tile layer into the JSON of a scene node whose first component is a Tilemap.
 * ConvertTileLayer checks the size, has ReadGids decode the cell data into global tile ids, and
 * walks them bottom row first. Each distinct id is resolved once to a tileset, local id and flip
 * mask; Palette then numbers the distinct tiles and collects their descriptions and tilesets. The
 * palette must be complete before the component is built, since its two lists are copied out at
 * that point. Sizes and cell counts that do not fit end in MapContext::Fail, while unusable
 * properties only cause a warning.
 */
#include "engine/tiled/TiledTileLayer.h"

#include "engine/tiled/TiledMapContext.h"
#include "engine/tiled/TiledProperties.h"
#include "engine/tiled/TilesetTable.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>

namespace folio::tiled {

namespace {

using json = nlohmann::json;

constexpr const char* k_CollisionLayer = "Platform";
constexpr const char* k_OtherLayer = "Default";

// Each character adds 6 bits, so four of them fill three bytes and are flushed together. Padding
// and line breaks are skipped; another character outside the alphabet gives nullopt, which
// ReadGids reports as malformed.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
        const int v = value(c);
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A lone leftover character carries 6 bits, too few for a byte. Two leave 12 bits, of which
    // the top 8 count; three leave 18 and give two bytes: "TWE=" collects 79236, where >> 10 gives
    // 77 and >> 2 gives 97 in the low byte, so "Ma".
    if (count == 1) return std::nullopt;
    if (count >= 2) out.push_back(static_cast<uint8_t>(bits >> (count == 2 ? 4 : 10)));
    if (count == 3) out.push_back(static_cast<uint8_t>(bits >> 2));
    return out;
}

// Global tile ids in Tiled's order: rows from the top, left to right.
std::vector<uint32_t> ReadGids(const MapContext& map, const json& layer, const std::string& place, size_t count) {
    const std::string compression = layer.value("compression", std::string());
    if (!compression.empty())
        map.Fail(place, "compressed tile data (" + compression +
                            ") is not supported; set the map's tile layer format to CSV or Base64 (uncompressed)");
    const std::string encoding = layer.value("encoding", std::string("csv"));
    if (!layer.contains("data")) map.Fail(place, "no tile data");
    std::vector<uint32_t> gids;
    if (encoding == "csv") {
        const json& data = layer["data"];
        if (!data.is_array()) map.Fail(place, "CSV tile data must be a list of numbers");
        gids.reserve(data.size());
        for (const json& g : data) {
            // Flip flags and all, a cell is 32 bits: a bigger number would wrap into another tile.
            if (!g.is_number_unsigned() || g.get<uint64_t>() > UINT32_MAX)
                map.Fail(place, "tile data must be whole numbers from 0 to " + std::to_string(UINT32_MAX) + ", not " +
                                    g.dump());
            gids.push_back(g.get<uint32_t>());
        }
    } else if (encoding == "base64") {
        const auto bytes = DecodeBase64(layer["data"].get<std::string>());
        if (!bytes || bytes->size() % 4 != 0) map.Fail(place, "malformed base64 tile data");
        // Ids are stored as four bytes, lowest first: 1, 2, 0, 0 is 1 + 2 * 256 = 513. Each byte
        // is widened to uint32_t before the shift, because it would otherwise promote to int and
        // << 24 could reach the sign bit.
        for (size_t i = 0; i < bytes->size(); i += 4)
            gids.push_back(uint32_t((*bytes)[i]) | uint32_t((*bytes)[i + 1]) << 8 | uint32_t((*bytes)[i + 2]) << 16 |
                           uint32_t((*bytes)[i + 3]) << 24);
    } else {
        map.Fail(place, "unknown tile data encoding '" + encoding + "'");
    }
    // ConvertTileLayer indexes the result by row and column without further checks, so the count
    // must match exactly.
    if (gids.size() != count)
        map.Fail(place, std::to_string(gids.size()) + " cells where the layer has " + std::to_string(count));
    return gids;
}

// The palette of tiles one layer uses, and the tilesets they come from.
class Palette {
public:
    Palette(MapContext& map, const std::string& place) : m_map(map), m_place(place) {}

    // The palette number (1-based) of a tile.
    int Add(const TileRef& ref) {
        // Flips are not part of the key, so a tile and its mirrored copies share one entry.
        const auto key = std::make_pair(ref.tileset, ref.id);
        if (auto it = m_numbers.find(key); it != m_numbers.end()) return it->second;
        m_tiles.push_back(Describe(ref));
        // Numbered after the push, so the first tile gets 1 and 0 stays free for empty cells.
        return m_numbers[key] = static_cast<int>(m_tiles.size());
    }

    const json& tiles() const { return m_tiles; }
    const json& tilesets() const { return m_tilesets; }

private:
    // Translates the map-wide tileset index into one counted from 0 within this layer, in order of
    // first use: a layer that uses only tileset 3 lists it as 0.
    int LocalTileset(int tileset) {
        if (auto it = m_localTilesets.find(tileset); it != m_localTilesets.end()) return it->second;
        json info;
        to_json(info, m_map.tilesets().Info(tileset));
        m_tilesets.push_back(std::move(info));
        return m_localTilesets[tileset] = static_cast<int>(m_tilesets.size()) - 1;
    }

    json Describe(const TileRef& ref) {
        TilesetTable& tilesets = m_map.tilesets();
        auto properties = tilesets.Properties(ref.tileset);
        // The tile's own properties override those of its tileset, so a tileset can set a default
        // "surface" for its tiles.
        if (ref.definition) properties = MergeProperties(std::move(properties), ReadProperties(*ref.definition));
        json tile = {{"tileset", LocalTileset(ref.tileset)}, {"id", ref.id}, {"solid", true}, {"surface", ""}};
        json& values = tile["properties"] = json::object();
        // Lists, objects and nulls are left out because PropertyFromJson refuses them when the
        // tilemap is loaded.
        for (const TiledProperty& p : properties)
            if (p.value->is_primitive() && !p.value->is_null()) values[p.name] = *p.value;
        const std::string what =
            "tile " + std::to_string(ref.id) + " of tileset '" + tilesets.Info(ref.tileset).name + "'";
        // `solid` and `surface` also have fields of their own, which keep the defaults set above
        // when the property has the wrong type.
        if (const TiledProperty* solid = FindProperty(properties, "solid")) {
            if (solid->value->is_boolean()) tile["solid"] = *solid->value;
            else m_map.Warn(m_place, what + ": property 'solid' must be a bool; the tile stays solid");
        }
        if (const TiledProperty* surface = FindProperty(properties, "surface")) {
            if (surface->value->is_string()) tile["surface"] = *surface->value;
            else m_map.Warn(m_place, what + ": property 'surface' must be a string naming the surface kind");
        }
        if (ref.definition && ref.definition->contains("image")) {
            const std::string image = (*ref.definition)["image"].get<std::string>();
            if (auto name = JoinAssetPath(tilesets.Directory(ref.tileset), image)) tile["image"] = *name;
            else m_map.Warn(m_place, what + ": image '" + image + "' lies outside the asset root");
        }
        return tile;
    }

    MapContext& m_map;
    // A reference, so the string passed in must outlive the palette.
    const std::string& m_place;
    std::map<std::pair<int, int>, int> m_numbers;
    std::map<int, int> m_localTilesets;
    json m_tiles = json::array();
    json m_tilesets = json::array();
};

// The collision flag picks the default name, and a string property `layer` replaces it.
// `collision` is passed over since the placement already carries it; a `layer` of another type is
// listed among the ignored ones.
std::string PhysicsLayer(const MapContext& map, const std::vector<TiledProperty>& properties,
                         const TileLayerPlacement& placement) {
    std::string layer = placement.collision ? k_CollisionLayer : k_OtherLayer;
    std::vector<std::string> unknown;
    for (const TiledProperty& p : properties) {
        if (p.name == "layer" && p.value->is_string()) layer = p.value->get<std::string>();
        else if (p.name != "collision") unknown.push_back("'" + p.name + "'");
    }
    if (!unknown.empty()) {
        std::string list = unknown.front();
        for (size_t i = 1; i < unknown.size(); ++i) list += ", " + unknown[i];
        map.Warn(placement.place, "ignored properties " + list + " (a tile layer knows 'collision' and 'layer')");
    }
    return layer;
}

}  // namespace

nlohmann::json ConvertTileLayer(MapContext& map, const nlohmann::json& layer, const TileLayerPlacement& placement) {
    const std::string& place = placement.place;
    const int width = map.Int(layer, "width", 0, place), height = map.Int(layer, "height", 0, place);
    if (width <= 0 || height <= 0) map.Fail(place, "a tile layer needs a width and a height");
    // A finite map's tile layers all cover it; cells of another shape would land in other places
    // even when their count matches.
    if (width != map.width() || height != map.height())
        map.Fail(place, "the layer is " + std::to_string(width) + " x " + std::to_string(height) +
                            " tiles, but the map is " + std::to_string(map.width()) + " x " +
                            std::to_string(map.height()));
    const auto gids = ReadGids(map, layer, place, static_cast<size_t>(width) * static_cast<size_t>(height));

    Palette palette(map, place);
    std::map<uint32_t, TileRef> seen;  // most cells repeat a few tiles
    json cells = json::array(), flips = json::array();
    bool flipped = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Folio's row 0 is the bottom row, Tiled's the top one.
            const int row = height - 1 - y;
            // For a map 3 rows high, y = 0 reads Tiled's row 2 and y = 2 reads row 0.
            const uint32_t gid = gids[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            if (gid == 0) {
                // Empty cells get a flip as well, so that both lists share one index.
                cells.push_back(0);
                flips.push_back(0);
                continue;
            }
            // Keyed by the raw id with its flip flags, so a mirrored tile is resolved separately.
            // Only the first cell with an id reaches Resolve, which is why that cell's position is
            // the one passed for messages.
            auto known = seen.find(gid);
            if (known == seen.end()) {
                const std::string cell = ": tile at (" + std::to_string(x) + ", " + std::to_string(row) + ")";
                known = seen.emplace(gid, map.tilesets().Resolve(gid, place + cell)).first;
            }
            const TileRef& ref = known->second;
            cells.push_back(palette.Add(ref));
            flips.push_back(ref.flip);
            flipped = flipped || ref.flip != 0;
        }

    // The layer's own offset in tiles, with y counted downwards. The layer is as high as the map,
    // so the origin's y is the negated offset: height 10 and y = 2 give 10 - 2 - 10 = -2, two
    // units lower.
    const double tileX = map.Int(layer, "x", 0, place), tileY = map.Int(layer, "y", 0, place);
    json tilemap = {{"type", "Tilemap"},
                    {"width", width},
                    {"height", height},
                    {"cellSize", {1, 1}},
                    {"origin", {tileX, map.height() - tileY - height}},
                    {"collision", placement.collision},
                    {"sortingOrder", placement.sortingOrder},
                    {"tilesets", palette.tilesets()},
                    {"tiles", palette.tiles()},
                    {"cells", std::move(cells)}};
    // Left out when nothing is mirrored; Tilemap takes an empty list as no flips.
    if (flipped) tilemap["flips"] = std::move(flips);

    json components = json::array({std::move(tilemap)});
    if (placement.collision) {
        components.push_back({{"type", "TilemapCollider2D"}});
        components.push_back({{"type", "CompositeCollider2D"}});
    }
    const std::string name = layer.value("name", std::string());
    return {{"name", name.empty() ? std::string("Tilemap") : name},
            {"tag", "Tilemap"},
            {"layer", PhysicsLayer(map, ReadProperties(layer), placement)},
            {"position", {placement.offset.x, placement.offset.y}},
            {"components", std::move(components)}};
}

}  // namespace folio::tiled
