/*
 * Turns the object layers of a Tiled map into scene nodes, one template instance per object that
 * has a class. The work takes two passes: the constructor records the name of each object by id,
 * and Convert then builds the nodes, so a property can refer to an object that comes later or sits
 * in another layer. For one object, ConvertObject finds the template and tile with KindOf, gets
 * position, rotation, scale and geometry from PlaceObject, and lets Overrides merge geometry and
 * custom properties into the node's fields. Faults end in map.Fail, while lesser problems gather
 * as text and go out in one warning.
 */
#include "engine/tiled/TiledObjectLayer.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tiled/TiledMapContext.h"
#include "engine/tiled/TiledMapConverter.h"
#include "engine/tiled/TilesetTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace folio::tiled {

namespace {

using json = nlohmann::json;

// The separator is left out while the result is still empty, so there is none in front of the
// first part.
std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

// The id is read before an object has a place of its own, so a fault here can name just the layer.
// ObjectPlace builds on this id.
int ObjectId(const MapContext& map, const ObjectLayerRef& layer, const json& object) {
    if (!object.is_object()) map.Fail(layer.place, "every object must be a JSON object");
    return map.Int(object, "id", 0, layer.place + ": an object");
}

// "layer 'Objects': object 12 'Crate'", by the object's name, else its class.
std::string ObjectPlace(const MapContext& map, const ObjectLayerRef& layer, const json& object) {
    const std::string place = layer.place + ": object " + std::to_string(ObjectId(map, layer, object));
    auto label = [&object](const char* key) {
        const auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // label gives "" for a missing key and for a value that is not a string, so building the text
    // for a message does not itself throw on a malformed name.
    std::string name = label("name");
    if (name.empty()) name = label("class");
    if (name.empty()) name = label("type");
    return name.empty() ? place : place + " '" + name + "'";
}

// Where a shape from a polygon goes (a collider, an area), it has an inside only when the
// polygon encloses an area without crossing itself. Loaded anyway, with a warning, since the
// feed may want the points alone. Crossings are looked for up to k_MostCheckedCorners corners,
// as the check takes time with the square of the count.
constexpr size_t k_MostCheckedCorners = 1024;

using Point = std::pair<double, double>;

// Sign of the cross product: which side of the line from a to b the point c is on, 0 when it is on
// the line. For a (0, 0), b (2, 0), c (1, 1) the product is 2 * 1 - 0 * 1 = 2, so the result is 1.
// The comparison with zero is exact, without a tolerance.
int Side(const Point& a, const Point& b, const Point& c) {
    const double cross = (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
    return (cross > 0) - (cross < 0);
}

// c on the line through a and b: whether it lies within the segment.
bool Within(const Point& a, const Point& b, const Point& c) {
    // A box test is enough because the caller has already found c on the line. The ends count as
    // inside, so segments that merely touch are found too.
    return std::min(a.first, b.first) <= c.first && c.first <= std::max(a.first, b.first) &&
           std::min(a.second, b.second) <= c.second && c.second <= std::max(a.second, b.second);
}

bool SegmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) {
    const int d1 = Side(c, d, a), d2 = Side(c, d, b), d3 = Side(a, b, c), d4 = Side(a, b, d);
    // A negative product means two ends strictly on opposite sides. (0, 0)-(2, 2) and (0, 2)-(2,
    // 0) give d1 = -1, d2 = 1, d3 = 1, d4 = -1, so both products are -1 and the segments cross.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    // Handles touching and overlapping segments: a side of 0 puts that end on the other segment's
    // line, and Within decides whether it is on the segment itself.
    return (d1 == 0 && Within(c, d, a)) || (d2 == 0 && Within(c, d, b)) || (d3 == 0 && Within(a, b, c)) ||
           (d4 == 0 && Within(a, b, d));
}

// Why the polygon through `corners` (pixels) has no inside, or "" when it has one.
std::string PolygonProblem(const std::vector<Point>& corners) {
    const size_t n = corners.size();
    if (n < 3) return "a polygon of " + std::to_string(n) + (n == 1 ? " point" : " points") + " encloses no area";
    // The line test needs two different points. If corner 0 were repeated and taken as the second
    // one, Side would be 0 for any point and a sound polygon would look flat.
    const auto other = std::find_if(corners.begin(), corners.end(), [&](const Point& p) { return p != corners[0]; });
    if (other == corners.end() ||
        std::all_of(corners.begin(), corners.end(), [&](const Point& p) { return Side(corners[0], *other, p) == 0; }))
        return "the polygon's points lie on one line, so it encloses no area";
    // The tests above take one walk over the corners and so run at any size; just the pairwise
    // search below is left out for large polygons.
    if (n > k_MostCheckedCorners) return {};
    // Neighbouring edges share a corner; every other pair must stay apart.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // Edge 0 and the last edge meet in corner 0, as the last one closes the polygon. For 4
            // corners this leaves the pairs (0, 2) and (1, 3); a triangle has none.
            if (i == 0 && j == n - 1) continue;
            // i is at most n - 3 here, so i + 1 needs no wrap, while the last j does. Corners (0,
            // 0), (2, 2), (2, 0), (0, 2) cross at i = 0, j = 2, reported as edges 1 and 3.
            if (SegmentsMeet(corners[i], corners[i + 1], corners[j], corners[(j + 1) % n]))
                return "the polygon crosses itself (edges " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                       "), so it has no inside";
        }
    return {};
}

// Tiled colours are "#AARRGGBB" or "#RRGGBB"; unset is "".
std::optional<json> ParseColor(const std::string& text) {
    // An unset colour becomes transparent black instead of a problem; nullopt is kept for text
    // that cannot be read.
    if (text.empty()) return json::array({0, 0, 0, 0});
    if (text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    std::vector<float> channels;
    for (size_t i = 1; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        // strtol stops at the first character that is no hex digit, so for "1g" the end pointer is
        // one short and the colour is refused.
        if (end != pair.c_str() + 2) return std::nullopt;
        channels.push_back(static_cast<float>(v) / 255.0f);
    }
    // Alpha comes first in the text and last in the result: "#80FF0000" reads as 128/255, 1, 0, 0
    // and becomes about [1, 0, 0, 0.502].
    if (channels.size() == 4) return json::array({channels[1], channels[2], channels[3], channels[0]});
    return json::array({channels[0], channels[1], channels[2], 1.0f});
}

// A layer without "objects" counts as empty. The static array gives the returned reference
// something lasting to point at; otherwise it points into the map's own JSON, which must outlive
// its use.
const json& Objects(const MapContext& map, const ObjectLayerRef& layer) {
    static const json k_None = json::array();
    if (!layer.layer->contains("objects")) return k_None;
    const json& objects = (*layer.layer)["objects"];
    if (!objects.is_array()) map.Fail(layer.place, "\"objects\" must be a list");
    return objects;
}

bool TemplateHasComponent(const json& root, const TypeInfo& type) {
    // A template whose root is itself an instance of another template is not looked into.
    if (root.contains("template")) return true;
    if (!root.contains("components") || !root["components"].is_array()) return false;
    for (const json& c : root["components"]) {
        // Malformed entries and unregistered types give null and are passed over, so they count as
        // components the template does not have.
        const TypeInfo* t = c.is_object() && c.contains("type") && c["type"].is_string()
                                ? TypeRegistry::Find(c["type"].get<std::string>())
                                : nullptr;
        if (t && t->IsA(type)) return true;
    }
    return false;
}

// Why `key` cannot set a field of an instance of the template with root `root` (null when the
// template could not be read), or "" when it can.
std::string OverrideProblem(const std::string& key, const json* root, const std::string& templateName) {
    // The child path before the last slash is cut off and the rest is split at its first dot.
    // "Hint/A.b.c" thus asks for field "b.c" of component A, which is how members of a class
    // property arrive.
    const size_t slash = key.rfind('/');
    const std::string target = slash == std::string::npos ? key : key.substr(slash + 1);
    const size_t dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) return "is not of the form Component.field";
    const std::string component = target.substr(0, dot), field = target.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Find(component);
    if (!type) return "names no component type '" + component + "'";
    if (!type->FindField(field)) return "names no field '" + field + "' of " + component;
    // Presence in the template is checked for the root alone. With a child path, or when the
    // template could not be read, a known component type and field are enough.
    if (slash == std::string::npos && root && !TemplateHasComponent(*root, *type))
        return "names " + component + ", which template '" + templateName + "' does not have";
    return {};
}

}  // namespace

