/*
 * Answers geometric questions about pairs of Box2D shapes without stepping a world. CastShape and
 * ShapeGap both run b2Distance on the bare cores and subtract the radii from CoreRadius
 * themselves, so they agree on where a surface lies. Collide sorts its pair into the order Box2D's
 * manifold functions accept, hands it to CollideOrdered and turns the result back to the caller's
 * order. Nothing is kept between calls, and chains are handled one child edge at a time.
 */
#include "engine/physics/detail/ShapeCast.h"

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/detail/Box2DMath.h"

namespace folio::physics_detail {

// Only the position moves; the rotation of `moverXf` is kept throughout. Each step advances by the
// time needed to close the current gap along the current normal, which cannot overshoot for convex
// shapes. With a surface distance of 2, a `gap` of 0 and a head-on translation of length 10, the
// first step sets t to 0.2 and the second finds the contact.
CastResult CastShape(const b2Shape& mover, int moverChild, const b2Transform& moverXf, const b2Shape& obstacle,
                     int obstacleChild, const b2Transform& obstacleXf, const b2Vec2& translation, float gap) {
    CastResult r;
    b2DistanceInput in;
    in.proxyA.Set(&mover, moverChild);
    in.proxyB.Set(&obstacle, obstacleChild);
    in.transformB = obstacleXf;
    // With radii on, b2Distance clamps overlaps to 0; measured between cores, overlapping circles
    // still give a normal and a negative gap.
    in.useRadii = false;
    const float radii = CoreRadius(&mover) + CoreRadius(&obstacle);
    b2SimplexCache cache;
    // A zero count makes the first b2Distance start afresh; later iterations reuse the simplex it
    // leaves here.
    cache.count = 0;
    float t = 0;
    for (int iter = 0; iter < physics::k_MaxCastIterations; ++iter) {
        in.transformA = moverXf;
        in.transformA.p += t * translation;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        // Cores this close give no usable direction, and the division below would blow up.
        if (out.distance < 1e-6f) {
            if (iter == 0) {
                r.startOverlap = true;
                r.startGap = -radii;
                return r;
            }
            r.hit = true;
            r.t = t;
            return r;  // keeps the previous normal
        }
        const b2Vec2 n = (1.0f / out.distance) * (out.pointA - out.pointB);
        const float g = out.distance - radii;
        if (iter == 0) r.startGap = g;
        r.normal = n;
        r.point = out.pointB + CoreRadius(&obstacle) * n;
        // The tolerance ends the approach once it is close enough instead of creeping towards the
        // exact gap.
        if (g <= gap + physics::k_CastTolerance) {
            r.hit = true;
            r.t = t;
            r.startTouching = iter == 0;
            return r;
        }
        // How much of the gap closes per unit of t.
        const float approach = -b2Dot(translation, n);
        if (approach <= 0) return r;  // convex shapes moving apart never meet
        t += (g - gap) / approach;
        // The target lies beyond the end of the translation. A miss still carries the last normal
        // and point, so callers must look at `hit` first.
        if (t > 1) return r;
    }
    // Out of iterations: t has not passed the contact, so reporting a hit stops the mover short
    // rather than letting it through.
    r.hit = true;
    r.t = t;
    return r;
}

float ShapeGap(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b, int childB,
               const b2Transform& xfB, b2Vec2* normal) {
    // Two circles of radius 0.5 with centres 0.8 apart have a core distance of 0.8 and so a gap of
    // -0.2, with a valid normal.
    b2DistanceInput in;
    in.proxyA.Set(&a, childA);
    in.proxyB.Set(&b, childB);
    in.transformA = xfA;
    in.transformB = xfB;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (normal) *normal = out.distance > 1e-6f ? (1.0f / out.distance) * (out.pointA - out.pointB) : b2Vec2(0, 0);
    return out.distance - CoreRadius(&a) - CoreRadius(&b);
}

namespace {
bool IsEdgeLike(b2Shape::Type t) { return t == b2Shape::e_edge || t == b2Shape::e_chain; }

// Collides with `first` in the role Box2D's functions want; `flip` when the roles are swapped.
bool CollideOrdered(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b, int childB,
                    const b2Transform& xfB, b2Manifold* m, float* radiusA) {
    // Expects the pair sorted as Collide does it; a circle followed by a polygon, for instance,
    // returns false.
    const b2Shape::Type ta = a.GetType(), tb = b.GetType();
    // Storage for a chain's child edge; `e` may point at it, so it must outlive the calls below.
    b2EdgeShape edge;
    const b2EdgeShape* e = nullptr;
    if (ta == b2Shape::e_chain) {
        static_cast<const b2ChainShape&>(a).GetChildEdge(&edge, childA);
        e = &edge;
    } else if (ta == b2Shape::e_edge) {
        e = &static_cast<const b2EdgeShape&>(a);
    }
    (void)childB;
    *radiusA = e ? e->m_radius : a.m_radius;
    if (e) {
        if (tb == b2Shape::e_circle) b2CollideEdgeAndCircle(m, e, xfA, &static_cast<const b2CircleShape&>(b), xfB);
        else if (tb == b2Shape::e_polygon)
            b2CollideEdgeAndPolygon(m, e, xfA, &static_cast<const b2PolygonShape&>(b), xfB);
        else return false;
        return true;
    }
    if (ta == b2Shape::e_polygon) {
        if (tb == b2Shape::e_circle)
            b2CollidePolygonAndCircle(m, &static_cast<const b2PolygonShape&>(a), xfA,
                                      &static_cast<const b2CircleShape&>(b), xfB);
        else if (tb == b2Shape::e_polygon)
            b2CollidePolygons(m, &static_cast<const b2PolygonShape&>(a), xfA, &static_cast<const b2PolygonShape&>(b),
                              xfB);
        else return false;
        return true;
    }
    if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
        b2CollideCircles(m, &static_cast<const b2CircleShape&>(a), xfA, &static_cast<const b2CircleShape&>(b), xfB);
        return true;
    }
    return false;
}
}  // namespace

