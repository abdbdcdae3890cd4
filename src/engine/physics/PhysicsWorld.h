#pragma once
// The physics module of the engine: owns the Box2D world and runs it once per physics step.
// Reach it with PhysicsWorld::Get() (= Engine::Instance().RequireModule<PhysicsWorld>()), or use
// the static Physics2D API, which forwards here. Components create it on first use.
//
// One step (OnPhysicsStep, after every FixedUpdate) has three pieces, each in detail/:
//  - the move planner (MovePlanner): before Box2D steps, MovePosition / MoveRotation become one
//    step's velocity and kinematic bodies that stop at solids are swept first (Rigidbody2D.h);
//    after it, velocities that only served a move are restored;
//  - the queries (PhysicsQueries.cpp), which the planner, the tracker and the game share;
//  - the contact tracker (ContactTracker): layer filter and one-way decisions inside Box2D's
//    step, then, once moved bodies are written to their transforms, the touches and callbacks.
// In order:
//  1. Layer changes are re-filtered; the planner prepares the moves.
//  2. Box2D steps with k_VelocityIterations / k_PositionIterations.
//  3. The planner finishes; moved bodies are written to their transforms (the body being
//     written ignores its own transform notification, so nothing feeds back).
//  4. Contacts Box2D does not make (kinematic against static or kinematic) are computed.
//  5. Contacts and triggers are compared with the last step's and the callbacks run: one event
//     per collider pair (Enter, Stay or Exit), the triggers' events first, each group in order
//     of the pair's instance ids (lower id first), each pair's lower-id side first; on each
//     side the collider's object, then its body's object if different; components in their
//     order on the object. A trigger's overlap is tested on the poses the step ended with, so it
//     reports in the step it begins (Box2D itself notices only as the next step starts, after
//     a solid behind the trigger has stopped the body). An Enter or Stay whose body an earlier
//     callback teleported is not delivered: it describes where the body was. Every event is
//     collected before any callback runs, and before each call the receiver and both colliders
//     are checked alive and active, so destroying or deactivating anything inside a callback
//     is safe: a pair ended by a callback gets its Exit (on the sides that saw Enter) and no
//     further Enter or Stay.
//
// One-way platforms (PlatformEffector2D): whether a contact passes is decided once, when it
// begins, and then the contact is disabled in every pre-solve while it lasts (the decision
// is kept per collider pair, also across shape rebuilds), because a per-pre-solve decision
// flips when a falling body still overlaps the platform.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit2D.h"

#include <memory>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;
struct b2AABB;
struct b2BodyDef;

namespace folio {

class Collider2D;
class Rigidbody2D;

namespace physics_detail {
class ContactTracker;
class MovePlanner;
}  // namespace physics_detail

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, made on first request.
    static PhysicsWorld& Get();

    void OnPhysicsStep(float dt) override { Step(dt); }
    // One physics step of `dt` seconds (what the frame loop calls; tests may call it directly).
    void Step(float dt);

    // -- Settings (Physics2D forwards) --
    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    bool queriesStartInColliders = false;  // a query starting inside a collider reports it
    bool queriesHitTriggers = true;        // layer-mask queries see triggers
    // Ending a collider (disable, deactivate, destroy) sends its pairs' Exit: at once during a
    // frame, else (outside the frame loop: engine teardown, tools) at the next step, to the
    // colliders still alive then. False: no Exit for such endings.
    bool callbacksOnDisable = true;
    LayerCollisionMatrix& collisionMatrix() { return m_matrix; }
    const LayerCollisionMatrix& collisionMatrix() const { return m_matrix; }
    // Call after changing the matrix: existing contacts are filtered again.
    void RefilterAll();

    // -- Queries (Physics2D documents them) --
    int Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter, RaycastHit2D* out,
                int size) const;
    int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, const ContactFilter2D& filter,
                   RaycastHit2D* out, int size) const;
    int OverlapPoint(Vector2 point, const ContactFilter2D& filter, Collider2D** out, int size) const;
    // Any shape in world coordinates (its own transform identity).
    int OverlapShape(const b2Shape& shape, const ContactFilter2D& filter, Collider2D** out, int size) const;

    b2World& box2d() { return *m_world; }
    long long stepCount() const { return m_stepCount; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    // Bodies and colliders.
    b2Body* CreateBody(Rigidbody2D* owner, const b2BodyDef& def);
    void DestroyBody(b2Body* body, Rigidbody2D* owner);
    void AddCollider(Collider2D* c) { m_colliders.push_back(c); }
    void RemoveCollider(Collider2D* c);
    b2Body* ground() const { return m_ground; }
    physics_detail::ContactTracker& contacts() { return *m_contacts; }

    // Fixtures whose broad-phase box meets `box`, each once, in broad-phase order.
    void QueryFixtures(const b2AABB& box, std::vector<b2Fixture*>& out) const;

    std::unique_ptr<b2World> m_world;
    LayerCollisionMatrix m_matrix;
    std::unique_ptr<physics_detail::ContactTracker> m_contacts;
    std::unique_ptr<physics_detail::MovePlanner> m_moves;
    b2Body* m_ground = nullptr;            // anchors constraint joints
    std::vector<Rigidbody2D*> m_bodies;    // in order of creation
    std::vector<Collider2D*> m_colliders;  // attached, in order of attaching
    long long m_stepCount = 0;
};

}  // namespace folio
