/*
 * Maps a cell's global tile id to a tileset and a tile within it. The constructor only validates
 * the map's "tilesets" list and sorts it by first id; a tileset's contents are read by Load when
 * Resolve first lands on it. Loaded entries hold pointers into JSON owned by the map document or
 * by the entry's own parsed file, so the map document must outlive the table. Faults leave through
 * MapContext::Fail, which throws, so the code after a failed check relies on the check. Info,
 * Properties and Directory give a tileset's data only once Resolve has loaded it.
 */
#include "engine/tiled/TilesetTable.h"

#include "engine/core/JsonDocument.h"
#include "engine/core/Resources.h"
#include "engine/tiled/TiledMapContext.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace folio::tiled {

namespace {

using json = nlohmann::json;

// Tiled keeps a cell's mirroring in the top bits of its global tile id.
constexpr uint32_t k_FlippedHorizontally = 0x80000000u;
constexpr uint32_t k_FlippedVertically = 0x40000000u;
constexpr uint32_t k_FlippedDiagonally = 0x20000000u;
// Clears the top four bits, one more than the three flags above name, so an id with 0x10000000 set
// still resolves to its plain number.
constexpr uint32_t k_GidMask = 0x0FFFFFFFu;

// Needs the unmasked id: 0xA0000005 gives k_FlipHorizontal | k_FlipDiagonal, while its masked id
// is 5.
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
    // Keeps alive the JSON that `document` and `tiles` point into; null for an embedded tileset,
    // whose JSON belongs to the map.
    std::shared_ptr<const json> owned;  // the parsed external file
    std::string directory;
    bool loaded = false;
    TilesetInfo info;
    // -1 stands for a missing "tilecount". ReadSheet then derives it from the image; a collection
    // may keep -1, as it never compares against the count.
    int tileCount = -1;
    bool collection = false;  // each tile has its own picture, and ids may have gaps
    // By id within the tileset. For a collection the keys decide which tiles exist; for a sheet
    // they only mark tiles with an entry of their own.
    std::map<int, const json*> tiles;
};

TilesetTable::TilesetTable(const MapContext& map) : m_map(map) {
    if (!map.map().contains("tilesets")) return;
    const json& list = map.map()["tilesets"];
    if (!list.is_array()) map.Fail("tilesets", "must be a list");
    for (const json& t : list) {
        if (!t.is_object() || !t.contains("firstgid")) map.Fail("tilesets", "every tileset needs a \"firstgid\"");
        const int firstGid = map.Int(t, "firstgid", 0, "tilesets");
        // Zero is the empty cell, and Resolve masks its ids, so a tileset starting above the mask
        // could never be reached. The test also keeps the casts to unsigned from wrapping a
        // negative.
        if (firstGid < 1 || static_cast<uint32_t>(firstGid) > k_GidMask)
            map.Fail("tilesets", "\"firstgid\" must be from 1 to " + std::to_string(k_GidMask) + ", not " +
                                     std::to_string(firstGid));
        Entry e;
        e.firstGid = static_cast<uint32_t>(firstGid);
        if (t.contains("source")) {
            const json& source = t["source"];
            if (!source.is_string() || source.get_ref<const std::string&>().empty())
                map.Fail("tilesets", "the tileset at firstgid " + std::to_string(firstGid) +
                                         ": \"source\" must name a tileset file (.tsj), not " + source.dump());
            e.reference = source.get<std::string>();
        } else {
            e.document = &t;
        }
        m_entries.push_back(std::move(e));
    }
    // Resolve searches by bisection, and the map need not list its tilesets in order.
    // TileRef::tileset is an index into this sorted order, not into the map's list.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.firstGid < b.firstGid; });
}

// Defaulted here because destroying m_entries needs the complete Entry, which the header only
// declares.
TilesetTable::~TilesetTable() = default;

