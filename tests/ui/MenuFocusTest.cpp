// The menus over a page worked without a mouse: the pause, page-passed and page-lost screens
// as the game opens them over a real page, driven by keys, pad buttons, the stick, the mouse
// and fingers fed into the input device, one real frame after another.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelTemplate.h"
#include "player/PlayerCharacter.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace folio {
namespace {

// Every frame these tests run advances the game by a sixtieth of a second, so Frames(3) is a
// twentieth of a second and the 600 frames WaitUntilRated allows are ten seconds.
constexpr float k_Frame = 1.0f / 60.0f;

// The values differ in how Open reaches them: PassedStillRating skips the wait for the buttons
// that Passed makes, and PausedOverLost fails the page first and then pauses on top of it, so two
// screens are stacked.
enum class Screen { Paused, Passed, PassedStillRating, Lost, PausedOverLost };

const char* ScreenName(Screen s) {
    switch (s) {
        case Screen::Paused: return "Paused";
        case Screen::Passed: return "Passed";
        case Screen::PassedStillRating: return "PassedStillRating";
        case Screen::Lost: return "Lost";
        case Screen::PausedOverLost: return "PausedOverLost";
    }
    return "?";
}

// One thing the player does, a frame or more long.
struct Key {
    KeyCode key;
};
struct ShiftKey {
    KeyCode key;
};
struct Pad {
    PadButton button;
};
struct Stick {
    float x, y;  // held for half a second, then let go
};
// The string is a full hierarchy path for GameObject::Find, resolved when the step is played and
// not when the table is built, because the button exists only once its screen is open.
struct Hover {
    const char* button;  // the mouse moves onto its middle
};
struct Tap {
    const char* button;  // a finger taps its middle
};
using Step = std::variant<Key, ShiftKey, Pad, Stick, Hover, Tap>;

// Expected presses are written as screen name and button name, the form Listen records, and not as
// the full paths that Hover and Tap take. An empty clicked list means that nothing may be pressed.
struct Case {
    const char* name;
    Screen screen;
    std::vector<Step> steps;
    std::vector<std::string> clicked;  // the buttons pressed, in order
};

class MenuFocusTest : public ::testing::TestWithParam<Case> {
protected:
    // The template goes in before the scene is loaded so that the page comes up with what the
    // template adds, and three frames pass before a test touches the page.
    MenuFocusTest() {
        Log::SetConsoleEnabled(false);
        // As the game runs a page: with its camera, overlay and event system.
        InstallLevelTemplate(engine_);
        engine_.scenes().LoadScene("Page1_2");
        Frames(3);
    }
    // The time scale and the console switch are static and outlive engine_, so they are put back
    // here; otherwise a case that ends on a paused page could hand its time scale to the next
    // test.
    ~MenuFocusTest() override {
        Time::SetTimeScale(1);
        Log::SetConsoleEnabled(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(k_Frame);
    }

    // Brings up one screen over the loaded page and ends with three more frames, so Listen can
    // find the buttons afterwards. A failed ASSERT leaves only this function; the test body
    // carries on and then fails on its click list as well, if it expects any clicks.
    void Open(Screen screen) {
        PlayerCharacter* juno = PlayerCharacter::PlayerInstance();
        ASSERT_NE(juno, nullptr);
        if (screen == Screen::Lost || screen == Screen::PausedOverLost) juno->FailLevel();
        if (screen == Screen::Paused) juno->Pause(true);
        if (screen == Screen::Passed || screen == Screen::PassedStillRating) {
            // Additive loading keeps the page underneath, so the screen is tested over a live page
            // and not by itself.
            engine_.scenes().LoadSceneAsync("UILevelPass", LoadSceneMode::Additive);
            Frames(3);
            if (screen != Screen::PassedStillRating) WaitUntilRated();
        }
        // The lost screen gets three frames to come up before Escape is sent. The key goes through
        // the input device instead of a call to Pause, so the case also covers the key being heard
        // over a lost page.
        if (screen == Screen::PausedOverLost) {
            Frames(3);
            TapKey(KeyCode::Escape);  // the pause key still works over a lost page
        }
        Frames(3);
    }

    // Looks before it runs a frame, so buttons that are already free cost no time. The button is
    // searched for again on each pass because it may not exist yet on the early ones.
    void WaitUntilRated() {
        for (int i = 0; i < 600; ++i) {
            const GameObject* next = GameObject::Find("UILevelPass/PassCanvas/Card/NextButton");
            if (next && next->GetComponent<Button>()->interactable) return;
            Frames(1);
        }
        FAIL() << "the page-passed screen never freed its buttons";
    }

    // Every button of the open screens notes its presses.
    void Listen() {
        // Call this after Open: a path whose screen is not open finds nothing and is skipped, so
        // listeners added earlier would miss the buttons under test.
        for (const char* path :
             {"UIPaused/PauseCanvas/Card/ResumeButton", "UIPaused/PauseCanvas/Card/RestartButton",
              "UIPaused/PauseCanvas/Card/GhostButton", "UILevelPass/PassCanvas/Card/NextButton",
              "UILevelPass/PassCanvas/Card/RestartButton", "UILevelFailed/LevelFailCanvas/Card/TryAgainButton"}) {
            GameObject* go = GameObject::Find(path);
            if (!go) continue;
            // Three parents up from the button is the root of its screen, so
            // UIPaused/PauseCanvas/Card/ResumeButton is noted as UIPaused/ResumeButton. The prefix
            // is needed because the pause and page-passed screens both have a RestartButton.
            const std::string name =
                go->transform()->parent()->parent()->parent()->gameObject()->name() + "/" + go->name();
            // The name is captured by value because the local string is gone by the time the
            // button is pressed.
            go->GetComponent<Button>()->onClick.AddListener([this, name] { clicked_.push_back(name); });
        }
    }

    // A missing button is reported with its path and yields the zero vector. ASSERT cannot be used
    // here, since it needs a function that returns void.
    static Vector2 Middle(const char* button) {
        const GameObject* go = GameObject::Find(button);
        EXPECT_NE(go, nullptr) << button;
        return go ? RectTransform::ScreenRectOf(*go).center() : Vector2{};
    }

    // Press and release are queued in separate frames, so the game sees the key held for one whole
    // frame. The second frame after the release leaves time for the menu's answer before the next
    // step.
    void TapKey(KeyCode key) {
        engine_.input().QueueKey(key, true);
        Frames(1);
        engine_.input().QueueKey(key, false);
        Frames(2);
    }

    // A variant holds one alternative at a time, so just one of these branches runs for a step.
    // Each branch runs its own frames, and steps therefore never overlap.
    void Play(const Step& step) {
        Input& input = engine_.input();
        if (const auto* k = std::get_if<Key>(&step)) TapKey(k->key);
        // Shift goes down a frame before the key and comes up only after the key's release, so it
        // is held for the whole of the inner tap.
        if (const auto* k = std::get_if<ShiftKey>(&step)) {
            input.QueueKey(KeyCode::LeftShift, true);
            Frames(1);
            TapKey(k->key);
            input.QueueKey(KeyCode::LeftShift, false);
            Frames(1);
        }
        if (const auto* p = std::get_if<Pad>(&step)) {
            input.QueuePadButton(p->button, true);
            Frames(1);
            input.QueuePadButton(p->button, false);
            Frames(2);
        }
        // The axes are deflected for one frame and then centred for two, so that a following Stick
        // or Pad step starts from rest.
        if (const auto* s = std::get_if<Stick>(&step)) {
            input.SetPadAxis(PadAxis::LeftStickX, s->x);
            input.SetPadAxis(PadAxis::LeftStickY, s->y);
            Frames(1);
            input.SetPadAxis(PadAxis::LeftStickX, 0);
            input.SetPadAxis(PadAxis::LeftStickY, 0);
            Frames(2);
        }
        // Only the pointer moves and nothing is clicked, so a press in the hover cases has to come
        // from the key or pad step that follows.
        if (const auto* h = std::get_if<Hover>(&step)) {
            input.SetMousePosition(Middle(h->button));
            Frames(2);
        }
        // Both phases carry the same finger id and the same point, which makes them one touch that
        // begins and ends on the button without a drag.
        if (const auto* t = std::get_if<Tap>(&step)) {
            const Vector2 at = Middle(t->button);
            input.QueueTouch(3, TouchPhase::Began, at);
            Frames(1);
            input.QueueTouch(3, TouchPhase::Ended, at);
            Frames(2);
        }
    }

    Engine engine_;
    std::vector<std::string> clicked_;
};

constexpr const char* k_PausedRestart = "UIPaused/PauseCanvas/Card/RestartButton";
constexpr const char* k_PassedRestart = "UILevelPass/PassCanvas/Card/RestartButton";

// The pause rows rest on the order Resume, Restart, Ghost with Resume selected first. Three Tabs
// go Restart, Ghost, Resume, so Tab wraps, and Shift+Tab from Resume lands on Ghost; the up arrow
// from Resume stays where it is. Pad B expects a press of Resume without any move.
const Case k_Cases[] = {
    {"PauseReturnPressesTheFirstButton", Screen::Paused, {Key{KeyCode::Return}}, {"UIPaused/ResumeButton"}},
    {"PauseSpacePresses", Screen::Paused, {Key{KeyCode::Space}}, {"UIPaused/ResumeButton"}},
    {"PausePadAPresses", Screen::Paused, {Pad{PadButton::A}}, {"UIPaused/ResumeButton"}},
    {"PauseTabMovesOn", Screen::Paused, {Key{KeyCode::Tab}, Key{KeyCode::Return}}, {"UIPaused/RestartButton"}},
    {"PauseTabWrapsRound",
     Screen::Paused,
     {Key{KeyCode::Tab}, Key{KeyCode::Tab}, Key{KeyCode::Tab}, Key{KeyCode::Return}},
     {"UIPaused/ResumeButton"}},
    {"PauseShiftTabGoesBack", Screen::Paused, {ShiftKey{KeyCode::Tab}, Key{KeyCode::Return}}, {"UIPaused/GhostButton"}},
    {"PauseDownArrow", Screen::Paused, {Key{KeyCode::DownArrow}, Key{KeyCode::Return}}, {"UIPaused/RestartButton"}},
    {"PauseDownThenUp",
     Screen::Paused,
     {Key{KeyCode::DownArrow}, Key{KeyCode::UpArrow}, Key{KeyCode::Return}},
     {"UIPaused/ResumeButton"}},
    {"PauseUpFromTheTopStays",
     Screen::Paused,
     {Key{KeyCode::UpArrow}, Key{KeyCode::Return}},
     {"UIPaused/ResumeButton"}},
    {"PauseDpadDown", Screen::Paused, {Pad{PadButton::DpadDown}, Pad{PadButton::A}}, {"UIPaused/RestartButton"}},
    {"PauseStickDown", Screen::Paused, {Stick{0, -1}, Pad{PadButton::A}}, {"UIPaused/RestartButton"}},
    {"PauseHoverThenReturn",
     Screen::Paused,
     {Hover{k_PausedRestart}, Key{KeyCode::Return}},
     {"UIPaused/RestartButton"}},
    {"PausePadBGoesBack", Screen::Paused, {Pad{PadButton::B}}, {"UIPaused/ResumeButton"}},
    {"PauseTouchStillWorks", Screen::Paused, {Tap{k_PausedRestart}}, {"UIPaused/RestartButton"}},
    {"PassedReturnGoesOn", Screen::Passed, {Key{KeyCode::Return}}, {"UILevelPass/NextButton"}},
    {"PassedLeftArrow", Screen::Passed, {Key{KeyCode::LeftArrow}, Key{KeyCode::Return}}, {"UILevelPass/RestartButton"}},
    {"PassedDpadLeftThenRight",
     Screen::Passed,
     {Pad{PadButton::DpadLeft}, Pad{PadButton::DpadRight}, Pad{PadButton::A}},
     {"UILevelPass/NextButton"}},
    {"PassedTab", Screen::Passed, {Key{KeyCode::Tab}, Key{KeyCode::Return}}, {"UILevelPass/RestartButton"}},
    {"PassedHoverThenPadA", Screen::Passed, {Hover{k_PassedRestart}, Pad{PadButton::A}}, {"UILevelPass/RestartButton"}},
    {"PassedButtonsNotYetFreeIgnoreReturn", Screen::PassedStillRating, {Key{KeyCode::Return}}, {}},
    {"LostReturnTriesAgain", Screen::Lost, {Key{KeyCode::Return}}, {"UILevelFailed/TryAgainButton"}},
    {"LostPadATriesAgain", Screen::Lost, {Pad{PadButton::A}}, {"UILevelFailed/TryAgainButton"}},
    {"PauseOverLostOwnsTheKeys", Screen::PausedOverLost, {Key{KeyCode::Return}}, {"UIPaused/ResumeButton"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The order matters: Open creates the buttons, Listen hooks them, and only then are the steps
// played, so each press they cause is recorded.
TEST_P(MenuFocusTest, KeysPadAndPointerPressTheSelectedButton) {
    const Case& c = GetParam();
    Open(c.screen);
    Listen();
    for (const Step& step : c.steps) Play(step);
    // The whole list is compared, so a second press from one key, or a press that reaches a lower
    // screen as well, fails just as a missing one does.
    EXPECT_EQ(clicked_, c.clicked) << ScreenName(c.screen);
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Menus, MenuFocusTest, ::testing::ValuesIn(k_Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
