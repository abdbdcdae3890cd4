#pragma once
// The body of a player figure: a rigid body moved by its motor, with a capsule, a sprite and an
// animation state machine. It moves only through one move vector (units per second), which the
// movement operations edit; once per physics step it hands move vector x step time to the motor.
// Which operations run is decided by the state machine: each state carries a callback (see
// PlayerStateCallbacks.h) that calls a fixed list of them while the state is current, and the
// parameters those operations write drive the transitions.
//
// PlayerCharacter is the figure the user controls; a replay clone derives from this class too.

#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "portals/Portable.h"

#include <optional>
#include <vector>

namespace folio {

class Animator;
class Damageable;
class CapsuleCollider2D;
class CharacterController2D;
class Component;
class Damager;
class PlayerInputBase;
class Pushable;
class SpriteRenderer;
struct Tile;

class PlayerCharacterBase : public Portable {
    FOLIO_TYPE(PlayerCharacterBase)
public:
    static constexpr float k_MinHurtJumpAngle = 0.001f;
    static constexpr float k_MaxHurtJumpAngle = 89.999f;
    // While grounded the downward speed is capped at this many steps' worth of gravity.
    static constexpr float k_GroundedStickingVelocityMultiplier = 3.0f;
    static constexpr int bulletPoolSize = 10;

    // -- tuning, set in the scene --
    Ref<SpriteRenderer> spriteRenderer;
    float hurtJumpAngle = 45;
    float hurtJumpSpeed = 5;
    float flickeringDuration = 0.1f;
    float maxSpeed = 10;             // units per second
    float groundAcceleration = 100;  // units per second squared, with input
    float groundDeceleration = 100;  // units per second squared, without input
    float pushingSpeedProportion = 1;
    float airborneAccelProportion = 1;
    float airborneDecelProportion = 1;
    float gravity = 50;  // units per second squared
    float jumpSpeed = 20;
    float jumpAbortSpeedReduction = 100;  // units per second squared off a rising speed, jump released
    bool spriteOriginallyFacesLeft = false;
    float bulletSpeed = 5;
    Vector2 climbDestination;
    Vector2 positionBeforeClimbStart;
    TemplateHandle portalBulletTemplate;
    Ref<GameObject> portalBulletSpawnPoint;

    // -- state --
    bool isHanging = false, isClimbing = false, isClimbAttempting = false;
    LayerMask platformLayerMask;
    int playerLayer = 0;
    float theta = 75, thetaRadian = 75 * Mathf::Deg2Rad;
    bool updateHappened = false;
    float climbProgress = 0;
    bool climbAnimationStarted = false, cancelClimbing = false;
    static constexpr int k_DefaultMaxHealth = 5, k_DefaultHealthRegenTimeout = 60;
    int maxHealth = k_DefaultMaxHealth, health = k_DefaultMaxHealth, healthRegenTimeout = k_DefaultHealthRegenTimeout;
    bool isHeartGenerationTimerActive = false, levelFailed = false;
    // The control source; set by the owning class.
    PlayerInputBase* input = nullptr;

    bool IsHanging() const { return isHanging; }
    bool IsClimbing() const { return isClimbing; }
    bool IsClimbAttempting() const { return isClimbAttempting; }
    // Each also sets the state machine's parameter of the same name ("Hanging", "Climbing",
    // "ClimbAttempting"); a climb that starts records where the figure stands as its start.
    void SetHanging(bool hanging);
    void SetClimbing(bool climbing);
    void SetClimbAttempting(bool attempting);
    // From the climb clip's events: the fraction of the climb done, 1 at the landing point.
    void OnClimbProgress(float percentage);
    bool InPause() const { return m_InPause; }

    // -- the move vector --
    void SetMoveVector(Vector2 v) { m_MoveVector = v; }
    void SetHorizontalMovement(float x) { m_MoveVector.x = x; }
    void SetVerticalMovement(float y) { m_MoveVector.y = y; }
    void IncrementMovement(Vector2 d) { m_MoveVector += d; }
    void IncrementHorizontalMovement(float d) { m_MoveVector.x += d; }
    void IncrementVerticalMovement(float d) { m_MoveVector.y += d; }
    Vector2 GetMoveVector() const { return m_MoveVector; }

