// The start screen as the game opens it: the progress upgrade, the play exit's continue point,
// the countdown while no hearts are left, the back key that quits on a second press, and the
// whole screen played with keys, a pad, the mouse and a finger, frame by frame.

#include "levels/StartUI.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/GameConfigs.h"
#include "levels/LevelTemplate.h"
#include "levels/SceneController.h"
#include "levels/TransitionPoint.h"
#include "player/PlayerCharacterBase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace folio {
namespace {

// A fixed frame length makes waiting times exact: one second is 60 frames.
constexpr float k_Frame = 1.0f / 60.0f;
constexpr const char* k_Main = "MainMenu/MenuCanvas/MainGroup";

// The pages of the shipped plan in play order (other pages may come in front of chapter 1's).
std::vector<std::string> PlayOrder() {
    std::vector<std::string> names;
    for (const Chapter& chapter : GameConfigs::Instance()->chapters)
        for (const Page& page : chapter.pages) names.push_back(page.name);
    return names;
}

// Clears what outlasts a test, namely preferences, the quit request, the clock source and the log
// switches. The start screen reads its state as it opens, so tests store their preferences first
// and call Open afterwards.
class StartScreenTest : public ::testing::Test {
protected:
    StartScreenTest() {
        Log::SetConsoleEnabled(false);
        PlayerPrefs::DeleteAll();
        Application::ResetQuit();
        InstallLevelTemplate(engine_);
    }
    ~StartScreenTest() override {
        // The hearts test installs a clock that reads one of its local variables. It is removed
        // here, before the engine member is destroyed and before another test asks for the time.
        WallClock::SetSource(nullptr);
        Application::ResetQuit();
        // The start screen switches the log off for the run; the next test wants it.
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(true);
    }

