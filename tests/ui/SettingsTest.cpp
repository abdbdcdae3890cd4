// The settings screen as the game opens it, played with a finger, the mouse, the keys and a pad:
// every setting stored and applied at once, and rebinding that shows the binding, waits for a
// key, refuses one another action uses and lays the new one onto the page's controls, where
// Juno answers to it.

#include "ui/SettingsScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "input/PlayerInput.h"
#include "input/TouchInputV2.h"
#include "levels/LevelTemplate.h"
#include "levels/SceneController.h"
#include "ui/GameSettings.h"
#include "ui/KeyBindings.h"

#include <gtest/gtest.h>

#include <string>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;
constexpr const char* k_General = "Settings/SettingsCanvas/General";
constexpr const char* k_Bindings = "Settings/SettingsCanvas/Controls/Bindings";

class SettingsTest : public ::testing::Test {
protected:
    // Preferences and the full-screen state live outside the engine, so both are reset before the
    // screen loads and it opens on default values.
    SettingsTest() {
        Log::SetConsoleEnabled(false);
        PlayerPrefs::DeleteAll();
        Screen::SetFullScreen(false);
        InstallLevelTemplate(engine_);
        engine_.scenes().LoadScene("Settings");
        Frames(3);
    }
    // The same state is cleared again on the way out, so changed volumes and key bindings do not
    // reach tests that run later.
    ~SettingsTest() override {
        PlayerPrefs::DeleteAll();
        Screen::SetFullScreen(false);
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(k_Frame);
    }
    static GameObject& Object(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    static std::string TextOf(const std::string& path) { return Object(path).GetComponent<Text>()->text; }
    // The position is read from the layout at the moment of the tap, so it stays right when a row
    // has moved. The same id in both phases makes them one touch.
    void Tap(const std::string& path) {
        const Vector2 at = RectTransform::ScreenRectOf(Object(path)).center();
        engine_.input().QueueTouch(1, TouchPhase::Began, at);
        Frames(1);
        engine_.input().QueueTouch(1, TouchPhase::Ended, at);
        Frames(2);
    }
    // The pointer arrives a frame before the button goes down, so the press finds it already over
    // the target. The mouse button travels as a key code, which lets TapKey serve here.
    void Click(const std::string& path) {
        engine_.input().SetMousePosition(RectTransform::ScreenRectOf(Object(path)).center());
        Frames(1);
        TapKey(KeyCode::Mouse0);
    }
    void TapKey(KeyCode key) {
        engine_.input().QueueKey(key, true);
        Frames(1);
        engine_.input().QueueKey(key, false);
        Frames(2);
    }
    void TapPad(PadButton button) {
        engine_.input().QueuePadButton(button, true);
        Frames(1);
        engine_.input().QueuePadButton(button, false);
        Frames(2);
    }
    // Gives the row and the button, such as "Effects/Down", because the button name alone repeats
    // from row to row. An empty string means that no focus screen is open or nothing is selected.
    static std::string Selected() {
        const FocusScreen* top = FocusScreen::Top();
        if (!top || !top->selected()) return "";
        const Transform* t = top->selected()->transform();
        return t->parent()->gameObject()->name() + "/" + t->gameObject()->name();
    }
    SettingsScreen& Screen() { return *Object("Settings").GetComponent<SettingsScreen>(); }

    Engine engine_;
};

TEST_F(SettingsTest, EachSettingIsStoredShownAndAppliedAtOnce) {
    // Ten steps down and one up: the volume stays within 0..1.
    for (int i = 0; i < 10; ++i) Tap(std::string(k_General) + "/Music/Down");
    // Wherever in 0..1 the volume began, ten steps of 0.1 bring it to 0. One step up then gives
    // exactly 10%, which also shows that it was not pushed below zero.
    Click(std::string(k_General) + "/Music/Up");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(GameSettings::k_MusicVolumeKey), 0.1f);
    EXPECT_EQ(TextOf(std::string(k_General) + "/Music/Value"), "10%");

    // The mouse left the selection on the music's "+"; the keys reach the effects' "-".
    TapKey(KeyCode::DownArrow);
    // From the music's Up button, the down arrow goes to the effects row and the left arrow to its
    // Down button. The check that follows stops the test before Return could change some other
    // setting.
    TapKey(KeyCode::LeftArrow);
    ASSERT_EQ(Selected(), "Effects/Down");
    TapKey(KeyCode::Return);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(GameSettings::k_EffectsVolumeKey), 0.9f);
    EXPECT_EQ(TextOf(std::string(k_General) + "/Effects/Value"), "90%");

    Tap(std::string(k_General) + "/DeadZone/Up");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(GameSettings::k_TouchDeadZoneKey), 0.15f);

    // The field afterOne is the value stored after a single tap, so it is the opposite of the
    // default: full screen starts off and camera shake starts on.
    struct Switch {
        const char* row;
        const char* key;
        int afterOne;
    };
    for (const Switch s : {Switch{"Fullscreen", GameSettings::k_FullscreenKey, 1},
                           Switch{"CameraShake", GameSettings::k_CameraShakeKey, 0},
                           Switch{"GhostRun", GameSettings::k_GhostRunKey, 1}}) {
        SCOPED_TRACE(s.row);
        const std::string path = std::string(k_General) + "/" + s.row + "/Switch";
        Tap(path);
        // The fallback of -1 keeps a key that was never stored apart from a stored 0, which
        // matters for camera shake.
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), s.afterOne);
        EXPECT_EQ(TextOf(path + "/Label"), s.afterOne ? "On" : "Off");
        Tap(path);
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 1 - s.afterOne);
    }
    // The loop tapped this switch twice and left it off, so one more tap turns it on, and the
    // window itself is asked this time instead of the preferences.
    Tap(std::string(k_General) + "/Fullscreen/Switch");
    EXPECT_TRUE(::folio::Screen::fullScreen()) << "applied to the window at once";
}

