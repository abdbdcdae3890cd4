// Pausing: Escape freezes game time and opens the pause screen with only the pause key left in
// control; resuming (the key again, or the screen's button) restarts time at once while InPause
// holds on until a physics step and the rest of its frame have passed. A fade refuses the pause.
// Controls held through a pause carry on as if it had not happened; the click that resumes does
// not fire. The pause key and the fire buttons act in the frame they are pressed, wherever the
// page lists its input reader.

#include "player/PlayerCharacter.h"

#include "support/JunoOnAFloor.h"
#include "support/PlatformBox.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "input/PlayerInput.h"
#include "player/BeamHelper.h"
#include "portals/Portal.h"
#include "portals/PortalHolder.h"
#include "ui/ScreenFader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace folio {
namespace {

// One physics step per frame, so that runs with and without a pause take the same steps.
constexpr float k_Dt = 0.02f;

// Where the page lists its input reader: the shipped pages have Juno first.
enum class ReaderListed { BeforeJuno, AfterJuno };

struct PauseLevel {
    Engine engine;
    PlayerCharacter* juno = nullptr;
    PlayerInput* input = nullptr;

    explicit PauseLevel(ReaderListed reader = ReaderListed::BeforeJuno) {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        if (reader == ReaderListed::BeforeJuno) {
            const testsupport::JunoOnAFloor page;
            input = page.input;
            juno = page.juno;
        } else {
            juno = Instantiate(Template::Load("Juno"))->GetComponent<PlayerCharacter>();
            input = Instantiate(Template::Load("PlayerInput"))->GetComponent<PlayerInput>();
            testsupport::MakeFloor(80);
        }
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
    // A left click on the pause screen's Resume button, through the event system: down in one
    // frame, up (and so the click) in the next.
    void ClickResume() {
        const Rect button = RectTransform::ScreenRectOf(*GameObject::Find("UIPaused/PauseCanvas/Card/ResumeButton"));
        engine.input().SetMousePosition(button.center());
        engine.input().QueueKey(KeyCode::Mouse0, true);
        Frames(1);
        engine.input().QueueKey(KeyCode::Mouse0, false);
        Frames(1);
    }
    // A bullet went out, or a portal was placed without one.
    bool Fired() const {
        return !juno->usedBullets.empty() || PortalHolder::Instance()->mainPortal->gameObject()->activeSelf();
    }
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
            level.ClickResume();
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
        level.Frames(2);
        EXPECT_FALSE(level.PauseScreenLoaded()) << c.how;
        EXPECT_FALSE(level.juno->InPause()) << c.how;
        level.Frames(10);
        EXPECT_FALSE(level.Fired()) << c.how << ": the click that resumed fired nothing";

        // The same click once the game runs is a shot: the check above can see one.
        level.engine.input().QueueKey(KeyCode::Mouse0, true);
        level.Frames(1);
        level.engine.input().QueueKey(KeyCode::Mouse0, false);
        level.Frames(3);
        EXPECT_TRUE(level.Fired()) << c.how;
    }
}

// Keys held from before a pause until after it: the run goes on as if there had been no pause.
struct HeldRun {
    float apex = -1e9f;  // highest point of Juno's feet
    float x = 0;         // where she is at the end
    bool fired = false;
};

enum class PauseKind { None, ResumedByEscape, ResumedByButton };

HeldRun HoldThrough(std::initializer_list<KeyCode> keys, PauseKind pause) {
    PauseLevel level;
    HeldRun run;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            level.Frames(1);
            run.apex = std::max(run.apex, level.juno->transform()->position().y);
        }
    };
    for (KeyCode key : keys) level.engine.input().QueueKey(key, true);
    frames(4);
    if (pause == PauseKind::None) {
        frames(1);
    } else {
        // The pausing frame still takes its physics step; the paused ones and the resuming one take none.
        level.PressEscape();
        level.Frames(3);
        EXPECT_TRUE(level.PauseScreenLoaded());
        if (pause == PauseKind::ResumedByEscape) level.PressEscape();
        else level.ClickResume();
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
    frames(40);
    run.x = level.juno->transform()->position().x;
    run.fired = level.Fired();
    return run;
}

TEST(Pause, ControlsHeldThroughAPauseCarryOnAsIfThereHadBeenNone) {
    struct Case {
        const char* what;
        std::initializer_list<KeyCode> held;
    };
    const Case cases[] = {{"a held jump", {KeyCode::Space}}, {"a held run", {KeyCode::D}}};
    for (const Case& c : cases) {
        const HeldRun straight = HoldThrough(c.held, PauseKind::None);
        ASSERT_GT(straight.apex + std::abs(straight.x), 1.0f) << c.what << ": the keys move her at all";
        for (PauseKind pause : {PauseKind::ResumedByEscape, PauseKind::ResumedByButton}) {
            const std::string how =
                std::string(c.what) + (pause == PauseKind::ResumedByEscape ? ", Escape" : ", Resume button");
            const HeldRun paused = HoldThrough(c.held, pause);
            EXPECT_NEAR(paused.apex, straight.apex, 1e-4f) << how;
            EXPECT_NEAR(paused.x, straight.x, 1e-4f) << how;
            EXPECT_FALSE(paused.fired) << how;
        }
    }
}

// The reader comes first in every frame, so a press acts in its own frame even on pages that
// list Juno before the reader.
TEST(Pause, ThePauseKeyAndTheFireButtonActInTheFrameOfThePressWhereverTheReaderIsListed) {
    std::vector<int> beamFrames;
    for (ReaderListed reader : {ReaderListed::BeforeJuno, ReaderListed::AfterJuno}) {
        const char* where = reader == ReaderListed::BeforeJuno ? "reader first" : "Juno first";
        PauseLevel level(reader);
        level.engine.input().QueueKey(KeyCode::Escape, true);
        level.Frames(1);
        EXPECT_TRUE(level.juno->InPause()) << where;
        EXPECT_EQ(Time::timeScale(), 0.0f) << where;
        level.engine.input().QueueKey(KeyCode::Escape, false);
        level.Frames(3);
        level.PressEscape();
        EXPECT_EQ(Time::timeScale(), 1.0f) << where << ": resumed in the frame of the press";
        level.Frames(5);
        ASSERT_FALSE(level.juno->InPause()) << where;

        // The beam shows a fixed time after the press: the frame it shows in tells when the
        // aim saw the press.
        level.engine.input().SetMouseWorld(Vector2{10, 5});
        level.engine.input().QueueKey(KeyCode::Mouse0, true);
        int frames = 0;
        while (frames < 60 && !BeamHelper::Instance()->gameObject()->activeSelf()) {
            level.Frames(1);
            ++frames;
        }
        beamFrames.push_back(frames);
    }
    ASSERT_LT(beamFrames[0], 60) << "the beam showed at all";
    EXPECT_EQ(beamFrames[1], beamFrames[0]);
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
