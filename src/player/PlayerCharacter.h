#pragma once
// The one figure the user controls: the body of PlayerCharacterBase read from the live input.

#include "engine/core/Template.h"
#include "player/PlayerCharacterBase.h"

namespace folio {

class PlayerCharacter : public PlayerCharacterBase {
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
    void OnDestroy() override;

private:
    // Makes a scene object from `source`, named exactly after the template.
    static GameObject* InstantiateNamed(const TemplateHandle& source);

    static Ref<PlayerCharacter> s_PlayerInstance;
    float m_TanHurtJumpAngle = 0;

    // -- aiming and firing --
public:
    // Each frame: a press of either fire button starts the delayed aim; a frame with neither
    // held ends it and hides the beam.
    void Aim();
    // Waits k_AimDelay, then refreshes the beam every frame while a fire button stays held. One
    // runs per press, so a quick re-press waits its own delay.
    Routine DelayedAim();
    // Shows the muzzle turned towards the live target and lays the beam up to the first
    // platform on the aim line (or the target).
    void BasicAim();

private:
    static constexpr float k_AimDelay = 0.2f;
    Coroutine m_AimRoutine;
};

}  // namespace folio
