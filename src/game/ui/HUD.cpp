#include "ui/HUD.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "input/PlayerInput.h"
#include "levels/SceneController.h"
#include "ui/CheatCodeHandler.h"

#include <string>
#include "player/PlayerCharacter.h"

namespace folio {

Ref<HUD> HUD::s_Instance;

FOLIO_REGISTER(HUD) {
    type.Field("touchInputCanvas", &HUD::touchInputCanvas);
    type.Field("healthText", &HUD::healthText);
    type.Field("health", &HUD::health);
    type.Operation("SetTouchInputUIActive", &HUD::SetTouchInputUIActive);
    type.Operation("OnInGameMenuButton", &HUD::OnInGameMenuButton);
    type.Field("logToggleCount", &HUD::logToggleCount);
    type.Operation("OnToggleLog", &HUD::OnToggleLog);
}

void HUD::Awake() { s_Instance = this; }

void HUD::OnToggleLog() {
    if (++logToggleCount <= 9) return;
    logToggleCount = 0;
    if (CheatCodeHandler* marker = CheatCodeHandler::Instance()) marker->TeleportToTransitionStart();
}

void HUD::OnDestroy() {
    if (s_Instance.get() == this) s_Instance = nullptr;
}

void HUD::Start() {
    // PlayerInput picks touch mode in its own Start; the pages build the level's overlay after
    // their objects, so that choice has been made by now.
    const PlayerInput* input = PlayerInput::Instance();
    SetTouchInputUIActive(input && input->inputType == InputType::Touch);
}

void HUD::Update() {
    const PlayerCharacter* player = PlayerCharacter::PlayerInstance();
    if (!player || !healthText) return;
    const int hearts = player->Health();
    const std::string shown = std::to_string(hearts);
    if (hearts == health && healthText->text == shown) return;
    health = hearts;
    healthText->text = shown;
}

void HUD::SetTouchInputUIActive(bool status) {
    if (touchInputCanvas) touchInputCanvas->SetActive(status);
}

void HUD::OnInGameMenuButton() {
    // While a move between pages holds the loading card up, the card hides the button but does
    // not block it; a pause then would freeze the game behind the card.
    if (SceneController::Transitioning()) return;
    PlayerCharacter* player = PlayerCharacter::PlayerInstance();
    if (player && !player->InPause()) player->Pause(true);
}

}  // namespace folio
