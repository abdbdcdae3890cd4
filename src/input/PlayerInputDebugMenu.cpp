/*
 * Describes the input debug menu as plain data and writes its switches back to the input. Describe
 * gives nothing while the menu is closed; otherwise it copies the buttons' states into toggles,
 * which Apply later hands to the same buttons.
 */
#include "input/PlayerInputDebugMenu.h"

#include "input/PlayerInput.h"

namespace folio {

namespace {
constexpr float k_Left = 30.0f;
constexpr float k_Width = 200.0f;
constexpr float k_Height = 100.0f;

void ApplyToggle(bool isOn, InputButton& button) {
    // Enable and Disable are called on a real change only, not on every Apply.
    if (isOn == button.Enabled()) return;
    if (isOn) button.Enable();
    else button.Disable();
}
}  // namespace

std::optional<PlayerInputDebugMenu> PlayerInputDebugMenu::Describe(const PlayerInput& input, float screenHeight) {
    if (!input.DebugMenuIsOpen()) return std::nullopt;
    return PlayerInputDebugMenu{
        Rect{k_Left, screenHeight - k_Height, k_Width, k_Height},
        "Press F12 to close",
        Toggle{"Enable Melee Attack", input.MeleeAttack.Enabled()},
        Toggle{"Enable Range Attack", input.RangedAttack.Enabled()},
    };
}

void PlayerInputDebugMenu::Apply(PlayerInput& input) const {
    ApplyToggle(meleeAttack.isOn, input.MeleeAttack);
    ApplyToggle(rangedAttack.isOn, input.RangedAttack);
}

}  // namespace folio
