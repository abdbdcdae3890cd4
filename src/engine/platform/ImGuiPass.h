#pragma once
// The immediate-mode interface pass on Dear ImGui. Each frame, after the world is drawn and before
// it is shown, it starts an ImGui frame, calls OnGUI on the active and enabled components whose
// type overrides it (the engine's GuiRegistry, in the order the components were made; no scene is
// walked) and draws what they built through the window's SDL renderer. The window platform hands
// it every SDL event first.
//
// The windowed run adds the pass beside the render module, with the window's renderer; headless
// runs and renderers without a window leave it inactive: no ImGui context, no OnGUI calls.
//
// Text is set in the interface font (fonts/ComicNeue-Regular.otf under the asset root), or in
// ImGui's built-in font, with one warning, when that file is missing.

#include "engine/core/Engine.h"

#include <memory>

struct ImFont;

namespace folio {

class Renderer2D;

class ImGuiPass final : public EngineModule {
public:
    // Widgets are set at this size, labels at k_LabelFontSize (pixels).
    static constexpr float k_WidgetFontSize = 18.0f;
    static constexpr float k_LabelFontSize = 24.0f;

    explicit ImGuiPass(Renderer2D* renderer);
    ~ImGuiPass() override;
    ImGuiPass(const ImGuiPass&) = delete;
    ImGuiPass& operator=(const ImGuiPass&) = delete;

    bool active() const { return m_state != nullptr; }
    // The font for labels at k_LabelFontSize; null while no pass is active.
    static ImFont* LabelFont();

    void OnRender() override;

private:
    struct State;
    void CallOnGui() const;

    std::unique_ptr<State> m_state;
};

}  // namespace folio
