/*
 * Moves a figure through one velocity, m_MoveVector, which BaseFixedUpdate hands to the character
 * controller in each physics step. The movement methods do not move anything themselves: they
 * ease, pull down or set that velocity, and are meant to be called from the animator's states,
 * which BaseStart links to this object. A null `input` stands for a figure without controls. The
 * grounded flag is kept in the animator, where CheckForGrounded compares its old value with the
 * controller's new one to detect a landing.
 */
#include "player/PlayerCharacterBase.h"

#include "effects/SurfaceMarker.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiled/Tilemap.h"
#include "foundation/CharacterController2D.h"
#include "foundation/Damageable.h"
#include "foundation/SceneLinkedSMB.h"
#include "input/PlayerInputBase.h"

#include <cmath>

namespace folio {

FOLIO_REGISTER(PlayerCharacterBase) {
    type.Base<Portable>();
    type.Field("spriteRenderer", &PlayerCharacterBase::spriteRenderer);
    type.Field("hurtJumpAngle", &PlayerCharacterBase::hurtJumpAngle);
    type.Field("hurtJumpSpeed", &PlayerCharacterBase::hurtJumpSpeed);
    type.Field("flickeringDuration", &PlayerCharacterBase::flickeringDuration);
    type.Field("maxSpeed", &PlayerCharacterBase::maxSpeed);
    type.Field("groundAcceleration", &PlayerCharacterBase::groundAcceleration);
    type.Field("groundDeceleration", &PlayerCharacterBase::groundDeceleration);
    type.Field("pushingSpeedProportion", &PlayerCharacterBase::pushingSpeedProportion);
    type.Field("airborneAccelProportion", &PlayerCharacterBase::airborneAccelProportion);
    type.Field("airborneDecelProportion", &PlayerCharacterBase::airborneDecelProportion);
    type.Field("gravity", &PlayerCharacterBase::gravity);
    type.Field("jumpSpeed", &PlayerCharacterBase::jumpSpeed);
    type.Field("jumpAbortSpeedReduction", &PlayerCharacterBase::jumpAbortSpeedReduction);
    type.Field("spriteOriginallyFacesLeft", &PlayerCharacterBase::spriteOriginallyFacesLeft);
    type.Field("bulletSpeed", &PlayerCharacterBase::bulletSpeed);
    type.Field("portalBulletTemplate", &PlayerCharacterBase::portalBulletTemplate);
    type.Field("portalBulletSpawnPoint", &PlayerCharacterBase::portalBulletSpawnPoint);
    type.Field("maxHealth", &PlayerCharacterBase::maxHealth);
    type.Field("health", &PlayerCharacterBase::health);
    type.Field("healthRegenTimeout", &PlayerCharacterBase::healthRegenTimeout);
    type.Field("isHeartGenerationTimerActive", &PlayerCharacterBase::isHeartGenerationTimerActive);
    type.Field("levelFailed", &PlayerCharacterBase::levelFailed);
    type.Field("isHanging", &PlayerCharacterBase::isHanging);
    type.Field("isClimbing", &PlayerCharacterBase::isClimbing);
    type.Property<Vector2>(
        "moveVector", [](const PlayerCharacterBase& p) { return p.m_MoveVector; },
        [](PlayerCharacterBase& p, Vector2 v) { p.m_MoveVector = v; });
    // Only the sign counts when writing: -0.5 turns the figure left, while 0 and anything above
    // turn it right.
    type.Property<float>(
        "facing", [](const PlayerCharacterBase& p) { return p.GetFacing(); },
        [](PlayerCharacterBase& p, float f) { p.UpdateFacing(f < 0); });
    type.Property<std::string>(
        "surface",
        [](const PlayerCharacterBase& p) { return p.m_CurrentSurface ? p.m_CurrentSurface->surface : std::string(); },
        [](PlayerCharacterBase&, std::string) { throw FieldError{"surface is read-only"}; });
    type.Field("isClimbAttempting", &PlayerCharacterBase::isClimbAttempting);
    type.Field("climbProgress", &PlayerCharacterBase::climbProgress);
    type.Field("climbDestination", &PlayerCharacterBase::climbDestination);
    type.Operation("OnClimbProgress", &PlayerCharacterBase::OnClimbProgress);
    type.Operation("PlayFootstep", &PlayerCharacterBase::PlayFootstep);
    type.Operation("GenerateHealth", &PlayerCharacterBase::GenerateHealth);
    type.Operation("FailLevel", &PlayerCharacterBase::FailLevel);
    type.Operation("StartFlickering", &PlayerCharacterBase::StartFlickering);
    type.Operation("StopFlickering", &PlayerCharacterBase::StopFlickering);
    type.Operation("EnableInvulnerability", &PlayerCharacterBase::EnableInvulnerability);
    type.Operation("DisableInvulnerability", &PlayerCharacterBase::DisableInvulnerability);
    type.Operation("OnGravityInvert", &PlayerCharacterBase::OnGravityInvert);
    type.Operation("DestroyBullet", &PlayerCharacterBase::DestroyBullet);
}

CharacterController2D* PlayerCharacterBase::motor() const { return m_CharacterController2D.get(); }
Animator* PlayerCharacterBase::animator() const { return m_Animator.get(); }

void PlayerCharacterBase::Awake() { BaseAwake(); }

void PlayerCharacterBase::BaseAwake() {
    // Any of these components may be absent, so the methods below test for them before use.
    damageable = GetComponent<Damageable>();
    m_CharacterController2D = GetComponent<CharacterController2D>();
    m_Animator = GetComponent<Animator>();
    m_Capsule = GetComponent<CapsuleCollider2D>();
    m_Transform = transform();
    LoadHealth();
    if (damageable) {
        damageable->OnTakeDamage.AddListener([this](Damager* damager, Damageable* hurt) { OnHurt(damager, hurt); });
        damageable->OnDie.AddListener([this](Damager*, Damageable*) { OnDie(); });
    }
    CreateBulletPool();
}

void PlayerCharacterBase::Start() { BaseStart(); }

void PlayerCharacterBase::BaseStart() {
    PortableSetup();
    if (m_Animator) SceneLinkedSMB<PlayerCharacterBase>::Initialise(*m_Animator, this);
    // Start position and facing are recorded here, not in Awake, so a figure moved between the two
    // starts from where it was moved to.
    m_StartingPosition = Vector2(m_Transform->position());
    m_StartingFacingLeft = GetFacing() < 0;
    platformLayerMask = LayerMask::GetMask({"Platform"});
    playerLayer = Layers::NameToLayer("Player");
    theta = 75;
    // The same 75 degrees in radians, about 1.309; the two values have to change together.
    thetaRadian = 75 * Mathf::Deg2Rad;
    if (GameObject* muzzle = portalBulletSpawnPoint.get()) muzzle->SetActive(false);
    SetupHealthGenerationTimer();
}

void PlayerCharacterBase::Update() {
    updateHappened = true;
    UpdateClimbing();
}

void PlayerCharacterBase::FixedUpdate() { BaseFixedUpdate(); }

void PlayerCharacterBase::BaseFixedUpdate() {
    if (!m_GroundChecked) FollowGroundUntilChecked();
    // The controller takes a distance, not a velocity: 7 units/s over a step of 0.02 s is 0.14
    // units. The state callbacks run after this, so the velocity they set is carried out in the
    // next step.
    if (m_CharacterController2D) m_CharacterController2D->Move(m_MoveVector * Time::deltaTime());
    if (m_Animator) {
        m_Animator->SetFloat(m_HashHorizontalSpeedPara, m_MoveVector.x);
        m_Animator->SetFloat(m_HashVerticalSpeedPara, m_MoveVector.y);
    }
}

// Stands in for CheckForGrounded until its first run, which sets m_GroundChecked and takes over
// the grounded parameter. That first run then finds the flag already true for a figure that began
// on the ground, and reports no landing.
void PlayerCharacterBase::FollowGroundUntilChecked() {
    if (!m_CharacterController2D || !m_Animator) return;
    // The motor probes after its own move later in this step; the state machine decides before
    // that, so the probe is taken here, where the figure stands now.
    m_CharacterController2D->CheckCapsuleEndCollisions(true);
    m_Animator->SetBool(m_HashGroundedPara, m_CharacterController2D->IsGrounded());
}

// Without controls the wanted speed stays 0, so the figure brakes to a halt at groundDeceleration.
// With maxSpeed 7, full input, a multiplier of 1 and a speedScale of 0.5 the wanted speed is 3.5;
// at an acceleration of 100 and steps of 0.02 s the speed goes 0, 2, 3.5, since MoveTowards does
// not overshoot.
void PlayerCharacterBase::GroundedHorizontalMovement(bool useInput, float speedScale) {
    float wanted = 0, rate = groundDeceleration;
    if (useInput && input) {
        const InputAxis& h = input->GetHorizontal();
        wanted = h.horizontalMultiplier * h.Value * maxSpeed * speedScale;
        if (h.ReceivingInput) rate = groundAcceleration;
    }
    m_MoveVector.x = Mathf::MoveTowards(m_MoveVector.x, wanted, rate * Time::deltaTime());
}

void PlayerCharacterBase::GroundedVerticalMovement() {
    const float dt = Time::deltaTime();
    m_MoveVector.y -= gravity * dt;
    // Keeps a slight downward push that holds the figure to the ground, without letting gravity
    // pile up while it stands. With gravity 50, a step of 0.02 s and a multiplier of 3, y goes -1,
    // -2, -3 and stays there; a landing at -20 is cut to -3 at once, so walking off an edge later
    // does not begin with an old fall speed.
    const float cap = -gravity * dt * k_GroundedStickingVelocityMultiplier;
    if (m_MoveVector.y < cap) m_MoveVector.y = cap;
}

void PlayerCharacterBase::AirborneHorizontalMovement() {
    // Unlike on the ground, a figure without controls is not braked here: it keeps its horizontal
    // speed through the air, as it does during a portal transition.
    if (isInPortalTransition || !input) return;
    const InputAxis& h = input->GetHorizontal();
    const float wanted = h.horizontalMultiplier * h.Value * maxSpeed;
    const float rate =
        h.ReceivingInput ? groundAcceleration * airborneAccelProportion : groundDeceleration * airborneDecelProportion;
    m_MoveVector.x = Mathf::MoveTowards(m_MoveVector.x, wanted, rate * Time::deltaTime());
}

void PlayerCharacterBase::AirborneVerticalMovement() {
    // While hanging, each step starts again from zero, so the downward speed does not grow beyond
    // one step's gravity: -1 with gravity 50 and a step of 0.02 s.
    if (isHanging || Mathf::Approximately(m_MoveVector.y, 0)) {
        m_MoveVector.y = 0;
    } else if (m_CharacterController2D && m_CharacterController2D->IsCeilinged() && m_MoveVector.y > 0) {
        // Bumping the ceiling ends the rise at once; otherwise the figure would stick there until
        // gravity had used up the remaining speed.
        m_MoveVector.y = 0;
    }
    m_MoveVector.y -= gravity * Time::deltaTime();
}

void PlayerCharacterBase::UpdateJump() {
    if (!input) return;
    // Releasing the button early shortens the jump: with a reduction of 100 and a step of 0.02 s,
    // the rise loses 2 units/s more per step than gravity takes. Speed gained through a portal is
    // spared while isJustTeleported is set, since no held button produced it.
    if (!input->GetJump().Held && !isJustTeleported && m_MoveVector.y > 0)
        m_MoveVector.y -= jumpAbortSpeedReduction * Time::deltaTime();
}

bool PlayerCharacterBase::CheckForJumpInput() const { return input && input->GetJump().Down; }

void PlayerCharacterBase::TakeOff() {
    // Set, not added, so the downward sticking speed from the ground does not weaken the jump.
    m_MoveVector.y = jumpSpeed;
    if (!m_Animator) return;
    m_Animator->SetBool(m_HashCrouchingPara, false);
    m_Animator->SetBool(m_HashPushingPara, false);
    m_Animator->SetBool(m_HashPullingPara, false);
}

// The old flag has to be read before the new one is written, as the difference between them is
// what marks a landing. The surface is looked up before OnLanding, which may choose its sound by
// it.
bool PlayerCharacterBase::CheckForGrounded() {
    m_GroundChecked = true;
    const bool wasGrounded = m_Animator && m_Animator->GetBool(m_HashGroundedPara);
    const bool grounded = m_CharacterController2D && m_CharacterController2D->IsGrounded();
    if (grounded) {
        FindCurrentSurface();
        // The speed limit leaves out tiny drops: ground regained at -0.5 is no landing, at -5 it
        // is.
        if (!wasGrounded && m_MoveVector.y < -1.0f) OnLanding();
    } else {
        m_CurrentSurface = nullptr;
    }
    if (m_Animator) m_Animator->SetBool(m_HashGroundedPara, grounded);
    return grounded;
}

void PlayerCharacterBase::FindCurrentSurface() {
    // Uses the controller without a test, so call this only when the figure is known to be
    // grounded, as CheckForGrounded does. The second collider counts only if the first is empty.
    const auto& ground = m_CharacterController2D->GroundColliders();
    Collider2D* collider = ground[0] ? ground[0].get() : ground[1].get();
    if (!collider) return;
    // A tilemap collider knows the tile of each cell; other ground may carry a marker.
    if (const Tilemap* map = collider->GetComponent<Tilemap>()) {
        // Probes a little below the origin so as to hit the tile underfoot and not the empty cell
        // the figure stands in: with one-unit cells on whole numbers, y 3.0 gives 2.6, in the row
        // beneath. An empty cell there leaves the previous surface in place.
        const Vector2 probe = Vector2(m_Transform->position()) + Vector2{0, -0.4f};
        if (const Tile* tile = map->GetTile(map->WorldToCell(probe))) m_CurrentSurface = tile;
    } else if (const SurfaceMarker* marker = collider->GetComponent<SurfaceMarker>()) {
        m_CurrentSurface = &marker->tile();
    }
}

void PlayerCharacterBase::CheckForCrouching() {
    // Without controls the parameter keeps its last value, so a crouch is not ended here when
    // control is released.
    if (m_Animator && input) m_Animator->SetBool(m_HashCrouchingPara, input->GetVertical().Value < 0);
}

float PlayerCharacterBase::GetFacing() const {
    const SpriteRenderer* sprite = spriteRenderer.get();
    const bool flip = sprite && sprite->flipX;
    // Gives 1 for right and -1 for left. Art drawn facing right and not flipped compares false
    // with false and gives 1; art drawn facing left needs the flip to give 1. A missing renderer
    // counts as not flipped.
    return flip == spriteOriginallyFacesLeft ? 1.0f : -1.0f;
}

void PlayerCharacterBase::UpdateFacing(bool faceLeft) {
    if (SpriteRenderer* sprite = spriteRenderer.get()) sprite->flipX = faceLeft != spriteOriginallyFacesLeft;
}

// Outside pulling, an axis at zero changes nothing, so a figure that stops keeps looking the way
// it last went.
void PlayerCharacterBase::UpdateFacing() {
    if (isInPortalTransition || isClimbing || !input) return;
    const float v = input->GetHorizontal().Value;
    if (m_IsPulling) {
        // Keep looking at the crate being pulled away from.
        UpdateFacing(v >= 0);
    } else if (v < 0) {
        UpdateFacing(true);
    } else if (v > 0) {
        UpdateFacing(false);
    }
}

void PlayerCharacterBase::TeleportToColliderBottom() {
    if (!m_CharacterController2D || !m_Capsule) return;
    const Rigidbody2D* body = m_CharacterController2D->rigidbody2D();
    const Vector2 position = body ? body->position() : Vector2(m_Transform->position());
    // Takes the origin to the middle of the capsule's lower edge: from y 5 with an offset of 0.5
    // and a height of 1.8, that is 5 + 0.5 - 0.9 = 4.6.
    m_CharacterController2D->Teleport(position + m_Capsule->offset() + Vector2::down() * m_Capsule->size().y * 0.5f);
}

bool PlayerCharacterBase::IsFalling() const {
    // The speed alone is not enough, since GroundedVerticalMovement keeps y below zero on a
    // standing figure too.
    return m_MoveVector.y < 0 && !(m_Animator && m_Animator->GetBool(m_HashGroundedPara));
}

// Takes a distance, not a velocity. The climb's start and end points shift along with the figure,
// so a climb under way keeps its shape when something carries the body.
void PlayerCharacterBase::Move(Vector2 movement) {
    if (m_CharacterController2D) m_CharacterController2D->Move(movement);
    positionBeforeClimbStart += movement;
    climbDestination += movement;
}

void PlayerCharacterBase::OnGravityInvert() {
    // The first half turn, about the world's origin, takes (3, 2) to (-3, -2) and leaves the
    // figure upside down; the second, about its own position, sets it upright again without moving
    // it.
    m_Transform->RotateAround(Vector3::zero(), Vector3::forward(), 180);
    m_Transform->RotateAround(m_Transform->position(), Vector3::forward(), 180);
    // Lowers the origin by the body's height. A figure with its origin at the feet and a height of
    // 1.8 filled y 2 to 3.8, which the turn maps to -3.8 to -2, so its feet belong at -3.8.
    if (m_Capsule) m_Transform->SetPosition(m_Transform->position() - Vector3{0, m_Capsule->bounds().size().y, 0});
    // Facing and horizontal speed are both reversed to match the turned world; y is kept, so a
    // falling figure goes on falling.
    UpdateFacing(GetFacing() > 0);
    m_MoveVector.x = -m_MoveVector.x;
    // The climb's stored points are not turned with the figure here, so a climb already being
    // animated is marked for cancelling.
    if (isClimbing && climbAnimationStarted) cancelClimbing = true;
}

void PlayerCharacterBase::OnCollisionEnter2D(const Collision2D& collision) {
    if (isInPortalTransition || !collision.collider) return;
    // Touching anything other than a portal ends the state after a teleport, and with it the
    // exemption from the jump cut in UpdateJump.
    if (!collision.collider->CompareTag("Portal")) isJustTeleported = false;
}

// A body with no sounds of its own (the replay clone) takes no footsteps; the controlled
// player's do.
void PlayerCharacterBase::PlayFootstep() {}

}  // namespace folio
