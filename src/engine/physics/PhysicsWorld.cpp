#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Box2DMath.h"
#include "engine/physics/detail/ContactPair.h"
#include "engine/physics/detail/ShapeCast.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace folio {

using physics_detail::ColliderOf;
using physics_detail::ContactPair;
using physics_detail::ContactRecord;
using physics_detail::FromB2;
using physics_detail::PairKey;
using physics_detail::ToB2;

namespace physics_detail {

// Box2D's hooks: the layer filter and the one-way platform decisions. No game code runs here.
class WorldCallbacks final : public b2ContactFilter, public b2ContactListener {
public:
    explicit WorldCallbacks(PhysicsWorld& world) : m_world(world) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return m_world.ShouldCollide(ColliderOf(a), ColliderOf(b));
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        Collider2D* platform = a->HasPlatformEffector() ? a : (b->HasPlatformEffector() ? b : nullptr);
        if (!platform) return;
        const uint64_t key = PairKey(a->GetInstanceID(), b->GetInstanceID());
        auto it = m_world.m_decisions.find(key);
        if (it != m_world.m_decisions.end()) {
            it->second.count++;
            return;
        }
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const b2Vec2 n = platform == a ? wm.normal : -wm.normal;
        const b2Vec2 at = contact->GetManifold()->pointCount > 0 ? wm.points[0] : fb->GetBody()->GetPosition();
        b2Body* pb = platform == a ? fa->GetBody() : fb->GetBody();
        b2Body* ob = platform == a ? fb->GetBody() : fa->GetBody();
        const b2Vec2 rel = ob->GetLinearVelocityFromWorldPoint(at) - pb->GetLinearVelocityFromWorldPoint(at);
        Collider2D* other = platform == a ? b : a;
        PhysicsWorld::Decision d;
        d.pass = m_world.DecidePass(platform, other, n.x, n.y, rel.x, rel.y);
        d.count = 1;
        m_world.m_decisions.emplace(key, d);
    }

    void EndContact(b2Contact* contact) override {
        if (m_world.m_decisions.empty()) return;
        const uint64_t key = KeyOf(contact);
        auto it = m_world.m_decisions.find(key);
        if (it != m_world.m_decisions.end()) it->second.count--;
    }

    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        if (m_world.m_decisions.empty()) return;
        auto it = m_world.m_decisions.find(KeyOf(contact));
        if (it != m_world.m_decisions.end() && it->second.pass) contact->SetEnabled(false);
    }

private:
    static uint64_t KeyOf(b2Contact* c) {
        return PairKey(ColliderOf(c->GetFixtureA())->GetInstanceID(), ColliderOf(c->GetFixtureB())->GetInstanceID());
    }
    PhysicsWorld& m_world;
};

}  // namespace physics_detail

struct PhysicsWorld::Touch {
    uint64_t key = 0;
    Collider2D* a = nullptr;  // lower instance id
    Collider2D* b = nullptr;
    bool trigger = false;
    std::vector<ContactRecord> points;
};