TileRef TilesetTable::Resolve(uint32_t gid, const std::string& place) {
    const uint32_t raw = gid & k_GidMask;
    // Finds the first tileset starting after the id, so the one before it is the candidate. With
    // first ids 1 and 101, id 100 gives index 0 and tile 99, and id 101 gives index 1 and tile 0.
    const auto after = std::upper_bound(m_entries.begin(), m_entries.end(), raw,
                                        [](uint32_t g, const Entry& e) { return g < e.firstGid; });
    // Also catches an empty table, where begin equals end. It must come before the subtraction
    // below, which would wrap around at zero.
    if (raw == 0 || after == m_entries.begin())
        m_map.Fail(place, "tile " + std::to_string(raw) + " belongs to no tileset");
    const size_t index = static_cast<size_t>(after - m_entries.begin()) - 1;
    Entry& e = Load(index, place);
    const int id = static_cast<int>(raw - e.firstGid);
    const auto def = e.tiles.find(id);
    // The search alone gives a tileset every id up to the next one's start, so ids past its end
    // are refused here. A 48-tile sheet at first id 1 refuses id 49, which is tile 48.
    const bool known = e.collection ? def != e.tiles.end() : id < e.tileCount;
    if (!known)
        m_map.Fail(place,
                   "tile " + std::to_string(raw) + " is not in tileset '" + e.info.name + "' (" +
                       (e.collection ? std::string("it has no tile ") + std::to_string(id)
                                     : std::to_string(e.tileCount) + " tiles from " + std::to_string(e.firstGid)) +
                       ")");
    return {static_cast<int>(index), id, FlipOf(gid), def == e.tiles.end() ? nullptr : def->second};
}

namespace {

// How many tiles of `tile` pixels, `spacing` apart within `margin`, fit along `image` pixels.
int64_t TilesAlong(int image, int tile, int margin, int spacing) {
    // The last tile needs no gap after it, so one spacing is added to the usable length. An image
    // of 70 with tiles of 16, margin 1 and spacing 2 gives (70 - 2 + 2) / 18 = 3. The clamp covers
    // margins wider than the image.
    return std::max<int64_t>(0, (int64_t(image) - 2 * int64_t(margin) + spacing) / (int64_t(tile) + spacing));
}

}  // namespace

// The renderer cuts the picture `columns` tiles across (all that fit when it is 0) and as many
// rows as fit; a tile count or column count beyond that would draw from outside the picture.
void TilesetTable::ReadSheet(Entry& e, const std::string& where) {
    const TilesetInfo& t = e.info;
    if (t.margin < 0 || t.spacing < 0) m_map.Fail(where, "\"margin\" and \"spacing\" must not be negative");
    // All sizes must be positive before TilesAlong may divide by them. Otherwise a given tile
    // count is taken unchecked.
    const bool sized = t.tileWidth > 0 && t.tileHeight > 0 && t.imageWidth > 0 && t.imageHeight > 0;
    if (!sized && e.tileCount < 0)
        m_map.Fail(where, "gives neither \"tilecount\" nor the sizes of its image and tiles");
    if (sized) {
        const int64_t across = TilesAlong(t.imageWidth, t.tileWidth, t.margin, t.spacing);
        if (t.columns > across)
            m_map.Fail(where, "\"columns\" is " + std::to_string(t.columns) + ", but its image of " +
                                  std::to_string(t.imageWidth) + " pixels holds " + std::to_string(across));
        const int64_t holds =
            (t.columns > 0 ? t.columns : across) * TilesAlong(t.imageHeight, t.tileHeight, t.margin, t.spacing);
        // The cap keeps the 64-bit product within int and within the range of ids.
        if (e.tileCount < 0) e.tileCount = static_cast<int>(std::min<int64_t>(holds, k_GidMask));
        if (e.tileCount > holds)
            m_map.Fail(where, "\"tilecount\" is " + std::to_string(e.tileCount) + ", but its image of " +
                                  std::to_string(t.imageWidth) + " x " + std::to_string(t.imageHeight) +
                                  " pixels holds " + std::to_string(holds) + " tiles");
    }
    // Load calls this only when "image" is present, which operator[] on const JSON requires.
    const std::string image = (*e.document)["image"].get<std::string>();
    if (auto name = JoinAssetPath(e.directory, image)) e.info.image = *name;
    else m_map.Warn(where, "image '" + image + "' lies outside the asset root; its tiles have no picture");
}

