/*
 * Moves the live player to the marker's own position and writes the key help text. The marker
 * publishes itself in a static reference when it wakes and withdraws it when destroyed; the
 * teleport does nothing without a live player. The help text shares no state with the marker: it
 * needs a Text on its own object and a PlayerInput that exists by the time it is enabled.
 */
#include "ui/CheatCodeHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/ObjectTeleporter.h"
#include "input/PlayerInput.h"
#include "player/PlayerCharacter.h"

#include <string>

namespace folio {

Ref<CheatCodeHandler> CheatCodeHandler::s_Instance;

FOLIO_REGISTER(CheatCodeHandler) {
    type.Operation("TeleportToTransitionStart", &CheatCodeHandler::TeleportToTransitionStart);
}
FOLIO_REGISTER(InputDisplayUI) {}

void CheatCodeHandler::Awake() { s_Instance = this; }

void CheatCodeHandler::OnDestroy() {
    // Only the marker now registered clears the reference, so one that woke later stays reachable
    // when an older one is destroyed.
    if (s_Instance.get() == this) s_Instance = nullptr;
}

void CheatCodeHandler::TeleportToTransitionStart() {
    PlayerCharacter* player = PlayerCharacter::PlayerInstance();
    if (!player) return;
    ObjectTeleporter::Teleport(player->gameObject(), transform()->position());
}

void InputDisplayUI::OnEnable() {
    Text* text = GetComponent<Text>();
    if (!text) return;
    const PlayerInput* input = PlayerInput::Instance();
    if (!input) {
        text->text = "## ERROR ## No PlayerInput detected";
        return;
    }
    // Each end of an axis is its own key, so Horizontal and Vertical give two lines each.
    const std::pair<KeyCode, const char*> lines[] = {
        {input->Horizontal.negative, "Move Left"},
        {input->Horizontal.positive, "Move Right"},
        {input->Vertical.positive, "Look Up"},
        {input->Vertical.negative, "Crouch"},
        {input->Jump.key, "Jump"},
        {input->RangedAttack.key, "Fire range weapon"},
        {input->MeleeAttack.key, "Melee Attack"},
        {input->Pause.key, "Pause Menu"},
    };
    std::string shown;
    for (const auto& [key, what] : lines) shown += std::string(KeyCodeName(key)) + " - " + what + "\n";
    text->text = shown;
}

}  // namespace folio