namespace {

Vector2 StepVelocityOf(const Collider2D* c) {
    const Rigidbody2D* rb = c->attachedRigidbody();
    return rb ? rb->lastStepVelocity() : Vector2::zero();
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : m_world(std::make_unique<b2World>(b2Vec2(physics::k_DefaultGravityX, physics::k_DefaultGravityY))),
      m_callbacks(std::make_unique<physics_detail::WorldCallbacks>(*this)) {
    m_world->SetContactFilter(m_callbacks.get());
    m_world->SetContactListener(m_callbacks.get());
    b2BodyDef ground;
    m_ground = m_world->CreateBody(&ground);
    m_matrix.LoadResource(physics::k_PhysicsDataResource);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every object is gone by now (the engine destroys objects before modules); any
    // component still attached just forgets its Box2D handles.
    for (Collider2D* c : m_colliders) {
        c->m_body = nullptr;
        c->m_rigidbody = nullptr;
        c->m_fixtures.clear();
        c->m_pairs.clear();
        c->m_world = nullptr;
    }
    for (Rigidbody2D* rb : m_bodies) {
        rb->m_body = nullptr;
        rb->m_joint = nullptr;
        rb->m_world = nullptr;
        rb->m_colliders.clear();
    }
    m_world->SetContactListener(nullptr);
    m_world->SetContactFilter(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Instance().RequireModule<PhysicsWorld>(); }

Vector2 PhysicsWorld::gravity() const { return FromB2(m_world->GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 g) {
    m_world->SetGravity(ToB2(g));
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::RefilterAll() {
    for (Collider2D* c : m_colliders)
        for (b2Fixture* f : c->m_fixtures) f->Refilter();
}

bool PhysicsWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    return m_matrix.Collides(a->gameObject()->layer(), b->gameObject()->layer());
}

b2Body* PhysicsWorld::CreateBody(Rigidbody2D* owner, const b2BodyDef& def) {
    b2Body* body = m_world->CreateBody(&def);
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(owner);
    if (owner) m_bodies.push_back(owner);
    return body;
}

void PhysicsWorld::DestroyBody(b2Body* body, Rigidbody2D* owner) {
    if (owner) std::erase(m_bodies, owner);
    m_world->DestroyBody(body);
}

void PhysicsWorld::AddCollider(Collider2D* c) { m_colliders.push_back(c); }
void PhysicsWorld::RemoveCollider(Collider2D* c) { std::erase(m_colliders, c); }

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    ++m_stepCount;
    for (Collider2D* c : m_colliders) {
        const int layer = c->gameObject()->layer();
        if (layer == c->m_filterLayer) continue;
        c->m_filterLayer = layer;
        for (b2Fixture* f : c->m_fixtures) f->Refilter();
    }

    PrepareMoves(dt);
    m_world->Step(dt, physics::k_VelocityIterations, physics::k_PositionIterations);
    FinishMoves(dt);
    std::erase_if(m_decisions, [](const auto& kv) { return kv.second.count <= 0; });
    WriteBack();

    std::vector<Touch> touches;
    CollectTouches(touches);
    CollectKinematicTouches(touches);
    std::vector<Event> events;
    events.swap(m_pendingExits);
    const size_t pending = events.size();
    UpdatePairs(touches, events);
    // What a body passed through on its way comes before what stopped it: a shot that crossed a
    // portal's trigger and met the wall behind it in one step goes through the portal.
    std::stable_partition(events.begin() + static_cast<std::ptrdiff_t>(pending), events.end(),
                          [](const Event& e) { return e.pair->trigger; });
    Dispatch(events);
}

void PhysicsWorld::PrepareMoves(float dt) {
    m_maxPlanned = 0;
    // Index loops: a teleported static body writes its transform, and transform observers
    // outside physics may add or remove bodies.
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        Rigidbody2D* rb = m_bodies[i];
        b2Body* b = rb->m_body;
        rb->m_restoreVelocity = false;
        rb->m_snapToTarget = false;
        const b2Vec2 p = b->GetPosition();
        rb->m_stepStartX = p.x;
        rb->m_stepStartY = p.y;
        rb->m_stepStartVelocity = FromB2(b->GetLinearVelocity());
        rb->m_plannedX = rb->m_plannedY = 0;
        if (!b->IsEnabled()) continue;
        if (b->GetType() == b2_staticBody) {
            // A static body does not move in the simulation; a move request is a teleport.
            if (rb->m_hasMove || rb->m_hasMoveRotation) {
                const float angle = rb->m_hasMoveRotation ? rb->m_moveRotation * Mathf::Deg2Rad : b->GetAngle();
                b->SetTransform(rb->m_hasMove ? ToB2(rb->m_moveTarget) : p, angle);
                rb->WriteTransform(true, true);
            }
            rb->m_hasMove = rb->m_hasMoveRotation = false;
            continue;
        }
        b2Vec2 d = rb->m_hasMove ? ToB2(rb->m_moveTarget) - p : dt * b->GetLinearVelocity();
        if (HasConstraint(rb->m_constraints, RigidbodyConstraints2D::FreezePositionX)) d.x = 0;
        if (HasConstraint(rb->m_constraints, RigidbodyConstraints2D::FreezePositionY)) d.y = 0;
        rb->m_plannedX = d.x;
        rb->m_plannedY = d.y;
        m_maxPlanned = std::max(m_maxPlanned, d.Length());
    }

    const b2Vec2 g = m_world->GetGravity();
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        Rigidbody2D* rb = m_bodies[i];
        b2Body* b = rb->m_body;
        if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        const b2Vec2 p = b->GetPosition();
        b2Vec2 v = b->GetLinearVelocity();
        float w = b->GetAngularVelocity();
        const bool freezeX = HasConstraint(rb->m_constraints, RigidbodyConstraints2D::FreezePositionX);
        const bool freezeY = HasConstraint(rb->m_constraints, RigidbodyConstraints2D::FreezePositionY);
        const bool freezeR = rb->freezeRotation();
        const float targetAngle = rb->m_hasMoveRotation
                                      ? b->GetAngle() + Mathf::DeltaAngle(b->GetAngle() * Mathf::Rad2Deg, rb->m_moveRotation) * Mathf::Deg2Rad
                                      : b->GetAngle();
        rb->m_targetAngle = targetAngle;

        if (b->GetType() == b2_kinematicBody) {
            // Frozen axes of a kinematic body: its velocity loses those parts for good.
            if ((freezeX && v.x != 0) || (freezeY && v.y != 0) || (freezeR && w != 0)) {
                if (freezeX) v.x = 0;
                if (freezeY) v.y = 0;
                if (freezeR) w = 0;
                b->SetLinearVelocity(v);
                b->SetAngularVelocity(w);
            }
            float dx = rb->m_plannedX, dy = rb->m_plannedY;
            const bool sweep = rb->m_stopsAtSolids && (dx != 0 || dy != 0);
            if (sweep) Sweep(*rb, dx, dy);
            if (!rb->m_hasMove && !rb->m_hasMoveRotation && !sweep) continue;
            rb->m_savedVx = v.x;
            rb->m_savedVy = v.y;
            rb->m_savedW = w;
            b->SetLinearVelocity(b2Vec2(dx / dt, dy / dt));
            if (rb->m_hasMoveRotation && !freezeR) b->SetAngularVelocity((targetAngle - b->GetAngle()) / dt);
            rb->m_restoreVelocity = true;
            rb->m_snapToTarget = true;
            rb->m_targetX = p.x + dx;
            rb->m_targetY = p.y + dy;
            if (!rb->m_hasMoveRotation || freezeR) rb->m_targetAngle = b->GetAngle() + w * dt;
            continue;
        }

        // Dynamic: the velocity that lands on the target after gravity and drag act this step.
        if (!rb->m_hasMove && !rb->m_hasMoveRotation) continue;
        rb->m_savedVx = v.x;
        rb->m_savedVy = v.y;
        rb->m_savedW = w;
        rb->m_restoreVelocity = true;
        if (rb->m_hasMove) {
            const b2Vec2 d(rb->m_plannedX, rb->m_plannedY);
            const float damp = 1 + dt * b->GetLinearDamping();
            const b2Vec2 gs = (dt * b->GetGravityScale()) * g;
            b->SetLinearVelocity(b2Vec2(d.x / dt * damp - gs.x, d.y / dt * damp - gs.y));
        }
        if (rb->m_hasMoveRotation && !freezeR)
            b->SetAngularVelocity((targetAngle - b->GetAngle()) / dt * (1 + dt * b->GetAngularDamping()));
        b->SetAwake(true);
    }
}

void PhysicsWorld::FinishMoves(float dt) {
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (b->IsEnabled()) {
            if (rb->m_snapToTarget) {
                const b2Vec2 target(rb->m_targetX, rb->m_targetY);
                if (b->GetPosition() != target || b->GetAngle() != rb->m_targetAngle)
                    b->SetTransform(target, rb->m_targetAngle);
            }
            if (rb->m_restoreVelocity) {
                b->SetLinearVelocity(b2Vec2(rb->m_savedVx, rb->m_savedVy));
                b->SetAngularVelocity(rb->m_savedW);
            }
            const b2Vec2 p = b->GetPosition();
            rb->m_stepVelocity = {(p.x - rb->m_stepStartX) / dt, (p.y - rb->m_stepStartY) / dt};
        } else {
            rb->m_stepVelocity = Vector2::zero();
        }
        rb->m_hasMove = rb->m_hasMoveRotation = false;
        rb->m_restoreVelocity = rb->m_snapToTarget = false;
    }
}

