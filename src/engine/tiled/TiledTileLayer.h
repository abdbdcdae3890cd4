#pragma once
// One Tiled tile layer as a scene node. Internal to engine/tiled.

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace folio::tiled {

class MapContext;

struct TileLayerPlacement {
    std::string place;  // "layer 'Ground'", for messages
    Vector2 offset;     // world offset of the layer (its own and its groups')
    bool collision = false;
    int sortingOrder = 0;
};

// An object tagged "Tilemap", named after the layer, carrying a Tilemap component; a collision
// layer also gets a TilemapCollider2D and a CompositeCollider2D and sits on the physics layer
// "Platform" (a string property `layer` names another). Throws through MapContext::Fail.
nlohmann::json ConvertTileLayer(MapContext& map, const nlohmann::json& layer, const TileLayerPlacement& placement);

}  // namespace folio::tiled
