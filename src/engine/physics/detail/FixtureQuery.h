#pragma once
// The broad-phase look-up that every query, the contact tracker and the move planner share.
// Internal to engine/physics.

#include <box2d/box2d.h>

#include <cstddef>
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

struct FixtureChild {
    b2Fixture* fixture;
    int child;
};

// The children (a chain's edges, one for other shapes) whose broad-phase box meets `box`,
// appended to `out`: the fixtures in the order QueryFixtures gives them, each fixture's children
// together and in ascending order. Every child whose own box at its body's pose meets `box` is
// among them (the broad phase's box holds the child's), so a long chain costs what it has near
// `box`, not what it has in all.
void QueryChildren(const b2World& world, const b2AABB& box, std::vector<FixtureChild>& out);

// Calls fn(fixture, first, end) for each fixture of a QueryChildren result, with the range of
// its children [first, end).
template <class Fn>
void ForEachFixtureOf(const std::vector<FixtureChild>& children, Fn&& fn) {
    for (size_t i = 0; i < children.size();) {
        size_t end = i + 1;
        while (end < children.size() && children[end].fixture == children[i].fixture) ++end;
        fn(*children[i].fixture, children.begin() + static_cast<std::ptrdiff_t>(i),
           children.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
}

// Calls fn(child) for each child in [first, end) whose own box, at the body's pose, meets `box`:
// the fine filter after the broad phase. Stops early when fn returns false.
template <class It, class Fn>
void ForEachChildIn(It first, It end, const b2AABB& box, Fn&& fn) {
    for (; first != end; ++first) {
        const b2Fixture& fixture = *first->fixture;
        if (b2TestOverlap(box, ChildBox(*fixture.GetShape(), first->child, fixture.GetBody()->GetTransform())) &&
            !fn(first->child))
            return;
    }
}

}  // namespace folio::physics_detail
