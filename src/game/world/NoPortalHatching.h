#pragma once
// Marks the surfaces that refuse portals, in the one style every page uses: a band of dense,
// short diagonal cross-hatching in graphite, just inside the surface, its ruled top edge on the
// surface itself. On a no-portal zone (a trigger) the band runs along every stretch of the page's
// outlines that the zone refuses: where the point a portal checks behind the surface lies in the
// zone. On a wall that refuses portals itself (a solid collider) it runs round the wall's box.
//
// Needs a BoxCollider2D and a SketchMarks on the same object (the no-portal templates carry
// them).
//
// Data fields: "thickness" (times the hatch frame's height, 0.375 units at 1), "checkDepth"
// (units behind a surface where a portal looks for a no-portal zone).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class PageOutlines;

class NoPortalHatching : public Component {
    FOLIO_TYPE(NoPortalHatching)
public:
    float thickness = 1;
    float checkDepth = 0.2f;

    struct Stretch {
        Vector2 from, to;  // along the surface
        Vector2 outward;   // out of the solid side
    };
    // The stretches of surface this object refuses, against the page's outlines.
    std::vector<Stretch> RefusedOn(const PageOutlines& page) const;
    const std::vector<Stretch>& stretches() const { return m_stretches; }

    void Start() override;

private:
    std::vector<Stretch> m_stretches;
};

}  // namespace folio
