#include "engine/tiled/TilesetTable.h"

#include "engine/core/Resources.h"
#include "engine/tiled/TiledMapContext.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace folio::tiled {

namespace {

using json = nlohmann::json;

// Tiled keeps a cell's mirroring in the top bits of its global tile id.
constexpr uint32_t k_FlippedHorizontally = 0x80000000u;
constexpr uint32_t k_FlippedVertically = 0x40000000u;
constexpr uint32_t k_FlippedDiagonally = 0x20000000u;
constexpr uint32_t k_GidMask = 0x0FFFFFFFu;

int FlipOf(uint32_t gid) {
    return ((gid & k_FlippedHorizontally) ? k_FlipHorizontal : 0) | ((gid & k_FlippedVertically) ? k_FlipVertical : 0) |
           ((gid & k_FlippedDiagonally) ? k_FlipDiagonal : 0);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

struct TilesetTable::Entry {
    uint32_t firstGid = 1;
    std::string reference;              // the external file as the map names it; "" when embedded
    const json* document = nullptr;     // the tileset object, once loaded
    std::shared_ptr<const json> owned;  // the parsed external file
    std::string directory;
    bool loaded = false;
    TilesetInfo info;
    int tileCount = -1;       // -1 when the tileset does not say
    bool collection = false;  // each tile has its own picture, and ids may have gaps
    std::map<int, const json*> tiles;
};

TilesetTable::TilesetTable(const MapContext& map) : m_map(map) {
    if (!map.map().contains("tilesets")) return;
    const json& list = map.map()["tilesets"];
    if (!list.is_array()) map.Fail("tilesets", "must be a list");
    for (const json& t : list) {
        if (!t.is_object() || !t.contains("firstgid") || !t["firstgid"].is_number_unsigned())
            map.Fail("tilesets", "every tileset needs a \"firstgid\"");
        Entry e;
        e.firstGid = t["firstgid"].get<uint32_t>();
        if (t.contains("source")) e.reference = t["source"].get<std::string>();
        else e.document = &t;
        m_entries.push_back(std::move(e));
    }
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.firstGid < b.firstGid; });
}

TilesetTable::~TilesetTable() = default;

TileRef TilesetTable::Resolve(uint32_t gid, const std::string& place) {
    const uint32_t raw = gid & k_GidMask;
    const auto after = std::upper_bound(m_entries.begin(), m_entries.end(), raw,
                                        [](uint32_t g, const Entry& e) { return g < e.firstGid; });
    if (raw == 0 || after == m_entries.begin())
        m_map.Fail(place, "tile " + std::to_string(raw) + " belongs to no tileset");
    const size_t index = static_cast<size_t>(after - m_entries.begin()) - 1;
    Entry& e = Load(index, place);
    const int id = static_cast<int>(raw - e.firstGid);
    const auto def = e.tiles.find(id);
    const bool known = e.collection ? def != e.tiles.end() : e.tileCount < 0 || id < e.tileCount;
    if (!known) m_map.Fail(place, "tile " + std::to_string(raw) + " is not in tileset '" + e.info.name + "'");
    return {static_cast<int>(index), id, FlipOf(gid), def == e.tiles.end() ? nullptr : def->second};
}

TilesetTable::Entry& TilesetTable::Load(size_t index, const std::string& place) {
    Entry& e = m_entries[index];
    if (e.loaded) return e;
    e.directory = m_map.directory();
    if (!e.reference.empty()) {
        const std::string what = "tileset '" + e.reference + "'";
        if (EndsWith(e.reference, ".tsx") || EndsWith(e.reference, ".xml"))
            m_map.Fail(place, what + " is in Tiled's XML format; save it as a JSON tileset (.tsj)");
        const auto name = JoinAssetPath(m_map.directory(), e.reference);
        if (!name) m_map.Fail(place, what + " lies outside the asset root");
        const auto file = Resources::Resolve(*name);
        if (!file) m_map.Fail(place, what + " not found (looked for " + *name + " in the asset root)");
        std::ifstream in(*file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        try {
            e.owned = std::make_shared<const json>(json::parse(text.str()));
        } catch (const json::parse_error& err) {
            m_map.Fail(place, what + ": malformed JSON at byte " + std::to_string(err.byte));
        }
        if (!e.owned->is_object()) m_map.Fail(place, what + ": a tileset must be a JSON object");
        e.document = e.owned.get();
        e.directory = DirectoryOf(*name);
    }
    const json& doc = *e.document;
    e.info.name = doc.value("name", std::string());
    e.info.tileWidth = doc.value("tilewidth", 0);
    e.info.tileHeight = doc.value("tileheight", 0);
    e.info.columns = doc.value("columns", 0);
    e.info.margin = doc.value("margin", 0);
    e.info.spacing = doc.value("spacing", 0);
    e.info.imageWidth = doc.value("imagewidth", 0);
    e.info.imageHeight = doc.value("imageheight", 0);
    e.tileCount = doc.value("tilecount", -1);
    e.collection = !doc.contains("image");
    if (!e.collection) {
        const std::string image = doc["image"].get<std::string>();
        if (auto name = JoinAssetPath(e.directory, image)) e.info.image = *name;
        else
            m_map.Warn(place, "tileset '" + e.info.name + "': image '" + image +
                                  "' lies outside the asset root; its tiles have no picture");
    }
    if (doc.contains("tiles"))
        for (const json& t : doc["tiles"]) e.tiles[t.at("id").get<int>()] = &t;
    e.loaded = true;
    return e;
}

const TilesetInfo& TilesetTable::Info(int tileset) const { return m_entries[static_cast<size_t>(tileset)].info; }

std::vector<TiledProperty> TilesetTable::Properties(int tileset) const {
    return ReadProperties(*m_entries[static_cast<size_t>(tileset)].document);
}

const std::string& TilesetTable::Directory(int tileset) const {
    return m_entries[static_cast<size_t>(tileset)].directory;
}

}  // namespace folio::tiled
