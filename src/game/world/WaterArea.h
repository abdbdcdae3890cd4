#pragma once
// A body of water: a trigger collider on its object. Crates look the areas up when they are
// created, and a crate that touches one loses its sideways motion for good.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class WaterArea : public Component {
    FOLIO_TYPE(WaterArea)
public:
    WaterArea();
    ~WaterArea() override;

    // The areas on active objects, neither of them being destroyed: what a search of the loaded
    // scenes would find, without the search. Each area lists itself while it exists, so a page
    // of many crates looking for water costs one pass over the areas per crate.
    static std::vector<WaterArea*> Active();
};

}  // namespace folio
