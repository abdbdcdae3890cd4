#pragma once
// Turns a collider's local geometry into Box2D fixtures on its body. Internal to engine/physics.

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <vector>

namespace folio::physics_detail {

class ShapeSink {
public:
    ShapeSink(b2Body* body, const ColliderFrame& frame, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
        : m_body(body), m_frame(frame), m_def(def), m_out(out) {}
    // Gives `existing`'s shapes the new geometry in place instead of making fixtures; see
    // reshapedAll().
    ShapeSink(b2Body* body, const ColliderFrame& frame, const std::vector<b2Fixture*>& existing)
        : m_body(body), m_frame(frame), m_out(m_unused), m_reshape(&existing) {}

    const ColliderFrame& frame() const { return m_frame; }
    // Some geometry was left out because a point or radius was not finite or lay beyond the
    // world's limits.
    bool refused() const { return m_refused; }
    // In place: every existing fixture got a shape of its own kind, and no shape was left over.
    // Otherwise (a shape changed kind, count or was refused) some shapes may have changed and
    // the fixtures must be built anew.
    bool reshapedAll() const { return m_reshape && !m_reshapeFailed && !m_refused && m_reshaped == m_reshape->size(); }

    // All points are in the collider object's local frame.
    void AddBox(Vector2 center, Vector2 size);
    // The radius scales with the larger axis scale.
    void AddCircle(Vector2 center, float radius);
    // A vertical (or horizontal) capsule of overall `size`: a box and two end circles, or one
    // circle when the length does not exceed the width.
    void AddCapsule(Vector2 center, Vector2 size, bool vertical);
    // Any simple polygon (either winding); concave ones are split into triangles.
    void AddPolygon(const std::vector<Vector2>& points);
    // A closed outline with the solid on its left (outer loops counter-clockwise, holes
    // clockwise): a one-sided Box2D chain that collides from the empty side only.
    void AddLoop(const std::vector<Vector2>& points);
    // A two-sided segment.
    void AddSegment(Vector2 a, Vector2 b);

private:
    void AddConvexBody(const b2Vec2* points, int count);
    void AddCircleBody(b2Vec2 center, float radius);
    void Create(const b2Shape& shape);

    b2Body* m_body;
    ColliderFrame m_frame;
    b2FixtureDef m_def;
    std::vector<b2Fixture*>& m_out;
    bool m_refused = false;
    std::vector<b2Fixture*> m_unused;
    const std::vector<b2Fixture*>* m_reshape = nullptr;
    size_t m_reshaped = 0;
    bool m_reshapeFailed = false;
};

// Ear-clipping triangulation of a simple polygon (either winding). Triangles come out
// counter-clockwise, as indices into `points`; degenerate input gives none.
std::vector<int> Triangulate(const std::vector<Vector2>& points);

// Signed area, positive for counter-clockwise.
float SignedArea(const std::vector<Vector2>& points);

}  // namespace folio::physics_detail
