#pragma once
// The one component every enemy carries: its motion (gravity and a horizontal speed through its
// CharacterController2D), its senses (a view cone that spots Juno, a memory of her that fades
// after timeBeforeTargetLost seconds out of sight, a probe for walls and ledges ahead), its
// attacks (a melee hit box with an optional lunge, a ballistic projectile) and its reactions to
// damage (knock-back, flicker, death).
//
// It decides nothing by itself. Its operations are called by the state callbacks of its state
// machine (the biter's, ChomperStateCallbacks.h), by a behaviour tree (SpitterBT), and by its
// clips' events (StartAttack, EndAttack, Shooting, PlayFootStep). It listens to the Damageable
// on its own object: a hit calls Hit, a death calls Die.
//
// Units: positions and distances in world units, speeds in units per second, angles in degrees,
// times in seconds of game time. The sight timer counts down in physics steps.
//
// Animator parameters it sets: triggers "Spotted", "TargetLost", "MeleeAttack", "Shooting",
// "Hit", "Death"; bool "Grounded" every physics step.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ContactFilter2D.h"

#include <array>

namespace folio {

class Animator;
class BulletPool;
class CharacterController2D;
class Collider2D;
class Damageable;
class Damager;
class RandomAudioPlayer;
class SpriteRenderer;
class Transform;

class EnemyBehaviour : public Component {
    FOLIO_TYPE(EnemyBehaviour)
public:
    // The fastest launch of a projectile; a target out of reach at this speed is lobbed at it.
    static constexpr float k_MaxLaunchSpeed = 30;
    // The seconds between shots that CheckShootingTimer keeps.
    static constexpr float k_FireCooldown = 1;

    // The sprite art faces left.
    bool spriteFaceLeft = false;
    // Patrol speed; the chase runs at twice this.
    float speed = 2;
    // Downward acceleration (units/s²), also the largest fall speed (units/s).
    float gravity = 10;
    // What Shooting launches; none means no ranged attack.
    TemplateHandle projectileTemplate;
    // Turn of the view cone's axis away from the forward direction (degrees, up positive).
    float viewDirection = 0;
    // Full opening of the view cone (degrees).
    float viewFov = 60;
    // Reach of the view cone (units).
    float viewDistance = 6;
    float timeBeforeTargetLost = 3;
    // Distance to the target under which the melee attack starts (units).
    float meleeRange = 3;
    Ref<Damager> meleeDamager;
    Ref<Damager> contactDamager;
    // The melee attack lunges with attackForce: x along the forward direction, y up (units/s).
    bool attackDash = false;
    Vector2 attackForce{5, 0};
    Ref<Transform> shootingOrigin;
    Ref<RandomAudioPlayer> shootingAudio, meleeAttackAudio, dieAudio, footStepAudio;
    // Played on each hit that leaves it alive.
    Ref<RandomAudioPlayer> hitAudio;
    // One on or off step of the hit flicker (seconds).
    float flickeringDuration = 0.1f;

    Vector3 moveVector() const { return m_MoveVector; }
    Transform* Target() const { return m_Target.get(); }
    Vector2 spriteForward() const { return m_SpriteForward; }
    Vector3 targetShootPosition() const { return m_TargetShootPosition; }
    bool dead() const { return m_Dead; }
    // Seconds of sight left; the target is forgotten at the first check at or below 0.
    float timeSinceLastTargetView() const { return m_TimeSinceLastTargetView; }
    // The running hit flicker, if any.
    bool flickering() const { return m_FlickeringRoutine.IsRunning(); }

    void SetHorizontalSpeed(float horizontalSpeed);
    // True when a wall lies within `forwardDistance` ahead, or the ground ends at the front edge.
    bool CheckForObstacle(float forwardDistance);
    // 1 faces right, -1 left (as the art is drawn); any other value changes nothing.
    void SetFacingData(int facing);
    void SetMoveVector(Vector2 velocity);
    // Faces the way the move vector points; nothing while it is 0.
    void UpdateFacing();
    // Takes Juno as the target when she is in the view cone and her controls are live.
    void ScanForPlayer();
    // Turns round if the target is behind.
    void OrientToTarget();
    // Refreshes the sight timer while the target is in the cone; forgets it once that ran out.
    void CheckTargetStillVisible();
    void ForgetTarget();
    void RememberTargetPos();
    void CheckMeleeAttack();
    // Arms the melee hit box on the facing side and, with attackDash, lunges.
    void StartAttack();
    void EndAttack();
    void CheckShootingTimer();
    // Launches one projectile from the pool at the remembered target position.
    void Shooting();
    void Hit(Damager* damager, Damageable* health);
    void Die(Damager* damager, Damageable* health);
    // Switches both hit boxes off.
    void DisableDamage();
    void PlayFootStep();
    // Binds the state machine's callbacks to this component again (a reused enemy).
    void BindStateCallbacks();

    // The launch velocity that lands on `target` from `origin` under the physics gravity at
    // most k_MaxLaunchSpeed fast; out of reach, a lob of (30·n.x, 21, 30·n.z) towards it, n
    // being the horizontal direction.
    static Vector3 GetProjectilVelocity(Vector3 target, Vector3 origin);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    Routine Flicker(Ref<Damageable> health);
    void StopFlicker();
    // The view cone's axis, turned by `angle` degrees from the forward direction.
    Vector2 ConeAxis(float angle) const;
    bool InCone(Vector2 axis, Vector2 offset) const;
    bool SpriteFlipped() const;

    Ref<SpriteRenderer> m_SpriteRenderer;
    Ref<CharacterController2D> m_CharacterController2D;
    Ref<Collider2D> m_Collider;
    Ref<Animator> m_Animator;
    Ref<BulletPool> m_BulletPool;

    Vector3 m_MoveVector;

    // A hit's knock-back is a hop away from the damager; its sideways part ends where it lands

    // (a walking state sets its own speed again anyway; a spitter never walks).

    bool m_KnockedBack = false;
    Ref<Transform> m_Target;
    Vector3 m_TargetShootPosition;
    float m_TimeSinceLastTargetView = 0;
    float m_FireTimer = 0;
    Vector2 m_SpriteForward{1, 0};
    Bounds m_LocalBounds;
    Vector3 m_LocalDamagerPosition;
    ContactFilter2D m_Filter;
    Coroutine m_FlickeringRoutine;
    Color m_OriginalColor = Color::white();
    bool m_Dead = false;
};

}  // namespace folio
