#pragma once
// The objects of a map's object layers as template instances. Internal to engine/tiled; the
// rules are described in TiledMapConverter.h.

#include "engine/tiled/TiledProperties.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace folio::tiled {

class MapContext;
struct Placement;

struct ObjectLayerRef {
    const nlohmann::json* layer = nullptr;
    std::string place;                // "layer 'Objects'", for messages
    double offsetX = 0, offsetY = 0;  // pixels: the layer's offset and its groups'
};

class ObjectLayerConverter {
public:
    // Names every object of every layer first, so that object references between layers
    // resolve to instance names.
    ObjectLayerConverter(MapContext& map, std::vector<ObjectLayerRef> layers);

    // Appends one template instance node per object, layer by layer in map order.
    void Convert(nlohmann::json& nodes);

private:
    struct Kind;
    Kind KindOf(const nlohmann::json& object, const std::string& place);
    void ConvertObject(const ObjectLayerRef& layer, const std::vector<TiledProperty>& layerProperties,
                       const nlohmann::json& object, nlohmann::json& nodes);
    // The Component.field that a geometry property (pathField, areaField) names, looked up on
    // the object, then its layer, then the map; the fallback otherwise. True when set anywhere.
    std::pair<std::string, bool> FieldSetting(const std::vector<TiledProperty>& object,
                                              const std::vector<TiledProperty>& layer, const char* property,
                                              const char* fallback) const;
    // The field overrides of an instance: geometry first, then the custom properties, so that a
    // property setting the same field wins. `active` goes onto the node itself.
    nlohmann::json Overrides(const std::string& templateName, const nlohmann::json* root, const Placement& at,
                             const std::vector<TiledProperty>& properties,
                             const std::vector<TiledProperty>& layerProperties, nlohmann::json& node,
                             std::vector<std::string>& problems) const;
    // The document value of an override; nothing (with a note in `problems`) when it has none.
    std::optional<nlohmann::json> FieldValue(const TiledProperty& p, std::vector<std::string>& problems) const;

    MapContext& m_map;
    std::vector<ObjectLayerRef> m_layers;
    std::vector<TiledProperty> m_mapProperties;
    std::map<int, std::string> m_names;      // object id -> instance name
    std::map<std::string, int> m_nameCount;  // instance name -> objects carrying it
};

}  // namespace folio::tiled