bool Collide(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b, int childB, const b2Transform& xfB,
             b2WorldManifold* out, int* pointCount) {
    const b2Shape::Type ta = a.GetType(), tb = b.GetType();
    if (IsEdgeLike(ta) && IsEdgeLike(tb)) return false;
    // Box2D's functions take edges first, then polygons, then circles.
    auto rank = [](b2Shape::Type t) { return IsEdgeLike(t) ? 0 : (t == b2Shape::e_polygon ? 1 : 2); };
    // Equal ranks keep their order. For a circle `a` and a polygon `b`, the polygon goes first.
    const bool swap = rank(tb) < rank(ta);
    const b2Shape& first = swap ? b : a;
    const b2Shape& second = swap ? a : b;
    const int c1 = swap ? childB : childA, c2 = swap ? childA : childB;
    const b2Transform& x1 = swap ? xfB : xfA;
    const b2Transform& x2 = swap ? xfA : xfB;
    b2Manifold m;
    m.pointCount = 0;
    float r1 = 0;
    if (!CollideOrdered(first, c1, x1, second, c2, x2, &m, &r1)) return false;
    if (m.pointCount <= 0) return false;
    out->Initialize(&m, x1, r1, x2, second.m_radius);
    // The manifold's normal runs from first to second, so a swapped pair needs it turned round to
    // run from `a` to `b`.
    if (swap) out->normal = -out->normal;
    *pointCount = m.pointCount;
    return true;
}

b2Vec2 OneSidedNormal(const b2Shape& shape, int child, const b2Transform& xf) {
    b2EdgeShape edge;
    if (shape.GetType() == b2Shape::e_chain) {
        static_cast<const b2ChainShape&>(shape).GetChildEdge(&edge, child);
    } else if (shape.GetType() == b2Shape::e_edge) {
        edge = static_cast<const b2EdgeShape&>(shape);
    } else {
        return {0, 0};
    }
    if (!edge.m_oneSided) return {0, 0};
    // Only the rotation matters for a direction. An unrotated edge from (0, 0) to (2, 0) gives (0,
    // -1), the right-hand side, matching AddLoop's rule of solid on the left.
    const b2Vec2 e = b2Mul(xf.q, edge.m_vertex2 - edge.m_vertex1);
    b2Vec2 n(e.y, -e.x);
    n.Normalize();
    return n;
}

}  // namespace folio::physics_detail