    // -- movement steps, called by the state callbacks with the dt of their update --
    void GroundedHorizontalMovement(bool useInput, float speedScale = 1);
    void GroundedVerticalMovement();
    void AirborneHorizontalMovement();
    void AirborneVerticalMovement();
    // Jump abort: a rising body whose jump is released loses speed, unless it just came out
    // of a portal.
    void UpdateJump();
    bool CheckForJumpInput() const;
    // A jump from the ground: the jump speed, and none of the ground states (crouch, push,
    // pull) that this step's checks asked for, which would hold her rise for their entry steps.
    void TakeOff();
    bool CheckForGrounded();
    void CheckForCrouching();
    void UpdateFacing();
    void UpdateFacing(bool faceLeft);
    void TeleportToColliderBottom();

    // Crates (PlayerPushing.cpp), firing (PlayerAiming.cpp) and ledges.
    void CheckForPushing();
    void CheckForPulling();
    void MovePushable();
    void StartPushing();
    void Fire();
    // Each frame: places a started climb along its line, and ends it once the state machine
    // has left the climb state (PlayerClimbing.cpp).
    void UpdateClimbing();

    // -- hearts, hurt, death and respawn (PlayerHealth.cpp) --
    // Hearts live in the preference store and grow back on the wall clock, one every
    // healthRegenTimeout seconds, also while the game is closed; every failed page costs one.
    static constexpr const char* k_HealthKey = "PlayerHealth";
    static constexpr const char* k_HealthRegenTimeKey = "PlayerHealthRegenTime";
    static constexpr const char* k_LevelFailedSceneName = "UILevelFailed";

    int Health() const { return health; }
    // Credits the hearts due since the stored time and schedules the next one.
    void SetupHealthGenerationTimer();
    // One heart back (a timed call by this name).
    void GenerateHealth();
    // Whole seconds until the next heart is due; negative once that time has passed, 0 when no
    // time a heart can be due at is stored. The live player's tuning (or the default one, with
    // no player) decides how far ahead a due time may lie.
    static int GetNextHeartGenTimeout();
    // The page is lost: one heart less, input reduced to the pause key, the failure screen over
    // the page. At most once per body.
    void FailLevel();
    // Listeners of the health component's hurt and death events.
    void OnHurt(Damager* damager, Damageable* hurt);
    void OnDie();
    // Away from the damager and up at hurtJumpAngle; along the ground for a hit from above.
    Vector2 GetHurtDirection() const;
    // The forced respawn: input released, a fade to black, back to the start, fade in.
    Routine DieRespawnRoutine(bool resetHealth, bool useCheckPoint);
    // Back to where the body stood before its first frame, facing as it did then.
    void Respawn(bool resetHealth, bool useCheckpoint);
    void StartFlickering();
    void StopFlickering();
    void EnableInvulnerability();
    void DisableInvulnerability();

    // +1 facing right, -1 facing left.
    float GetFacing() const;
    bool IsFalling() const;
    // Carries the body (a platform it rides); a climb in progress moves along.
    void Move(Vector2 movement);
    virtual void OnLanding() {}
    virtual void OnHurtPost() {}
    // Called by animation events of the run cycle.
    virtual void PlayFootstep();
    // The world turned upside down about the origin.
    void OnGravityInvert();

