/*
 * Turns the attack buttons' enabled states into a small menu and the user's choices back into
 * button states. In each pass DrawDebugMenu asks Describe for a fresh copy, lets the checkboxes
 * edit that copy, then has Apply carry the differences to the input. Nothing is kept between
 * passes, so a state changed elsewhere shows up in the next one.
 */
#include "input/PlayerInputDebugMenu.h"

#include "input/PlayerInput.h"

#include <imgui.h>

namespace folio {

namespace {
constexpr float k_Left = 30.0f;
constexpr float k_Width = 200.0f;
constexpr float k_Height = 100.0f;

// Touches the button only when the toggle differs from its state, so an unchanged menu makes no
// Enable or Disable calls.
void ApplyToggle(bool isOn, InputButton& button) {
    if (isOn == button.Enabled()) return;
    if (isOn) button.Enable();
    else button.Disable();
}
}  // namespace

std::optional<PlayerInputDebugMenu> PlayerInputDebugMenu::Describe(const PlayerInput& input, float screenHeight) {
    if (!input.DebugMenuIsOpen()) return std::nullopt;
    // On a screen 1080 pixels high the box starts at y = 980 and ends at the bottom edge.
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

// -- Drawing, in the immediate-mode pass --
namespace {
constexpr ImGuiWindowFlags k_BoxFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                        ImGuiWindowFlags_NoFocusOnAppearing;

// The box's caption, centred along its top.
void Caption(const char* text) {
    const float free = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(text).x;
    // With 180 pixels available and text 120 wide, 60 are free and the text moves right by 30.
    // Text too wide to fit stays at the left.
    if (free > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + free * 0.5f);
    ImGui::TextUnformatted(text);
}
}  // namespace

void DrawDebugMenu(PlayerInput& input) {
    auto menu = PlayerInputDebugMenu::Describe(input, ImGui::GetIO().DisplaySize.y);
    if (!menu) return;
    ImGui::SetNextWindowPos({menu->area.x, menu->area.y});
    ImGui::SetNextWindowSize({menu->area.width, menu->area.height});
    if (ImGui::Begin("###PlayerInputDebugMenu", nullptr, k_BoxFlags)) {
        Caption(menu->label);
        ImGui::Checkbox(menu->meleeAttack.label, &menu->meleeAttack.isOn);
        ImGui::Checkbox(menu->rangedAttack.label, &menu->rangedAttack.isOn);
    }
    // ImGui requires End after every Begin, even one that returned false, so this stays outside
    // the if.
    ImGui::End();
    menu->Apply(input);
}

}  // namespace folio
