/*
 * Draws the input debug box as one ImGui window per call. A description of the menu is built from
 * the input and the display height, the two checkboxes edit that description in place, and it is
 * then applied back to the input. When there is no description, nothing is drawn or applied.
 */
#include "ui/DebugMenuGui.h"

#include "input/PlayerInputDebugMenu.h"

#include <imgui.h>

namespace folio {

namespace {
constexpr ImGuiWindowFlags k_BoxFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                        ImGuiWindowFlags_NoFocusOnAppearing;

// The box's caption, centred along its top.
void Caption(const char* text) {
    const float free = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(text).x;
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
    // ImGui wants an End for each Begin, even when Begin returns false, so this stands outside the
    // if.
    ImGui::End();
    menu->Apply(input);
}

}  // namespace folio