// What PlaceObject works out for one object, in world units with y up. At most one of path and
// area is set; a null one tells Overrides that there is no such geometry to feed.
struct Placement {
    Vector2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vector2 scale = Vector2::one();
    json path;  // polylines and polygons: points relative to the position; null otherwise
    json area;  // rectangles and ellipses of non-zero size: [width, height]; null otherwise
};

namespace {

// Tiled rotates an object clockwise on screen about its own origin: the top-left corner of a
// rectangle, the bottom-left of a tile, the object position of a polyline.
Placement PlaceObject(const MapContext& map, const json& object, const ObjectLayerRef& layer, int flip,
                      const std::string& place) {
    // Still in pixels with y down, group and layer offsets included through the layer reference.
    // value() gives the default for a missing key but throws when the key holds another type.
    const double x = object.value("x", 0.0) + layer.offsetX, y = object.value("y", 0.0) + layer.offsetY;
    const double w = object.value("width", 0.0), h = object.value("height", 0.0);
    const double degrees = object.value("rotation", 0.0);
    // At 90 degrees c is 0 and s is 1, so turn(1, 0) gives (0, 1): right becomes down, a clockwise
    // quarter on screen.
    const double radians = degrees * Mathf::Deg2Rad, c = std::cos(radians), s = std::sin(radians);
    // Tiled's y points down, so this matrix turns clockwise on screen.
    auto turn = [&](double dx, double dy) { return std::pair{dx * c - dy * s, dx * s + dy * c}; };

    Placement at;
    const char* pointsKey = object.contains("polyline") ? "polyline" : object.contains("polygon") ? "polygon" : nullptr;
    if (pointsKey) {
        const json& points = object[pointsKey];
        // An empty list must be refused here, since corners.front() below needs at least one
        // point.
        if (!points.is_array() || points.empty()) map.Fail(place, std::string("a ") + pointsKey + " needs points");
        std::vector<Point> corners;
        corners.reserve(points.size());
        for (const json& p : points) {
            if (!p.is_object()) map.Fail(place, std::string("every point of a ") + pointsKey + " must be {x, y}");
            corners.push_back(turn(p.value("x", 0.0), p.value("y", 0.0)));
        }
        // The first point need not be (0, 0) in the map. Its turned offset goes into the position
        // and is taken off all the points, so the path starts at the instance. With 16-pixel
        // tiles, a point 32 right and 16 down of the first becomes [2, -1].
        const auto [fx, fy] = corners.front();
        at.position = map.ToWorld(x + fx, y + fy);
        at.path = json::array();
        for (const auto& [px, py] : corners) {
            const Vector2 local = map.ToWorldOffset(px - fx, py - fy);
            at.path.push_back({local.x, local.y});
        }
        // pointsKey is a plain char pointer; comparing it with a string_view compares the text,
        // not the addresses.
        if (pointsKey == std::string_view("polygon"))
            if (const std::string why = PolygonProblem(corners); !why.empty()) map.Warn(place, why);
        // Returns with the rotation still 0, because the points are already turned. Setting it as
        // well would turn the path twice.
        return at;
    }
    at.rotation = static_cast<float>(-degrees);
    if (object.value("point", false)) {
        at.position = map.ToWorld(x, y);
        return at;
    }
    // The centre lies half a height below a shape's origin but above a tile's, hence the sign. A
    // 32 by 16 rectangle at (64, 64) turned by 90 degrees has turn(16, 8) = (-8, 16), so its
    // centre is (56, 80).
    const bool tile = object.contains("gid");
    const auto [cx, cy] = turn(w / 2, tile ? -h / 2 : h / 2);
    at.position = map.ToWorld(x + cx, y + cy);
    if (tile) {
        // A tile's width and height serve to find its centre; they set neither scale nor area.
        // Both flips together give a scale of (-1, -1).
        if (flip & k_FlipHorizontal) at.scale.x = -1;
        if (flip & k_FlipVertical) at.scale.y = -1;
    } else if (w > 0 && h > 0) {
        // ToWorldOffset turns y around, so the height comes back negative and is negated again: 32
        // by 16 pixels at 16-pixel tiles give (2, -1), stored as [2, 1].
        const Vector2 size = map.ToWorldOffset(w, h);
        at.area = {size.x, -size.y};
    }
    return at;
}

}  // namespace