void PhysicsWorld::WriteBack() {
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        Rigidbody2D* rb = m_bodies[i];
        b2Body* b = rb->m_body;
        if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        const b2Vec2 p = b->GetPosition();
        const float a = b->GetAngle();
        if (p.x == rb->m_syncedX && p.y == rb->m_syncedY && a == rb->m_syncedAngle) continue;
        rb->WriteTransform(true, a != rb->m_syncedAngle);
    }
}

// ---------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::AddTouch(std::vector<Touch>& out, Collider2D* first, Collider2D* second, bool trigger,
                            const b2WorldManifold* wm, int pointCount) {
    Touch t;
    const bool swap = first->GetInstanceID() > second->GetInstanceID();
    t.a = swap ? second : first;
    t.b = swap ? first : second;
    t.key = PairKey(first->GetInstanceID(), second->GetInstanceID());
    t.trigger = trigger;
    if (!trigger && wm) {
        const b2Vec2 n = swap ? -wm->normal : wm->normal;
        for (int i = 0; i < pointCount; ++i)
            t.points.push_back({FromB2(wm->points[i]), FromB2(n), wm->separations[i]});
    }
    out.push_back(std::move(t));
}

void PhysicsWorld::CollectTouches(std::vector<Touch>& touches) {
    for (b2Contact* c = m_world->GetContactList(); c; c = c->GetNext()) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (!c->IsTouching() && !fa->IsSensor() && !fb->IsSensor()) continue;
        const bool sensor = fa->IsSensor() || fb->IsSensor();
        if (!sensor && !c->IsEnabled()) continue;  // a one-way platform letting a body pass
        if (sensor) {
            // Box2D refreshes a sensor's touching flag only as the next step begins, after
            // this step has already let a solid behind the trigger stop the body; the overlap
            // is tested here, on the poses the step ended with, so a trigger reports in the
            // step its overlap begins (and ends).
            const b2Body* ba = fa->GetBody();
            const b2Body* bb = fb->GetBody();
            if (b2TestOverlap(fa->GetShape(), c->GetChildIndexA(), fb->GetShape(), c->GetChildIndexB(),
                              ba->GetTransform(), bb->GetTransform()))
                AddTouch(touches, ColliderOf(fa), ColliderOf(fb), true, nullptr, 0);
        } else {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            AddTouch(touches, ColliderOf(fa), ColliderOf(fb), false, &wm, c->GetManifold()->pointCount);
        }
    }
}

