// The level's overlay: the touch controls show only in touch mode, and the on-screen pause
// button pauses once (it does nothing while the game is already paused).

#include "ui/HUD.h"
#include "ui/HealthUI.h"

#include "support/JunoOnAFloor.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "foundation/Damageable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/TouchInputV2.h"
#include "levels/SceneController.h"
#include "player/PlayerCharacter.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

// Checks the level overlay and the row of health icons on real frames. HudLevel builds a page with
// Juno on a floor, adds the Level template and lets three frames pass; the HUD tests then touch
// the pause button, call the HUD or change Juno's health, and read the overlay, the time scale and
// the loaded scenes. The HealthUI tests need no level: they wire a Damageable, or none, to a bare
// row and look at the icons it makes.
constexpr float k_Dt = 0.02f;

struct HudLevel {
    Engine engine;

    explicit HudLevel(bool touchDevice) {
        engine.input().SetTouchSupported(touchDevice);
        // This helper ends with the constructor, but the Juno it made stays in the scene, where
        // the tests reach her through PlayerInstance().
        testsupport::JunoOnAFloor page;
        // As the game does: the level's overlay joins a page after the page's own objects.
        Instantiate(Template::Load("Level"));
        Frames(3);
    }
    // The time scale is static and not part of this object, so a test that ends paused would
    // otherwise leave it at 0 for the next one.
    ~HudLevel() { Time::SetTimeScale(1); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
    // Under the level's root, found even while inactive.
    static GameObject* Part(const std::string& path) {
        // The path starts below Level, as in "HUD/Hearts/Count", and must name an existing part,
        // because the result is used unchecked.
        return GameObject::Find("Level")->transform()->Find(path)->gameObject();
    }
    // Pausing loads the pause screen as a further scene, so the count is 0 in play and 1 when
    // paused; 2 would mean that a second pause had stacked another.
    int PauseScreens() {
        int n = 0;
        for (int i = 0; i < engine.scenes().sceneCount(); ++i)
            if (engine.scenes().GetSceneAt(i)->name() == PlayerCharacter::k_PauseSceneName) ++n;
        return n;
    }
};

TEST(HUD, TheTouchControlsShowOnlyOnATouchDevice) {
    for (const bool touchDevice : {false, true}) {
        HudLevel level(touchDevice);
        EXPECT_EQ(HudLevel::Part("TouchCanvas")->activeSelf(), touchDevice) << touchDevice;
    }
}

TEST(HUD, TheHeartCountFollowsJunosHearts) {
    HudLevel level(false);
    Text* count = HudLevel::Part("HUD/Hearts/Count")->GetComponent<Text>();
    EXPECT_EQ(count->text, std::to_string(PlayerCharacter::PlayerInstance()->Health()));
    // Written straight to the field, with no call that could announce a change, so the text must
    // pick the value up by itself in the next frame.
    PlayerCharacter::PlayerInstance()->health = 3;
    level.Frames(1);
    EXPECT_EQ(count->text, "3");
    count->text = "scribbled over";  // rewritten even though the count did not change
    level.Frames(1);
    EXPECT_EQ(count->text, "3");
}

TEST(HUD, ThePauseButtonPausesAndDoesNothingMoreWhilePaused) {
    HudLevel level(true);
    const Vector2 button = RectTransform::ScreenRectOf(*HudLevel::Part("TouchCanvas/PauseButton")).center();
    // Began and Ended at the same point, one frame apart, make a tap on the button's centre.
    level.engine.input().QueueTouch(0, TouchPhase::Began, button);
    level.Frames(1);
    level.engine.input().QueueTouch(0, TouchPhase::Ended, button);
    level.Frames(3);
    ASSERT_TRUE(PlayerCharacter::PlayerInstance()->InPause());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(level.PauseScreens(), 1);
    EXPECT_EQ(TouchInputV2::Instance()->tapCount, 0) << "the button took the tap, not the touch area beneath";

    // A second press, made through the HUD directly while the game is paused; a repeat would raise
    // the scene count to 2.
    HUD::Instance()->OnInGameMenuButton();
    level.Frames(3);
    EXPECT_EQ(level.PauseScreens(), 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(HUD, ThePauseButtonDoesNothingWhileAMoveBetweenPagesRuns) {
    HudLevel level(true);
    SceneController& controller = SceneController::Instance();
    controller.StartCoroutine(
        controller.Transition("Sandbox", false, DestinationTag::A, TransitionType::DifferentZone));
    // The coroutine has already run up to its first wait, so the move is under way though no frame
    // has passed. Without this check the test could pass for the wrong reason.
    ASSERT_TRUE(SceneController::Transitioning());
    HUD::Instance()->OnInGameMenuButton();
    EXPECT_FALSE(PlayerCharacter::PlayerInstance()->InPause());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(HealthUI, OneIconPerStartingHitPointTheLostOnesRubbedOut) {
    Engine engine;
    GameObject* figure = GameObject::Create("Figure");
    // Kept inactive until startingHealth is set, so the component wakes with 5. The loss of 2
    // comes after that, leaving 3 of 5.
    figure->SetActive(false);
    auto* health = figure->AddComponent<Damageable>();
    health->startingHealth = 5;
    figure->SetActive(true);
    health->SetHealth(3);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* row = GameObject::Create("Row", canvas->transform());
    row->AddComponent<RectTransform>();
    row->SetActive(false);
    auto* ui = row->AddComponent<HealthUI>();
    ui->representedDamageable = health;
    ui->healthIconTemplate = Template::Load("HealthIcon");
    row->SetActive(true);
    engine.RunFrame(k_Dt);
    EXPECT_TRUE(ui->icons().empty()) << "the icons come a frame later";
    engine.RunFrame(k_Dt);
    ASSERT_EQ(ui->icons().size(), 5u);
    // Anchors are fractions of the parent's width. Each icon is 0.036 wide and starts 0.041 after
    // the one before, leaving a gap of 0.005; the fifth starts at 4 * 0.041 = 0.164.
    const float expectedOffsets[] = {0, 0.041f, 0.082f, 0.123f, 0.164f};
    for (size_t i = 0; i < 5; ++i) {
        Animator* icon = ui->icons()[i].get();
        ASSERT_NE(icon, nullptr);
        const auto* rect = icon->GetComponent<RectTransform>();
        EXPECT_NEAR(rect->anchorMin.x, expectedOffsets[i], 1e-5f) << i;
        EXPECT_NEAR(rect->anchorMax.x - rect->anchorMin.x, 0.036f, 1e-5f) << i;
        // With 3 of 5 points left, icons 0 to 2 are active and 3 and 4 are rubbed out.
        EXPECT_EQ(icon->GetBool("Active"), i < 3) << i;
        EXPECT_EQ(icon->GetCurrentAnimatorStateInfo(0).IsName("Inactive"), i >= 3) << i;
    }
    health->SetHealth(5);
    engine.RunFrame(k_Dt);
    EXPECT_TRUE(ui->icons()[4]->GetBool("Active")) << "a change of health redraws the row";
}

TEST(HealthUI, WithoutAHealthComponentNothingIsMade) {
    Engine engine;
    auto* ui = GameObject::Create("Row")->AddComponent<HealthUI>();
    ui->healthIconTemplate = Template::Load("HealthIcon");
    engine.RunFrame(k_Dt);
    // With a health component the icons appear in the second frame, so checking after only one
    // would prove nothing.
    engine.RunFrame(k_Dt);
    EXPECT_TRUE(ui->icons().empty());
    GameObject* figure = GameObject::Create("Figure");
    auto* health = figure->AddComponent<Damageable>();
    ui->ChangeHitPointUI(health);  // does nothing, and does not crash
    EXPECT_TRUE(ui->icons().empty());
}

}  // namespace
}  // namespace folio