// An empty templateName means neither the object nor its tile has a class. The tile is set for
// objects with a "gid".
struct ObjectLayerConverter::Kind {
    std::string templateName;
    std::optional<TileRef> tile;
};

// Fills the two name tables over all layers before any node is built. FieldValue uses them to
// resolve references, and ConvertObject relies on finding an entry for each object it places.
ObjectLayerConverter::ObjectLayerConverter(MapContext& map, std::vector<ObjectLayerRef> layers)
    : m_map(map), m_layers(std::move(layers)), m_mapProperties(ReadProperties(map.map())) {
    for (const ObjectLayerRef& layer : m_layers)
        for (const json& object : Objects(map, layer)) {
            const std::string place = ObjectPlace(map, layer, object);
            map.Guarded(place, [&] {
                std::string name = object.value("name", std::string());
                // A nameless object goes by its template's name, so several of them share one name
                // and a reference to them is reported as ambiguous.
                if (name.empty()) name = KindOf(object, place).templateName;
                m_names[ObjectId(map, layer, object)] = name;
                ++m_nameCount[name];
            });
        }
}

// Appends to nodes in layer order and, within a layer, in object order. Unknown layer properties
// cost a warning, not the layer.
void ObjectLayerConverter::Convert(nlohmann::json& nodes) {
    for (const ObjectLayerRef& layer : m_layers) {
        std::vector<TiledProperty> layerProperties;
        m_map.Guarded(layer.place, [&] { layerProperties = ReadProperties(*layer.layer); });
        std::vector<std::string> unknown;
        for (const TiledProperty& p : layerProperties)
            if (p.name != k_PathFieldProperty && p.name != k_AreaFieldProperty) unknown.push_back("'" + p.name + "'");
        if (!unknown.empty())
            m_map.Warn(layer.place, "ignored properties " + Join(unknown, ", ") + " (an object layer knows '" +
                                        k_PathFieldProperty + "' and '" + k_AreaFieldProperty + "')");
        for (const json& object : Objects(m_map, layer))
            m_map.Guarded(ObjectPlace(m_map, layer, object),
                          [&] { ConvertObject(layer, layerProperties, object, nodes); });
    }
}