// Follows one action through the whole path: label, capture, refusal, giving up, binding, storage,
// and at last the character on a page. The order matters, because the page reads the bindings that
// the earlier steps stored.
TEST_F(SettingsTest, RebindingWaitsForAKeyRefusesOneInUseAndJunoAnswersToTheNewOne) {
    const std::string jumpKey = std::string(k_Bindings) + "/Jump/Key";
    EXPECT_EQ(TextOf(jumpKey + "/Label"), "Space");
    Tap(jumpKey);
    EXPECT_EQ(TextOf(jumpKey + "/Label"), "Press a key");
    // Meanwhile a key is a key to bind, not a menu move; this one is taken.
    TapKey(KeyCode::E);
    // A refused key changes nothing and keeps the capture open, so the player can try another at
    // once.
    EXPECT_EQ(TextOf("Settings/SettingsCanvas/Message"), "E is already used for Interact");
    EXPECT_NE(Screen().capturing(), nullptr) << "still waiting";
    // During a capture Escape is taken as giving up, so the old label returns and the key does not
    // also act as the menu's way back.
    TapKey(KeyCode::Escape);
    EXPECT_EQ(Screen().capturing(), nullptr);
    EXPECT_EQ(TextOf(jumpKey + "/Label"), "Space");
    EXPECT_EQ(SceneController::Transitioning(), false) << "the Escape that gave up did not leave the screen";

    // This time the mouse starts the capture, and the click that opened it must not be taken as
    // the new key: the label has to read K.
    Click(jumpKey);
    TapKey(KeyCode::K);
    EXPECT_EQ(TextOf(jumpKey + "/Label"), "K");
    EXPECT_EQ(PlayerPrefs::GetString("KeyJump"), "K");

    const std::string jumpPad = std::string(k_Bindings) + "/Jump/Pad";
    Tap(jumpPad);
    TapPad(PadButton::RightBumper);
    // The refusal leaves the pad capture waiting too, so X is bound below without a second tap on
    // the field.
    EXPECT_EQ(TextOf("Settings/SettingsCanvas/Message"), "Right Bumper is already used for Second portal");
    TapPad(PadButton::X);
    EXPECT_EQ(TextOf(jumpPad + "/Label"), "X");

    // A page started afterwards takes the new key: K jumps, Space no longer does.
    engine_.scenes().LoadScene("Page1_1");
    // Half a second lets Juno come to rest, so that the height read next is the ground and not a
    // point in a fall.
    Frames(30);
    GameObject& juno = Object("Juno");
    const float ground = juno.transform()->position().y;
    TapKey(KeyCode::Space);
    Frames(20);
    EXPECT_NEAR(juno.transform()->position().y, ground, 0.05f) << "Space is no jump now";
    // K is held instead of tapped, and after a third of a second Juno must be more than one unit
    // up. That is well clear of the 0.05 allowed for standing still.
    engine_.input().QueueKey(KeyCode::K, true);
    Frames(20);
    EXPECT_GT(juno.transform()->position().y, ground + 1.0f) << "K jumps";
    engine_.input().QueueKey(KeyCode::K, false);
    // The pad binding is checked on the page's input object, not played, which shows that it was
    // carried over together with the key.
    EXPECT_EQ(PlayerInput::Instance()->Jump.controllerButton, XboxControllerButtons::X);
}

// Each step adds 0.05 to the default of 0.1, so two taps give 0.2.
TEST_F(SettingsTest, TheTouchJoysticksDeadZoneReachesThePage) {
    Tap(std::string(k_General) + "/DeadZone/Up");
    Tap(std::string(k_General) + "/DeadZone/Up");
    // Set before the page loads, so that touch counts as supported by the time the page builds its
    // controls.
    engine_.input().SetTouchSupported(true);
    engine_.scenes().LoadScene("Page1_1");
    Frames(5);
    // A fatal check, because the next line reads through this pointer.
    ASSERT_NE(TouchInputV2::Instance(), nullptr);
    EXPECT_FLOAT_EQ(TouchInputV2::Instance()->deadZone, 0.2f);
}

}  // namespace
}  // namespace folio
