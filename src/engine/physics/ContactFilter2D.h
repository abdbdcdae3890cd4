#pragma once
// Which colliders a query or a contact listing takes: triggers or not, and which layers.
// The default filter takes every layer and no triggers; NoFilter() takes everything.
//
//     ContactFilter2D filter;
//     filter.SetLayerMask(LayerMask::GetMask({"Platform"}));   // triggers stay out
//     int n = Physics2D::Raycast(origin, Vector2::down(), filter, hits, 5, 1.0f);

#include "engine/core/Layers.h"

namespace folio {

class Collider2D;

struct ContactFilter2D {
    bool useTriggers = false;   // take trigger colliders too
    bool useLayerMask = false;  // take only colliders whose object's layer is in layerMask
    LayerMask layerMask = LayerMask::Everything();

    static ContactFilter2D NoFilter() {
        ContactFilter2D f;
        f.useTriggers = true;
        return f;
    }
    ContactFilter2D& SetLayerMask(LayerMask mask) {
        layerMask = mask;
        useLayerMask = true;
        return *this;
    }
    void ClearLayerMask() { useLayerMask = false; }

    // True when the filter takes `collider` (its trigger flag and its object's current layer).
    bool Accepts(const Collider2D& collider) const;
};

}  // namespace folio