void PhysicsWorld::QueryFixtures(const b2AABB& box, std::vector<b2Fixture*>& out) const {
    struct Callback final : b2QueryCallback {
        std::vector<b2Fixture*>* out = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (std::find(out->begin(), out->end(), f) == out->end()) out->push_back(f);
            return true;
        }
    } cb;
    cb.out = &out;
    m_world->QueryAABB(&cb, box);
}

void PhysicsWorld::CollectKinematicTouches(std::vector<Touch>& touches) {
    std::unordered_map<uint64_t, bool> decisions;
    std::vector<b2Fixture*> candidates;
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* body = rb->m_body;
        if (!body->IsEnabled() || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* ca = ColliderOf(f);
            const b2Shape* sa = f->GetShape();
            for (int ia = 0; ia < sa->GetChildCount(); ++ia) {
                candidates.clear();
                QueryFixtures(f->GetAABB(ia), candidates);
                for (b2Fixture* g : candidates) {
                    b2Body* other = g->GetBody();
                    if (other == body || other->GetType() == b2_dynamicBody) continue;  // Box2D's own
                    auto* orb = reinterpret_cast<Rigidbody2D*>(other->GetUserData().pointer);
                    if (other->GetType() == b2_kinematicBody && orb && orb->GetInstanceID() < rb->GetInstanceID())
                        continue;  // that body's pass finds the pair
                    Collider2D* cb = ColliderOf(g);
                    if (!ShouldCollide(ca, cb)) continue;
                    const bool sensor = f->IsSensor() || g->IsSensor();
                    const bool full = rb->m_fullKinematicContacts || (orb && orb->m_fullKinematicContacts);
                    if (!sensor && !full) continue;
                    const b2Shape* sb = g->GetShape();
                    for (int ib = 0; ib < sb->GetChildCount(); ++ib) {
                        if (!b2TestOverlap(f->GetAABB(ia), g->GetAABB(ib))) continue;
                        if (sensor) {
                            if (b2TestOverlap(sa, ia, sb, ib, body->GetTransform(), other->GetTransform()))
                                AddTouch(touches, ca, cb, true, nullptr, 0);
                            continue;
                        }
                        b2WorldManifold wm;
                        int count = 0;
                        if (!physics_detail::Collide(*sa, ia, body->GetTransform(), *sb, ib, other->GetTransform(), &wm,
                                                     &count))
                            continue;
                        Collider2D* platform = ca->HasPlatformEffector() ? ca : (cb->HasPlatformEffector() ? cb : nullptr);
                        if (platform) {
                            const uint64_t key = PairKey(ca->GetInstanceID(), cb->GetInstanceID());
                            auto known = decisions.find(key);
                            bool pass;
                            if (known != decisions.end()) {
                                pass = known->second;
                            } else if (auto old = m_kinematicDecisions.find(key); old != m_kinematicDecisions.end()) {
                                pass = old->second;
                            } else {
                                const b2Vec2 n = platform == ca ? wm.normal : -wm.normal;
                                Collider2D* rider = platform == ca ? cb : ca;
                                const Vector2 rel = StepVelocityOf(rider) - StepVelocityOf(platform);
                                pass = DecidePass(platform, rider, n.x, n.y, rel.x, rel.y);
                            }
                            decisions[key] = pass;
                            if (pass) continue;
                        }
                        AddTouch(touches, ca, cb, false, &wm, count);
                    }
                }
            }
        }
    }
    m_kinematicDecisions.swap(decisions);
}