ObjectLayerConverter::Kind ObjectLayerConverter::KindOf(const json& object, const std::string& place) {
    Kind kind;
    kind.templateName = object.value("class", std::string());
    if (kind.templateName.empty()) kind.templateName = object.value("type", std::string());
    if (object.contains("gid")) {
        const json& gid = object["gid"];
        // The range is checked before the cast to 32 bits, which would otherwise cut a larger
        // number down to some other tile. Negative and fractional values fail the unsigned test.
        if (!gid.is_number_unsigned() || gid.get<uint64_t>() > UINT32_MAX)
            m_map.Fail(place, "\"gid\" must be a whole number from 0 to " + std::to_string(UINT32_MAX) + ", not " +
                                  gid.dump());
        kind.tile = m_map.tilesets().Resolve(gid.get<uint32_t>(), place);
        // A tile object without a class of its own takes its tile's.
        if (kind.templateName.empty() && kind.tile->definition) {
            const json& def = *kind.tile->definition;
            kind.templateName = def.value("class", std::string());
            if (kind.templateName.empty()) kind.templateName = def.value("type", std::string());
        }
    }
    return kind;
}

// The nearest list that has the property as a string wins: object, layer, map. A value of another
// type is passed over. The bool tells a setting made in the map from the fallback, and an empty
// string counts as a setting, which is how a feed is switched off.
std::pair<std::string, bool> ObjectLayerConverter::FieldSetting(const std::vector<TiledProperty>& object,
                                                                const std::vector<TiledProperty>& layer,
                                                                const char* property, const char* fallback) const {
    for (const auto* list : {&object, &layer, &m_mapProperties})
        if (const TiledProperty* p = FindProperty(*list, property); p && p->value->is_string())
            return {p->value->get<std::string>(), true};
    return {fallback, false};
}

