/*
 * Drives one Box2D world and keeps lists of the bodies and colliders that components register with
 * it. Bodies come and go through CreateBody and DestroyBody, which keep m_bodies in line with the
 * Box2D world. Step then runs the move planner, Box2D and the contact tracker in a fixed order
 * over those lists. The components hold raw pointers into the world, so the destructor clears them
 * before the world is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Box2DMath.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/FixtureQuery.h"
#include "engine/physics/detail/MovePlanner.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace folio {

using physics_detail::FromB2;
using physics_detail::ToB2;

// The tracker takes references to the world and the matrix, and the planner to both the world and
// the tracker, so the declaration order of these members in the class matters.
PhysicsWorld::PhysicsWorld()
    : m_world(std::make_unique<b2World>(b2Vec2(physics::k_DefaultGravityX, physics::k_DefaultGravityY))),
      m_contacts(std::make_unique<physics_detail::ContactTracker>(*m_world, m_matrix)),
      m_moves(std::make_unique<physics_detail::MovePlanner>(*m_world, *m_contacts)) {
    m_world->SetContactFilter(m_contacts.get());
    m_world->SetContactListener(m_contacts.get());
    // A default body definition gives a static body at the origin, so joints tied to it hold
    // against fixed world coordinates.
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
    // The tracker is destroyed before the world, being declared after it, so the world must drop
    // its pointers first.
    m_world->SetContactListener(nullptr);
    m_world->SetContactFilter(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Instance().RequireModule<PhysicsWorld>(); }

Vector2 PhysicsWorld::gravity() const { return FromB2(m_world->GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 g) {
    m_world->SetGravity(ToB2(g));
    // Box2D does not integrate sleeping bodies, so without the wake-up a resting body would ignore
    // the new gravity.
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::RefilterAll() {
    for (Collider2D* c : m_colliders)
        for (b2Fixture* f : c->m_fixtures) f->Refilter();
}

b2Body* PhysicsWorld::CreateBody(Rigidbody2D* owner, const b2BodyDef& def) {
    b2Body* body = m_world->CreateBody(&def);
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(owner);
    if (owner) m_bodies.push_back(owner);
    return body;
}

void PhysicsWorld::DestroyBody(b2Body* body, Rigidbody2D* owner) {
    if (owner) {
        std::erase(m_bodies, owner);
        m_moves->Forget(owner);
    }
    m_world->DestroyBody(body);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) { std::erase(m_colliders, c); }

void PhysicsWorld::QueryFixtures(const b2AABB& box, std::vector<b2Fixture*>& out) const {
    physics_detail::QueryFixtures(*m_world, box, out);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Step(float dt) {
    // Written this way round, the test also turns away NaN.
    if (!(dt > 0)) return;
    ++m_stepCount;
    for (Collider2D* c : m_colliders) {
        const int layer = c->gameObject()->layer();
        // Layers are polled here and compared with the one last filtered, so a layer change
        // between steps takes effect before Box2D looks at contacts.
        if (layer == c->m_filterLayer) continue;
        c->m_filterLayer = layer;
        for (b2Fixture* f : c->m_fixtures) f->Refilter();
    }

    m_moves->Prepare(m_bodies, dt);
    m_world->Step(dt, physics::k_VelocityIterations, physics::k_PositionIterations);
    m_moves->Finish(dt);
    m_contacts->ForgetEndedDecisions();
    // Index loop: transform observers outside physics may add or remove bodies.
    for (size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->WriteBackIfMoved();
    // Runs after the write-back so that callbacks reading a transform see this step's pose.
    m_contacts->Update(m_bodies);
}

}  // namespace folio
