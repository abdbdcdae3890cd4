/*
 * Cuts colour markup into runs and draws them with one shared pen, so a change of colour in
 * mid-line carries on where the run before it stopped. Nothing is kept between calls: the label is
 * laid out anew each time.
 */
#include "ui/RichLabel.h"

#include "engine/platform/ImGuiPass.h"
#include "engine/ui/RichText.h"

#include <imgui.h>

#include <cfloat>

namespace folio {

namespace {
constexpr float k_Margin = 4.0f;

ImU32 ToImGui(const std::optional<Color>& color) {
    const Color c = color.value_or(Color::white());
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a});
}

// Draws `text` from `pen` on, moving the pen past it; '\n' starts the next line at `left`.
void DrawRun(ImDrawList& list, ImFont& font, float size, float left, ImVec2& pen, std::string_view text, ImU32 color) {
    while (!text.empty()) {
        // "a\nb" draws "a", moves the pen to the left margin one font size lower, then draws "b".
        // A run that ends in '\n' leaves the pen there for the next run.
        const size_t newline = text.find('\n');
        const std::string_view piece = text.substr(0, newline);
        const char* begin = piece.data();
        const char* end = begin + piece.size();
        list.AddText(&font, size, pen, color, begin, end);
        pen.x += font.CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
        if (newline == std::string_view::npos) return;
        pen = {left, pen.y + size};
        text.remove_prefix(newline + 1);
    }
}
}  // namespace

void DrawRichLabel(std::string_view markup, float fontSize) {
    ImFont* font = ImGuiPass::LabelFont();
    if (!font) return;
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    ImVec2 pen{k_Margin, k_Margin};
    for (const TextRun& run : ParseColorMarkup(markup))
        DrawRun(list, *font, fontSize, k_Margin, pen, run.text, ToImGui(run.color));
}

}  // namespace folio
