/*
 * Moves a figure's rigid body and finds out what is under its feet and over its head. Move only
 * collects displacement; FixedUpdate turns the sum into one body move and a velocity, clears it,
 * then probes down and up. The velocity must be current before the downward probe, which compares
 * it with the speed of moving ground. Both probes share the ray positions and the hit buffer, so
 * each leaves the buffer empty for the next.
 */
#include "foundation/CharacterController2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/MovingGround.h"

namespace folio {

FOLIO_REGISTER(CharacterController2D) {
    type.Field("groundedLayerMask", &CharacterController2D::groundedLayerMask);
    type.Field("groundedRaycastDistance", &CharacterController2D::groundedRaycastDistance);
    type.Property<bool>(
        "IsGrounded", [](const CharacterController2D& c) { return c.m_IsGrounded; },
        [](CharacterController2D&, bool) { throw FieldError{"IsGrounded is read-only"}; });
    type.Property<bool>(
        "IsCeilinged", [](const CharacterController2D& c) { return c.m_IsCeilinged; },
        [](CharacterController2D&, bool) { throw FieldError{"IsCeilinged is read-only"}; });
    type.Property<Vector2>(
        "Velocity", [](const CharacterController2D& c) { return c.m_Velocity; },
        [](CharacterController2D&, Vector2) { throw FieldError{"Velocity is read-only"}; });
}

Rigidbody2D* CharacterController2D::rigidbody2D() const { return m_Rigidbody2D.get(); }

const MovingGround* CharacterController2D::FirstMovingGround() {
    for (int ray = 0; ray < 3; ++ray)
        if (const MovingGround* ground = MovingGroundUnder(ray)) return ground;
    return nullptr;
}

const MovingGround* CharacterController2D::MovingGroundUnder(int ray) {
    Collider2D* collider = m_GroundColliders[ray].get();
    if (!collider) return nullptr;
    MovingGroundLookup& lookup = m_MovingGrounds[ray];
    // The search through the components is repeated only for a new collider or a destroyed ground,
    // so "nothing found" is remembered too. The raw ground pointer is used only while the owner
    // reference is alive.
    if (lookup.collider.get() != collider || (lookup.ground && !lookup.owner)) {
        lookup = MovingGroundLookup{collider, nullptr, nullptr};
        for (const auto& component : collider->gameObject()->components())
            if (const auto* ground = dynamic_cast<const MovingGround*>(component.get())) {
                lookup.owner = component.get();
                lookup.ground = ground;
                break;
            }
    }
    return lookup.owner ? lookup.ground : nullptr;
}

void CharacterController2D::Awake() {
    m_Rigidbody2D = GetComponent<Rigidbody2D>();
    m_Capsule = GetComponent<CapsuleCollider2D>();
    m_CurrentPosition = m_PreviousPosition =
        m_Rigidbody2D ? m_Rigidbody2D->position() : Vector2(transform()->position());
    m_ContactFilter.useTriggers = false;
    // The mask is copied here, so a later change of groundedLayerMask does not reach the probes by
    // itself.
    m_ContactFilter.SetLayerMask(groundedLayerMask);
    // Rays that start inside a collider must not hit it: the probes start inside the figure.
    Physics2D::SetQueriesStartInColliders(false);
}

void CharacterController2D::Move(Vector2 movement) { m_NextMovement += movement; }

void CharacterController2D::Teleport(Vector2 position) {
    // Both remembered positions shift alike: from 0 and 0.1, a teleport to 5 gives 4.9 and 5.
    // Displacement already collected by Move is kept and applied from the new place.
    const Vector2 delta = position - m_CurrentPosition;
    m_PreviousPosition += delta;
    m_CurrentPosition = position;
    // A move this step may already be queued from the old position (the state callbacks run
    // after the motor's step); the teleport replaces it.
    if (Rigidbody2D* body = m_Rigidbody2D.get()) {
        body->SetPosition(position);
        body->MovePosition(position);
    }
}

void CharacterController2D::FixedUpdate() {
    Rigidbody2D* body = m_Rigidbody2D.get();
    if (!body) return;
    const float dt = Time::deltaTime();
    m_PreviousPosition = body->position();
    m_CurrentPosition = m_PreviousPosition + m_NextMovement;
    // This is the requested speed, not what collisions allow: 0.1 units in a 0.02 s step give 5
    // units per second even against a wall.
    m_Velocity = (m_CurrentPosition - m_PreviousPosition) / dt;
    body->MovePosition(m_CurrentPosition);
    m_NextMovement = Vector2::zero();
    CheckCapsuleEndCollisions(true);
    CheckCapsuleEndCollisions(false);
}

void CharacterController2D::CheckCapsuleEndCollisions(bool bottom) {
    const Vector2 direction = bottom ? Vector2::down() : Vector2::up();
    Rigidbody2D* body = m_Rigidbody2D.get();
    const CapsuleCollider2D* capsule = m_Capsule.get();
    const Vector2 bodyPosition = body ? body->position() : Vector2(transform()->position());
    float rayLength;
    if (capsule) {
        const Vector2 size = capsule->size(), offset = capsule->offset();
        // The centre of the capsule's end circle. With size (1, 2), offset (0, 1), the body at the
        // origin and a groundedRaycastDistance of 0.1, the downward rays start at y = 0.5 and are
        // 0.5 + 0.2 = 0.7 long, ending 0.2 below the capsule.
        const Vector2 centre = bodyPosition + offset + direction * (size.y * 0.5f - size.x * 0.5f);
        m_RaycastPositions = {centre - Vector2{size.x * 0.5f, 0}, centre, centre + Vector2{size.x * 0.5f, 0}};
        rayLength = size.x * 0.5f + groundedRaycastDistance * 2.0f;
    } else {
        const Vector2 start = bodyPosition + Vector2{0, 1};
        m_RaycastPositions = {start - Vector2{0.4f, 0}, start, start + Vector2{0.4f, 0}};
        rayLength = 1.0f + groundedRaycastDistance;
    }

    for (int i = 0; i < 3; ++i) {
        const int count = Physics2D::Raycast(m_RaycastPositions[i], direction, m_ContactFilter, m_HitBuffer.data(),
                                             k_HitBufferSize, rayLength);
        if (bottom) {
            // A ray without a hit stores an empty one, which also clears its ground collider from
            // the step before.
            m_FoundHits[i] = count > 0 ? m_HitBuffer[0] : RaycastHit2D{};
            m_GroundColliders[i] = m_FoundHits[i].collider;
        } else {
            // Earlier rays' hits stay in the slots this ray did not overwrite, and count too.
            m_IsCeilinged = false;
            for (const RaycastHit2D& hit : m_HitBuffer)
                if (hit.collider && !hit.collider->HasPlatformEffector()) m_IsCeilinged = true;
        }
    }

    if (bottom) {
        Vector2 groundNormal;
        int hitCount = 0;
        for (const RaycastHit2D& hit : m_FoundHits)
            if (hit.collider) {
                groundNormal += hit.normal;
                ++hitCount;
            }
        if (hitCount > 0) groundNormal.Normalize();

        Vector2 relativeVelocity = m_Velocity;
        // On a lift rising 0.04 units per 0.02 s step, a figure carried up at 2 units per second
        // has a relative speed of 0 and stays grounded; by its own velocity it would count as
        // rising.
        if (const MovingGround* ground = FirstMovingGround())
            relativeVelocity = m_Velocity - ground->StepDisplacement() / Time::deltaTime();

        // A zero normal means that no ray hit or that the normals cancelled out.
        if (Mathf::Approximately(groundNormal.x, 0) && Mathf::Approximately(groundNormal.y, 0)) {
            m_IsGrounded = false;
        } else {
            // Moving up relative to the ground counts as leaving it, even while the rays still
            // reach the floor at the start of a jump.
            m_IsGrounded = relativeVelocity.y <= 0;
            if (capsule && m_FoundHits[1].collider) {
                const float bottomY = bodyPosition.y + capsule->offset().y - capsule->size().y * 0.5f;
                // For a capsule whose bottom is at y = 0, a middle hit at 0.05 passes and one at
                // 0.2 does not.
                m_IsGrounded = m_IsGrounded && m_FoundHits[1].point.y < bottomY + groundedRaycastDistance;
            }
        }
    }
    // Emptied so that the upward probe does not take ground hits for a ceiling.
    m_HitBuffer.fill(RaycastHit2D{});
}

}  // namespace folio