    CharacterController2D* motor() const;
    Animator* animator() const;
    // The tile under the feet while grounded, or null.
    const Tile* currentSurface() const { return m_CurrentSurface; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

protected:
    // Steps shared with derived classes, in the order their own hooks call them.
    void BaseAwake();
    void BaseStart();
    void BaseFixedUpdate();
    void FindCurrentSurface();
    // Until the state machine has checked the ground itself, "Grounded" follows the motor's probe
    // at the figure's place: a figure starts a page (or a restart) standing, not in the fall that
    // the parameter's default would otherwise play for her first steps.
    void FollowGroundUntilChecked();

    // Fetched when the body wakes; each reads as null once its component has been destroyed.
    Ref<CharacterController2D> m_CharacterController2D;
    Ref<Damageable> damageable;
    Ref<Animator> m_Animator;
    Ref<CapsuleCollider2D> m_Capsule;
    // The object's own transform, which lives exactly as long as the object and so outlasts
    // this component.
    Transform* m_Transform = nullptr;
    Vector2 m_MoveVector;
    bool m_GroundChecked = false;
    bool m_IsPulling = false;
    const Tile* m_CurrentSurface = nullptr;
    Vector2 m_StartingPosition;
    bool m_StartingFacingLeft = false;
    bool m_InPause = false;
    float m_TanHurtJumpAngle = 0;
    // Seconds between two flicker toggles; without it a toggle waits one frame.
    std::optional<float> m_FlickeringWait;
    Coroutine m_FlickerRoutine;

    Routine Flicker();
    // The stored hearts, kept within 0 .. maxHealth.
    void LoadHealth();
    void StoreHealth();
    void ScheduleNextHeart(double wait);

    // Parameter ids, computed once.
    static constexpr int m_HashHorizontalSpeedPara = AnimatorNameHash("HorizontalSpeed");
    static constexpr int m_HashVerticalSpeedPara = AnimatorNameHash("VerticalSpeed");
    static constexpr int m_HashGroundedPara = AnimatorNameHash("Grounded");
    static constexpr int m_HashCrouchingPara = AnimatorNameHash("Crouching");
    static constexpr int m_HashPushingPara = AnimatorNameHash("Pushing");
    static constexpr int m_HashPullingPara = AnimatorNameHash("Pulling");
    static constexpr int m_HashHangingPara = AnimatorNameHash("Hanging");
    static constexpr int m_HashClimbingPara = AnimatorNameHash("Climbing");
    static constexpr int m_HashClimbAttemptingPara = AnimatorNameHash("ClimbAttempting");
    static constexpr int m_HashClimbState = AnimatorNameHash("NoWeapon.Climb");
    static constexpr int m_HashClimbAttemptState = AnimatorNameHash("NoWeapon.ClimbAttempt");

    // -- crates --
public:
    bool IsPulling() const { return m_IsPulling; }
    // A crate's trigger zone begins or ends to overlap the body.
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

protected:
    // The first listed crate the body walks into (or, pulling, away from) with horizontal input v.
    Pushable* FindPushable(float v, bool pulling) const;
    // To `stand`, plus this step's sideways move; a crate she pushes (`pushed`) limits that move
    // to what the crate can take.
    void SnapToStandingPoint(const Transform* stand, const Pushable* pushed = nullptr);
    // Ends the push sounds of the crate a check has just let go of.
    void ReleasePushable(Pushable* previous);

    // Crates whose trigger zone overlaps the body, in the order they began; duplicates allowed.
    std::vector<Ref<Pushable>> m_CurrentPushables;
    Ref<Pushable> m_CurrentPushable;
    // The locomotion state checks for a pull right after a push, which drops the crate the push
    // check took; the push sounds follow these two instead, so that a push starts with the
    // start sound and only a crate that sounded plays the end sound.
    Ref<Pushable> m_LastPushedPushable;
    Ref<Pushable> m_SoundingPushable;

    // -- aiming and firing --
public:
    // The pool of portal bullets: ready ones (inactive, taken from the front) and lent ones.
    std::vector<Ref<GameObject>> freeBullets;
    std::vector<Ref<GameObject>> usedBullets;

    // Degrees from the muzzle towards the input's target, -90 to 270.
    float CalcLaserRotation() const;
    // Where a bullet starts: in front of the muzzle towards the target, on a vertical line
    // within the aiming cone and farther out for steeper shots, never past the target.
    Vector2 CalcBulletSpawnPosition() const;
    void Fire(bool isMain);
    void SpawnPortalBullet(bool isMain);
    GameObject* CreateBullet(const Vector3& position, const Quaternion& rotation);
    // Takes back a bullet lent by CreateBullet; anything else is ignored.
    void DestroyBullet(GameObject* bullet);

    Vector2 MuzzlePosition() const;
    // Points from the muzzle towards the input's target (unit length, or zero on the muzzle).
    Vector2 AimDirection() const;
    // The world point aimed at: the input's target, or for a controller's stick direction the
    // point that far from the muzzle.
    Vector2 AimTarget() const;

protected:
    void CreateBulletPool();
};

}  // namespace folio
