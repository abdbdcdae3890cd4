#pragma once
// Lays the LineRenderer on its object over its BoxCollider2D, so an area sized in Tiled (which
// sets only the collider's size) is drawn at that size: one stroke through the box along its
// longer side, as wide as the shorter side (or at the line's own width with keepWidth: a
// one-way ledge keeps its pencil stroke however long it is drawn).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class AreaSketch : public Component {
    FOLIO_TYPE(AreaSketch)
public:
    bool keepWidth = false;

    void Start() override;
};

}  // namespace folio
