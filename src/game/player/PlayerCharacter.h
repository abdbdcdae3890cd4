#pragma once
// The one figure the user controls: the body of PlayerCharacterBase read from the live input.

#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "foundation/RandomAudioPlayer.h"
#include "player/PlayerCharacterBase.h"
#include "world/Checkpoint.h"

namespace folio {

class AsyncOperation;
class Checkpoint;
class Damager;

class PlayerCharacter : public PlayerCharacterBase, public CheckpointTaker {
    FOLIO_TYPE(PlayerCharacter)
public:
    // The controlled player: the last one created.
    static PlayerCharacter* PlayerInstance() { return s_PlayerInstance.get(); }

    TemplateHandle aimingIndicator;
    TemplateHandle portalHolderTemplate;
    TemplateHandle touchEventSystem;
    LayerMask aimHitLayerMask;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // Switched off (the page-passed screen does it): she stops acting on the controls, but the
    // physics steps go on carrying her, so a figure stopped in mid-air still comes down and stands
    // idle rather than hanging there.
    void OnDisable() override;
    void OnDestroy() override;

    // -- Passing a portal, as the controlled player --
    bool PassesAsPlayer() const override { return true; }
    Vector2 PassageMove() const override { return GetMoveVector(); }
    void SetPassageMove(Vector2 move) override { SetMoveVector(move); }
    void FacePassageExit(bool faceLeft) override { UpdateFacing(faceLeft); }
    // Through the motor, so the next physics step does not pull her back.
    void PlaceAfterPassage(Vector3 position) override;
    float PassageBulletSpeed() const override { return bulletSpeed; }

private:
    // Makes a scene object from `source`, named exactly after the template.
    static GameObject* InstantiateNamed(const TemplateHandle& source);
    // The live input while it is in control; none while it is released (a page passed or lost, a
    // scene transition, a teleport), so that keys held then, whose values a release keeps, do
    // not move her.
    static PlayerInputBase* ControlsInHand();
    // The body's physics step, with no controls, for as long as this component is switched off.
    Routine SettleWhileStopped();
    Coroutine m_SettleRoutine;

    static Ref<PlayerCharacter> s_PlayerInstance;

    // -- aiming and firing --
public:
    // Each frame: while either fire button is held, starts one more delayed aim; a frame with
    // neither held hides the beam.
    void Aim();
    // Waits k_AimDelay (scaled seconds), then aims once if a fire button is held at that moment.
    // The beam therefore shows k_AimDelay after a button went down and is refreshed every frame
    // from then on; a button released and pressed again within k_AimDelay keeps the first
    // press's timing.
    Routine DelayedAim();
    // Shows the muzzle turned towards the live target and lays the beam up to the first
    // platform on the aim line (or the target).
    void BasicAim();

private:
    // A landing faster than this (units/s) shakes the camera: a jump's own landing, about 22,
    // does not; a drop of seven units or more does.
    static constexpr float k_HeavyLandingSpeed = 26.0f;
    static constexpr float k_AimDelay = 0.2f;

    // -- camera follow --
public:
    // The point the follow rig tracks: a child of the player, led ahead in the facing and running
    // direction and raised or lowered by a held vertical input.
    Ref<Transform> cameraFollowTarget;
    float cameraHorizontalFacingOffset = 0;
    float cameraHorizontalSpeedOffset = 0;
    float cameraVerticalInputOffset = 0;
    float maxHorizontalDeltaDampTime = 0;  // seconds; 0 jumps
    float maxVerticalDeltaDampTime = 0;    // seconds; 0 jumps
    float verticalCameraOffsetDelay = 0;   // seconds the vertical input is held before the view moves

    struct CameraFollowTuning {
        float facingOffset = 0, speedOffset = 0, verticalInputOffset = 0, verticalDelay = 0;
        float horizontalSpeed = 0;  // share of the way per second; 0 jumps
        float verticalSpeed = 0;    // units per second; 0 jumps
    };
    // The target's next local position from its current one; `heldTime` is the time the vertical
    // input has been held, advanced here.
    static Vector2 CameraFollowStep(const CameraFollowTuning& tuning, Vector2 current, float facing, float moveX,
                                    float vertical, float dt, float& heldTime);
    // Each physics step, after the body's own step.
    void UpdateCameraFollowTargetPosition();

private:
    void ComputeCameraFollowSpeeds();

    float m_CamFollowHorizontalSpeed = 0;
    float m_CamFollowVerticalSpeed = 0;
    float m_VerticalCameraOffsetTimer = 0;

    // -- pause --
public:
    static constexpr const char* k_PauseSceneName = "UIPaused";
    // Pause (true) freezes game time, leaves only the pause button working and lays the pause
    // screen over the page; refused while the screen fader is fading. Pause (false) resumes.
    void Pause(bool pause);
    // Restarts time and input at once; InPause stays set for one more physics step and the rest
    // of that frame, so whatever reads it in that frame still sees the game paused.
    void Unpause();
    // Each frame: the pause button toggles the pause.
    void HandleGamePausing();

private:
    Routine UnpauseRoutine();
    Routine UnloadPauseScene();

    std::shared_ptr<AsyncOperation> m_PauseSceneLoad;

    // -- sounds --
public:
    Ref<RandomAudioPlayer> footstepAudioPlayer;
    Ref<RandomAudioPlayer> landingAudioPlayer;

    // Both play for the tile under her feet.
    void OnLanding() override;
    void PlayFootstep() override;

    // -- hurt and checkpoints --
public:
    Ref<RandomAudioPlayer> hurtAudioPlayer;
    // A hit box in front of her for a melee blow. Juno has no such blow yet: its damage is
    // switched off before her first frame, and nothing of hers switches it on.
    Ref<Damager> meleeDamager;
    void OnHurtPost() override;
    // Called by a checkpoint as she passes it. The forced respawn takes her back to the page's
    // start, as it should; the last checkpoint is kept for the pages that will respawn there.
    void SetChekpoint(Checkpoint* checkpoint) override;
    Checkpoint* lastCheckpoint() const { return m_LastCheckpoint.get(); }

private:
    Ref<Checkpoint> m_LastCheckpoint;
};

}  // namespace folio
