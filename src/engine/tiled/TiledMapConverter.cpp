/*
 * Converts the text of a Tiled map into a scene document with one \"objects\" list. Convert parses
 * the text, checks the map, flattens nested groups into a plain layer list, and splits that into
 * tile layers and object layers, which are converted in that order into the same node array. The
 * layer references point into the parsed document, which therefore has to outlive them.
 * ConvertTiledMap wraps the whole run and turns library exceptions into runtime errors that name
 * the source.
 */
#include "engine/tiled/TiledMapConverter.h"

#include "engine/core/JsonDocument.h"
#include "engine/core/SceneManager.h"
#include "engine/tiled/TiledMapContext.h"
#include "engine/tiled/TiledObjectLayer.h"
#include "engine/tiled/TiledProperties.h"
#include "engine/tiled/TiledTileLayer.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace folio {

namespace {

using json = nlohmann::json;
using tiled::MapContext;

// A layer lifted out of its groups. The pointer refers to the parsed document and owns nothing;
// the offset already includes those of the surrounding groups.
struct LayerRef {
    const json* layer = nullptr;
    std::string place;
    double offsetX = 0, offsetY = 0;  // pixels
};

// Groups within groups, as deep as a level designer could still find their way in; deeper is a
// broken (or generated) file, which would otherwise only find the end of the stack.
constexpr size_t k_MostGroupDepth = 16;

std::string GroupChain(const std::vector<std::string>& groups) {
    std::string chain = "group";
    // Groups Far and Trees give \"group 'Far' > 'Trees'\".
    for (size_t i = 0; i < groups.size(); ++i) chain += (i ? " > '" : " '") + groups[i] + "'";
    return chain;
}

// `groups`: the names of the groups around `layers`, outermost first.
void Flatten(const MapContext& map, const json& layers, double offsetX, double offsetY,
             std::vector<std::string>& groups, std::vector<LayerRef>& out) {
    const std::string around = groups.empty() ? std::string() : GroupChain(groups);
    if (!layers.is_array()) map.Fail(around, "\"layers\" must be a list");
    for (const json& layer : layers) {
        if (!layer.is_object()) map.Fail(around, "a layer must be a JSON object");
        const std::string name = layer.value("name", std::string());
        const std::string place = "layer '" + name + "'";
        // Offsets add up on the way down: a layer at 16 inside a group at 32 ends at 48 pixels.
        const double x = offsetX + layer.value("offsetx", 0.0), y = offsetY + layer.value("offsety", 0.0);
        const std::string type = layer.value("type", std::string());
        if (type == "group") {
            groups.push_back(name);
            // Checked after the push and before the recursion, so the 17th nested group fails
            // without being entered.
            if (groups.size() > k_MostGroupDepth)
                map.Fail(GroupChain(groups), "groups nest more than " + std::to_string(k_MostGroupDepth) + " deep");
            // A group without \"layers\" counts as empty and is no error.
            if (layer.contains("layers")) Flatten(map, layer["layers"], x, y, groups, out);
            // Undoes the push so that the next sibling sees only its own surrounding groups.
            groups.pop_back();
        } else if (type == "tilelayer" || type == "objectgroup") {
            // Layers are appended in document order, which later decides the tile layers' indices
            // and which one is first.
            out.push_back({&layer, place, x, y});
        } else {
            map.Warn(place, type == "imagelayer" ? "image layers are not loaded; skipped"
                                                 : "unknown layer type '" + type + "'; skipped");
        }
    }
}

void CheckMap(const MapContext& map) {
    const json& m = map.map();
    // A missing \"type\" is accepted as a map; only a different value is refused.
    if (m.value("type", std::string("map")) != "map") map.Fail({}, "not a Tiled map");
    const std::string orientation = m.value("orientation", std::string("orthogonal"));
    if (orientation != "orthogonal")
        map.Fail({}, "orientation '" + orientation + "' is not supported; Folio pages are orthogonal maps");
    if (m.value("infinite", false))
        map.Fail({}, "infinite maps are not supported; switch off 'Infinite' in the map properties");
    // The tile sizes are read again with fallback 0, because the context falls back to 1 and would
    // hide a missing one. Passing this check also ensures that the later pixel conversions do not
    // divide by zero.
    if (map.width() <= 0 || map.height() <= 0 || map.Int(m, "tilewidth", 0, {}) <= 0 ||
        map.Int(m, "tileheight", 0, {}) <= 0)
        map.Fail({}, "the map needs a width, a height and a tile size");
    // Unknown properties are gathered first so that one warning names them all.
    std::vector<std::string> unknown;
    for (const tiled::TiledProperty& p : tiled::ReadProperties(m))
        if (p.name != k_PathFieldProperty && p.name != k_AreaFieldProperty) unknown.push_back("'" + p.name + "'");
    if (unknown.empty()) return;
    std::string list = unknown.front();
    for (size_t i = 1; i < unknown.size(); ++i) list += ", " + unknown[i];
    map.Warn({}, "ignored map properties " + list + " (a map knows '" + k_PathFieldProperty + "' and '" +
                     k_AreaFieldProperty + "')");
}

// The layer named "Ground" collides, or the first tile layer when none has that name; the
// layer's own `collision` property overrides either.
std::vector<bool> CollisionLayers(const MapContext& map, const std::vector<LayerRef>& tileLayers) {
    bool hasGround = false;
    // If several layers are named \"Ground\", all of them collide unless their own property says
    // otherwise.
    for (const LayerRef& l : tileLayers) hasGround = hasGround || l.layer->value("name", std::string()) == "Ground";
    std::vector<bool> collision;
    for (size_t i = 0; i < tileLayers.size(); ++i) {
        bool collides = hasGround ? tileLayers[i].layer->value("name", std::string()) == "Ground" : i == 0;
        const auto properties = tiled::ReadProperties(*tileLayers[i].layer);
        // A property of the wrong type warns and leaves the choice made by name or position.
        if (const tiled::TiledProperty* p = tiled::FindProperty(properties, "collision")) {
            if (p->value->is_boolean()) collides = p->value->get<bool>();
            else map.Warn(tileLayers[i].place, "property 'collision' must be a bool; ignored");
        }
        // One entry per tile layer, in the same order, since AddTileLayers looks it up by the same
        // index.
        collision.push_back(collides);
    }
    return collision;
}

void AddTileLayers(MapContext& map, const std::vector<LayerRef>& tileLayers, json& nodes) {
    const std::vector<bool> collision = CollisionLayers(map, tileLayers);
    // Colliding layers become nodes first, then the others, while each keeps its document position
    // as its index. For Sky then Ground the nodes come out as Ground with index 1 and Sky with
    // index 0.
    for (const bool collisionPass : {true, false})
        for (size_t i = 0; i < tileLayers.size(); ++i) {
            if (collision[i] != collisionPass) continue;
            const LayerRef& l = tileLayers[i];
            // Puts the layer's place into the message when a JSON value in it is malformed or its
            // offset fits no float.
            map.Guarded(l.place, [&] {
                const tiled::TileLayerPlacement placement{l.place, map.ToWorldOffset(l.offsetX, l.offsetY),
                                                          collision[i], static_cast<int>(i)};
                nodes.push_back(tiled::ConvertTileLayer(map, *l.layer, placement));
            });
        }
}

json Convert(std::string_view text, const std::string& source) {
    JsonDocument parsed = ParseJsonDocument(text, source);
    if (!parsed) throw std::runtime_error(parsed.error);
    // Declared before the context and the layer lists, so it is destroyed after everything that
    // points into it.
    const json document = std::move(parsed.value);
    if (!document.is_object()) throw std::runtime_error(source + ": not a Tiled map");
    MapContext map(source, document);
    // Runs before any layer is read, so that unsupported maps fail with their own message and the
    // conversions below can count on positive sizes.
    CheckMap(map);

    std::vector<LayerRef> layers;
    std::vector<std::string> groups;
    if (document.contains("layers")) Flatten(map, document["layers"], 0, 0, groups, layers);
    std::vector<LayerRef> tileLayers;
    std::vector<tiled::ObjectLayerRef> objectLayers;
    for (const LayerRef& l : layers) {
        // Indexing a const JSON object needs the key to exist; Flatten keeps only layers whose
        // \"type\" it has matched.
        if ((*l.layer)["type"] == "tilelayer") tileLayers.push_back(l);
        else objectLayers.push_back({l.layer, l.place, l.offsetX, l.offsetY});
    }

    json nodes = json::array();
    AddTileLayers(map, tileLayers, nodes);
    tiled::ObjectLayerConverter(map, std::move(objectLayers)).Convert(nodes);
    return {{"objects", std::move(nodes)}};
}

// Runs during static initialisation, so the format is registered by this translation unit being
// linked in, with no explicit call.
[[maybe_unused]] const bool s_registered = [] {
    SceneManager::RegisterFormat(".tmj", ConvertTiledMap);
    return true;
}();

}  // namespace

// Errors raised through Fail are runtime_error and pass these handlers untouched, as they already
// carry the source. The handlers catch what escapes Guarded, such as a layer whose \"name\" is a
// number, or a size too large to allocate.
nlohmann::json ConvertTiledMap(std::string_view text, const std::string& source) {
    try {
        return Convert(text, source);
    } catch (const json::exception& e) {
        throw std::runtime_error(source + ": malformed map: " + e.what());
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(source + ": malformed map: " + e.what());
    } catch (const std::length_error& e) {
        throw std::runtime_error(source + ": map too large: " + e.what());
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(source + ": map too large: out of memory");
    }
}

}  // namespace folio
