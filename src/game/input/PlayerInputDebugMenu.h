#pragma once
// The F12 debug menu of PlayerInput: a small box near the bottom-left corner of the screen with
// a toggle each for the melee and the ranged attack, so testers can try a level with either
// switched off. This holds what the menu shows and what its toggles do; DrawDebugMenu draws it
// in the immediate-mode pass, like this:
//
//     if (auto menu = PlayerInputDebugMenu::Describe(input, screenHeight)) {
//         ... draw menu->area, menu->label, and a checkbox on each toggle's isOn ...
//         menu->Apply(input);
//     }

#include "engine/core/Math.h"

#include <optional>

namespace folio {

class PlayerInput;

struct PlayerInputDebugMenu {
    struct Toggle {
        const char* label;
        bool isOn;  // what the toggle shows; the drawing writes the user's choice back here
    };

    // Immediate-mode pixels, origin top left.
    Rect area;
    const char* label;
    Toggle meleeAttack;
    Toggle rangedAttack;

    // The menu as it stands, with the toggles showing whether each attack is enabled; nothing
    // while the menu is closed. `screenHeight` in pixels.
    static std::optional<PlayerInputDebugMenu> Describe(const PlayerInput& input, float screenHeight);
    // Enables or disables each attack whose toggle now differs from the button's state.
    void Apply(PlayerInput& input) const;
};

// Draws the menu while it is open and applies what the user toggled. Only from an OnGUI.
void DrawDebugMenu(PlayerInput& input);

}  // namespace folio