// Returns nullopt when the property has to be left out, with the reason added to problems. A JSON
// null is a real value: a reference to no object.
std::optional<json> ObjectLayerConverter::FieldValue(const TiledProperty& p, std::vector<std::string>& problems) const {
    const json& v = *p.value;
    if (p.type == "color") {
        auto color = v.is_string() ? ParseColor(v.get<std::string>()) : std::nullopt;
        if (!color) problems.push_back("'" + p.name + "': " + v.dump() + " is not a colour (ignored)");
        return color;
    }
    if (p.type == "file") {
        if (!v.is_string() || v.get<std::string>().empty()) return json("");
        auto name = JoinAssetPath(m_map.directory(), v.get<std::string>());
        if (!name) problems.push_back("'" + p.name + "': file " + v.dump() + " lies outside the asset root (ignored)");
        return name ? std::optional<json>(*name) : std::nullopt;
    }
    if (p.type == "object") {
        if (!v.is_number_integer() || v == 0) return json(nullptr);
        // An id beyond an int is no object's; cut to an int it could name another one.
        const bool fits =
            v.is_number_unsigned() ? std::in_range<int>(v.get<uint64_t>()) : std::in_range<int>(v.get<int64_t>());
        // The cast to int comes after the range test. The table covers all object layers, so
        // references across layers work.
        const auto it = fits ? m_names.find(static_cast<int>(v.get<int64_t>())) : m_names.end();
        if (it == m_names.end()) {
            problems.push_back("'" + p.name + "': the map has no object " + v.dump() + " (ignored)");
            return std::nullopt;
        }
        const int id = it->first;
        // A shared name is reported but still used, as references are stored by name and not by
        // id.
        if (m_nameCount.at(it->second) > 1)
            problems.push_back(
                "'" + p.name + "': " + std::to_string(m_nameCount.at(it->second)) + " objects are named '" +
                it->second + "', so the reference reaches the first; name object " + std::to_string(id) + " uniquely");
        return json(it->second);
    }
    return v;
}

void ObjectLayerConverter::ConvertObject(const ObjectLayerRef& layer, const std::vector<TiledProperty>& layerProperties,
                                         const json& object, json& nodes) {
    const std::string place = ObjectPlace(m_map, layer, object);
    if (object.contains("template"))
        m_map.Fail(place, "Tiled object templates are not supported; give the object the class of a Folio template");
    const Kind kind = KindOf(object, place);
    const std::string& name = kind.templateName;
    if (name.empty()) {
        m_map.Warn(place, "no class, so no template to place; skipped");
        return;
    }
    // The name is checked before it becomes part of a path under templates/. A missing template is
    // a fault, whereas a missing class above just skips the object.
    if (!Resources::IsSafeName(name) || !Resources::Resolve("templates/" + name, {".json"}))
        m_map.Fail(place, "no template '" + name + "'");
    // root points into tpl, so tpl must stay alive until Overrides has returned. A null root makes
    // OverrideProblem skip the check against the template's components.
    const auto tpl = Template::Load(name);
    const json* root = tpl ? &tpl->node() : nullptr;

    // The tile's properties are merged in before Overrides runs, so a tile can also supply
    // settings such as pathField for the objects that use it.
    auto properties = ReadProperties(object);
    if (kind.tile && kind.tile->definition)
        properties = MergeProperties(ReadProperties(*kind.tile->definition), properties);

    const Placement at = PlaceObject(m_map, object, layer, kind.tile ? kind.tile->flip : k_FlipNone, place);
    json node = {{"template", name},
                 {"name", m_names.at(ObjectId(m_map, layer, object))},
                 {"position", {at.position.x, at.position.y}}};
    // An unturned object has rotation -0.0 after the negation, which compares equal to 0, so the
    // key is left out.
    if (at.rotation != 0) node["rotation"] = at.rotation;
    if (at.scale != Vector2::one()) node["scale"] = {at.scale.x, at.scale.y};

    std::vector<std::string> problems;
    // node is passed along because "active" and "components" are written to the node itself, not
    // to its fields.
    json fields = Overrides(name, root, at, properties, layerProperties, node, problems);
    if (!fields.empty()) node["fields"] = std::move(fields);
    if (!problems.empty()) m_map.Warn(place, "properties: " + Join(problems, "; "));
    nodes.push_back(std::move(node));
}

