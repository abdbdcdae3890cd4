#pragma once
// A body of water: a trigger collider on its object. Crates look the areas up when they are
// created, and a crate that touches one loses its sideways motion for good.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class WaterArea : public Component {
    FOLIO_TYPE(WaterArea)
};

}  // namespace folio
