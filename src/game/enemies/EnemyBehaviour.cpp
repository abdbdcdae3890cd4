/*
 * Moves an enemy, lets it spot, chase, bite and shoot the player, and reacts to its damage events.
 * FixedUpdate applies one move vector that the other methods write, and runs down the sight and
 * fire timers; the forward vector decides where speed, obstacle probes and view cone point. Checks
 * such as ScanForPlayer set animator triggers, and the animator's state callbacks call back into
 * these methods. Awake caches the components that the rest relies on, and Start measures the body
 * box used by the ledge probe and the hit spark.
 */
#include "enemies/EnemyBehaviour.h"

#include "effects/CameraShaker.h"
#include "effects/VFXController.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/BulletPool.h"
#include "foundation/CharacterController2D.h"
#include "foundation/Damageable.h"
#include "foundation/Damager.h"
#include "foundation/RandomAudioPlayer.h"
#include "foundation/SceneLinkedSMB.h"
#include "input/PlayerInput.h"
#include "player/PlayerCharacter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace folio {

namespace {
constexpr int k_HashSpotted = Animator::StringToHash("Spotted");
constexpr int k_HashTargetLost = Animator::StringToHash("TargetLost");
constexpr int k_HashMeleeAttack = Animator::StringToHash("MeleeAttack");
constexpr int k_HashShooting = Animator::StringToHash("Shooting");
constexpr int k_HashHit = Animator::StringToHash("Hit");
constexpr int k_HashDeath = Animator::StringToHash("Death");
constexpr int k_HashGrounded = Animator::StringToHash("Grounded");
// Angles are measured through an arc cosine in floats: a target placed exactly on the cone's
// border comes out a few millionths of a degree either side of it, and must count as inside.
constexpr float k_ConeBorderTolerance = 1e-3f;
constexpr float k_FlickerAlpha = 0.2f;
constexpr float k_HitShakeAmount = 0.15f;
constexpr float k_HitShakeTime = 0.3f;
constexpr int k_BulletPoolSize = 8;
// Colliders an enemy's body may have; more are left out of its bounds.
constexpr size_t k_MaxBodyColliders = 16;

// Runtime state shown to the scenario runner and tests; documents may not set it.
template <class V>
std::function<void(EnemyBehaviour&, V)> ReadOnly(const char* name) {
    // The closure keeps only the pointer, so `name` must outlive the registration; the callers
    // pass string literals.
    return [name](EnemyBehaviour&, V) { throw FieldError{std::string(name) + " is read-only"}; };
}

// Zero counts as positive, so the result can always serve as a direction.
float SignOrOne(float v) { return v < 0 ? -1.0f : 1.0f; }

// Positive degrees turn counter-clockwise: (1, 0) by 90 gives (0, 1).
Vector2 Rotated(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void Play(const Ref<RandomAudioPlayer>& player) {
    if (RandomAudioPlayer* p = player.get()) p->PlayRandomSound(nullptr);
}
}  // namespace

FOLIO_REGISTER(EnemyBehaviour) {
    type.Field("spriteFaceLeft", &EnemyBehaviour::spriteFaceLeft);
    type.Field("speed", &EnemyBehaviour::speed);
    type.Field("gravity", &EnemyBehaviour::gravity);
    type.Field("projectileTemplate", &EnemyBehaviour::projectileTemplate);
    type.Field("viewDirection", &EnemyBehaviour::viewDirection);
    type.Field("viewFov", &EnemyBehaviour::viewFov);
    type.Field("viewDistance", &EnemyBehaviour::viewDistance);
    type.Field("timeBeforeTargetLost", &EnemyBehaviour::timeBeforeTargetLost);
    type.Field("meleeRange", &EnemyBehaviour::meleeRange);
    type.Field("meleeDamager", &EnemyBehaviour::meleeDamager);
    type.Field("contactDamager", &EnemyBehaviour::contactDamager);
    type.Field("attackDash", &EnemyBehaviour::attackDash);
    type.Field("attackForce", &EnemyBehaviour::attackForce);
    type.Field("shootingOrigin", &EnemyBehaviour::shootingOrigin);
    type.Field("shootingAudio", &EnemyBehaviour::shootingAudio);
    type.Field("meleeAttackAudio", &EnemyBehaviour::meleeAttackAudio);
    type.Field("dieAudio", &EnemyBehaviour::dieAudio);
    type.Field("footStepAudio", &EnemyBehaviour::footStepAudio);
    type.Field("hitAudio", &EnemyBehaviour::hitAudio);
    type.Field("flickeringDuration", &EnemyBehaviour::flickeringDuration);
    type.Property<Vector3>(
        "moveVector", [](const EnemyBehaviour& e) { return e.m_MoveVector; }, ReadOnly<Vector3>("moveVector"));
    type.Property<bool>(
        "hasTarget", [](const EnemyBehaviour& e) { return e.Target() != nullptr; }, ReadOnly<bool>("hasTarget"));
    type.Property<bool>(
        "dead", [](const EnemyBehaviour& e) { return e.m_Dead; }, ReadOnly<bool>("dead"));
    type.Operation("SetHorizontalSpeed", &EnemyBehaviour::SetHorizontalSpeed);
    type.Operation("SetFacingData", &EnemyBehaviour::SetFacingData);
    type.Operation("UpdateFacing", &EnemyBehaviour::UpdateFacing);
    type.Operation("ScanForPlayer", &EnemyBehaviour::ScanForPlayer);
    type.Operation("OrientToTarget", &EnemyBehaviour::OrientToTarget);
    type.Operation("CheckTargetStillVisible", &EnemyBehaviour::CheckTargetStillVisible);
    type.Operation("ForgetTarget", &EnemyBehaviour::ForgetTarget);
    type.Operation("RememberTargetPos", &EnemyBehaviour::RememberTargetPos);
    type.Operation("CheckMeleeAttack", &EnemyBehaviour::CheckMeleeAttack);
    type.Operation("StartAttack", &EnemyBehaviour::StartAttack);
    type.Operation("EndAttack", &EnemyBehaviour::EndAttack);
    type.Operation("CheckShootingTimer", &EnemyBehaviour::CheckShootingTimer);
    type.Operation("Shooting", &EnemyBehaviour::Shooting);
    type.Operation("DisableDamage", &EnemyBehaviour::DisableDamage);
    type.Operation("PlayFootStep", &EnemyBehaviour::PlayFootStep);
}

void EnemyBehaviour::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_CharacterController2D = GetComponent<CharacterController2D>();
    m_Collider = GetComponent<Collider2D>();
    m_Animator = GetComponent<Animator>();
    if (SpriteRenderer* sprite = m_SpriteRenderer.get()) m_OriginalColor = sprite->color;
    if (projectileTemplate) m_BulletPool = BulletPool::GetObjectPool(projectileTemplate, k_BulletPoolSize);
    // Forward must match what is shown. Art facing left starts at -1, and a sprite already flipped
    // in its document turns that back to +1.
    m_SpriteForward = Vector2{spriteFaceLeft ? -1.0f : 1.0f, 0};
    if (SpriteFlipped()) m_SpriteForward = -m_SpriteForward;
    if (Damageable* health = GetComponent<Damageable>()) {
        // The listener holds a Ref instead of `this`, so an event raised after the enemy has gone
        // does nothing.
        health->OnTakeDamage.AddListener([self = Ref<EnemyBehaviour>(this)](Damager* d, Damageable* h) {
            if (EnemyBehaviour* e = self.get()) e->Hit(d, h);
        });
        health->OnDie.AddListener([self = Ref<EnemyBehaviour>(this)](Damager* d, Damageable* h) {
            if (EnemyBehaviour* e = self.get()) e->Die(d, h);
        });
    }
    if (meleeDamager) EndAttack();
}

