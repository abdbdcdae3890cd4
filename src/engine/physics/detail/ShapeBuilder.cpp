/*
 * Turns boxes, circles, capsules, polygons, loops and segments into Box2D fixtures on one body.
 * Each shape's points go through m_frame, then unusable coordinates set m_refused, while shapes
 * too small for Box2D are dropped silently. What is left ends in Create, which either adds a
 * fixture to m_body or, with m_reshape set, overwrites the shape of the next existing fixture.
 * Reshaping matches by position alone, so the shapes must come in the same order as the fixtures
 * in that list. Polygons that cannot go in as one convex piece are cut into triangles first.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/detail/Box2DMath.h"

#include <algorithm>
#include <cmath>

namespace folio::physics_detail {

namespace {
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Compares the turn direction at every corner, so either winding passes.
bool IsConvex(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const float c = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        // A nearly straight corner has no reliable turn direction, so it neither sets nor breaks
        // the sign.
        if (std::fabs(c) < 1e-9f) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    // Still 0 when every corner was flat, as with points on one line: not convex.
    return sign != 0;
}
}  // namespace

// Shoelace sum, positive for counterclockwise points: (0,0), (2,0), (2,1), (0,1) sums to 4 and
// gives 2.
float SignedArea(const std::vector<Vector2>& p) {
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % n];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return static_cast<float>(a * 0.5);
}

// Ear clipping: cuts off a convex corner whose triangle holds no other ring point, until three
// indices remain. Returns counterclockwise index triples into `points`, at most n - 2 of them; if
// it gets stuck, the triangles found so far are still returned.
std::vector<int> Triangulate(const std::vector<Vector2>& points) {
    std::vector<int> out;
    const int n = static_cast<int>(points.size());
    if (n < 3) return out;
    std::vector<int> ring(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = i;
    // The ear test needs a counterclockwise ring, where convex corners have a positive cross
    // product. Only the indices are reversed, so results still refer to the caller's order.
    if (SignedArea(points) < 0) std::reverse(ring.begin(), ring.end());
    const float eps = 1e-9f;
    auto P = [&](int i) { return points[static_cast<size_t>(i)]; };
    auto strictlyInside = [&](Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
        // Strict on purpose: a point on the triangle's border, such as a duplicate of one of its
        // corners, does not block the ear.
        return Cross(b - a, q - a) > eps && Cross(c - b, q - b) > eps && Cross(a - c, q - c) > eps;
    };
    // Each pass removes one index or leaves the loop, so this is only a backstop.
    int guard = n * n + 8;
    while (ring.size() > 3 && guard-- > 0) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            const int ip = ring[(i + m - 1) % m], ic = ring[i], in = ring[(i + 1) % m];
            const Vector2 a = P(ip), b = P(ic), c = P(in);
            if (Cross(b - a, c - b) <= eps) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < m && empty; ++j) {
                const int k = ring[j];
                if (k == ip || k == ic || k == in) continue;
                if (strictlyInside(P(k), a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ip, ic, in});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: drop a flat corner if there is one, else give up on the rest.
        bool dropped = false;
        for (size_t i = 0; i < m && !dropped; ++i) {
            const Vector2 a = P(ring[(i + m - 1) % m]), b = P(ring[i]), c = P(ring[(i + 1) % m]);
            if (std::fabs(Cross(b - a, c - b)) <= eps) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
            }
        }
        if (!dropped) break;
    }
    if (ring.size() == 3 && Cross(P(ring[1]) - P(ring[0]), P(ring[2]) - P(ring[1])) > eps)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

void ShapeSink::Create(const b2Shape& shape) {
    if (m_reshape) {
        // Chains own their vertices and are rebuilt instead.
        b2Fixture* f = m_reshaped < m_reshape->size() ? (*m_reshape)[m_reshaped] : nullptr;
        // Advances even on a mismatch, so later shapes still meet the fixture at their own
        // position.
        ++m_reshaped;
        if (!f || f->GetType() != shape.GetType() || shape.GetType() == b2Shape::e_chain) {
            m_reshapeFailed = true;
            return;
        }
        // Overwriting in place keeps the fixture pointer and its settings, but the assignment
        // alone updates neither the body's mass nor the broad-phase boxes.
        switch (shape.GetType()) {
            case b2Shape::e_polygon:
                *static_cast<b2PolygonShape*>(f->GetShape()) = static_cast<const b2PolygonShape&>(shape);
                break;
            case b2Shape::e_circle:
                *static_cast<b2CircleShape*>(f->GetShape()) = static_cast<const b2CircleShape&>(shape);
                break;
            case b2Shape::e_edge:
                *static_cast<b2EdgeShape*>(f->GetShape()) = static_cast<const b2EdgeShape&>(shape);
                break;
            default: m_reshapeFailed = true;
        }
        return;
    }
    // CreateFixture clones the shape, so callers may pass one from their stack; the copied
    // definition keeps m_def from pointing at it.
    b2FixtureDef def = m_def;
    def.shape = &shape;
    m_out.push_back(m_body->CreateFixture(&def));
}

void ShapeSink::AddConvexBody(const b2Vec2* pts, int count) {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    for (int i = 0; i < count; ++i)
        if (!IsUsable(pts[i])) {
            m_refused = true;
            return;
        }
    double area = 0;
    float minEdge = 1e30f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2& u = pts[i];
        const b2Vec2& v = pts[(i + 1) % count];
        area += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
        minEdge = std::min(minEdge, b2Distance(u, v));
    }
    const float min = physics::k_MinShapeExtent;
    // Degenerate outlines would be welded or asserted on by b2PolygonShape::Set. The absolute area
    // lets both windings through, as Set orders the hull itself, so a mirrored frame needs no care
    // here.
    if (std::fabs(area) * 0.5 < static_cast<double>(min * min) || minEdge < b2_linearSlop) return;
    b2PolygonShape shape;
    shape.Set(pts, count);
    Create(shape);
}

void ShapeSink::AddCircleBody(b2Vec2 center, float radius) {
    // Written as a negation so that a NaN radius is refused too.
    if (!IsUsable(center) || !(radius <= physics::k_MaxCoordinate)) {
        m_refused = true;
        return;
    }
    if (!(radius >= physics::k_MinShapeExtent)) return;
    b2CircleShape shape;
    shape.m_p = center;
    shape.m_radius = radius;
    Create(shape);
}

// A negative size gives the same box: center (1, 0) with size (-2, 1) spans (0, -0.5) to (2, 0.5)
// before mapping.
void ShapeSink::AddBox(Vector2 center, Vector2 size) {
    const Vector2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    const b2Vec2 pts[4] = {
        MapPoint(m_frame, {center.x - h.x, center.y - h.y}), MapPoint(m_frame, {center.x + h.x, center.y - h.y}),
        MapPoint(m_frame, {center.x + h.x, center.y + h.y}), MapPoint(m_frame, {center.x - h.x, center.y + h.y})};
    AddConvexBody(pts, 4);
}

void ShapeSink::AddCircle(Vector2 center, float radius) {
    // A circle cannot become an ellipse, so the longer axis decides: radius 0.5 under axis lengths
    // 2 and 3 becomes 1.5.
    const float scale = std::max(AxisLengthX(m_frame), AxisLengthY(m_frame));
    AddCircleBody(MapPoint(m_frame, center), std::fabs(radius) * scale);
}

// Built from up to three fixtures, a rectangle and two end circles. Unscaled, a vertical (1, 3)
// has r = 0.5 and half = 1, so the circles sit 1 above and below the center and the total height
// is 3.
void ShapeSink::AddCapsule(Vector2 center, Vector2 size, bool vertical) {
    const float lx = AxisLengthX(m_frame), ly = AxisLengthY(m_frame);
    b2Vec2 axis = vertical ? b2Vec2(m_frame.eyx, m_frame.eyy) : b2Vec2(m_frame.exx, m_frame.exy);
    if (axis.Normalize() < 1e-9f) return;
    const float length = vertical ? std::fabs(size.y) * ly : std::fabs(size.x) * lx;
    const float thickness = vertical ? std::fabs(size.x) * lx : std::fabs(size.y) * ly;
    const float r = thickness * 0.5f;
    const b2Vec2 c = MapPoint(m_frame, center);
    const float half = length * 0.5f - r;
    // No straight part left: a vertical (2, 1) has r = 1 and half = -0.5, and becomes one circle
    // of radius 1.
    if (half <= physics::k_MinShapeExtent) {
        AddCircleBody(c, r);
        return;
    }
    const b2Vec2 across(-axis.y, axis.x);
    const b2Vec2 pts[4] = {c - half * axis - r * across, c + half * axis - r * across, c + half * axis + r * across,
                           c - half * axis + r * across};
    AddConvexBody(pts, 4);
    AddCircleBody(c - half * axis, r);
    AddCircleBody(c + half * axis, r);
}

void ShapeSink::AddPolygon(const std::vector<Vector2>& points) {
    if (points.size() < 3) return;
    if (points.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(points)) {
        std::vector<b2Vec2> body;
        for (const Vector2& p : points) body.push_back(MapPoint(m_frame, p));
        AddConvexBody(body.data(), static_cast<int>(body.size()));
        return;
    }
    // Points all on one line give no triangles, hence no fixture.
    const std::vector<int> tris = Triangulate(points);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const b2Vec2 t[3] = {MapPoint(m_frame, points[static_cast<size_t>(tris[i])]),
                             MapPoint(m_frame, points[static_cast<size_t>(tris[i + 1])]),
                             MapPoint(m_frame, points[static_cast<size_t>(tris[i + 2])])};
        AddConvexBody(t, 3);
    }
}

void ShapeSink::AddLoop(const std::vector<Vector2>& points) {
    std::vector<b2Vec2> body;
    body.reserve(points.size());
    for (const Vector2& p : points) {
        const b2Vec2 q = MapPoint(m_frame, p);
        if (!IsUsable(q)) {
            m_refused = true;
            return;
        }
        // CreateLoop asserts on neighbouring vertices that are too close, so near repeats are
        // merged at twice the linear slop.
        if (!body.empty() && b2DistanceSquared(body.back(), q) <= 4 * b2_linearSlop * b2_linearSlop) continue;
        body.push_back(q);
    }
    // The loop closes itself, so trailing points that repeat the first must go as well.
    while (body.size() > 1 && b2DistanceSquared(body.back(), body.front()) <= 4 * b2_linearSlop * b2_linearSlop)
        body.pop_back();
    if (body.size() < 3) return;
    // Chains collide on one side, chosen by winding. Mirroring flips the winding, and reversing
    // restores the solid side.
    if (IsMirrored(m_frame)) std::reverse(body.begin(), body.end());
    b2ChainShape shape;
    shape.CreateLoop(body.data(), static_cast<int32>(body.size()));
    Create(shape);
}

void ShapeSink::AddSegment(Vector2 a, Vector2 b) {
    const b2Vec2 p = MapPoint(m_frame, a), q = MapPoint(m_frame, b);
    // Must precede the length check, which a NaN distance would slip through.
    if (!IsUsable(p) || !IsUsable(q)) {
        m_refused = true;
        return;
    }
    if (b2Distance(p, q) < physics::k_MinShapeExtent) return;
    b2EdgeShape shape;
    shape.SetTwoSided(p, q);
    Create(shape);
}

}  // namespace folio::physics_detail
