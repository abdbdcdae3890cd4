#pragma once
// A 2D rigid body: the colliders on its object and its children (down to the next body) move
// with it. The body exists while the component is enabled on an active object; its pose is its
// object's transform (position x, y and the angle of the object's up axis about z).
//
// Transform and body stay in sync both ways: after each physics step the world writes moved
// bodies to their transforms (keeping z and any non-z rotation), and setting a transform (or a
// parent's) moves the body at once, so a query right after sees the new place (a teleport).
//
// Body types:
//   Dynamic    gravity, forces and contacts move it.
//   Kinematic  moved only by its velocity or MovePosition; never pushed, pushes dynamic bodies.
//              Box2D itself makes no contacts between a kinematic body and static or other
//              kinematic bodies, and does not stop it at walls. This adapter adds both:
//              - Triggers always report against static and kinematic colliders too, and
//                with useFullKinematicContacts (default true) solid contacts do as well: they
//                are computed after each step and reported like any other (callbacks,
//                IsTouching, GetContacts), without pushing anything.
//              - stopsAtSolids (default false): each step's move (MovePosition, or velocity ×
//                step) is swept against the solid colliders it would hit (static, kinematic
//                and dynamic; triggers, other-side one-way platforms and layers that do not
//                collide are ignored) and slides along them, stopping k_MoveSkin short.
//                Figures moved by a character motor set it (their ground probes then find
//                the ground within reach); moving platforms leave it off, so nothing blocks
//                their path.
//   Static     does not move in the simulation (a transform change still teleports it).
//
// MovePosition(p) puts the body at p by the end of the next physics step: a dynamic body gets
// the velocity that reaches p in one step (gravity and drag compensated) and the solver still
// stops it at walls; a kinematic body moves there exactly, or as far as the sweep lets it. Its
// velocity before the call is restored after the step. Several calls in one step: the last wins.
//
// Constraints freeze world x, world y (through a joint to the world, so the solver holds them)
// and/or rotation. They limit the simulation; a teleport (SetPosition, transform) ignores them.
//
// Document fields:
//   "bodyType" 0 | 1 | 2 or "Dynamic" | "Kinematic" | "Static"   default Dynamic
//   "mass" kg (dynamic; independent of collider size)   default 1
//   "gravityScale" default 1;  "drag" linear damping 1/s, default 0;  "angularDrag" default 0.05
//   "constraints" a number (1 freeze x, 2 freeze y, 4 freeze rotation, summed) or names:
//       "FreezePositionX", "FreezePositionY", "FreezePosition", "FreezeRotation", "FreezeAll",
//       or a list of them                                          default none
//   "simulated" bool (false: in no contact, query or step)         default true
//   "useFullKinematicContacts" bool, default true;  "stopsAtSolids" bool, default false
//   "bullet" bool: continuous collision against dynamic bodies too  default false
//   "velocity" [x, y] units/s; "angularVelocity" degrees/s              default 0

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsSettings.h"

#include <cstdint>
#include <utility>
#include <vector>

class b2Body;
class b2Joint;

namespace folio {

class Collider2D;
class PhysicsWorld;
namespace physics_detail {
class ContactTracker;
class MovePlanner;
struct Pose2D;
}  // namespace physics_detail

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag) && static_cast<int>(flag) != 0;
}

enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component, private TransformObserver {
    FOLIO_TYPE(Rigidbody2D)

public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return m_bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return m_bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    // -- Pose: world position (x, y) and rotation (degrees about z, counter-clockwise) --
    Vector2 position() const;
    float rotation() const;
    // Teleports body and transform at once (no sweep, constraints ignored).
    void SetPosition(Vector2 position);
    void SetRotation(float degrees);
    // Reaches `position` / `degrees` in the next physics step (see above).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    // -- Motion --
    Vector2 velocity() const;  // units/s
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees/s
    void SetAngularVelocity(float degreesPerSecond);
    // Force mode: `force` in kg·units/s², acting through the coming step; Impulse: kg·units/s,
    // a change of momentum at once. A point is in world units.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Force mode: kg·units²/s² (torque about the centre of mass); Impulse: kg·units²/s.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    Vector2 worldCenterOfMass() const;
    // The body's own motion in the last step, (position after − before) / step: for a
    // MovePosition body the move's speed even though its velocity was restored.
    Vector2 lastStepVelocity() const { return m_stepVelocity; }
    // The velocity as the last physics step began, before that step's gravity, forces and
    // contacts acted (units per second). A trigger entered during a step reports after it, when
    // a solid behind the trigger may already have stopped the body: this is the speed it
    // arrived with.
    Vector2 stepStartVelocity() const { return m_stepStartVelocity; }

    // -- Settings --
    float mass() const { return m_mass; }
    void SetMass(float kg);
    float gravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints2D constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool freezeRotation() const { return HasConstraint(m_constraints, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    bool simulated() const { return m_simulated; }
    void SetSimulated(bool simulated);
    bool useFullKinematicContacts() const { return m_fullKinematicContacts; }
    void SetUseFullKinematicContacts(bool use) { m_fullKinematicContacts = use; }
    bool stopsAtSolids() const { return m_stopsAtSolids; }
    void SetStopsAtSolids(bool stops) { m_stopsAtSolids = stops; }
    bool isBullet() const { return m_bullet; }
    void SetBullet(bool bullet);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    // -- Colliders and contacts --
    int attachedColliderCount() const { return static_cast<int>(m_colliders.size()); }
    const std::vector<Collider2D*>& attachedColliders() const { return m_colliders; }
    // Writes up to `size` attached colliders; returns how many were written.
    int GetAttachedColliders(Collider2D** out, int size) const;
    // As on Collider2D, over every attached collider.
    bool IsTouching(const Collider2D* other) const;
    bool IsTouching(const ContactFilter2D& filter) const;
    bool IsTouchingLayers(LayerMask mask = LayerMask::Everything()) const;
    int GetContacts(ContactPoint2D* out, int size) const;
    int GetContacts(const ContactFilter2D& filter, ContactPoint2D* out, int size) const;
    int GetContacts(const ContactFilter2D& filter, Collider2D** out, int size) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider2D;
    friend class PhysicsWorld;
    friend class physics_detail::ContactTracker;
    friend class physics_detail::MovePlanner;

    void OnTransformChanged() override;
    b2Body* EnsureBody();
    void DestroyBody();
    void UpdateMass();
    void ApplyConstraintJoint();
    void WriteTransform(bool position, bool rotation);
    // False, with an error the first time, for a pose Box2D cannot take; the body then sits out
    // of the simulation until its transform comes back within the world's limits.
    bool AcceptPose(const physics_detail::Pose2D& pose);
    bool FiniteForce(Vector2 v) const;

    RigidbodyType2D m_bodyType = RigidbodyType2D::Dynamic;
    float m_mass = physics::k_DefaultMass;
    float m_gravityScale = 1;
    float m_drag = 0;
    float m_angularDrag = physics::k_DefaultAngularDrag;
    RigidbodyConstraints2D m_constraints = RigidbodyConstraints2D::None;
    bool m_simulated = true;
    bool m_fullKinematicContacts = true;
    bool m_stopsAtSolids = false;
    bool m_bullet = false;
    Vector2 m_velocity;           // used while there is no body
    float m_angularVelocity = 0;  // degrees/s, used while there is no body

    PhysicsWorld* m_world = nullptr;
    b2Body* m_body = nullptr;
    b2Joint* m_joint = nullptr;  // holds frozen axes
    std::vector<Collider2D*> m_colliders;
    bool m_disabling = false;
    bool m_poseRefused = false;                             // see AcceptPose
    bool m_writingBack = false;                             // the world is writing this body's pose to the transform
    float m_syncedX = 0, m_syncedY = 0, m_syncedAngle = 0;  // pose last exchanged with the transform

    // The move asked for by MovePosition / MoveRotation, taken by the next step's plan.
    struct MoveRequest {
        bool hasMove = false, hasRotation = false;
        Vector2 target;
        float rotation = 0;  // degrees
    };
    MoveRequest TakeMoveRequest() { return std::exchange(m_request, MoveRequest{}); }
    // After a step: writes the body's pose to the transform if the step moved it.
    void WriteBackIfMoved();

    MoveRequest m_request;
    int m_planSlot = -1;  // this body's plan during a step (physics_detail::MovePlanner)
    // What the last step did to the body (see lastStepVelocity, stepStartVelocity).
    Vector2 m_stepVelocity;
    Vector2 m_stepStartVelocity;
    // Counts the teleports (pose set from outside the step); contact events collected before a
    // teleport no longer describe where the body is.
    uint32_t m_teleports = 0;
};

}  // namespace folio
