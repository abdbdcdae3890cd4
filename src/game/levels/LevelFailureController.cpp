/*
 * Offers the retry at once or counts down to the next heart. Start picks the case by the player's
 * health, and a missing player counts as having none. While waiting, OnTimerTick rewrites the text
 * until the timeout reaches zero, then frees the button and cancels its own repeat.
 */
#include "levels/LevelFailureController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/PlayerCharacter.h"

#include <cstdio>

namespace folio {

FOLIO_REGISTER(LevelFailureController) {
    type.Field("restartButton", &LevelFailureController::restartButton);
    type.Field("descriptionText", &LevelFailureController::descriptionText);
    type.Operation("OnTimerTick", &LevelFailureController::OnTimerTick);
}

void LevelFailureController::Start() {
    const PlayerCharacter* player = PlayerCharacter::PlayerInstance();
    if (player && player->Health() > 0) {
        if (descriptionText) descriptionText->text = "You may retry";
        return;
    }
    if (restartButton) restartButton->interactable = false;
    // Shows the time now, as the repeat first fires a second later. If this call already finds no
    // wait, the repeat still starts and its first tick cancels it.
    OnTimerTick();
    InvokeRepeating("OnTimerTick", 1, 1);
}

void LevelFailureController::OnTimerTick() {
    const int wait = PlayerCharacterBase::GetNextHeartGenTimeout();
    if (wait <= 0) {
        if (restartButton) restartButton->interactable = true;
        if (descriptionText) {
            descriptionText->alignment = TextAnchor::MiddleCenter;
            descriptionText->text = "You may retry";
        }
        CancelInvoke("OnTimerTick");
        return;
    }
    char text[32];
    // 125 seconds reads 02:05; an hour or more stays in minutes, so 3725 reads 62:05.
    std::snprintf(text, sizeof text, "Wait for %02d:%02d", wait / 60, wait % 60);
    if (descriptionText) descriptionText->text = text;
}

}  // namespace folio