json ObjectLayerConverter::Overrides(const std::string& templateName, const json* root, const Placement& at,
                                     const std::vector<TiledProperty>& properties,
                                     const std::vector<TiledProperty>& layerProperties, json& node,
                                     std::vector<std::string>& problems) const {
    json fields = json::object();
    // Geometry is fed before the custom properties are read, so a property for the same key
    // overwrites it. A null value returns before the key is checked: a pathField set on a whole
    // layer causes no warning for its rectangles.
    auto feed = [&](const char* property, const char* fallback, const json& value) {
        const auto [key, chosen] = FieldSetting(properties, layerProperties, property, fallback);
        if (value.is_null() || key.empty()) return;
        const std::string why = OverrideProblem(key, root, templateName);
        // The built-in targets only apply to templates that have them; a chosen one must fit.
        if (why.empty()) fields[key] = value;
        else if (chosen) problems.push_back("'" + std::string(property) + "' '" + key + "' " + why + " (ignored)");
    };
    feed(k_PathFieldProperty, k_DefaultPathField, at.path);
    feed(k_AreaFieldProperty, k_DefaultAreaField, at.area);

    for (const TiledProperty& p : properties) {
        if (p.name == k_PathFieldProperty || p.name == k_AreaFieldProperty) continue;
        if (p.name == k_ActiveProperty) {
            if (p.value->is_boolean()) node["active"] = *p.value;
            else problems.push_back("'" + p.name + "' must be a bool (ignored)");
            continue;
        }
        if (p.name == k_ComponentsProperty) {
            if (!p.value->is_string()) {
                problems.push_back("'" + p.name + "' must be a string of component types (ignored)");
                continue;
            }
            const std::string list = p.value->get<std::string>();
            size_t start = 0;
            // Splits at commas. Without a further comma, find gives npos, which min caps at the
            // length; start then passes the end and the loop stops. An empty string takes one
            // round and adds nothing.
            while (start <= list.size()) {
                const size_t comma = std::min(list.find(',', start), list.size());
                std::string type = list.substr(start, comma - start);
                // For a blank piece, as after a trailing comma, the first erase removes everything
                // and the second then works on an empty string, so the piece is dropped.
                type.erase(0, type.find_first_not_of(" \t"));
                type.erase(type.find_last_not_of(" \t") + 1);
                if (!type.empty()) {
                    // push_back turns the missing "components" into an array on first use. A type
                    // listed twice is added twice.
                    if (TypeRegistry::Find(type)) node["components"].push_back({{"type", type}});
                    else problems.push_back("'" + p.name + "' names no component type '" + type + "' (ignored)");
                }
                start = comma + 1;
            }
            continue;
        }
        // A list field takes one property per entry: "Component.field[0]", "[1]", ...
        std::string key = p.name;
        std::optional<size_t> entry;
        if (const size_t open = key.rfind('['); open != std::string::npos && key.back() == ']') {
            // For "Component.field[12]" open is 15 and the size 19, so two characters, "12", are
            // taken.
            const std::string digits = key.substr(open + 1, key.size() - open - 2);
            // Three digits at most keep stoul within range and the list below at 1000 entries, as
            // the gaps are filled with null.
            if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) {
                problems.push_back("'" + p.name + "': a list entry's index is a whole number up to 999 (ignored)");
                continue;
            }
            entry = std::stoul(digits);
            key = key.substr(0, open);
        }
        // The key is checked without its index. When FieldValue gives nothing, neither branch
        // runs, as it has already recorded the problem.
        if (const std::string why = OverrideProblem(key, root, templateName); !why.empty()) {
            problems.push_back("'" + p.name + "' " + why + " (ignored)");
        } else if (auto value = FieldValue(p, problems)) {
            if (!entry) {
                fields[key] = std::move(*value);
                continue;
            }
            // A new key starts as null and becomes an array. With just "[2]" given, the list ends
            // as [null, null, value]. If the geometry already fed this field, its array stays and
            // one entry is replaced: "MovingPlatform.localNodes[1]" changes the second point
            // alone.
            json& list = fields[key];
            if (!list.is_array()) list = json::array();
            while (list.size() <= *entry) list.push_back(nullptr);
            list[*entry] = std::move(*value);
        }
    }
    return fields;
}

}  // namespace folio::tiled