void EnemyBehaviour::OnEnable() {
    // Undoes what an earlier life may have left behind: a bite cut short, the dead flag, and the
    // body collider that Die switched off.
    if (meleeDamager) EndAttack();
    m_Dead = false;
    if (Collider2D* body = m_Collider.get()) body->SetEnabled(true);
}

void EnemyBehaviour::Start() {
    BindStateCallbacks();
    // The body's colliders in local space, grown from the pivot so the box always holds it.
    m_LocalBounds = Bounds{};
    CharacterController2D* motor = m_CharacterController2D.get();
    if (Rigidbody2D* body = motor ? motor->rigidbody2D() : nullptr) {
        const auto& colliders = body->attachedColliders();
        const size_t count = std::min(colliders.size(), k_MaxBodyColliders);
        Vector3 lo, hi;
        for (size_t i = 0; i < count; ++i) {
            const Bounds world = colliders[i]->bounds();
            // Minimum and maximum are taken over both corners because a negative scale swaps them
            // in local space. A lone collider from y = 0.2 to 1.0 gives a box from 0 to 1.0, so
            // centre and extent are both 0.5.
            for (const Vector3& corner : {world.min(), world.max()}) {
                const Vector3 local = transform()->InverseTransformPoint(corner);
                lo = {std::min(lo.x, local.x), std::min(lo.y, local.y), 0};
                hi = {std::max(hi.x, local.x), std::max(hi.y, local.y), 0};
            }
        }
        m_LocalBounds.center = (lo + hi) * 0.5f;
        m_LocalBounds.extents = (hi - lo) * 0.5f;
    }
    m_Filter = ContactFilter2D{};
    // The obstacle probes see the same layers that the motor treats as ground.
    if (motor) m_Filter.SetLayerMask(motor->groundedLayerMask);
    // Kept as the unmirrored reference; StartAttack starts from it each time, since mirroring the
    // current position would swap sides at every bite.
    if (Damager* melee = meleeDamager.get()) m_LocalDamagerPosition = melee->transform()->localPosition();
}

