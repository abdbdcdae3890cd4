// Moves between scenes through the scene controller: the loading card and its hold, the zone a
// restart reloads, exits that only note Juno while a fade runs, and a move to a missing scene
// (on to the end screen, or nowhere when that is missing too).
// The real pages of chapter 1 serve as scenes.

#include "levels/SceneController.h"

#include "support/LogCapture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/ObjectTeleporter.h"
#include "input/PlayerInput.h"
#include "levels/TransitionPoint.h"
#include "player/PlayerCharacter.h"
#include "ui/OptionUI.h"
#include "ui/ScreenFader.h"

#include <gtest/gtest.h>

#include <string>

namespace folio {
namespace {

using testsupport::LogCapture;

// Frames have a fixed length, so durations are counted in frames and do not depend on how fast the
// machine runs.
constexpr float k_Frame = 1.0f / 60.0f;

// Starts each test on Page1_2 with cleared preferences and gives it helpers that advance the
// engine by hand. Nothing moves between two calls unless frames are run, so a test can check the
// state right after an action and again once it has played out.
class SceneTransitionTest : public ::testing::Test {
protected:
    SceneTransitionTest() {
        Log::SetConsoleEnabled(false);
        // Hearts live in the preferences, which outlast a test: start from a player's first run.
        PlayerPrefs::DeleteAll();
        engine_.scenes().LoadScene("Page1_2");
    }
    ~SceneTransitionTest() override { Log::SetConsoleEnabled(true); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(k_Frame);
    }
    // Adding a half rounds to the nearest frame, so 0.5 s gives 30 frames even if the division
    // lands just below 30.
    void Seconds(float s) { Frames(static_cast<int>(s / k_Frame + 0.5f)); }
    // The exit's trigger (1 x 1) is moved to where she stands, her feet inside it, or away, and
    // the next physics step notices.
    void StepIn(GameObject* exit, GameObject* juno) {
        exit->transform()->SetPosition(juno->transform()->position() + Vector3(0, 0.4f, 0));
        Frames(2);
    }
    void StepOut(GameObject* exit) {
        exit->transform()->SetPosition({-500, -500, 0});
        Frames(2);
    }
    // Frames until the move is over; its length in seconds.
    float RunMove() {
        // The limit of 1200 frames, 20 seconds of game time, ends the loop if a move gets stuck.
        // The test then fails on the length or on the active scene instead of hanging.
        int frames = 0;
        while (SceneController::Transitioning() && frames < 1200) {
            engine_.RunFrame(k_Frame);
            ++frames;
        }
        return frames * k_Frame;
    }
    // Starts the move and returns at once. The controller itself runs the coroutine, and the
    // caller has to run frames, usually with RunMove, before the new scene is there.
    void Move(const std::string& scene, TransitionType type, DestinationTag tag = DestinationTag::A) {
        SceneController& controller = SceneController::Instance();
        controller.StartCoroutine(controller.Transition(scene, true, tag, type));
    }
    std::string Active() { return engine_.scenes().activeScene().name(); }
    static std::string CardText(const char* part) {
        return GameObject::Find("ScreenFader")
            ->transform()
            ->Find(std::string("Loading/Card/") + part)
            ->gameObject()
            ->GetComponent<Text>()
            ->text;
    }

