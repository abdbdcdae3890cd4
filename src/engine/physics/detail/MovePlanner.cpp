#include "engine/physics/detail/MovePlanner.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Box2DMath.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/FixtureQuery.h"
#include "engine/physics/detail/ShapeCast.h"

#include <algorithm>

namespace folio::physics_detail {

MovePlanner::MovePlanner(const b2World& world, const ContactTracker& contacts) : m_world(world), m_contacts(contacts) {}

void MovePlanner::Forget(const Rigidbody2D* body) {
    for (Plan& plan : m_plans)
        if (plan.body == body) plan.body = nullptr;
}

b2Vec2 MovePlanner::PlannedMotionOf(const b2Body& body) const {
    const auto* rb = reinterpret_cast<const Rigidbody2D*>(const_cast<b2Body&>(body).GetUserData().pointer);
    if (!rb || body.GetType() == b2_staticBody) return b2Vec2(0, 0);
    const int slot = rb->m_planSlot;
    if (slot < 0 || slot >= static_cast<int>(m_plans.size()) || m_plans[slot].body != rb) return b2Vec2(0, 0);
    return m_plans[slot].planned;
}

void MovePlanner::Prepare(const std::vector<Rigidbody2D*>& bodies, float dt) {
    m_maxPlanned = 0;
    m_gravity = m_world.GetGravity();
    m_plans.clear();
    m_plans.reserve(bodies.size());
    // Index loops: a teleported static body writes its transform, and transform observers
    // outside physics may add or remove bodies.
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody2D* rb = bodies[i];
        b2Body* b = rb->m_body;
        const Rigidbody2D::MoveRequest request = rb->TakeMoveRequest();
        rb->m_planSlot = static_cast<int>(m_plans.size());
        Plan& plan = m_plans.emplace_back();
        plan.body = rb;
        plan.start = b->GetPosition();
        rb->m_stepStartVelocity = FromB2(b->GetLinearVelocity());
        if (!b->IsEnabled()) continue;
        if (b->GetType() == b2_staticBody) {
            // A static body does not move in the simulation; a move request is a teleport.
            if (request.hasMove || request.hasRotation) {
                const float angle = request.hasRotation ? request.rotation * Mathf::Deg2Rad : b->GetAngle();
                b->SetTransform(request.hasMove ? ToB2(request.target) : plan.start, angle);
                rb->WriteTransform(true, true);
            }
            continue;
        }
        plan.hasMove = request.hasMove;
        plan.hasRotation = request.hasRotation;
        plan.rotation = request.rotation;
        b2Vec2 d = request.hasMove ? ToB2(request.target) - plan.start : dt * b->GetLinearVelocity();
        if (HasConstraint(rb->m_constraints, RigidbodyConstraints2D::FreezePositionX)) d.x = 0;
        if (HasConstraint(rb->m_constraints, RigidbodyConstraints2D::FreezePositionY)) d.y = 0;
        plan.planned = d;
        m_maxPlanned = std::max(m_maxPlanned, d.Length());
    }

    for (Plan& plan : m_plans) {
        Rigidbody2D* rb = plan.body;
        if (!rb) continue;
        b2Body* b = rb->m_body;
        if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        plan.targetAngle =
            plan.hasRotation
                ? b->GetAngle() + Mathf::DeltaAngle(b->GetAngle() * Mathf::Rad2Deg, plan.rotation) * Mathf::Deg2Rad
                : b->GetAngle();
        if (b->GetType() == b2_kinematicBody) PlanKinematic(plan, *b, dt);
        else PlanDynamic(plan, *b, dt);
    }
}