bool PhysicsWorld::IsPassing(uint64_t key) const {
    if (auto it = m_decisions.find(key); it != m_decisions.end() && it->second.pass) return true;
    if (auto it = m_kinematicDecisions.find(key); it != m_kinematicDecisions.end() && it->second) return true;
    return false;
}

bool PhysicsWorld::DecidePass(Collider2D* platform, Collider2D*, float nx, float ny, float rvx, float rvy) const {
    const PlatformEffector2D* e = platform->platformEffector();
    if (!e || !e->useOneWay()) return false;
    const Vector2 up = e->surfaceUp();
    const float halfArc = std::clamp(e->surfaceArc(), 0.0f, 360.0f) * 0.5f;
    const float along = nx * up.x + ny * up.y;
    if (halfArc < 180.0f && along <= std::cos(halfArc * Mathf::Deg2Rad) + 1e-3f) return true;
    return rvx * up.x + rvy * up.y > physics::k_OneWayPassSpeed;
}

void PhysicsWorld::UpdatePairs(std::vector<Touch>& touches, std::vector<Event>& events) {
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    // Merge the fixture-level touches of each collider pair.
    size_t w = 0;
    for (size_t r = 0; r < touches.size(); ++r) {
        if (w > 0 && touches[w - 1].key == touches[r].key) {
            Touch& into = touches[w - 1];
            into.trigger = into.trigger || touches[r].trigger;
            into.points.insert(into.points.end(), touches[r].points.begin(), touches[r].points.end());
            continue;
        }
        if (w != r) touches[w] = std::move(touches[r]);
        ++w;
    }
    touches.resize(w);

    auto refresh = [](ContactPair& p, Touch& t) {
        p.points = std::move(t.points);
        if (p.trigger) p.points.clear();
        p.bodyA = t.a->attachedRigidbody();
        p.bodyB = t.b->attachedRigidbody();
        p.relativeVelocity = StepVelocityOf(t.b) - StepVelocityOf(t.a);
        p.teleportsA = p.bodyA ? p.bodyA->m_teleports : 0;
        p.teleportsB = p.bodyB ? p.bodyB->m_teleports : 0;
    };
    auto begin = [&](Touch& t) {
        auto p = std::make_shared<ContactPair>();
        p->key = t.key;
        p->a = t.a;
        p->b = t.b;
        p->refA = t.a;
        p->refB = t.b;
        p->trigger = t.trigger;
        refresh(*p, t);
        t.a->m_pairs.push_back(p);
        t.b->m_pairs.push_back(p);
        events.push_back({Event::Enter, p});
        return p;
    };

    std::map<uint64_t, std::shared_ptr<ContactPair>> next;
    auto it = m_pairs.begin();
    size_t i = 0;
    while (it != m_pairs.end() || i < touches.size()) {
        if (i == touches.size() || (it != m_pairs.end() && it->first < touches[i].key)) {
            DropPair(it->second);
            events.push_back({Event::Exit, it->second});
            ++it;
        } else if (it == m_pairs.end() || touches[i].key < it->first) {
            next.emplace(touches[i].key, begin(touches[i]));
            ++i;
        } else {
            std::shared_ptr<ContactPair> p = it->second;
            if (p->trigger != touches[i].trigger) {
                DropPair(p);
                events.push_back({Event::Exit, p});
                next.emplace(touches[i].key, begin(touches[i]));
            } else {
                refresh(*p, touches[i]);
                next.emplace(touches[i].key, p);
                events.push_back({Event::Stay, p});
            }
            ++it;
            ++i;
        }
    }
    m_pairs.swap(next);
}

