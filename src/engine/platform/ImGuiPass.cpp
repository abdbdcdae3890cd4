/*
 * Runs Dear ImGui over the window's SDL renderer. State's lifetime is that of the ImGui context,
 * its two back ends, the fonts and the platform's event hook; a pass without a State does nothing.
 * Each OnRender opens a frame, lets the components build their widgets and draws the result.
 */
#include "engine/platform/ImGuiPass.h"

#include "engine/core/Application.h"
#include "engine/core/GuiRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Renderer2D.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

namespace folio {

namespace {
constexpr const char* k_FontResource = "fonts/ComicNeue-Regular.otf";

// Owned by the context's font atlas, so it is cleared when the context goes.
ImFont* s_labelFont = nullptr;

SdlPlatform* WindowPlatform() {
    auto* module = Engine::Instance().GetModule<PlatformModule>();
    return module ? dynamic_cast<SdlPlatform*>(&module->platform()) : nullptr;
}

// The widget font first (ImGui's default), then the label font.
void LoadFonts(ImGuiIO& io) {
    if (const auto file = Resources::Resolve(k_FontResource)) {
        const std::string path = file->string();
        ImFont* widgets = io.Fonts->AddFontFromFileTTF(path.c_str(), ImGuiPass::k_WidgetFontSize);
        s_labelFont = widgets ? io.Fonts->AddFontFromFileTTF(path.c_str(), ImGuiPass::k_LabelFontSize) : nullptr;
        if (s_labelFont) return;
        // Drops a widget font that loaded without its label font, so that the built-in font
        // becomes the default.
        io.Fonts->Clear();
    }
    Debug::LogWarning(std::string("The interface font '") + k_FontResource +
                      "' could not be loaded; using ImGui's own");
    s_labelFont = io.Fonts->AddFontDefault();
}
}  // namespace

struct ImGuiPass::State {
    SdlPlatform* platform = nullptr;

    // The context must exist before the style, fonts and back ends; the hook comes last, when the
    // back end can take events.
    explicit State(SDL_Window* window, SDL_Renderer* renderer) : platform(WindowPlatform()) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing of the interface is kept between runs
        ImGui::StyleColorsDark();
        LoadFonts(io);
        ImGui_ImplSDL2_InitForSDLRenderer(window);
        ImGui_ImplSDLRenderer_Init(renderer);
        if (platform) platform->SetEventHook([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
    }
    ~State() {
        // Unhooked first, so that no event reaches a back end that is shut down. The platform must
        // still be alive here.
        if (platform) platform->SetEventHook(nullptr);
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        s_labelFont = nullptr;
    }
};

ImGuiPass::ImGuiPass(Renderer2D* renderer) {
    // An existing context already has its user, so a second pass stays inactive.
    if (!renderer || Application::isHeadless() || ImGui::GetCurrentContext()) return;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer->sdl()))
        m_state = std::make_unique<State>(window, renderer->sdl());
}

ImGuiPass::~ImGuiPass() = default;

ImFont* ImGuiPass::LabelFont() { return s_labelFont; }

void ImGuiPass::OnRender() {
    if (!m_state) return;
    ImGui_ImplSDLRenderer_NewFrame();
    // Sets DeltaTime from real time, so the game's value must be written after this call and
    // before ImGui::NewFrame.
    ImGui_ImplSDL2_NewFrame();
    // The game's clock, so that fixed-step runs (screenshots) animate the same every time.
    if (const float dt = Engine::Instance().clock().unscaledDeltaTime; dt > 0) ImGui::GetIO().DeltaTime = dt;
    ImGui::NewFrame();
    CallOnGui();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiPass::CallOnGui() const {
    Engine::Instance().gui().ForEach([](Component& c) { c.OnGUI(); });
}

}  // namespace folio
