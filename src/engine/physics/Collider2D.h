#pragma once
// Base of the 2D colliders (BoxCollider2D, CircleCollider2D, CapsuleCollider2D,
// PolygonCollider2D, EdgeCollider2D, TilemapCollider2D, CompositeCollider2D).
//
// A collider is in the physics world while it is enabled and its object is active. It attaches
// to the nearest enabled Rigidbody2D on its object or a parent; without one it gets an implicit
// static body of its own at its object's transform. Its shapes follow its transform at once:
// moving, turning or scaling the object (or a parent) moves or rebuilds them before the next
// query. Geometry is given in the object's local frame (offset included) and scaled with it.
//
// Contacts and triggers: after each physics step the world calls, on every enabled component
// of the collider's object and (if different) of its body's object, OnCollisionEnter2D /
// Stay2D / Exit2D with a Collision2D, or OnTriggerEnter2D / Stay2D / Exit2D with the other
// collider when either collider is a trigger. Disabling a collider, deactivating or destroying
// its object ends its contacts at once: during a frame the other side hears Exit right then
// (outside the frame loop, at the next step; see PhysicsWorld::callbacksOnDisable).
//
// Document fields shared by every collider (see Collider2D.cpp):
//   "offset" [x, y]        shift of the shape in the object's local frame (units); default 0
//   "isTrigger" bool       a sensor: reports overlaps, never pushes; default false
//   "usedByEffector" bool  a PlatformEffector2D on the object makes this collider one-way
//   "density" number       kg/unit², only shapes the mass distribution (Rigidbody2D.mass rules)
//   "sharedMaterial" {"friction": f, "bounciness": b}   default friction 0.4, bounciness 0

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

#include <memory>
#include <vector>

class b2Body;
class b2Fixture;

namespace folio {

class PhysicsWorld;
class PlatformEffector2D;
class Rigidbody2D;

namespace physics_detail {
class ContactTracker;
class ShapeSink;
struct Pose2D;
struct ContactPair;
struct ColliderFrame {
    float ox = 0, oy = 0;    // local origin, in the body frame
    float exx = 1, exy = 0;  // local x axis (scaled), in the body frame
    float eyx = 0, eyy = 1;  // local y axis (scaled), in the body frame
    bool NearlyEquals(const ColliderFrame& o) const;
};
}  // namespace physics_detail

class Collider2D : public Component, private TransformObserver {
    FOLIO_TYPE(Collider2D)

public:
    ~Collider2D() override;

    // -- Shared fields --
    Vector2 offset() const { return m_offset; }
    void SetOffset(Vector2 offset);
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    bool usedByEffector() const { return m_usedByEffector; }
    void SetUsedByEffector(bool used);
    float density() const { return m_density; }
    void SetDensity(float density);
    const PhysicsMaterial2D& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(const PhysicsMaterial2D& material);
    float friction() const { return m_material.friction; }
    float bounciness() const { return m_material.bounciness; }

    // -- State --
    // In the world (enabled on an active object) with at least its body; shapes may be none.
    bool isAttached() const { return m_body != nullptr; }
    // The Rigidbody2D this collider moves with; null for a static collider (no body, or
    // detached).
    Rigidbody2D* attachedRigidbody() const { return m_rigidbody; }
    // Box2D shapes the collider currently has (a capsule has 3, a box 1, a merged tilemap one
    // per outline).
    int shapeCount() const { return static_cast<int>(m_fixtures.size()); }
    // The world-space axis-aligned box around the shapes as they are now (no contact margin).
    // Centre at the object's position and zero size when the collider has no shapes.
    Bounds bounds() const;
    // A one-way platform: usedByEffector and an enabled PlatformEffector2D on the object.
    bool HasPlatformEffector() const;
    PlatformEffector2D* platformEffector() const;

    // -- Queries --
    bool OverlapPoint(Vector2 point) const;
    // Touching after the last physics step (triggers included: an overlap counts).
    bool IsTouching(const Collider2D* other) const;
    bool IsTouching(const ContactFilter2D& filter) const;
    bool IsTouchingLayers(LayerMask mask = LayerMask::Everything()) const;
    // Contact points of the last step (solid contacts only; triggers have no points), oriented
    // as in Collision2D.h: `collider` is the other one. Returns how many were written.
    int GetContacts(ContactPoint2D* out, int size) const;
    int GetContacts(const ContactFilter2D& filter, ContactPoint2D* out, int size) const;
    // The colliders in contact or overlapping (triggers per the filter), each once.
    int GetContacts(const ContactFilter2D& filter, Collider2D** out, int size) const;

    // Builds the shapes again from the current fields (nothing while detached). Setters do it
    // themselves; call it after changing data the collider reads from elsewhere.
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider2D();
    // Emits the shapes, in the object's local frame, offset included.
    virtual void BuildShapes(physics_detail::ShapeSink& sink) const = 0;
    // A shared geometry field (offset) changed; rebuilds by default.
    virtual void OnGeometryChanged() { Rebuild(); }

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class PlatformEffector2D;
    friend class physics_detail::ContactTracker;  // keeps m_pairs

    void OnTransformChanged() override;
    // The nearest enabled Rigidbody2D on this object or a parent, or null.
    Rigidbody2D* FindRigidbody() const;
    // Enabled on an object whose whole parent chain is active.
    bool ShouldBeAttached() const;
    void Attach();
    // `keepContacts`: the collider re-attaches right away (another body took it); its contact
    // pairs stay and are re-judged after the next step instead of ending now.
    void Detach(bool keepContacts);
    void CreateShapes();
    void DestroyShapes();
    physics_detail::ColliderFrame ComputeFrame() const;
    void RefreshEffector();
    // The implicit static body's pose check (see Rigidbody2D::AcceptPose).
    bool AcceptStaticPose(const physics_detail::Pose2D& pose);
    // For a trigger whose frame changed: the new geometry in place; false when it must be
    // built anew.
    bool ReshapeTrigger(const physics_detail::ColliderFrame& frame);

    Vector2 m_offset;
    bool m_isTrigger = false;
    bool m_usedByEffector = false;
    float m_density;
    PhysicsMaterial2D m_material;

    // While attached:
    PhysicsWorld* m_world = nullptr;
    Rigidbody2D* m_rigidbody = nullptr;
    b2Body* m_body = nullptr;
    bool m_ownsBody = false;  // the implicit static body
    std::vector<b2Fixture*> m_fixtures;
    physics_detail::ColliderFrame m_frame;
    bool m_poseRefused = false;   // the implicit static body sits out (see AcceptStaticPose)
    bool m_shapeRefused = false;  // the last build left geometry out
    int m_filterLayer = 0;        // the object's layer when the shapes were last filtered
    Ref<PlatformEffector2D> m_effector;
    std::vector<std::shared_ptr<physics_detail::ContactPair>> m_pairs;  // in order of beginning
};

}  // namespace folio
