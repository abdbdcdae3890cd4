/*
 * Ties the controlled figure to the live input. Every frame and every physics step starts by
 * refreshing `input`, which is null while control is released, and the body's movement code
 * inherited from the base then acts on that pointer. While the component is switched off, a
 * coroutine keeps the physics step going without controls. Pausing stops time and loads a scene on
 * top of the page, and resuming undoes this in coroutines that clear m_InPause last. The camera
 * target is moved after the body's step, at speeds derived in Start.
 */
#include "player/PlayerCharacter.h"

#include "foundation/Damager.h"

#include "effects/CameraShaker.h"
#include "effects/VFXController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/CharacterController2D.h"
#include "foundation/RandomAudioPlayer.h"
#include "foundation/ScreenFade.h"
#include "input/PlayerInput.h"
#include "player/BeamHelper.h"

#include <cmath>

namespace folio {

Ref<PlayerCharacter> PlayerCharacter::s_PlayerInstance;

FOLIO_REGISTER(PlayerCharacter) {
    type.Base<PlayerCharacterBase>();
    type.Field("aimingIndicator", &PlayerCharacter::aimingIndicator);
    type.Field("portalHolderTemplate", &PlayerCharacter::portalHolderTemplate);
    type.Field("touchEventSystem", &PlayerCharacter::touchEventSystem);
    type.Field("cameraFollowTarget", &PlayerCharacter::cameraFollowTarget);
    type.Field("cameraHorizontalFacingOffset", &PlayerCharacter::cameraHorizontalFacingOffset);
    type.Field("cameraHorizontalSpeedOffset", &PlayerCharacter::cameraHorizontalSpeedOffset);
    type.Field("cameraVerticalInputOffset", &PlayerCharacter::cameraVerticalInputOffset);
    type.Field("maxHorizontalDeltaDampTime", &PlayerCharacter::maxHorizontalDeltaDampTime);
    type.Field("maxVerticalDeltaDampTime", &PlayerCharacter::maxVerticalDeltaDampTime);
    type.Field("verticalCameraOffsetDelay", &PlayerCharacter::verticalCameraOffsetDelay);
    type.Field("footstepAudioPlayer", &PlayerCharacter::footstepAudioPlayer);
    type.Field("meleeDamager", &PlayerCharacter::meleeDamager);
    type.Field("landingAudioPlayer", &PlayerCharacter::landingAudioPlayer);
    type.Field("hurtAudioPlayer", &PlayerCharacter::hurtAudioPlayer);
}

GameObject* PlayerCharacter::InstantiateNamed(const TemplateHandle& source) {
    if (!source) return nullptr;
    GameObject* go = Instantiate(source);
    if (go) go->SetName(source->name());
    return go;
}

void PlayerCharacter::Awake() {
    BaseAwake();
    // A newer player simply takes over both registrations. OnDestroy clears each one only if it
    // still points to the object going away, so the old player's end does not wipe out its
    // successor.
    s_PlayerInstance = this;
    SetControlledPlayer(this);
    aimHitLayerMask = LayerMask::GetMask({"Platform"});
    InstantiateNamed(portalHolderTemplate);
    InstantiateNamed(aimingIndicator);
    InstantiateNamed(touchEventSystem);
}

PlayerInputBase* PlayerCharacter::ControlsInHand() {
    PlayerInput* live = PlayerInput::Instance();
    return live && live->HaveControl() ? live : nullptr;
}

void PlayerCharacter::Start() {
    input = ControlsInHand();
    BaseStart();
    // The limits go on before the tangent is taken, so m_TanHurtJumpAngle matches the clamped
    // angle and not the raw field.
    hurtJumpAngle = Mathf::Clamp(hurtJumpAngle, k_MinHurtJumpAngle, k_MaxHurtJumpAngle);
    m_TanHurtJumpAngle = std::tan(hurtJumpAngle * Mathf::Deg2Rad);
    m_FlickeringWait = flickeringDuration;
    if (Damager* melee = meleeDamager.get()) melee->DisableDamage();
    // The speeds come from the fields as they stand now; a later change to maxSpeed, an offset or
    // a damp time reaches the camera only when they are computed again.
    ComputeCameraFollowSpeeds();
    if (BeamHelper* beam = BeamHelper::Instance()) beam->gameObject()->SetActive(false);
}

void PlayerCharacter::Update() {
    input = ControlsInHand();
    updateHappened = true;
    UpdateClimbing();
    HandleGamePausing();
    Aim();
}

void PlayerCharacter::FixedUpdate() {
    // Before the state machine's update in this step, whose callbacks read the controls.
    input = ControlsInHand();
    BaseFixedUpdate();
    UpdateCameraFollowTargetPosition();
}

void PlayerCharacter::OnDisable() {
    input = nullptr;
    // Not while her object goes away or out of the scene: its routines have just been stopped.
    if (!gameObject()->activeInHierarchy() || IsDestroyRequested() || gameObject()->IsDestroyRequested()) return;
    // If she was switched on and off again between two physics steps, the earlier routine is still
    // waiting. Left running beside the new one, it would move her twice in each step.
    if (m_SettleRoutine) StopCoroutine(m_SettleRoutine);
    m_SettleRoutine = StartCoroutine(SettleWhileStopped());
}

Routine PlayerCharacter::SettleWhileStopped() {
    // Resumed after each physics step: the motor applies what is handed to it here in the next.
    while (!enabled()) {
        co_await WaitForFixedUpdate{};
        // She may have been switched on during the wait. FixedUpdate then does the body's step
        // again, and a further one here would double her movement.
        if (enabled()) break;
        input = nullptr;
        BaseFixedUpdate();
    }
}

void PlayerCharacter::OnDestroy() {
    if (s_PlayerInstance.get() == this) s_PlayerInstance = nullptr;
    if (ControlledPlayer() == this) SetControlledPlayer(nullptr);
}

void PlayerCharacter::PlaceAfterPassage(Vector3 position) {
    if (CharacterController2D* body = motor()) body->Teleport(Vector2(position));
    else transform()->SetPosition(position);
}

void PlayerCharacter::OnLanding() {
    if (landingAudioPlayer) landingAudioPlayer->PlayRandomSound(m_CurrentSurface);
    // The fall speed is still in m_MoveVector at this point; GroundedVerticalMovement later cuts
    // it to a small sticking speed, so the landing has to be reported before that runs.
    if (m_MoveVector.y < -k_HeavyLandingSpeed) CameraShaker::Shake(0.1f, 0.2f);
}

void PlayerCharacter::OnHurtPost() {
    if (hurtAudioPlayer) hurtAudioPlayer->PlayRandomSound(nullptr);
}

void PlayerCharacter::SetChekpoint(Checkpoint* checkpoint) { m_LastCheckpoint = checkpoint; }

void PlayerCharacter::PlayFootstep() {
    PlayerCharacterBase::PlayFootstep();
    if (footstepAudioPlayer) footstepAudioPlayer->PlayRandomSound(m_CurrentSurface);
    if (VFXController* vfx = VFXController::Instance())
        vfx->Trigger("DustPuff", transform()->position(), 0, GetFacing() < 0, nullptr, m_CurrentSurface);
}

// -- pause --

void PlayerCharacter::HandleGamePausing() {
    // Asks the live input itself, not `input`, which is null once the pause has released control;
    // through it, the second press that resumes the game would go unseen.
    PlayerInput* playerInput = PlayerInput::Instance();
    if (playerInput && playerInput->Pause.Down) Pause(!m_InPause);
}

void PlayerCharacter::Pause(bool pause) {
    // Resuming branches off before the two guards below, which can refuse a pause only.
    if (!pause) {
        Unpause();
        return;
    }
    if (ScreenFade::IsFading()) return;
    // A figure switched off under the page-passed screen no longer reads the pause key, so it
    // could not resume by it.
    if (!isActiveAndEnabled()) return;
    if (PlayerInput* playerInput = PlayerInput::Instance()) {
        // The order matters: everything is released first and the pause button is then taken back.
        // The other way round, the release would take the pause button with it.
        playerInput->ReleaseControl(false);
        playerInput->Pause.GainControl();
    }
    m_InPause = true;
    Time::SetTimeScale(0);
    OverlayScreen::mode = OverlayScreen::Mode::Pause;
    // The handle is kept so that a quick resume can wait for this load before unloading the scene.
    m_PauseSceneLoad = Engine::Instance().scenes().LoadSceneAsync(k_PauseSceneName, LoadSceneMode::Additive);
}

void PlayerCharacter::Unpause() {
    // Running time means that there is no pause to end or that a resume has already begun, so
    // repeated calls start no second routine.
    if (Time::timeScale() > 0) return;
    StartCoroutine(UnpauseRoutine());
}

Routine PlayerCharacter::UnpauseRoutine() {
    Time::SetTimeScale(1);
    StartCoroutine(UnloadPauseScene());
    if (PlayerInput* playerInput = PlayerInput::Instance()) {
        // Over the failed-page screen only the pause key was in control; so it stays.
        if (levelFailed) playerInput->Pause.GainControl();
        else playerInput->GainControl();
    }
    co_await WaitForFixedUpdate{};
    co_await WaitForEndOfFrame{};
    // Cleared last. A pause press during the waits above still finds m_InPause set and so asks for
    // a resume, which Unpause drops because time is already running.
    m_InPause = false;
}

// Runs as a routine of its own, so a slow load does not hold up UnpauseRoutine. Moving the handle
// into a local empties the member, leaving it free for the load of the next pause.
Routine PlayerCharacter::UnloadPauseScene() {
    // A resume right after the pause may come before the pause screen has finished loading.
    if (std::shared_ptr<AsyncOperation> load = std::move(m_PauseSceneLoad); load && !load->isDone()) co_await *load;
    Engine::Instance().scenes().UnloadSceneAsync(k_PauseSceneName);
}

// -- camera follow --

void PlayerCharacter::ComputeCameraFollowSpeeds() {
    // A damp time of 0 skips the division and leaves the speed at 0, which CameraFollowStep takes
    // as a jump. With maxSpeed 7, speed offset 0.2, facing offset 2 and damp time 0.4, the speed
    // is (1.4 + 2) / 0.4 = 8.5, so a step of 0.02 s covers 0.17 of the remaining way.
    if (!Mathf::Approximately(maxHorizontalDeltaDampTime, 0))
        m_CamFollowHorizontalSpeed =
            (maxSpeed * cameraHorizontalSpeedOffset + cameraHorizontalFacingOffset) / maxHorizontalDeltaDampTime;
    if (!Mathf::Approximately(maxVerticalDeltaDampTime, 0))
        m_CamFollowVerticalSpeed = cameraVerticalInputOffset / maxVerticalDeltaDampTime;
}

// The two axes move differently: x closes a share of the remaining gap and so slows as it arrives,
// with the share clamped to 1 so that a long step cannot overshoot, while y travels at a constant
// rate.
Vector2 PlayerCharacter::CameraFollowStep(const CameraFollowTuning& tuning, Vector2 current, float facing, float moveX,
                                          float vertical, float dt, float& heldTime) {
    float x = tuning.facingOffset * facing + moveX * tuning.speedOffset;
    if (!Mathf::Approximately(tuning.horizontalSpeed, 0))
        x = current.x + (x - current.x) * Mathf::Clamp01(tuning.horizontalSpeed * dt);
    bool look = true;
    if (Mathf::Approximately(vertical, 0)) {
        // Letting go restarts the delay but leaves `look` true, so y glides back to level without
        // waiting. Swinging straight from up to down without a step near zero keeps the time
        // already held.
        heldTime = 0;
    } else {
        heldTime += dt;
        look = heldTime >= tuning.verticalDelay;
    }
    // Until the input has been held long enough the view stays level, without easing back.
    if (!look) return {x, 0};
    float y = vertical * tuning.verticalInputOffset;
    if (!Mathf::Approximately(tuning.verticalSpeed, 0)) y = Mathf::MoveTowards(current.y, y, tuning.verticalSpeed * dt);
    return {x, y};
}

void PlayerCharacter::UpdateCameraFollowTargetPosition() {
    Transform* target = cameraFollowTarget.get();
    const PlayerInput* live = PlayerInput::Instance();
    if (!target || !live) return;
    const CameraFollowTuning tuning{cameraHorizontalFacingOffset, cameraHorizontalSpeedOffset,
                                    cameraVerticalInputOffset,    verticalCameraOffsetDelay,
                                    m_CamFollowHorizontalSpeed,   m_CamFollowVerticalSpeed};
    const Vector3 current = target->localPosition();
    const Vector2 next = CameraFollowStep(tuning, {current.x, current.y}, GetFacing(), m_MoveVector.x,
                                          live->Vertical.Value, Time::deltaTime(), m_VerticalCameraOffsetTimer);
    target->SetLocalPosition({next.x, next.y, 0});
}

}  // namespace folio
