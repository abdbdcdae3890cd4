#pragma once
// The broad-phase look-up that every query, the contact tracker and the move planner share.
// Internal to engine/physics.

#include <box2d/box2d.h>

#include <vector>

namespace folio::physics_detail {

// The box of one child of a shape (a chain counts each edge) at `xf`.
inline b2AABB ChildBox(const b2Shape& shape, int child, const b2Transform& xf) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, child);
    return box;
}

// Fixtures whose broad-phase box meets `box`, each once, in broad-phase order (appended to
// `out`, which should come in empty).
void QueryFixtures(const b2World& world, const b2AABB& box, std::vector<b2Fixture*>& out);

// Calls fn(child) for each child of `fixture`'s shape whose own box, at the body's pose, meets
// `box`: the fine filter after the broad phase. Stops early when fn returns false.
template <class Fn>
void ForEachChildIn(const b2Fixture& fixture, const b2AABB& box, Fn&& fn) {
    const b2Shape& shape = *fixture.GetShape();
    const b2Transform& xf = fixture.GetBody()->GetTransform();
    for (int child = 0; child < shape.GetChildCount(); ++child)
        if (b2TestOverlap(box, ChildBox(shape, child, xf)) && !fn(child)) return;
}

}  // namespace folio::physics_detail
