// The HUD's designer shortcut and the key help text, on a real page: nine presses of the log
// button do nothing visible, the tenth moves Juno to the page's marker and the count starts
// again; the help text names the keys PlayerInput is bound to, rebound ones too.

#include "ui/CheatCodeHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "levels/LevelTemplate.h"
#include "player/PlayerCharacter.h"
#include "ui/HUD.h"
#include "ui/KeyBindings.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;

class CheatCodeTest : public ::testing::Test {
protected:
    CheatCodeTest() {
        Log::SetConsoleEnabled(false);
        PlayerPrefs::DeleteAll();
        InstallLevelTemplate(engine_);
        engine_.scenes().LoadScene("Page1_2");
        Frames(10);
    }
    ~CheatCodeTest() override {
        PlayerPrefs::DeleteAll();
        Log::SetConsoleEnabled(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(k_Frame);
    }
    Engine engine_;
};

TEST_F(CheatCodeTest, TheTenthPressOfTheLogButtonMovesJunoToTheMarker) {
    GameObject* marker = GameObject::Create("TransitionStart");
    marker->transform()->SetPosition({30, 8, 0});
    marker->AddComponent<CheatCodeHandler>();
    Frames(2);
    GameObject* juno = PlayerCharacter::PlayerInstance()->gameObject();
    const Vector3 start = juno->transform()->position();
    HUD* hud = HUD::Instance();
    ASSERT_NE(hud, nullptr);
    for (int i = 0; i < 9; ++i) {
        hud->OnToggleLog();
        Frames(1);
    }
    EXPECT_NEAR((juno->transform()->position() - start).magnitude(), 0, 0.05f);
    hud->OnToggleLog();
    Frames(1);
    EXPECT_NEAR(juno->transform()->position().x, 30, 0.05f);
    EXPECT_EQ(hud->logToggleCount, 0);
}

TEST_F(CheatCodeTest, TheHelpTextNamesTheBoundKeys) {
    GameObject* help = GameObject::Create("Help");
    help->SetActive(false);
    Text* text = help->AddComponent<Text>();
    help->AddComponent<InputDisplayUI>();
    help->SetActive(true);
    EXPECT_EQ(text->text,
              "A - Move Left\nD - Move Right\nW - Look Up\nS - Crouch\nSpace - Jump\nO - Fire range weapon\n"
              "K - Melee Attack\nEscape - Pause Menu\n");
    ASSERT_FALSE(KeyBindings::BindKey(*KeyBindings::Find("Jump"), KeyCode::J).has_value());
    help->SetActive(false);
    help->SetActive(true);
    EXPECT_NE(text->text.find("J - Jump\n"), std::string::npos);
}

}  // namespace
}  // namespace folio