void MovePlanner::PlanKinematic(Plan& plan, b2Body& b, float dt) {
    const Rigidbody2D& rb = *plan.body;
    b2Vec2 v = b.GetLinearVelocity();
    float w = b.GetAngularVelocity();
    const bool freezeX = HasConstraint(rb.m_constraints, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = HasConstraint(rb.m_constraints, RigidbodyConstraints2D::FreezePositionY);
    const bool freezeR = rb.freezeRotation();
    // Frozen axes of a kinematic body: its velocity loses those parts for good.
    if ((freezeX && v.x != 0) || (freezeY && v.y != 0) || (freezeR && w != 0)) {
        if (freezeX) v.x = 0;
        if (freezeY) v.y = 0;
        if (freezeR) w = 0;
        b.SetLinearVelocity(v);
        b.SetAngularVelocity(w);
    }
    b2Vec2 d = plan.planned;
    const bool sweep = rb.m_stopsAtSolids && (d.x != 0 || d.y != 0);
    if (sweep) d = Sweep(plan, d);
    if (!plan.hasMove && !plan.hasRotation && !sweep) return;
    plan.savedVelocity = v;
    plan.savedAngularVelocity = w;
    b.SetLinearVelocity(b2Vec2(d.x / dt, d.y / dt));
    if (plan.hasRotation && !freezeR) b.SetAngularVelocity((plan.targetAngle - b.GetAngle()) / dt);
    plan.restoreVelocity = true;
    plan.snapToTarget = true;
    plan.target = plan.start + d;
    if (!plan.hasRotation || freezeR) plan.targetAngle = b.GetAngle() + w * dt;
}

// The velocity that lands on the target after gravity and drag act this step.
void MovePlanner::PlanDynamic(Plan& plan, b2Body& b, float dt) {
    if (!plan.hasMove && !plan.hasRotation) return;
    plan.savedVelocity = b.GetLinearVelocity();
    plan.savedAngularVelocity = b.GetAngularVelocity();
    plan.restoreVelocity = true;
    if (plan.hasMove) {
        const b2Vec2 d = plan.planned;
        const float damp = 1 + dt * b.GetLinearDamping();
        const b2Vec2 gs = (dt * b.GetGravityScale()) * m_gravity;
        b.SetLinearVelocity(b2Vec2(d.x / dt * damp - gs.x, d.y / dt * damp - gs.y));
    }
    if (plan.hasRotation && !plan.body->freezeRotation())
        b.SetAngularVelocity((plan.targetAngle - b.GetAngle()) / dt * (1 + dt * b.GetAngularDamping()));
    b.SetAwake(true);
}

void MovePlanner::Finish(float dt) {
    for (Plan& plan : m_plans) {
        Rigidbody2D* rb = plan.body;
        if (!rb) continue;
        b2Body* b = rb->m_body;
        rb->m_planSlot = -1;
        if (!b->IsEnabled()) {
            rb->m_stepVelocity = Vector2::zero();
            continue;
        }
        if (plan.snapToTarget && (b->GetPosition() != plan.target || b->GetAngle() != plan.targetAngle))
            b->SetTransform(plan.target, plan.targetAngle);
        if (plan.restoreVelocity) {
            b->SetLinearVelocity(plan.savedVelocity);
            b->SetAngularVelocity(plan.savedAngularVelocity);
        }
        const b2Vec2 p = b->GetPosition();
        rb->m_stepVelocity = {(p.x - plan.start.x) / dt, (p.y - plan.start.y) / dt};
    }
    m_plans.clear();
}

// -- The sweep ------------------------------------------------------------------------------------

b2Vec2 MovePlanner::Sweep(const Plan& plan, b2Vec2 d) const {
    const b2Body& body = *plan.body->m_body;
    std::vector<b2Fixture*> movers;
    for (b2Fixture* f = const_cast<b2Body&>(body).GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) movers.push_back(f);
    if (movers.empty()) return d;
    const std::vector<Obstacle> obstacles = Gather(body, movers, d);
    if (obstacles.empty()) return d;

    const b2Transform start = body.GetTransform();
    b2Vec2 moved(0, 0), remaining = d;
    float tau = 0;  // fraction of the step already travelled
    for (int pass = 0; pass < physics::k_MaxSlideIterations; ++pass) {
        if (remaining.LengthSquared() < 1e-14f) break;
        const Hit hit = FirstHit(movers, obstacles, moved, remaining, tau, start);
        if (!hit.found) {
            moved += remaining;
            break;
        }
        const float t = std::clamp(hit.t, 0.0f, 1.0f);
        moved += t * remaining;
        tau += (1 - tau) * t;
        remaining *= 1 - t;
        // Slide: drop the part of the remaining motion that goes into the surface (relative to
        // the obstacle, so a surface moving into the body carries it along).
        const b2Vec2 rel = remaining - (1 - tau) * hit.motion;
        const float into = b2Dot(rel, hit.normal);
        if (into < 0) remaining -= into * hit.normal;
    }
    return moved;
}

// Everything the move could meet, including bodies moving towards it.
std::vector<MovePlanner::Obstacle> MovePlanner::Gather(const b2Body& body, const std::vector<b2Fixture*>& movers,
                                                       b2Vec2 d) const {
    const b2Transform& xf0 = body.GetTransform();
    b2AABB reach;
    bool first = true;
    for (b2Fixture* m : movers)
        for (int c = 0; c < m->GetShape()->GetChildCount(); ++c) {
            const b2AABB box = ChildBox(*m->GetShape(), c, xf0);
            reach =
                first ? box : b2AABB{b2Min(reach.lowerBound, box.lowerBound), b2Max(reach.upperBound, box.upperBound)};
            first = false;
        }
    const float margin = m_maxPlanned + physics::k_MoveSkin * 2;
    reach.lowerBound = b2Min(reach.lowerBound, reach.lowerBound + d) - b2Vec2(margin, margin);
    reach.upperBound = b2Max(reach.upperBound, reach.upperBound + d) + b2Vec2(margin, margin);

    std::vector<FixtureChild> found;
    QueryChildren(m_world, reach, found);
    std::vector<Obstacle> obstacles;
    ForEachFixtureOf(found, [&](b2Fixture& fixture, auto first, auto end) {
        b2Fixture* f = &fixture;
        if (f->GetBody() == &body || f->IsSensor()) return;
        Collider2D* c = ColliderOf(f);
        const b2Vec2 motion = PlannedMotionOf(*f->GetBody());
        const bool oneWay = c->HasPlatformEffector();
        const b2Shape& shape = *f->GetShape();
        const auto consider = [&](int child) {
            b2Transform xf = f->GetBody()->GetTransform();
            b2AABB box = ChildBox(shape, child, xf);
            xf.p += motion;
            box.Combine(ChildBox(shape, child, xf));
            if (b2TestOverlap(reach, box)) obstacles.push_back({f, child, c, motion, oneWay});
        };
        // Standing still, a child meets the reach only where the broad phase found it; moving,
        // it may come into the reach from anywhere.
        if (motion.x == 0 && motion.y == 0) {
            for (auto it = first; it != end; ++it) consider(it->child);
        } else {
            for (int child = 0; child < shape.GetChildCount(); ++child) consider(child);
        }
    });
    return obstacles;
}

namespace {
// Whether a cast of the shape in `moverBox` by `translation` can report a hit on the shape in
// `obstacleBox`: false only when the boxes (which hold the surfaces) stay apart by more than the
// skin all along the move, and by enough that the cast's conservative advancement would step
// past the end within its iterations (each step covers at least the gap left over the skin,
// divided by the length of the move). Such a cast ends without a hit, so skipping it changes
// nothing.
bool CastCanHit(const b2AABB& moverBox, b2Vec2 translation, const b2AABB& obstacleBox) {
    const float margin = physics::k_MoveSkin + physics::k_CastTolerance +
                         2.0f * translation.Length() / static_cast<float>(physics::k_MaxCastIterations) + 1e-4f;
    b2AABB swept = moverBox;
    swept.lowerBound = b2Min(moverBox.lowerBound, moverBox.lowerBound + translation) - b2Vec2(margin, margin);
    swept.upperBound = b2Max(moverBox.upperBound, moverBox.upperBound + translation) + b2Vec2(margin, margin);
    return b2TestOverlap(swept, obstacleBox);
}
}  // namespace

// The first surface the remaining move meets, nearest first; ties go to the one it runs into
// most directly, then to the lower instance id.
MovePlanner::Hit MovePlanner::FirstHit(const std::vector<b2Fixture*>& movers, const std::vector<Obstacle>& obstacles,
                                       b2Vec2 moved, b2Vec2 remaining, float tau, const b2Transform& start) const {
    Hit best;
    b2Transform xfM = start;
    xfM.p += moved;
    for (b2Fixture* m : movers) {
        Collider2D* cm = ColliderOf(m);
        const b2Shape& sm = *m->GetShape();
        for (int mc = 0; mc < sm.GetChildCount(); ++mc) {
            const b2AABB moverBox = ChildBox(sm, mc, xfM);
            for (const Obstacle& o : obstacles) {
                if (!m_contacts.Collides(cm, o.collider)) continue;
                const b2Vec2 rel = remaining - (1 - tau) * o.motion;
                b2Transform xfO = o.fixture->GetBody()->GetTransform();
                xfO.p += tau * o.motion;
                const b2Shape& so = *o.fixture->GetShape();
                if (!CastCanHit(moverBox, rel, ChildBox(so, o.child, xfO))) continue;
                const CastResult r = CastShape(sm, mc, xfM, so, o.child, xfO, rel, physics::k_MoveSkin);
                if (!r.hit || r.startOverlap) continue;
                const float approach = -b2Dot(rel, r.normal);
                if (r.startTouching && approach <= 1e-7f) continue;  // along or away from it
                const b2Vec2 front = OneSidedNormal(so, o.child, xfO);
                if ((front.x != 0 || front.y != 0) && b2Dot(r.normal, front) <= 0) continue;  // its back
                if (o.oneWay) {
                    if (r.startGap < 0) continue;  // inside the platform: let it pass
                    if (m_contacts.IsPassing(PairKey(cm->GetInstanceID(), o.collider->GetInstanceID()))) continue;
                    if (DecidePass(*o.collider, r.normal, b2Vec2(0, 0))) continue;
                }
                const int id = o.collider->GetInstanceID();
                const bool better = !best.found || r.t < best.t - 1e-7f ||
                                    (r.t <= best.t + 1e-7f && (approach > best.approach + 1e-7f ||
                                                               (approach >= best.approach - 1e-7f && id < best.id)));
                if (!better) continue;
                best = Hit{true, r.t, approach, id, r.normal, o.motion};
            }
        }
    }
    return best;
}

}  // namespace folio::physics_detail