// Reads a tileset once. `loaded` is set last, so when something throws on the way the next Resolve
// starts the reading over.
TilesetTable::Entry& TilesetTable::Load(size_t index, const std::string& place) {
    Entry& e = m_entries[index];
    if (e.loaded) return e;
    e.directory = m_map.directory();
    std::string what = "tileset at firstgid " + std::to_string(e.firstGid);
    if (!e.reference.empty()) {
        what = "tileset '" + e.reference + "'";
        if (EndsWith(e.reference, ".tsx") || EndsWith(e.reference, ".xml"))
            m_map.Fail(place, what + " is in Tiled's XML format; save it as a JSON tileset (.tsj)");
        const auto name = JoinAssetPath(m_map.directory(), e.reference);
        if (!name) m_map.Fail(place, what + " lies outside the asset root");
        if (!Resources::Resolve(*name))
            m_map.Fail(place, what + " not found (looked for " + *name + " in the asset root)");
        const auto text = Resources::LoadText(*name);
        if (!text) m_map.Fail(place, what + " could not be read");
        JsonDocument parsed = ParseJsonDocument(*text, what);
        if (!parsed) m_map.Fail(place, parsed.error);
        if (!parsed.value.is_object()) m_map.Fail(place, what + ": a tileset must be a JSON object");
        // The parsed value moves to its final place before any address is taken, because `tiles`
        // will point inside it.
        e.owned = std::make_shared<const json>(std::move(parsed.value));
        e.document = e.owned.get();
        // An external tileset's own paths start from its file's folder, not the map's.
        e.directory = DirectoryOf(*name);
    }
    const json& doc = *e.document;
    const std::string where = place + ": " + what;
    e.info.name = doc.value("name", std::string());
    e.info.tileWidth = m_map.Int(doc, "tilewidth", 0, where);
    e.info.tileHeight = m_map.Int(doc, "tileheight", 0, where);
    e.info.columns = m_map.Int(doc, "columns", 0, where);
    e.info.margin = m_map.Int(doc, "margin", 0, where);
    e.info.spacing = m_map.Int(doc, "spacing", 0, where);
    e.info.imageWidth = m_map.Int(doc, "imagewidth", 0, where);
    e.info.imageHeight = m_map.Int(doc, "imageheight", 0, where);
    e.tileCount = m_map.Int(doc, "tilecount", -1, where);
    // Refuses a written negative, so that -1 from here on can only mean the key is missing.
    if (doc.contains("tilecount") && e.tileCount < 0) m_map.Fail(where, "\"tilecount\" must not be negative");
    e.collection = !doc.contains("image");
    if (!e.collection) ReadSheet(e, where);
    if (doc.contains("tiles")) {
        const json& tiles = doc["tiles"];
        if (!tiles.is_array()) m_map.Fail(where, "\"tiles\" must be a list");
        for (const json& t : tiles) {
            if (!t.is_object() || !t.contains("id")) m_map.Fail(where, "every entry of \"tiles\" needs an \"id\"");
            // A repeated id replaces the earlier entry.
            e.tiles[m_map.Int(t, "id", 0, where)] = &t;
        }
    }
    e.loaded = true;
    return e;
}

// The index is not range-checked; it should come from a TileRef.
const TilesetInfo& TilesetTable::Info(int tileset) const { return m_entries[static_cast<size_t>(tileset)].info; }

std::vector<TiledProperty> TilesetTable::Properties(int tileset) const {
    // For an external tileset `document` is null until Resolve has loaded it.
    return ReadProperties(*m_entries[static_cast<size_t>(tileset)].document);
}

const std::string& TilesetTable::Directory(int tileset) const {
    return m_entries[static_cast<size_t>(tileset)].directory;
}

}  // namespace folio::tiled
