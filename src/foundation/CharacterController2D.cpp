/*
 * Moves a figure by the movement gathered since the last physics step, then probes with three rays
 * below and three above to learn whether it stands on ground or touches a ceiling. Callers add to
 * the movement with Move, and FixedUpdate spends it all at once. The velocity comes from that
 * requested movement and must be set before the probes, as the ground test reads it. Both probes
 * share one hit buffer, which is emptied after each.
 */
#include "foundation/CharacterController2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "foundation/MovingGround.h"

namespace folio {

FOLIO_REGISTER(CharacterController2D) {
    type.Field("groundedLayerMask", &CharacterController2D::groundedLayerMask);
    type.Field("groundedRaycastDistance", &CharacterController2D::groundedRaycastDistance);
    // These values are results of the physics step, so data may read them but an attempt to set
    // one throws.
    type.Property<bool>("IsGrounded", [](const CharacterController2D& c) { return c.m_IsGrounded; },
                        [](CharacterController2D&, bool) { throw FieldError{"IsGrounded is read-only"}; });
    type.Property<bool>("IsCeilinged", [](const CharacterController2D& c) { return c.m_IsCeilinged; },
                        [](CharacterController2D&, bool) { throw FieldError{"IsCeilinged is read-only"}; });
    type.Property<Vector2>("Velocity", [](const CharacterController2D& c) { return c.m_Velocity; },
                           [](CharacterController2D&, Vector2) { throw FieldError{"Velocity is read-only"}; });
}

namespace {
// The displacement of the first ground collider (in slot order) that moves by itself.
const MovingGround* FirstMovingGround(const std::array<Collider2D*, 3>& ground) {
    // Empty slots are rays that found no ground; the slots run left, middle, right.
    for (Collider2D* c : ground) {
        if (!c) continue;
        for (const auto& comp : c->gameObject()->components())
            if (const auto* m = dynamic_cast<const MovingGround*>(comp.get())) return m;
    }
    return nullptr;
}
}  // namespace

void CharacterController2D::Awake() {
    m_Rigidbody2D = GetComponent<Rigidbody2D>();
    m_Capsule = GetComponent<CapsuleCollider2D>();
    m_CurrentPosition = m_PreviousPosition = m_Rigidbody2D ? m_Rigidbody2D->position() : Vector2(transform()->position());
    m_ContactFilter.useTriggers = false;
    // The mask is copied here, so a later change of groundedLayerMask does not reach the probes.
    m_ContactFilter.SetLayerMask(groundedLayerMask);
    // Rays that start inside a collider must not hit it: the probes start inside the figure.
    Physics2D::SetQueriesStartInColliders(false);
}

// Calls add up within a step: (0.1, 0) and (0, -0.2) move the figure by (0.1, -0.2).
void CharacterController2D::Move(Vector2 movement) { m_NextMovement += movement; }

void CharacterController2D::Teleport(Vector2 position) {
    const Vector2 delta = position - m_CurrentPosition;
    // Shifting the previous position by the same amount keeps the jump out of the difference
    // between the two: from 1 and 2, a teleport to 10 gives 9 and 10.
    m_PreviousPosition += delta;
    m_CurrentPosition = position;
    // A move this step may already be queued from the old position (the state callbacks run
    // after the motor's step); the teleport replaces it.
    if (m_Rigidbody2D) {
        m_Rigidbody2D->SetPosition(position);
        m_Rigidbody2D->MovePosition(position);
    }
}

void CharacterController2D::FixedUpdate() {
    if (!m_Rigidbody2D) return;
    const float dt = Time::deltaTime();
    // Starts from where the body really is, so a push or a block by the physics is taken into
    // account instead of the position asked for last time.
    m_PreviousPosition = m_Rigidbody2D->position();
    m_CurrentPosition = m_PreviousPosition + m_NextMovement;
    // The speed asked for, not the one reached: a movement of 0.1 in a step of 0.02 s gives 5,
    // even against a wall.
    m_Velocity = (m_CurrentPosition - m_PreviousPosition) / dt;
    m_Rigidbody2D->MovePosition(m_CurrentPosition);
    m_NextMovement = Vector2::zero();
    CheckCapsuleEndCollisions(true);
    CheckCapsuleEndCollisions(false);
}

void CharacterController2D::CheckCapsuleEndCollisions(bool bottom) {
    const Vector2 direction = bottom ? Vector2::down() : Vector2::up();
    const Vector2 bodyPosition = m_Rigidbody2D ? m_Rigidbody2D->position() : Vector2(transform()->position());
    float rayLength;
    if (m_Capsule) {
        const Vector2 size = m_Capsule->size(), offset = m_Capsule->offset();
        // The centre of the round end of the capsule. For a capsule 1 wide and 2 high it lies 0.5
        // from the middle; with a groundedRaycastDistance of 0.1 the rays are 0.7 long and end 0.2
        // beyond the tip.
        const Vector2 centre = bodyPosition + offset + direction * (size.y * 0.5f - size.x * 0.5f);
        m_RaycastPositions = {centre - Vector2{size.x * 0.5f, 0}, centre, centre + Vector2{size.x * 0.5f, 0}};
        rayLength = size.x * 0.5f + groundedRaycastDistance * 2.0f;
    } else {
        // Without a capsule the rays start one unit above the body's position in both directions;
        // the downward ones end groundedRaycastDistance below it.
        const Vector2 start = bodyPosition + Vector2{0, 1};
        m_RaycastPositions = {start - Vector2{0.4f, 0}, start, start + Vector2{0.4f, 0}};
        rayLength = 1.0f + groundedRaycastDistance;
    }

    for (int i = 0; i < 3; ++i) {
        const int count = Physics2D::Raycast(m_RaycastPositions[i], direction, m_ContactFilter, m_HitBuffer.data(),
                                             k_HitBufferSize, rayLength);
        if (bottom) {
            // A miss stores an empty hit, so ground from the step before is forgotten.
            m_FoundHits[i] = count > 0 ? m_HitBuffer[0] : RaycastHit2D{};
            m_GroundColliders[i] = m_FoundHits[i].collider;
        } else {
            // Earlier rays' hits stay in the slots this ray did not overwrite, and count too.
            m_IsCeilinged = false;
            // Colliders with a platform effector do not count as a ceiling.
            for (const RaycastHit2D& hit : m_HitBuffer)
                if (hit.collider && !hit.collider->HasPlatformEffector()) m_IsCeilinged = true;
        }
    }

    if (bottom) {
        Vector2 groundNormal;
        int hitCount = 0;
        for (const RaycastHit2D& hit : m_FoundHits)
            if (hit.collider) {
                // Adds up the normals of the rays that hit, so ground with different slopes gives
                // one common direction.
                groundNormal += hit.normal;
                ++hitCount;
            }
        if (hitCount > 0) groundNormal.Normalize();

        // Motion is judged against the ground: on a lift rising at 2, a figure carried up at 2 has
        // a relative speed of 0 and stays grounded.
        Vector2 relativeVelocity = m_Velocity;
        if (const MovingGround* ground = FirstMovingGround(m_GroundColliders))
            relativeVelocity = m_Velocity - ground->StepDisplacement() / Time::deltaTime();

        // No hit leaves the normal at zero, which means the figure is in the air.
        if (Mathf::Approximately(groundNormal.x, 0) && Mathf::Approximately(groundNormal.y, 0)) {
            m_IsGrounded = false;
        } else {
            // A figure moving up from its ground is not grounded even while the rays still reach
            // it, as at the start of a jump.
            m_IsGrounded = relativeVelocity.y <= 0;
            if (m_Capsule && m_FoundHits[1].collider) {
                // The middle hit must not lie too far up inside the capsule. With the lowest point
                // at 0 and a distance of 0.1, ground at 0.05 counts, but a platform at 0.3 that
                // the figure is still passing through does not.
                const float bottomY = bodyPosition.y + m_Capsule->offset().y - m_Capsule->size().y * 0.5f;
                m_IsGrounded = m_IsGrounded && m_FoundHits[1].point.y < bottomY + groundedRaycastDistance;
            }
        }
    }
    // The ceiling probe reads the whole buffer, so hits left by the ground probe would pass for a
    // ceiling.
    m_HitBuffer.fill(RaycastHit2D{});
}

}  // namespace folio