void EnemyBehaviour::BindStateCallbacks() {
    if (Animator* animator = m_Animator.get()) SceneLinkedSMB<EnemyBehaviour>::Initialise(*animator, this);
}

void EnemyBehaviour::FixedUpdate() {
    // Death freezes movement, both timers and the Grounded flag.
    if (m_Dead) return;
    const float dt = Time::deltaTime();
    // `gravity` is both the acceleration and the fastest fall: with gravity 10 and a step of 0.02,
    // -9.9 would become -10.1 and is held at -10. Landing does not reset y, so a standing enemy
    // keeps being pushed down.
    m_MoveVector.y = std::max(m_MoveVector.y - gravity * dt, -gravity);
    if (CharacterController2D* motor = m_CharacterController2D.get()) {
        motor->Move(Vector2{m_MoveVector.x * dt, m_MoveVector.y * dt});
        motor->CheckCapsuleEndCollisions(true);
        // A hit throws the enemy upwards, and it may still count as grounded in the first steps.
        // Waiting until it moves down keeps the knockback from ending before it has begun.
        if (m_KnockedBack && m_MoveVector.y < 0 && motor->IsGrounded()) {
            m_KnockedBack = false;
            m_MoveVector.x = 0;
        }
    }
    // A timer may end slightly below zero, so its readers compare against 0 and never test for
    // equality.
    if (m_TimeSinceLastTargetView > 0) m_TimeSinceLastTargetView -= dt;
    if (m_FireTimer > 0) m_FireTimer -= dt;
    if (Animator* animator = m_Animator.get()) {
        CharacterController2D* motor = m_CharacterController2D.get();
        animator->SetBool(k_HashGrounded, motor && motor->IsGrounded());
    }
}

// Positive means forward: 2 gives x = -2 when facing left. The vertical part is left alone.
void EnemyBehaviour::SetHorizontalSpeed(float horizontalSpeed) { m_MoveVector.x = m_SpriteForward.x * horizontalSpeed; }

// Returns true for a wall ahead within the distance, or for missing ground under the front edge.
// Without a collider nothing is tested and the way counts as free.
bool EnemyBehaviour::CheckForObstacle(float forwardDistance) {
    Collider2D* body = m_Collider.get();
    if (!body) return false;
    RaycastHit2D hit[1];
    const Bounds bounds = body->bounds();
    // Smaller than half the height by 0.2 so that the circle clears the floor: half height 0.5
    // gives radius 0.3. Very low bodies stop at 0.01, which keeps the radius positive.
    const float radius = std::max(bounds.extents.y - 0.2f, 0.01f);
    if (Physics2D::CircleCast(Vector2(bounds.center), radius, m_SpriteForward, m_Filter, hit, 1, forwardDistance) > 0)
        return true;
    const Vector3 own = transform()->position();
    // Starts at the body's front edge at centre height and looks 0.2 past its bottom; with a half
    // height of 0.5 the cast is 0.7 long. Finding nothing means a ledge, so an enemy high in the
    // air also reports an obstacle.
    const Vector2 edge = Vector2(own) + Vector2(m_LocalBounds.center) + m_SpriteForward * m_LocalBounds.extents.x;
    return Physics2D::CircleCast(edge, 0.1f, Vector2::down(), m_Filter, hit, 1, m_LocalBounds.extents.y + 0.2f) == 0;
}

