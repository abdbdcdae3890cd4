/*
 * Holds the grid of one tile layer at run time and answers what lies in a cell or under a point.
 * Document fields come in through the registered names and the JSON functions, and Awake then
 * checks them against each other. Cells hold palette numbers, so a lookup goes from point to cell,
 * to an index in m_cells, to an entry of m_tiles. CellIndex and GetTile check their ranges on
 * every call, which lets cells with bad or lacking data read as empty. Each layer also enters
 * itself in a shared list that ForEachActive walks.
 */
#include "engine/tiled/Tilemap.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/tiled/GridOutline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace folio {

namespace {

// Whole numbers become int and other numbers float, so 3 and 3.0 give different alternatives of
// the variant.
TileProperty PropertyFromJson(const std::string& name, const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    try {
        if (j.is_number_integer()) return detail::WholeNumber<int>(j);
        if (j.is_number()) {
            // Compared as a double before the cast, since converting a value beyond float's range
            // is undefined: 1e39 is refused, 1e38 passes.
            if (std::abs(j.get<double>()) > std::numeric_limits<float>::max())
                throw FieldError{"expected a number that a float holds, not " + j.dump()};
            return static_cast<float>(j.get<double>());
        }
    } catch (FieldError& e) {
        e.message = "tile property '" + name + "': " + e.message;
        throw;
    }
    if (j.is_string()) return j.get<std::string>();
    throw std::invalid_argument("a tile property must be a bool, a number or a string");
}

// A whole number of a tileset or tile entry; `fallback` when absent.
int IntOf(const nlohmann::json& j, const char* key, std::optional<int> fallback) {
    const auto it = j.find(key);
    if (it == j.end()) {
        if (!fallback) throw FieldError{"\"" + std::string(key) + "\" is missing"};
        return *fallback;
    }
    if (!it->is_number()) throw FieldError{"\"" + std::string(key) + "\": expected a number"};
    try {
        return detail::WholeNumber<int>(*it);
    } catch (FieldError& e) {
        e.message = "\"" + std::string(key) + "\": " + e.message;
        throw;
    }
}

}  // namespace

void to_json(nlohmann::json& j, const TilesetInfo& t) {
    j = {{"name", t.name},
         {"image", t.image},
         {"tileWidth", t.tileWidth},
         {"tileHeight", t.tileHeight},
         {"columns", t.columns},
         {"margin", t.margin},
         {"spacing", t.spacing},
         {"imageWidth", t.imageWidth},
         {"imageHeight", t.imageHeight}};
}

void from_json(const nlohmann::json& j, TilesetInfo& t) {
    t.name = j.value("name", std::string());
    t.image = j.value("image", std::string());
    t.tileWidth = IntOf(j, "tileWidth", 0);
    t.tileHeight = IntOf(j, "tileHeight", 0);
    t.columns = IntOf(j, "columns", 0);
    t.margin = IntOf(j, "margin", 0);
    t.spacing = IntOf(j, "spacing", 0);
    t.imageWidth = IntOf(j, "imageWidth", 0);
    t.imageHeight = IntOf(j, "imageHeight", 0);
}

void to_json(nlohmann::json& j, const Tile& t) {
    j = {{"tileset", t.tileset}, {"id", t.id}, {"solid", t.solid}, {"surface", t.surface}};
    if (!t.image.empty()) j["image"] = t.image;
    // Returns before j["properties"] is touched, because operator[] would insert a null entry for
    // a tile without properties.
    if (t.properties.empty()) return;
    nlohmann::json& properties = j["properties"];
    // Not a structured binding: lambdas may not capture those before C++20 compilers all agree.
    for (const auto& property : t.properties)
        std::visit([&](const auto& v) { properties[property.first] = v; }, property.second);
}

void from_json(const nlohmann::json& j, Tile& t) {
    t.tileset = IntOf(j, "tileset", std::nullopt);
    t.id = IntOf(j, "id", std::nullopt);
    t.image = j.value("image", std::string());
    t.solid = j.value("solid", true);
    t.surface = j.value("surface", std::string());
    // t may already hold a tile, whose properties would otherwise mix with those of the document.
    t.properties.clear();
    if (j.contains("properties"))
        for (const auto& [name, value] : j.at("properties").items()) t.properties[name] = PropertyFromJson(name, value);
}