void PhysicsWorld::DropPair(const std::shared_ptr<ContactPair>& pair) {
    if (!pair->alive) return;
    pair->alive = false;
    std::erase(pair->a->m_pairs, pair);
    std::erase(pair->b->m_pairs, pair);
}

std::vector<PhysicsWorld::Event> PhysicsWorld::TakePairs(Collider2D* c, bool keep) {
    std::vector<Event> exits;
    if (keep) return exits;
    const auto pairs = c->m_pairs;
    for (const auto& p : pairs) {
        m_pairs.erase(p->key);
        DropPair(p);
        exits.push_back({Event::Exit, p});
    }
    std::sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) { return x.pair->key < y.pair->key; });
    return exits;
}

void PhysicsWorld::EndContacts(std::vector<Event> exits) {
    if (exits.empty() || !callbacksOnDisable) return;
    if (Engine::Exists() && Engine::Instance().inFrame()) {
        Dispatch(exits);
        return;
    }
    m_pendingExits.insert(m_pendingExits.end(), exits.begin(), exits.end());
}

void PhysicsWorld::Dispatch(const std::vector<Event>& events) {
    for (const Event& e : events) {
        if (e.kind != Event::Exit && IsStale(*e.pair)) {
            // An earlier callback teleported one of the bodies: this contact is from where it
            // was. A pair not yet announced is forgotten, so the next step finds it anew if the
            // two still touch.
            if (e.kind == Event::Enter && e.pair->alive) {
                m_pairs.erase(e.pair->key);
                DropPair(e.pair);
            }
            continue;
        }
        DispatchSide(e, 0);
        DispatchSide(e, 1);
    }
}