bool EnemyBehaviour::SpriteFlipped() const {
    const SpriteRenderer* sprite = m_SpriteRenderer.get();
    return sprite && sprite->flipX;
}

void EnemyBehaviour::SetFacingData(int facing) {
    // Any other value, 0 included, leaves the facing as it is.
    if (facing != 1 && facing != -1) return;
    // The art faces one way; showing the other way is a flip.
    if (SpriteRenderer* sprite = m_SpriteRenderer.get()) sprite->flipX = (facing == 1) == spriteFaceLeft;
    m_SpriteForward = Vector2{static_cast<float>(facing), 0};
}

void EnemyBehaviour::SetMoveVector(Vector2 velocity) { m_MoveVector = Vector3{velocity.x, velocity.y, 0}; }

// With no horizontal movement the last facing stays.
void EnemyBehaviour::UpdateFacing() {
    if (m_MoveVector.x < 0) SetFacingData(-1);
    else if (m_MoveVector.x > 0) SetFacingData(1);
}

Vector2 EnemyBehaviour::ConeAxis(float angle) const { return Rotated(m_SpriteForward, angle); }

bool EnemyBehaviour::InCone(Vector2 axis, Vector2 offset) const {
    // The angle is unsigned, so half the field of view lies on either side of the axis: 90 degrees
    // accepts up to 45 each way.
    return Vector2::Angle(axis, offset) <= viewFov * 0.5f + k_ConeBorderTolerance;
}

void EnemyBehaviour::ScanForPlayer() {
    const PlayerInput* input = PlayerInput::Instance();
    PlayerCharacter* player = PlayerCharacter::PlayerInstance();
    // A player whose input control is released, as during a faded teleport, is not spotted.
    if (!input || !input->HaveControl() || !player) return;
    const Vector3 offset = player->transform()->position() - transform()->position();
    if (offset.sqrMagnitude() > viewDistance * viewDistance) return;
    // The sign mirrors the tilt along with the facing. A viewDirection of 30 looks up by 30
    // degrees both ways: facing left, (-1, 0) is turned by -30, which also gives y = 0.5.
    if (!InCone(ConeAxis(SignOrOne(m_SpriteForward.x) * viewDirection), Vector2(offset))) return;
    m_Target = player->transform();
    // Starts the grace period full, or the first visibility check could drop the target at once.
    m_TimeSinceLastTargetView = timeBeforeTargetLost;
    if (Animator* animator = m_Animator.get()) animator->SetTrigger(k_HashSpotted);
}

void EnemyBehaviour::OrientToTarget() {
    Transform* target = m_Target.get();
    if (!target) return;
    const Vector2 toTarget = Vector2(target->position() - transform()->position());
    // SetFacingData takes exactly 1 or -1, and a bare cast would cut 0.999 to 0, hence the
    // rounding. A target straight above gives a dot product of 0 and causes no turn.
    if (Vector2::Dot(toTarget, m_SpriteForward) < 0) SetFacingData(static_cast<int>(std::round(-m_SpriteForward.x)));
}

void EnemyBehaviour::CheckTargetStillVisible() {
    Transform* target = m_Target.get();
    if (!target) return;
    const Vector3 offset = target->position() - transform()->position();
    // Keeping sight needs the target strictly within reach, where spotting takes the border too.
    if (offset.sqrMagnitude() < viewDistance * viewDistance &&
        InCone(ConeAxis(SignOrOne(m_SpriteForward.x) * viewDirection), Vector2(offset)))
        m_TimeSinceLastTargetView = timeBeforeTargetLost;
    // An unseen target is kept until the time since its last sighting reaches
    // timeBeforeTargetLost, counted down in FixedUpdate. A setting of 0 drops it even while it is
    // in view.
    if (m_TimeSinceLastTargetView <= 0) ForgetTarget();
}

void EnemyBehaviour::ForgetTarget() {
    if (Animator* animator = m_Animator.get()) animator->SetTrigger(k_HashTargetLost);
    m_Target = nullptr;
}

