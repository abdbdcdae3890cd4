/*
 * Runs one frame with the GUI pass installed in headless mode and checks that it stays inert: no
 * ImGui context, no label font and no OnGUI call.
 */
#include "engine/platform/ImGuiPass.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace folio {
namespace {

class CountsGui final : public Component {
public:
    void OnGUI() override { ++calls; }
    int calls = 0;
};

TEST(ImGuiPassTest, DoesNothingHeadless) {
    Application::SetHeadless(true);
    {
        // The inner block ends the engine's life before headless mode is switched off again.
        Engine engine;
        auto& pass = engine.AddModule<ImGuiPass>(nullptr);
        auto* gui = GameObject::Create("Gui")->AddComponent<CountsGui>();
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_FALSE(pass.active());
        EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
        EXPECT_EQ(ImGuiPass::LabelFont(), nullptr);
        EXPECT_EQ(gui->calls, 0);
    }
    Application::SetHeadless(false);
}

}  // namespace
}  // namespace folio
