// The page's countdown and the failed-page screen's retry.

#include "levels/LevelFailureController.h"
#include "levels/LevelPassController.h"
#include "levels/LevelTimer.h"
#include "levels/SceneController.h"

#include "support/JunoOnAFloor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/PlayerCharacter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace folio {
namespace {

// Plays the countdown and the failure screen frame by frame in a real engine, with Juno on a floor
// as the one who fails. The timer runs on engine time, which the frames advance and the time scale
// can stop, while the wait for a heart runs on WallClock, which the test moves by hand. Clocks and
// screens are built on inactive objects and switched on once their fields are set, so the
// components start with those values.
constexpr float k_Frame = 1.0f / 60.0f;

struct TimedPage {
    Engine engine;
    PlayerCharacter* juno = nullptr;

    TimedPage() {
        Log::SetConsoleEnabled(false);
        PlayerPrefs::DeleteAll();
        juno = testsupport::JunoOnAFloor(40).juno;
    }
    // Time scale and console logging are static and outlive the engine, so they are put back here
    // for the next test, even if this one ends while time is paused.
    ~TimedPage() {
        Time::SetTimeScale(1);
        Log::SetConsoleEnabled(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Frame);
    }
};

TEST(LevelTimer, CountsDownPulsesInTheLastFifteenSecondsAndFailsThePage) {
    TimedPage page;
    GameObject* clock = GameObject::Create("Clock");
    clock->SetActive(false);
    Text* text = clock->AddComponent<Text>();
    text->text = "as set in the scene";
    text->fontSize = 60;
    auto* timer = clock->AddComponent<LevelTimer>();
    timer->ugui = text;
    timer->timeoutInSeconds = 17;
    clock->SetActive(true);

    page.Frames(1);
    // After one frame 17 - 1/60 = 16.98 s are left and the text shows 16, so fractions are
    // dropped.
    EXPECT_EQ(text->text, "00 : 16") << "the first second below the limit";
    EXPECT_EQ(text->fontSize, 60.0f);
    // Starts at 1 to count the frame already run, which showed 00 : 16 first.
    int frames = 1;
    while (text->text == "00 : 16") {
        EXPECT_EQ(text->fontSize, 60.0f) << "no pulse before 00 : 15";
        page.Frames(1);
        ++frames;
    }
    EXPECT_EQ(text->text, "00 : 15");
    // One frame of tolerance, because steps of 1/60 do not add up to exactly a second in floating
    // point.
    EXPECT_NEAR(frames, 60, 1) << "once a second";
    // The size grows by 0.1 a frame from 60: 60.1 on the first frame, 65.0 on the fiftieth (this
    // one and 49 more), and 64.9 on the next as it turns back.
    EXPECT_NEAR(text->fontSize, 60.1f, 1e-4f) << "the pulse starts at 00 : 15";
    page.Frames(49);
    EXPECT_NEAR(text->fontSize, 65.0f, 1e-3f) << "50 frames up";
    page.Frames(1);
    EXPECT_NEAR(text->fontSize, 64.9f, 1e-3f) << "then down";

    // Paused, the clock stands still.
    const std::string shown = text->text;
    Time::SetTimeScale(0);
    // Two seconds' worth of frames, enough to change the text if the clock still ran.
    page.Frames(120);
    EXPECT_EQ(text->text, shown);
    Time::SetTimeScale(1);

    while (text->text != "00 : 00") page.Frames(1);
    // The countdown has stopped, but the failure is still pending: 55 frames (0.92 s) later the
    // page must stand, and 65 frames (1.08 s) later it must have failed.
    EXPECT_FALSE(timer->runtimer);
    page.Frames(55);
    EXPECT_FALSE(page.juno->levelFailed);
    page.Frames(10);
    EXPECT_TRUE(page.juno->levelFailed) << "a second after 00 : 00";
}

// A clock with `seconds` on it, showing in its own text.
LevelTimer* MakeClock(float seconds) {
    GameObject* clock = GameObject::Create("Clock");
    clock->SetActive(false);
    auto* timer = clock->AddComponent<LevelTimer>();
    timer->ugui = clock->AddComponent<Text>();
    timer->timeoutInSeconds = seconds;
    clock->SetActive(true);
    return timer;
}

TEST(LevelTimer, StandsStillWhileTheNextPageIsComingIn) {
    TimedPage page;
    LevelTimer* timer = MakeClock(60);
    page.Frames(2);
    // Read after two frames, so the clock is known to have started. The next 30 frames would take
    // half a second off it if it were not held, hence the exact comparison below.
    const float left = timer->timer;
    SceneController& controller = SceneController::Instance();
    controller.StartCoroutine(
        controller.Transition("Sandbox", false, DestinationTag::A, TransitionType::DifferentZone));
    page.Frames(30);
    EXPECT_EQ(timer->timer, left);
}

TEST(LevelTimer, APassInTheLastSecondIsNotFailedAfterwards) {
    TimedPage page;
    LevelTimer* timer = MakeClock(1.2f);
    while (timer->runtimer) page.Frames(1);  // 00 : 00 shown: the failure is a second away
    page.Frames(20);
    // The component's presence alone must call off the pending failure; no page or star count is
    // given to it.
    GameObject::Create("Pass")->AddComponent<LevelPassController>();
    // With the 20 frames before it this makes 110, about 1.8 s, well past the second after which
    // the page would have failed.
    page.Frames(90);
    EXPECT_FALSE(page.juno->levelFailed);
}

TEST(LevelFailureController, RetryAtOnceWithHeartsLeftElseAfterTheNextHeart) {
    WallClock::TimePoint now = WallClock::ParseLocal("12/22/2026 9:00:00 PM").value();
    // The source reads `now` by reference, so adding to `now` moves the wall clock. Running frames
    // does not.
    WallClock::SetSource([&] { return now; });
    for (const int heartsLeft : {2, 0}) {
        TimedPage page;
        // Juno gets a frame to start before her health is set.
        page.Frames(1);
        page.juno->health = heartsLeft;
        // The next heart is due 75 s ahead, hence "01:15". It is stored before the screen is
        // switched on, which reads it at once.
        if (heartsLeft == 0)
            PlayerPrefs::SetString(PlayerCharacterBase::k_HealthRegenTimeKey,
                                   WallClock::FormatLocal(now + std::chrono::seconds(75)));
        GameObject* screen = GameObject::Create("Screen");
        screen->SetActive(false);
        auto* button = GameObject::Create("Retry", screen->transform())->AddComponent<Button>();
        Text* text = GameObject::Create("Description", screen->transform())->AddComponent<Text>();
        auto* controller = screen->AddComponent<LevelFailureController>();
        controller->restartButton = button;
        controller->descriptionText = text;
        screen->SetActive(true);
        page.Frames(1);
        if (heartsLeft > 0) {
            EXPECT_EQ(text->text, "You may retry");
            EXPECT_TRUE(button->interactable);
            continue;
        }
        EXPECT_EQ(text->text, "Wait for 01:15");
        EXPECT_FALSE(button->interactable);
        now += std::chrono::seconds(15);
        // The wall clock has already jumped; a second of engine frames gives the screen time to
        // refresh its text. 75 - 15 leaves 60 s, and the next 60 bring the wait to zero.
        page.Frames(60);
        EXPECT_EQ(text->text, "Wait for 01:00");
        now += std::chrono::seconds(60);
        page.Frames(60);
        EXPECT_EQ(text->text, "You may retry");
        EXPECT_TRUE(button->interactable);
    }
    // The source holds a reference to the local `now`, so it must be removed before this function
    // returns.
    WallClock::SetSource(nullptr);
}

}  // namespace
}  // namespace folio