    void Open() {
        engine_.scenes().LoadScene("MainMenu");
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(k_Frame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / k_Frame + 0.5f)); }
    // The press and the release each get a frame of their own, so a tap takes two frames.
    void TapKey(KeyCode key) {
        engine_.input().QueueKey(key, true);
        Frames(1);
        engine_.input().QueueKey(key, false);
        Frames(1);
    }
    static GameObject* Find(const std::string& path) { return GameObject::Find(path); }
    // A path that finds nothing counts as not shown, the same as an object that is inactive or has
    // an inactive parent.
    static bool Shown(const std::string& path) {
        const GameObject* go = GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    std::string Active() { return engine_.scenes().activeScene().name(); }
    void RunMove() {
        // Stops after 1200 frames, 20 seconds, so a move that never ends fails the scene check
        // instead of blocking the run.
        for (int i = 0; i < 1200 && SceneController::Transitioning(); ++i) Frames(1);
    }

    Engine engine_;
};

TEST_F(StartScreenTest, MarksEveryPageBeforeTheContinuePointAsPlayed) {
    const std::vector<std::string> order = PlayOrder();
    ASSERT_GE(order.size(), 4u);
    struct Case {
        const char* name;
        std::string continuePoint;  // "" = none stored
        size_t markedBefore;        // pages from the start of the plan marked played
    };
    // With the third page stored, the first two are marked and the third is not. A name that is
    // not in the plan marks nothing, rather than the whole plan.
    const Case cases[] = {
        {"ThirdPage", order[2], 2},
        {"FirstPage", order[0], 0},
        {"NoContinuePoint", "", 0},
        {"NoSuchPage", "Page9_9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        if (!c.continuePoint.empty()) PlayerPrefs::SetString(StartUI::k_ContinueKey, c.continuePoint);
        Open();
        // This looks at whether the key exists, not at its value: pages from the continue point on
        // must have no entry at all, not a stored zero.
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(PlayerPrefs::HasKey(order[i] + "_IsPlayed"), i < c.markedBefore) << order[i];
        for (size_t i = 0; i < c.markedBefore; ++i) EXPECT_EQ(PlayerPrefs::GetInt(order[i] + "_IsPlayed"), 1);
    }
}

TEST_F(StartScreenTest, PlayGoesToTheContinuePointOrTheFirstPageOfThePlan) {
    const std::vector<std::string> order = PlayOrder();
    struct Case {
        const char* name;
        std::string stored;
        std::string loads;
        const char* label;
    };
    // The end screen is a page of the plan but not one to continue from, so a save pointing there
    // is treated like an empty store, in both the label and the target.
    const Case cases[] = {
        {"FreshStore", "", order[0], "Play"},
        {"StoredPage", "Page1_3", "Page1_3", "Continue"},
        {"AnOldSaveOnTheEndScreen", "GameWon", order[0], "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves its continue point stored and may have changed others, so each
        // one starts from an empty store.
        PlayerPrefs::DeleteAll();
        if (!c.stored.empty()) PlayerPrefs::SetString(StartUI::k_ContinueKey, c.stored);
        Open();
        EXPECT_EQ(Find(std::string(k_Main) + "/PlayButton/Label")->GetComponent<Text>()->text, c.label);
        EXPECT_EQ(Find("MainMenu/Continue")->GetComponent<TransitionPoint>()->newSceneName, c.loads);
        TapKey(KeyCode::Return);  // the play button is selected as the screen opens
        RunMove();
        EXPECT_EQ(Active(), c.loads);
    }
}

TEST_F(StartScreenTest, WithoutHeartsThePlayButtonsWaitForTheNextHeart) {
    // Cut to whole seconds, so that a leftover fraction cannot shift the countdown text by one.
    WallClock::TimePoint now = std::chrono::time_point_cast<std::chrono::seconds>(WallClock::Now());
    // The clock reads this variable by reference, so adding to it below moves the game's time.
    WallClock::SetSource([&now] { return now; });
    PlayerPrefs::SetInt(PlayerCharacterBase::k_HealthKey, 0);
    PlayerPrefs::SetString(PlayerCharacterBase::k_HealthRegenTimeKey,
                           WallClock::FormatLocal(now + std::chrono::seconds(90)));
    Open();
    const Text* timer = Find(std::string(k_Main) + "/WaitingGroup/Card/Timer")->GetComponent<Text>();
    EXPECT_FALSE(Shown(std::string(k_Main) + "/PlayButton"));
    EXPECT_FALSE(Shown(std::string(k_Main) + "/SelectButton"));
    EXPECT_TRUE(Shown(std::string(k_Main) + "/WaitingGroup"));
    EXPECT_EQ(timer->text, "01:30");

    now += std::chrono::seconds(1);
    // The wall clock and the frames are separate. The line above moves the time on, and these 60
    // frames give the screen the chance to show it: 90 - 1 = 89 seconds, or "01:29".
    Seconds(1);
    EXPECT_EQ(timer->text, "01:29");

    // Together with the first second this makes 90, the moment the next heart is due, so the
    // buttons come back.
    now += std::chrono::seconds(89);
    Seconds(1);
    EXPECT_TRUE(Shown(std::string(k_Main) + "/PlayButton"));
    EXPECT_TRUE(Shown(std::string(k_Main) + "/SelectButton"));
    EXPECT_FALSE(Shown(std::string(k_Main) + "/WaitingGroup"));
}

TEST_F(StartScreenTest, TwoBackPressesWithinOneAndAHalfSecondsQuit) {
    struct Case {
        const char* name;
        std::vector<float> pausesBetween;  // seconds between presses; one more press than entries
        bool quits;
    };
    // In the last case the second press comes too late to quit but counts as a new first press, so
    // the third, half a second later, does quit.
    const Case cases[] = {
        {"OnePress", {}, false},
        {"TwoPressesHalfASecondApart", {0.5f}, true},
        {"TwoPressesTwoSecondsApart", {2.0f}, false},
        {"ThreePressesTwoThenHalfASecondApart", {2.0f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request outlasts a scene load, so without this a case that quits would decide the
        // next one.
        Application::ResetQuit();
        Open();
        TapKey(KeyCode::Escape);
        for (float pause : c.pausesBetween) {
            // The tap before adds two frames, so a pause of 0.5 s puts the presses about 0.53 s
            // apart and one of 2 s about 2.03 s, both well clear of the 1.5 s limit.
            Seconds(pause);
            EXPECT_FALSE(Application::IsQuitRequested());
            TapKey(KeyCode::Escape);
        }
        Frames(1);
        EXPECT_EQ(Application::IsQuitRequested(), c.quits);
        EXPECT_EQ(Active(), "MainMenu");
    }
}

// How a player reaches the second button of the cover ("Choose a page") and presses it.
enum class Way { Finger, Mouse, Keys, Pad };

TEST_F(StartScreenTest, EveryWayOfPlayingReachesTheLevelSelectFromTheCover) {
    for (const Way way : {Way::Finger, Way::Mouse, Way::Keys, Way::Pad}) {
        SCOPED_TRACE(static_cast<int>(way));
        Open();
        const GameObject* select = Find(std::string(k_Main) + "/SelectButton");
        // Measured after the screen has opened, so the finger and the mouse aim at the middle of
        // the button where it really lies.
        const Vector2 at = RectTransform::ScreenRectOf(*select).center();
        Input& input = engine_.input();
        switch (way) {
            case Way::Finger:
                input.QueueTouch(4, TouchPhase::Began, at);
                Frames(1);
                input.QueueTouch(4, TouchPhase::Ended, at);
                break;
            case Way::Mouse:
                input.SetMousePosition(at);
                // One frame with the pointer resting on the button comes before the click.
                Frames(1);
                TapKey(KeyCode::Mouse0);
                break;
            case Way::Keys:
                // The play button is selected when the screen opens, so one step down lands on the
                // second button. The pad case below follows the same path.
                TapKey(KeyCode::DownArrow);
                TapKey(KeyCode::Space);
                break;
            case Way::Pad:
                input.QueuePadButton(PadButton::DpadDown, true);
                Frames(1);
                input.QueuePadButton(PadButton::DpadDown, false);
                Frames(1);
                input.QueuePadButton(PadButton::A, true);
                Frames(1);
                input.QueuePadButton(PadButton::A, false);
                break;
        }
        // Also the frame in which the finger and pad cases have their last release handled;
        // without it RunMove might find no move running and return at once.
        Frames(1);
        RunMove();
        EXPECT_EQ(Active(), "LevelSelect");
    }
}

TEST_F(StartScreenTest, SwitchesTheLogOffUnlessAskedToKeepIt) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "default");
        // Opening the screen in the round before switched the log off, so it is turned on again to
        // give both rounds the same start.
        Log::SetEnabled(true);
        StartUI::KeepLogOn(keep);
        Open();
        EXPECT_EQ(Log::IsEnabled(), keep);
    }
    // The setting is static and the fixture does not reset it, so the default is put back for
    // later tests.
    StartUI::KeepLogOn(false);
}

}  // namespace
}  // namespace folio
