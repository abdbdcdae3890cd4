#include "ui/OptionUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "levels/SceneController.h"
#include "player/PlayerCharacter.h"

#include <utility>

namespace folio {

FOLIO_REGISTER(OptionUI) {
    type.Field("backButton", &OptionUI::backButton);
    type.Field("audioBackButton", &OptionUI::audioBackButton);
    type.Operation("ExitPause", &OptionUI::ExitPause);
    type.Operation("RestartLevel", &OptionUI::RestartLevel);
    type.Operation("ThawScene", &OptionUI::ThawScene);
    type.Operation("GotoNextLevel", &OptionUI::GotoNextLevel);
}

void OptionUI::Update() {
    if (PlayerCharacter* player = PlayerCharacter::PlayerInstance()) {
        // Only a press that began while the game ran: the release of the tap that resumed comes
        // when the game runs again and must not pause it anew.
        if (Input::GetKeyDown(KeyCode::Escape)) m_EscapePressedWhileRunning = !player->InPause();
        if (Input::GetKeyUp(KeyCode::Escape)) {
            const bool pressedWhileRunning = std::exchange(m_EscapePressedWhileRunning, false);
            if (pressedWhileRunning && !player->InPause()) player->Pause(true);
        }
        return;
    }
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (audioBackButton && audioBackButton->gameObject()->activeInHierarchy()) audioBackButton->Click();
    else if (backButton && backButton->gameObject()->activeInHierarchy()) backButton->Click();
}

void OptionUI::ExitPause() {
    if (Time::timeScale() > 0) return;
    if (PlayerCharacter* player = PlayerCharacter::PlayerInstance()) player->Unpause();
}

void OptionUI::RestartLevel() {
    // With the page lost and no heart left the retry waits for the next heart, from any menu.
    if (const PlayerCharacter* player = PlayerCharacter::PlayerInstance();
        player && player->levelFailed && player->Health() <= 0)
        return;
    ExitPause();
    SceneController::RestartZone(true);
}

void OptionUI::ThawScene() { Time::SetTimeScale(1); }

void OptionUI::GotoNextLevel() {
    Time::SetTimeScale(1);
    if (TransitionPoint* exit = SceneController::Instance().transitionPointOfCurrentLevel.get())
        exit->TransitionContinue();
}

}  // namespace folio