    // Declared before the engine, so it is capturing while the engine is built and is destroyed
    // after it.
    LogCapture log_;
    Engine engine_;
};

TEST_F(SceneTransitionTest, APageShowsItsNamesOnTheLoadingCardAndHoldsIt) {
    struct Case {
        const char* scene;
        const char* page;
        const char* chapter;
        float seconds;  // fade out, the hold for a page, fade in
    };
    const Case cases[] = {
        {"Page1_4", "Eraser Crumbs", "First Sketches", 1 + SceneController::k_LoadingHold + 1},
        {"Sandbox", "", "", 2},  // not a page of the plan: no names, no hold
    };
    for (const Case& c : cases) {
        Move(c.scene, TransitionType::DifferentZone);
        EXPECT_TRUE(SceneController::Transitioning());
        // Half a second is the middle of the one-second fade out, so the names have to be on the
        // card before the screen is fully covered.
        Seconds(0.5f);
        EXPECT_EQ(CardText("Page"), c.page) << c.scene;
        EXPECT_EQ(CardText("Chapter"), c.chapter) << c.scene;
        // RunMove counts from here on, so the half second already spent is added back. The
        // tolerance of 0.15 s is nine frames.
        EXPECT_NEAR(RunMove() + 0.5f, c.seconds, 0.15f) << c.scene;
        EXPECT_EQ(Active(), c.scene);
        EXPECT_FALSE(ScreenFader::IsFading());
        // A scene may have no player input. Where there is one, control must be back once the move
        // ends.
        if (PlayerInput* input = PlayerInput::Instance()) {
            EXPECT_TRUE(input->Jump.GettingInput()) << c.scene;
        }
        // Loaded directly, without a fade, so that each case leaves from the same page.
        engine_.scenes().LoadScene("Page1_2");
        Frames(1);
    }
}

// The controller remembers a zone only from moves of the DifferentZone type. Page1_3 is entered
// that way and Page1_4 is not, so a restart from Page1_4 goes back to Page1_3.
TEST_F(SceneTransitionTest, AZoneRestartReloadsTheLastZoneEnteredAsOne) {
    Move("Page1_3", TransitionType::DifferentZone);
    RunMove();
    EXPECT_EQ(SceneController::Instance().currentZoneScene(), "Page1_3");
    // A menu-like move elsewhere does not change the zone a restart goes back to.
    Move("Page1_4", TransitionType::DifferentNonGameplayScene);
    RunMove();
    EXPECT_EQ(Active(), "Page1_4");
    SceneController::RestartZone(false);
    RunMove();
    EXPECT_EQ(Active(), "Page1_3");
}

TEST_F(SceneTransitionTest, AnExitEnteredDuringAFadeOnlyNotesJunoUntilContinued) {
    GameObject* exitObject = GameObject::Create("Exit");
    // Parked far from the page, so that nothing touches the trigger until StepIn moves it.
    exitObject->transform()->SetPosition({-500, -500, 0});
    exitObject->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* exit = exitObject->AddComponent<TransitionPoint>();
    exit->transitionWhen = TransitionWhen::OnTriggerEnter;
    exit->newSceneName = "Page1_3";
    exit->transitioningObjectLayer = LayerMask::GetMask({"Player"});
    GameObject* juno = GameObject::Find("Juno");
    Frames(1);

    // A bare fade, not a move: the fader is busy while Transitioning stays false, which lets the
    // check below show that the exit started nothing.
    SceneController::Instance().StartCoroutine(ScreenFader::FadeSceneOut(ScreenFader::FadeType::Black));
    ASSERT_TRUE(ScreenFader::IsFading());
    StepIn(exitObject, juno);
    EXPECT_TRUE(exit->transitioningObjectPresent());
    EXPECT_FALSE(SceneController::Transitioning());

    // Longer than the one-second fade, so the fader is idle again before the exit is told to
    // continue.
    Seconds(1.2f);
    ASSERT_FALSE(ScreenFader::IsFading());
    // Juno has not left the trigger, and her noted presence is what lets this call start the move
    // without her entering again.
    exit->TransitionContinue();
    EXPECT_TRUE(SceneController::Transitioning());
    RunMove();
    EXPECT_EQ(Active(), "Page1_3");
}

TEST_F(SceneTransitionTest, ThePauseMenusRestartStartsThePageAgainUnpaused) {
    Frames(2);
    PlayerCharacter* juno = PlayerCharacter::PlayerInstance();
    // Moves her off the starting place, so that finding her at x = 3 afterwards proves the page
    // was started again and not merely resumed.
    ObjectTeleporter::Teleport(juno->gameObject(), Vector3{10, 2, 0});
    juno->Pause(true);
    Frames(3);
    GameObject* restart = GameObject::Find("UIPaused/PauseCanvas/Card/RestartButton");
    ASSERT_NE(restart, nullptr);
    restart->GetComponent<Button>()->Click();
    // Checked before another frame runs: the click itself must set time going again, not the move
    // that follows.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    RunMove();
    EXPECT_EQ(Active(), "Page1_2");
    EXPECT_EQ(engine_.scenes().GetSceneByName(PlayerCharacter::k_PauseSceneName), nullptr);
    // Fetched again because the earlier pointer belongs to the page as it was before the restart.
    juno = PlayerCharacter::PlayerInstance();
    EXPECT_FALSE(juno->InPause());
    EXPECT_FLOAT_EQ(juno->transform()->position().x, 3);
}

// Losing a page costs one heart. Juno starts with five after the preferences are cleared, so four
// are left, and loading the page again must not give the fifth one back.
TEST_F(SceneTransitionTest, TryingAgainAfterALostPageStartsItOver) {
    Frames(2);
    PlayerCharacter::PlayerInstance()->FailLevel();
    Frames(3);
    GameObject* tryAgain = GameObject::Find("UILevelFailed/LevelFailCanvas/Card/TryAgainButton");
    ASSERT_NE(tryAgain, nullptr);
    tryAgain->GetComponent<Button>()->Click();
    RunMove();
    EXPECT_EQ(Active(), "Page1_2");
    EXPECT_EQ(engine_.scenes().GetSceneByName(PlayerCharacterBase::k_LevelFailedSceneName), nullptr);
    PlayerCharacter* juno = PlayerCharacter::PlayerInstance();
    EXPECT_FALSE(juno->levelFailed);
    EXPECT_EQ(juno->Health(), 4) << "the lost page's heart stays lost";
    EXPECT_TRUE(PlayerInput::Instance()->Jump.GettingInput());
}

TEST_F(SceneTransitionTest, EscapeOverTheFailureScreenPausesAndResumesOnce) {
    Frames(2);
    PlayerCharacter* juno = PlayerCharacter::PlayerInstance();
    juno->FailLevel();
    Frames(3);
    // Press and release are three frames apart, so the game sees them as separate events and the
    // pause screen has time to open or close in between.
    auto tap = [&] {
        engine_.input().QueueKey(KeyCode::Escape, true);
        Frames(3);
        engine_.input().QueueKey(KeyCode::Escape, false);
        Frames(3);
    };
    tap();
    EXPECT_TRUE(juno->InPause());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    tap();
    Frames(5);
    EXPECT_FALSE(juno->InPause()) << "the release of the resuming tap does not pause again";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Resuming must not hand back the controls that the lost page took away, so jumping stays
    // blocked while the pause key works.
    EXPECT_FALSE(PlayerInput::Instance()->Jump.GettingInput()) << "the page stays lost: only the pause key came back";
    EXPECT_TRUE(PlayerInput::Instance()->Pause.GettingInput());
}

TEST_F(SceneTransitionTest, ALostPageWithNoHeartLeftCannotBeRestartedFromAnyMenu) {
    Frames(2);
    PlayerCharacter* juno = PlayerCharacter::PlayerInstance();
    // With one heart left, failing the page brings the count to zero.
    juno->health = 1;
    juno->FailLevel();
    Frames(3);
    ASSERT_EQ(juno->Health(), 0);
    // Called on the menu directly, past the button, so the refusal has to come from the restart
    // itself. The greyed-out button is checked separately below.
    GameObject::Find("UILevelFailed")->GetComponent<OptionUI>()->RestartLevel();
    EXPECT_FALSE(SceneController::Transitioning());
    EXPECT_FALSE(
        GameObject::Find("UILevelFailed/LevelFailCanvas/Card/TryAgainButton")->GetComponent<Button>()->interactable);
}

// The same exit is tried twice: first with the page lost, when no screen may open, then with the
// flag cleared, when repeated entries must open exactly one.
TEST_F(SceneTransitionTest, ALostPageOpensNoPagePassedScreen) {
    Frames(2);
    PlayerCharacter* juno = PlayerCharacter::PlayerInstance();
    GameObject* exitObject = GameObject::Create("Exit");
    exitObject->transform()->SetPosition({-500, -500, 0});
    exitObject->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* exit = exitObject->AddComponent<TransitionPoint>();
    exit->transitionWhen = TransitionWhen::OnTriggerEnter;
    exit->newSceneName = "Page1_3";
    exit->levelPassSceneName = "UILevelPass";
    exit->transitioningObjectLayer = LayerMask::GetMask({"Player"});
    Frames(1);
    juno->levelFailed = true;  // the clock ran out on her way in
    StepIn(exitObject, juno->gameObject());
    Frames(3);
    EXPECT_EQ(engine_.scenes().GetSceneByName("UILevelPass"), nullptr);
    juno->levelFailed = false;
    // She has to leave the trigger first, since the exit reacts to entering and she is still
    // standing in it.
    StepOut(exitObject);
    StepIn(exitObject, juno->gameObject());
    StepOut(exitObject);
    StepIn(exitObject, juno->gameObject());
    Frames(3);
    // Counted over all loaded scenes, because a lookup by name could not tell one screen from two.
    int screens = 0;
    for (int i = 0; i < engine_.scenes().sceneCount(); ++i)
        screens += engine_.scenes().GetSceneAt(i)->name() == "UILevelPass" ? 1 : 0;
    EXPECT_EQ(screens, 1) << "one page-passed screen, however often she steps in";
}

TEST_F(SceneTransitionTest, AMoveToAMissingSceneGoesToTheEndScreenOrElseStays) {
    struct Case {
        const char* fallback;
        const char* lands;    // the active scene afterwards
        const char* message;  // the error logged
        float seconds;        // out to the card, the hold for a page, back in
    };
    // The first fallback exists and is a page of the plan, so the loading card is held as for a
    // normal move. The second is missing too, so the screen fades out and back in with no hold, 2
    // seconds in all, and the current page stays.
    const Case cases[] = {
        {"GameWon", "GameWon", "There is no scene 'Page9_9' to move to; going on to 'GameWon' instead",
         1 + SceneController::k_LoadingHold + 1},
        {"Nowhere", "Page1_2", "The move to 'Nowhere' failed; staying in the current scene", 2},
    };
    for (const Case& c : cases) {
        SceneController::Instance().fallbackSceneName = c.fallback;
        Move("Page9_9", TransitionType::DifferentZone);
        const float took = RunMove();
        EXPECT_NEAR(took, c.seconds, 0.15f) << c.fallback;
        EXPECT_EQ(Active(), c.lands);
        // The capture spans both cases, but their messages differ, so the first cannot satisfy the
        // second's check.
        EXPECT_TRUE(log_.Mentions(c.message)) << c.message;
        EXPECT_FALSE(ScreenFader::IsFading());
        if (PlayerInput* input = PlayerInput::Instance()) {
            EXPECT_TRUE(input->Jump.GettingInput()) << c.fallback;
        }
        engine_.scenes().LoadScene("Page1_2");
        Frames(1);
    }
}

}  // namespace
}  // namespace folio