// These names must match the keys that ConvertTileLayer writes.
FOLIO_REGISTER(Tilemap) {
    type.Field("width", &Tilemap::m_width);
    type.Field("height", &Tilemap::m_height);
    type.Field("cellSize", &Tilemap::m_cellSize);
    type.Field("origin", &Tilemap::m_origin);
    type.Field("collision", &Tilemap::m_collision);
    type.Field("sortingOrder", &Tilemap::m_sortingOrder);
    type.Field("tilesets", &Tilemap::m_tilesets);
    type.Field("tiles", &Tilemap::m_tiles);
    type.Field("cells", &Tilemap::m_cells);
    type.Field("flips", &Tilemap::m_flips);
}

namespace {
// Every layer that exists, in the order they were made. Never freed: a layer destroyed while the
// program exits, after the statics are gone, still finds it.
std::vector<Tilemap*>& LiveLayers() {
    static auto* s_layers = new std::vector<Tilemap*>;
    return *s_layers;
}
}  // namespace

Tilemap::Tilemap() { LiveLayers().push_back(this); }

// std::erase keeps the other layers in creation order. A ForEachActive callback must not make or
// destroy layers, since that changes the vector being iterated.
Tilemap::~Tilemap() { std::erase(LiveLayers(), this); }

const std::vector<Tilemap*>& Tilemap::All() { return LiveLayers(); }

void Tilemap::Awake() {
    const size_t expected =
        m_width > 0 && m_height > 0 ? static_cast<size_t>(m_width) * static_cast<size_t>(m_height) : 0;
    // A grid its cells do not fill (a hand-made 100000 x 100000 with a few cells) would still be
    // walked cell by cell by everything that outlines or draws it.
    if (m_cells.size() != expected) {
        Debug::LogError("Tilemap '" + name() + "': " + std::to_string(m_cells.size()) + " cells for a " +
                        std::to_string(m_width) + " x " + std::to_string(m_height) + " grid; the layer is left empty");
        // A 0 x 0 grid puts every cell out of bounds, so lookups find nothing and there is nothing
        // to outline.
        m_width = m_height = 0;
        m_cells.clear();
        m_flips.clear();
    } else if (!m_flips.empty() && m_flips.size() != expected) {
        Debug::LogError("Tilemap '" + name() + "': " + std::to_string(m_flips.size()) + " flips for " +
                        std::to_string(expected) + " cells");
    }
    // Reported once per layer, not per cell; the numbers stay as they are, and GetTile returns
    // null for them.
    for (int palette : m_cells)
        if (palette < 0 || palette > static_cast<int>(m_tiles.size())) {
            Debug::LogError("Tilemap '" + name() + "': cell names tile " + std::to_string(palette) + " of " +
                            std::to_string(m_tiles.size()) + "; such cells are empty");
            break;
        }
}

bool Tilemap::InBounds(TileCell cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < m_width && cell.y < m_height;
}

// -1 outside the grid, and where loaded cell data falls short of it.
int Tilemap::CellIndex(TileCell cell) const {
    if (!InBounds(cell)) return -1;
    // Computed in 64 bits so that a large row times the width cannot overflow. Width 10 and cell
    // (3, 2) give 2 * 10 + 3 = 23.
    const int64_t i = int64_t(cell.y) * m_width + cell.x;
    return static_cast<size_t>(i) < m_cells.size() ? static_cast<int>(i) : -1;
}

namespace {
// A cell coordinate from a float; points far beyond any grid (or not a number) land far outside
// it, yet still leave room for a neighbour's coordinate.
int CellCoordinate(float cells) {
    constexpr float k_Far = static_cast<float>(1 << 30);
    // Rounds down, not towards zero: -0.5 must become -1, outside the grid, where a plain cast
    // would give cell 0. NaN fails both comparisons below and takes the far value.
    const float floored = std::floor(cells);
    return floored >= -k_Far && floored <= k_Far ? static_cast<int>(floored) : -(1 << 30);
}
}  // namespace

TileCell Tilemap::LocalToCell(Vector2 local) const {
    const Vector2 p = local - m_origin;
    return {CellCoordinate(p.x / m_cellSize.x), CellCoordinate(p.y / m_cellSize.y)};
}