// Fixes the aim at this moment, so the shot goes to where the target was and not to where it has
// moved since. Without a target the previous aim stays.
void EnemyBehaviour::RememberTargetPos() {
    if (Transform* target = m_Target.get()) m_TargetShootPosition = target->position();
}

void EnemyBehaviour::CheckMeleeAttack() {
    Transform* target = m_Target.get();
    if (!target) return;
    // Compares squares to spare the root; a target exactly at meleeRange is still out of reach.
    if ((target->position() - transform()->position()).sqrMagnitude() < meleeRange * meleeRange) {
        if (Animator* animator = m_Animator.get()) animator->SetTrigger(k_HashMeleeAttack);
        Play(meleeAttackAudio);
    }
}

void EnemyBehaviour::StartAttack() {
    Damager* melee = meleeDamager.get();
    if (!melee) return;
    Vector3 local = m_LocalDamagerPosition;
    if (SpriteFlipped()) local.x = -local.x;
    melee->transform()->SetLocalPosition(local);
    melee->EnableDamage();
    melee->gameObject()->SetActive(true);
    // The dash replaces the whole move vector, fall speed included. A force of (5, 1) facing left
    // gives (-5, 1).
    if (attackDash) m_MoveVector = Vector3{m_SpriteForward.x * attackForce.x, attackForce.y, 0};
}

void EnemyBehaviour::EndAttack() {
    Damager* melee = meleeDamager.get();
    if (!melee) return;
    // The bite's object stays inactive between attacks; StartAttack is what activates it again.
    melee->gameObject()->SetActive(false);
    melee->DisableDamage();
}

void EnemyBehaviour::CheckShootingTimer() {
    // Only starts the shooting animation; the bullet itself leaves in Shooting. The cooldown set
    // below is therefore the shortest gap between two triggers.
    if (m_FireTimer > 0 || !m_Target) return;
    if (Animator* animator = m_Animator.get()) animator->SetTrigger(k_HashShooting);
    Play(shootingAudio);
    m_FireTimer = k_FireCooldown;
}

void EnemyBehaviour::Shooting() {
    BulletPool* pool = m_BulletPool.get();
    Transform* muzzle = shootingOrigin.get();
    if (!pool || !muzzle) return;
    // The muzzle is placed for the art's own facing and does not turn with the sprite's flip.
    Vector3 local = muzzle->localPosition();
    if (SpriteFlipped()) local.x = -local.x;
    // The muzzle's local position is measured in its parent's space, so the mirrored point has to
    // be converted from there.
    const Transform* frame = muzzle->parent() ? muzzle->parent() : muzzle;
    const Vector3 spawn = frame->TransformPoint(Vector3{local.x, local.y, 0});
    BulletObject& shot = pool->Pop(Vector2(spawn));
    Play(shootingAudio);
    if (GameObject* go = shot.instance.get()) {
        if (auto* body = go->GetComponent<Rigidbody2D>())
            body->SetVelocity(Vector2(GetProjectilVelocity(m_TargetShootPosition, Vector3{spawn.x, spawn.y, 0})));
    }
}

// Finds a starting velocity that carries a body under physics gravity from `origin` to `target`,
// choosing the slowest throw that gets there. With flight time T it must satisfy d = v * T + g * T
// * T / 2.
Vector3 EnemyBehaviour::GetProjectilVelocity(Vector3 target, Vector3 origin) {
    const Vector2 g2 = Physics2D::gravity();
    const Vector3 g{g2.x, g2.y, 0};
    const Vector3 d = target - origin;
    const float G = Vector3::Dot(g, g);
    const float s2 = k_MaxLaunchSpeed * k_MaxLaunchSpeed;
    const float b = s2 + Vector3::Dot(d, g);
    const float disc = b * b - G * Vector3::Dot(d, d);
    // A negative discriminant means that no arc at k_MaxLaunchSpeed reaches the target; without
    // gravity the formula below would divide by zero. Both cases throw a lob towards the target's
    // side instead, or straight up when it has no horizontal offset.
    if (disc < 0 || G <= 0) {
        Vector3 v{d.x, 0, d.z};
        v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3{};
        v.y = 0.7f;
        return v * k_MaxLaunchSpeed;
    }
    // The flight time that needs the least speed. For d = (10, 0) and gravity (0, -10), G is 100
    // and T is the fourth root of 4, about 1.41; the velocity is then about (7.07, 7.07), a throw
    // at 45 degrees.
    const float T = std::pow(4 * Vector3::Dot(d, d) / G, 0.25f);
    return d / T - g * (T / 2);
}

