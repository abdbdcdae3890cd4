/*
 * Offers two bindable ways out of a pause: the full resume goes through the player, the other only
 * sets the time scale back to 1.
 */
#include "ui/OptionUI.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "player/PlayerCharacter.h"

namespace folio {

FOLIO_REGISTER(OptionUI) {
    type.Operation("ExitPause", &OptionUI::ExitPause);
    type.Operation("ThawScene", &OptionUI::ThawScene);
}

void OptionUI::ExitPause() {
    if (Time::timeScale() > 0) return;
    if (PlayerCharacter* player = PlayerCharacter::PlayerInstance()) player->Unpause();
}

void OptionUI::ThawScene() { Time::SetTimeScale(1); }

}  // namespace folio
