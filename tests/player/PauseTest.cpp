// Pausing: Escape freezes game time and opens the pause screen with only the pause key left in
// control; resuming (the key again, or the screen's button) restarts time at once while InPause
// holds on until a physics step and the rest of its frame have passed. A fade refuses the pause.

#include "player/PlayerCharacter.h"

#include "support/JunoOnAFloor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "input/PlayerInput.h"
#include "portals/Portal.h"
#include "portals/PortalHolder.h"
#include "ui/ScreenFader.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

constexpr float k_Dt = 0.02f;

struct PauseLevel {
    Engine engine;
    PlayerCharacter* juno = nullptr;
    PlayerInput* input = nullptr;

    PauseLevel() {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        const testsupport::JunoOnAFloor page;
        input = page.input;
        juno = page.juno;
        Frames(5);
    }
    ~PauseLevel() { Time::SetTimeScale(1); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
    void PressEscape() {
        engine.input().QueueKey(KeyCode::Escape, true);
        Frames(1);
        engine.input().QueueKey(KeyCode::Escape, false);
    }
    bool PauseScreenLoaded() { return engine.scenes().GetSceneByName(PlayerCharacter::k_PauseSceneName) != nullptr; }
};

TEST(Pause, EscapeFreezesTimeAndOpensThePauseScreenWithOnlyThePauseKeyInControl) {
    PauseLevel level;
    level.PressEscape();
    EXPECT_TRUE(level.juno->InPause());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    level.Frames(3);
    ASSERT_TRUE(level.PauseScreenLoaded());
    EXPECT_TRUE(GameObject::Find("UIPaused/PauseCanvas")->activeInHierarchy());
    EXPECT_TRUE(level.input->Pause.GettingInput());
    EXPECT_FALSE(level.input->Jump.GettingInput());

    // Frozen: holding right moves nothing.
    const Vector3 at = level.juno->transform()->position();
    level.engine.input().QueueKey(KeyCode::D, true);
    level.Frames(10);
    EXPECT_EQ(level.juno->transform()->position(), at);
    level.engine.input().QueueKey(KeyCode::D, false);
}

TEST(Pause, ResumingRestartsTimeAtOnceAndClearsInPauseAfterTheNextPhysicsStep) {
    struct Case {
        const char* how;
        bool byButton;
    };
    for (const Case c : {Case{"Escape", false}, Case{"the Resume button", true}}) {
        PauseLevel level;
        level.PressEscape();
        level.Frames(3);
        ASSERT_TRUE(level.PauseScreenLoaded()) << c.how;

        if (c.byButton) {
            const Rect button = RectTransform::ScreenRectOf(*GameObject::Find("UIPaused/PauseCanvas/Card/ResumeButton"));
            level.engine.input().SetMousePosition(button.center());
            level.engine.input().QueueKey(KeyCode::Mouse0, true);
            level.Frames(1);
            level.engine.input().QueueKey(KeyCode::Mouse0, false);
            level.Frames(1);
        } else {
            level.PressEscape();
        }
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.how;
        EXPECT_TRUE(level.input->Jump.GettingInput()) << c.how;
        EXPECT_TRUE(level.juno->InPause()) << c.how << ": still paused until a physics step has passed";

        // A press while resuming asks to resume again, which does nothing: time already runs.
        level.PressEscape();
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.how;
        EXPECT_FALSE(level.juno->InPause()) << c.how;
        EXPECT_FALSE(PortalHolder::Instance()->mainPortal->gameObject()->activeSelf())
            << c.how << ": the click that resumed fired no portal";
        level.Frames(2);
        EXPECT_FALSE(level.PauseScreenLoaded()) << c.how;
        EXPECT_FALSE(level.juno->InPause()) << c.how;
    }
}

TEST(Pause, APauseResumedBeforeItsScreenLoadedLeavesNoScreenBehind) {
    PauseLevel level;
    level.PressEscape();
    level.PressEscape();
    level.Frames(5);
    EXPECT_FALSE(level.PauseScreenLoaded());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(level.juno->InPause());
}

TEST(Pause, ThePauseKeyDoesNothingDuringAFade) {
    PauseLevel level;
    level.juno->StartCoroutine(ScreenFader::FadeSceneOut(ScreenFader::FadeType::Black));
    ASSERT_TRUE(ScreenFader::IsFading());
    level.PressEscape();
    EXPECT_FALSE(level.juno->InPause());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    level.Frames(3);
    EXPECT_FALSE(level.PauseScreenLoaded());
}

}  // namespace
}  // namespace folio
