#pragma once
// The pause menu's buttons (resume, restart the page, go on to the next one) and the menus'
// Escape key: in a page it pauses; in a menu, where there is no player, it clicks the open
// screen's back button.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Button;

class OptionUI final : public Component {
    FOLIO_TYPE(OptionUI)
public:
    Ref<Button> backButton;
    Ref<Button> audioBackButton;

    // Resumes the paused player; does nothing while time runs.
    void ExitPause();
    // Resumes, then starts the current zone again with full health.
    void RestartLevel();
    // Lets time run again without the rest of the resume.
    void ThawScene();
    // Lets time run again and goes on through the exit that opened the page-passed screen.
    void GotoNextLevel();

    void Update() override;

private:
    bool m_EscapePressedWhileRunning = false;
};

}  // namespace folio