TileCell Tilemap::WorldToCell(Vector2 world) const {
    return LocalToCell(Vector2(transform()->InverseTransformPoint(world)));
}

Vector2 Tilemap::CellToLocal(TileCell cell) const {
    return m_origin + Vector2::Scale({static_cast<float>(cell.x), static_cast<float>(cell.y)}, m_cellSize);
}

Vector2 Tilemap::CellCenterLocal(TileCell cell) const { return CellToLocal(cell) + m_cellSize * 0.5f; }

// Palette number n means m_tiles[n - 1]. The pointer lasts until m_tiles changes, as when SetTile
// adds a new tile.
const Tile* Tilemap::GetTile(TileCell cell) const {
    const int i = CellIndex(cell);
    if (i < 0) return nullptr;
    const int palette = m_cells[static_cast<size_t>(i)];
    if (palette <= 0 || palette > static_cast<int>(m_tiles.size())) return nullptr;
    return &m_tiles[static_cast<size_t>(palette - 1)];
}

int Tilemap::GetFlip(TileCell cell) const {
    const int i = CellIndex(cell);
    return i >= 0 && static_cast<size_t>(i) < m_flips.size() ? m_flips[static_cast<size_t>(i)] : k_FlipNone;
}

const TileProperty* Tilemap::GetTileProperty(TileCell cell, std::string_view name) const {
    const Tile* tile = GetTile(cell);
    if (!tile) return nullptr;
    const auto it = tile->properties.find(name);
    return it == tile->properties.end() ? nullptr : &it->second;
}

const std::string& Tilemap::GetSurface(Vector2 worldPoint) const {
    // Static because the function returns a reference, which needs a string that outlives the
    // call.
    static const std::string k_None;
    const Tile* tile = GetTile(WorldToCell(worldPoint));
    return tile ? tile->surface : k_None;
}

bool Tilemap::IsSolid(int x, int y) const {
    if (!m_collision) return false;
    const Tile* tile = GetTile({x, y});
    return tile && tile->solid;
}

std::vector<std::vector<Vector2>> Tilemap::SolidOutlines() const {
    // The outlines come back in cell units and are moved into the local frame as CellToLocal does
    // it. A layer without collision has no solid cells.
    auto paths = TraceGridOutlines(m_width, m_height, [this](int x, int y) { return IsSolid(x, y); });
    for (auto& path : paths)
        for (Vector2& p : path) p = m_origin + Vector2::Scale(p, m_cellSize);
    return paths;
}

// Negative sizes become 0 before the cast to size_t, where they would turn into huge counts. The
// palette is kept; only cells and flips are reset.
void Tilemap::Resize(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_cells.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
    m_flips.clear();
}

// Cells outside the grid are ignored. When the palette already has a tile with this tileset and
// id, that entry is used as it is: the solid flag, surface and properties passed in are not taken
// over.
void Tilemap::SetTile(TileCell cell, const Tile& tile, int flip) {
    const int i = CellIndex(cell);
    if (i < 0) return;
    auto same = [&](const Tile& t) { return t.tileset == tile.tileset && t.id == tile.id; };
    auto it = std::find_if(m_tiles.begin(), m_tiles.end(), same);
    if (it == m_tiles.end()) it = m_tiles.insert(m_tiles.end(), tile);
    m_cells[static_cast<size_t>(i)] = static_cast<int>(it - m_tiles.begin()) + 1;
    // The flip list is created at full size by the first mirrored tile. Once it exists, k_FlipNone
    // is written too, so that replacing a mirrored tile clears its old flip.
    if (flip != k_FlipNone && m_flips.empty()) m_flips.assign(m_cells.size(), k_FlipNone);
    if (static_cast<size_t>(i) < m_flips.size()) m_flips[static_cast<size_t>(i)] = flip;
}

// The palette entry stays even if no cell uses it any more: removing one would shift the numbers
// held by other cells.
void Tilemap::ClearTile(TileCell cell) {
    const int i = CellIndex(cell);
    if (i < 0) return;
    m_cells[static_cast<size_t>(i)] = 0;
    if (static_cast<size_t>(i) < m_flips.size()) m_flips[static_cast<size_t>(i)] = k_FlipNone;
}

}  // namespace folio
