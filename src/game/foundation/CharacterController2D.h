#pragma once
// The motor under every walking figure. Once per physics step it moves its rigid body by the
// displacement requested since the last step, then probes the ground below and the ceiling
// above with three parallel rays each (left, middle, right of the capsule's end circle) and
// publishes IsGrounded, IsCeilinged, the ground colliders and the body's velocity. Results
// change only in its physics step and hold between steps.

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"

#include <array>

namespace folio {

class Rigidbody2D;
class CapsuleCollider2D;
class Collider2D;
class MovingGround;

class CharacterController2D : public Component {
    FOLIO_TYPE(CharacterController2D)
public:
    // Layers that count as ground or ceiling.
    LayerMask groundedLayerMask;
    // Extra reach of the probe rays, units.
    float groundedRaycastDistance = 0.1f;

    bool IsGrounded() const { return m_IsGrounded; }
    bool IsCeilinged() const { return m_IsCeilinged; }
    // (position after the last step's move - position before it) / step time, units per second.
    Vector2 Velocity() const { return m_Velocity; }
    Rigidbody2D* rigidbody2D() const;
    // The collider under each of the three downward rays (left, middle, right) at the last
    // step, or null (also once it has been destroyed).
    const std::array<Ref<Collider2D>, 3>& GroundColliders() const { return m_GroundColliders; }
    const ContactFilter2D& ContactFilter() const { return m_ContactFilter; }

    // Adds to the displacement of the next physics step (world units). Callers pass
    // velocity x step time once per step; several calls in one step add up.
    void Move(Vector2 movement);
    // Moves the body to `position` at once; the next step's velocity ignores the jump.
    void Teleport(Vector2 position);
    // The probe below (true) or above (false).
    void CheckCapsuleEndCollisions(bool bottom);

    void Awake() override;
    void FixedUpdate() override;

private:
    static constexpr int k_HitBufferSize = 5;

    // The moving ground found on the object of one ray's ground collider. Looked up when that
    // collider changes, and again if the moving ground found has been destroyed since.
    struct MovingGroundLookup {
        Ref<Collider2D> collider;
        Ref<Component> owner;  // the component that is the moving ground
        const MovingGround* ground = nullptr;
    };
    // The first ground collider (in ray order) that moves by itself, or null.
    const MovingGround* FirstMovingGround();
    const MovingGround* MovingGroundUnder(int ray);

    Ref<Rigidbody2D> m_Rigidbody2D;
    Ref<CapsuleCollider2D> m_Capsule;
    Vector2 m_PreviousPosition, m_CurrentPosition, m_NextMovement;
    ContactFilter2D m_ContactFilter;
    // Both hold the colliders of this step's rays and are read only within the probe that
    // filled them.
    std::array<RaycastHit2D, k_HitBufferSize> m_HitBuffer{};
    std::array<RaycastHit2D, 3> m_FoundHits{};
    std::array<Ref<Collider2D>, 3> m_GroundColliders{};
    std::array<MovingGroundLookup, 3> m_MovingGrounds{};
    std::array<Vector2, 3> m_RaycastPositions{};
    bool m_IsGrounded = false;
    bool m_IsCeilinged = false;
    Vector2 m_Velocity;
};

}  // namespace folio