bool PhysicsWorld::IsStale(const ContactPair& p) {
    const Rigidbody2D* a = p.bodyA.get();
    const Rigidbody2D* b = p.bodyB.get();
    return (a && a->m_teleports != p.teleportsA) || (b && b->m_teleports != p.teleportsB);
}

void PhysicsWorld::DispatchSide(const Event& e, int side) {
    ContactPair& p = *e.pair;
    if (e.kind == Event::Exit) {
        if (!p.delivered[side]) return;
    } else {
        if (!p.alive) return;
        if (e.kind == Event::Enter) p.delivered[side] = true;
    }
    const Ref<Collider2D>& selfRef = side == 0 ? p.refA : p.refB;
    const Ref<Collider2D>& otherRef = side == 0 ? p.refB : p.refA;
    Collider2D* self = selfRef.get();
    Collider2D* other = otherRef.get();
    if (!self || !other) return;
    Rigidbody2D* selfBody = (side == 0 ? p.bodyA : p.bodyB).get();
    Rigidbody2D* otherBody = (side == 0 ? p.bodyB : p.bodyA).get();

    Collision2D collision;
    if (!p.trigger) {
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = otherBody;
        collision.otherRigidbody = selfBody;
        collision.relativeVelocity = side == 0 ? p.relativeVelocity : -p.relativeVelocity;
        if (e.kind != Event::Exit) {
            collision.contacts.reserve(p.points.size());
            for (const ContactRecord& r : p.points) {
                ContactPoint2D cp;
                cp.point = r.point;
                cp.normal = side == 0 ? -r.normal : r.normal;
                cp.separation = r.separation;
                cp.relativeVelocity = collision.relativeVelocity;
                cp.collider = other;
                cp.otherCollider = self;
                cp.rigidbody = otherBody;
                cp.otherRigidbody = selfBody;
                collision.contacts.push_back(cp);
            }
        }
    }

    GameObject* receivers[2] = {self->gameObject(), selfBody ? selfBody->gameObject() : nullptr};
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    Ref<GameObject> second = receivers[1];
    for (int r = 0; r < 2; ++r) {
        GameObject* go = r == 0 ? receivers[0] : second.get();
        if (!go || !selfRef) continue;
        if (!go->activeInHierarchy() || go->IsDestroyRequested()) continue;
        std::vector<Ref<Component>> components;
        components.reserve(go->components().size());
        for (const auto& c : go->components())
            if (!dynamic_cast<Transform*>(c.get())) components.emplace_back(c.get());
        const Ref<GameObject> goRef = go;
        for (const Ref<Component>& ref : components) {
            if (!goRef || !go->activeInHierarchy() || go->IsDestroyRequested()) break;
            if (e.kind != Event::Exit && !p.alive) return;
            Collider2D* otherNow = otherRef.get();
            if (!otherNow) return;
            Component* c = ref.get();
            if (!c || !c->isActiveAndEnabled() || c->IsDestroyRequested()) continue;
            if (p.trigger) {
                switch (e.kind) {
                    case Event::Enter: c->OnTriggerEnter2D(otherNow); break;
                    case Event::Stay: c->OnTriggerStay2D(otherNow); break;
                    case Event::Exit: c->OnTriggerExit2D(otherNow); break;
                }
            } else {
                switch (e.kind) {
                    case Event::Enter: c->OnCollisionEnter2D(collision); break;
                    case Event::Stay: c->OnCollisionStay2D(collision); break;
                    case Event::Exit: c->OnCollisionExit2D(collision); break;
                }
            }
        }
    }
}

}  // namespace folio
