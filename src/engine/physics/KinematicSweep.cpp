// The collide-and-slide sweep of kinematic bodies that stop at solids (Rigidbody2D.h).

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Box2DMath.h"
#include "engine/physics/detail/ContactPair.h"
#include "engine/physics/detail/ShapeCast.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace folio {

using physics_detail::ColliderOf;

namespace {

// One shape (a chain counts each edge) that the move could meet.
struct Obstacle {
    // The Box2D fixture of the obstacle. Sweep reads its body's transform anew for each cast, so
    // that transform must stay put while the sweep runs.
    b2Fixture* fixture;
    int child;
    Collider2D* collider;
    b2Vec2 motion;  // planned displacement of its body this step
    // The collider has a platform effector, so a hit on it must also get past the pass checks in
    // Sweep before it can block.
    bool oneWay;
};

// World-space box of a single child of the shape, placed at the given transform.
b2AABB ShapeBox(const b2Shape& s, int child, const b2Transform& xf) {
    b2AABB box;
    s.ComputeAABB(&box, xf, child);
    return box;
}

}  // namespace

// Takes the planned displacement in dx, dy and replaces it with the part the body may travel. The
// body itself is not moved here. With no solid fixture, or nothing in reach, both values stay as
// they came in.
void PhysicsWorld::Sweep(Rigidbody2D& rb, float& dx, float& dy) const {
    b2Body* body = rb.m_body;
    std::vector<b2Fixture*> movers;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) movers.push_back(f);
    if (movers.empty()) return;

    const b2Transform xf0 = body->GetTransform();
    const b2Vec2 d(dx, dy);
    // Everything the move could meet, including bodies moving towards it.
    b2AABB reach;
    // The box has no starting value of its own, so the first child's box seeds it and later ones
    // only widen it.
    bool first = true;
    for (b2Fixture* m : movers)
        for (int c = 0; c < m->GetShape()->GetChildCount(); ++c) {
            const b2AABB box = ShapeBox(*m->GetShape(), c, xf0);
            reach = first ? box : b2AABB{b2Min(reach.lowerBound, box.lowerBound), b2Max(reach.upperBound, box.upperBound)};
            first = false;
        }
    // The query below finds fixtures where they stand now, before their own planned motion. The
    // margin is there to catch one that is still outside the path but moves into it during the
    // step.
    const float margin = m_maxPlanned + physics::k_MoveSkin * 2;
    // Covers the start and the end of the move: a box from x = 0 to 1 with d.x = 2 becomes 0 to 3,
    // before the margin is added.
    reach.lowerBound = b2Min(reach.lowerBound, reach.lowerBound + d) - b2Vec2(margin, margin);
    reach.upperBound = b2Max(reach.upperBound, reach.upperBound + d) + b2Vec2(margin, margin);

    std::vector<b2Fixture*> found;
    QueryFixtures(reach, found);
    std::vector<Obstacle> obstacles;
    for (b2Fixture* f : found) {
        if (f->GetBody() == body || f->IsSensor()) continue;
        Collider2D* c = ColliderOf(f);
        b2Vec2 motion(0, 0);
        // The body's user data holds its Rigidbody2D. Static bodies, and bodies with no such
        // pointer, keep a motion of zero.
        if (auto* other = reinterpret_cast<Rigidbody2D*>(f->GetBody()->GetUserData().pointer);
            other && f->GetBody()->GetType() != b2_staticBody)
            motion.Set(other->m_plannedX, other->m_plannedY);
        const bool oneWay = c->HasPlatformEffector();
        const b2Shape& shape = *f->GetShape();
        for (int child = 0; child < shape.GetChildCount(); ++child) {
            b2Transform xf = f->GetBody()->GetTransform();
            // The child's box is joined with its box at the end of its motion, then tested against
            // the reach. Thus a long chain adds only the edges that could matter, not all of them.
            b2AABB box = ShapeBox(shape, child, xf);
            xf.p += motion;
            const b2AABB moved = ShapeBox(shape, child, xf);
            box.Combine(moved);
            if (b2TestOverlap(reach, box)) obstacles.push_back({f, child, c, motion, oneWay});
        }
    }
    if (obstacles.empty()) return;

    // Of the planned move, moved is settled and remaining is still to be tried. Only moved is
    // returned, so whatever remains when the passes run out is dropped and the body stops short.
    b2Vec2 moved(0, 0), remaining = d;
    float tau = 0;  // fraction of the step already travelled
    for (int pass = 0; pass < physics::k_MaxSlideIterations; ++pass) {
        // The limit is on the squared length, so it stands for a distance of 1e-7.
        if (remaining.LengthSquared() < 1e-14f) {
            remaining.SetZero();
            break;
        }
        struct Best {
            bool found = false;
            float t = 2, approach = 0;
            int id = 0;
            b2Vec2 normal{0, 0}, motion{0, 0};
        } best;
        b2Transform xfM = xf0;
        xfM.p += moved;
        for (b2Fixture* m : movers) {
            Collider2D* cm = ColliderOf(m);
            const b2Shape& sm = *m->GetShape();
            for (int mc = 0; mc < sm.GetChildCount(); ++mc) {
                for (const Obstacle& o : obstacles) {
                    if (!ShouldCollide(cm, o.collider)) continue;
                    // The cast treats the obstacle as still and gives the mover the relative
                    // motion. With remaining (1, 0), obstacle motion (-1, 0) and tau 0, rel is (2,
                    // 0), so a gap of 1 closes at about t = 0.5.
                    const b2Vec2 rel = remaining - (1 - tau) * o.motion;
                    b2Transform xfO = o.fixture->GetBody()->GetTransform();
                    // The obstacle is placed at the same moment of the step as xfM, otherwise
                    // later passes would cast against its old position.
                    xfO.p += tau * o.motion;
                    const b2Shape& so = *o.fixture->GetShape();
                    const int oc = o.child;
                    {
                        const physics_detail::CastResult r =
                            physics_detail::CastShape(sm, mc, xfM, so, oc, xfO, rel, physics::k_MoveSkin);
                        // A shape that already overlaps at the start does not block, which lets
                        // the body move out of it.
                        if (!r.hit || r.startOverlap) continue;
                        // How much of the relative motion goes straight into the surface; positive
                        // means closing in.
                        const float approach = -b2Dot(rel, r.normal);
                        if (r.startTouching && approach <= 1e-7f) continue;  // along or away from it
                        // A zero vector means that the shape blocks from both sides.
                        const b2Vec2 front = physics_detail::OneSidedNormal(so, oc, xfO);
                        if ((front.x != 0 || front.y != 0) && b2Dot(r.normal, front) <= 0) continue;  // its back
                        if (o.oneWay) {
                            if (r.startGap < 0) continue;  // inside the platform: let it pass
                            if (IsPassing(physics_detail::PairKey(cm->GetInstanceID(), o.collider->GetInstanceID())))
                                continue;
                            if (DecidePass(o.collider, cm, r.normal.x, r.normal.y, 0, 0)) continue;
                        }
                        const int id = o.collider->GetInstanceID();
                        // The earliest hit wins. Within 1e-7 of the same time the surface met more
                        // head-on is taken, then the lower instance id, so a tie does not hinge on
                        // the order in which the query found the fixtures.
                        const bool better =
                            !best.found || r.t < best.t - 1e-7f ||
                            (r.t <= best.t + 1e-7f &&
                             (approach > best.approach + 1e-7f || (approach >= best.approach - 1e-7f && id < best.id)));
                        if (!better) continue;
                        best.found = true;
                        best.t = r.t;
                        best.approach = approach;
                        best.id = id;
                        best.normal = r.normal;
                        best.motion = o.motion;
                    }
                }
            }
        }
        if (!best.found) {
            moved += remaining;
            remaining.SetZero();
            break;
        }
        const float t = std::clamp(best.t, 0.0f, 1.0f);
        moved += t * remaining;
        // t is a fraction of what was left, not of the whole step: with tau 0.5 and t 0.5, tau
        // becomes 0.75.
        tau += (1 - tau) * t;
        remaining *= 1 - t;
        // Slide: drop the part of the remaining motion that goes into the surface (relative to
        // the obstacle, so a surface moving into the body carries it along).
        const b2Vec2 rel = remaining - (1 - tau) * best.motion;
        // On a still floor with normal (0, 1), remaining (1, -1) gives into = -1 and becomes (1,
        // 0). If the floor rises by (0, 1) with tau 0, remaining (1, 0) becomes (1, 1). The next
        // pass tests the new direction against all obstacles again.
        const float into = b2Dot(rel, best.normal);
        if (into < 0) remaining -= into * best.normal;
    }
    dx = moved.x;
    dy = moved.y;
}

}  // namespace folio