void EnemyBehaviour::Hit(Damager* damager, Damageable* health) {
    // With less than 1 health left there is no hit reaction, so knockback and flicker do not mix
    // with the death.
    if (!health || health->CurrentHealth() < 1) return;
    if (Animator* animator = m_Animator.get()) animator->SetTrigger(k_HashHit);
    Play(hitAudio);
    // Without a damager the source is the enemy's own position; s is then 1 and the push goes
    // left.
    const float from = damager ? damager->transform()->position().x : transform()->position().x;
    const float s = SignOrOne(from - transform()->position().x);
    // Pushes away from the source: a damager on the right gives s = 1 and x = -2. The flag lets
    // FixedUpdate clear x on landing.
    m_MoveVector = Vector3{-2 * s, 3, 0};
    m_KnockedBack = true;
    // The flicker shows the shield, so a behaviour that wants one raises it with the hit.
    if (health->invulnerableAfterDamage) health->EnableInvulnerability(false);
    // Ends a running flicker first, or two coroutines would write the sprite's colour in turn.
    StopFlicker();
    m_FlickeringRoutine = StartCoroutine(Flicker(health));
    CameraShaker::Shake(k_HitShakeAmount, k_HitShakeTime);
    if (VFXController* vfx = VFXController::Instance()) {
        const Vector3 own = transform()->position() + Vector3{0, m_LocalBounds.center.y, 0};
        // The spark appears on the side of the body that faces the damager, at its edge, and is
        // mirrored when that is the left.
        vfx->Trigger("HitSpark", own + Vector3{s * m_LocalBounds.extents.x, 0, 0}, 0, s < 0);
    }
}

void EnemyBehaviour::StopFlicker() {
    if (!m_FlickeringRoutine) return;
    StopCoroutine(m_FlickeringRoutine);
    m_FlickeringRoutine = Coroutine{};
    // A stopped coroutine does not reach its own last line, so the colour is restored here.
    if (SpriteRenderer* sprite = m_SpriteRenderer.get()) sprite->color = m_OriginalColor;
}

Routine EnemyBehaviour::Flicker(Ref<Damageable> health) {
    Color transparent = m_OriginalColor;
    transparent.a = k_FlickerAlpha;
    bool shown = false;  // the original colour is showing
    if (SpriteRenderer* sprite = m_SpriteRenderer.get()) sprite->color = transparent;
    float elapsed = 0, sinceChange = 0;
    // Lasts as long as the invulnerability does, and ends early if the Damageable goes.
    while (health && elapsed < health->invulnerabilityDuration) {
        co_await NextFrame{};
        elapsed += Time::deltaTime();
        sinceChange += Time::deltaTime();
        if (sinceChange > flickeringDuration) {
            // Carries the remainder over to keep the rhythm even: with an interval of 0.1 and
            // frames of 0.04 the colour changes at 0.12, and 0.02 counts towards the next change.
            sinceChange -= flickeringDuration;
            shown = !shown;
            if (SpriteRenderer* sprite = m_SpriteRenderer.get()) sprite->color = shown ? m_OriginalColor : transparent;
        }
    }
    if (SpriteRenderer* sprite = m_SpriteRenderer.get()) sprite->color = m_OriginalColor;
}

void EnemyBehaviour::Die(Damager*, Damageable*) {
    if (Animator* animator = m_Animator.get()) animator->SetTrigger(k_HashDeath);
    Play(dieAudio);
    // Stops FixedUpdate from here on; OnEnable clears the flag and switches the collider back on
    // if the object is used again.
    m_Dead = true;
    if (Collider2D* body = m_Collider.get()) body->SetEnabled(false);
    CameraShaker::Shake(k_HitShakeAmount, k_HitShakeTime);
}

// Covers the contact damager too, which Die itself leaves on; the death state calls this as it is
// entered.
void EnemyBehaviour::DisableDamage() {
    if (Damager* melee = meleeDamager.get()) melee->DisableDamage();
    if (Damager* contact = contactDamager.get()) contact->DisableDamage();
}

void EnemyBehaviour::PlayFootStep() { Play(footStepAudio); }

}  // namespace folio
