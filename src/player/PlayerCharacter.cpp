/*
 * Sets up the controlled figure and drives it by handing each engine callback to the base class's
 * steps. Awake publishes the instance and creates the helper objects, Start fetches the live
 * input, and Update climbs before it aims.
 */
#include "player/PlayerCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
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
}

GameObject* PlayerCharacter::InstantiateNamed(const TemplateHandle& source) {
    if (!source) return nullptr;
    GameObject* go = Instantiate(source);
    // Takes the template's own name, so that the object can be found by it.
    if (go) go->SetName(source->name());
    return go;
}

void PlayerCharacter::Awake() {
    BaseAwake();
    // A later figure takes over from an earlier one.
    s_PlayerInstance = this;
    aimHitLayerMask = LayerMask::GetMask({"Platform"});
    InstantiateNamed(portalHolderTemplate);
    InstantiateNamed(aimingIndicator);
    InstantiateNamed(touchEventSystem);
}

void PlayerCharacter::Start() {
    input = PlayerInput::Instance();
    BaseStart();
    hurtJumpAngle = Mathf::Clamp(hurtJumpAngle, k_MinHurtJumpAngle, k_MaxHurtJumpAngle);
    m_TanHurtJumpAngle = std::tan(hurtJumpAngle * 0.017453292f);
    if (BeamHelper* beam = BeamHelper::Instance()) beam->gameObject()->SetActive(false);
}

void PlayerCharacter::Update() {
    updateHappened = true;
    UpdateClimbing();
    Aim();
}

void PlayerCharacter::FixedUpdate() { BaseFixedUpdate(); }

void PlayerCharacter::OnDestroy() {
    // A figure that has already been replaced must not clear its successor's entry when it is
    // destroyed late.
    if (s_PlayerInstance.get() == this) s_PlayerInstance = nullptr;
}

}  // namespace folio
