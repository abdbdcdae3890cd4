#pragma once
// Custom properties of Tiled maps, layers, tilesets, tiles and objects. Internal to engine/tiled.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace folio::tiled {

struct TiledProperty {
    std::string name;
    // Tiled's type: "bool", "int", "float", "string", "color", "file" or "object". Members of
    // class-typed properties, which Tiled stores untyped, get the JSON value's kind.
    std::string type;
    const nlohmann::json* value = nullptr;  // inside the document read
};

// The "properties" list of a Tiled element, in order. A class-typed property gives one entry per
// member that is set, named "property.member" (nested classes likewise, up to 16 deep). Throws
// std::invalid_argument for a malformed entry or classes nested deeper, naming the property.
std::vector<TiledProperty> ReadProperties(const nlohmann::json& element);

// `base` with the entries of `over` replacing those of the same name.
std::vector<TiledProperty> MergeProperties(std::vector<TiledProperty> base, const std::vector<TiledProperty>& over);

const TiledProperty* FindProperty(const std::vector<TiledProperty>& properties, std::string_view name);

}  // namespace folio::tiled
