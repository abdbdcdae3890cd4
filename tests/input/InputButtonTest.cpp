/*
 * Checks how a button turns keys, controller buttons and touch signals into Down, Held and Up, and
 * how long a press stays visible. The first argument of Get decides that: false keeps an earlier
 * Down showing, true drops it and leaves what the device reports now. Keys and pad buttons are
 * queued and take effect at BeginFrame, while touch signals are set on a FakeTouch and read
 * directly.
 */
#include "InputTestSupport.h"

#include "engine/core/Engine.h"
#include "input/ControllerNames.h"
#include "input/InputButton.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

using inputtest::ButtonSample;
using inputtest::FakeTouch;
using inputtest::LogRecorder;
// Samples list Down, Held and Up in that order, so {false, true, false} is a button held since an
// earlier frame.
constexpr auto States = inputtest::StatesOf;

class InputButtonTest : public ::testing::Test {
protected:
    // One call is one input frame. The key stays held afterwards, but a further BeginFrame with
    // nothing queued ends its fresh press.
    void Press(KeyCode key, bool down) {
        engine_.input().QueueKey(key, down);
        engine_.input().BeginFrame();
    }
    Engine engine_;
};

TEST_F(InputButtonTest, DisabledButtonReadsIdleAndKeepsItsLatches) {
    InputButton jump(KeyCode::Space, XboxControllerButtons::A);
    Press(KeyCode::Space, true);
    jump.Get(false, InputType::MouseAndKeyboard);
    ASSERT_TRUE(jump.Down);

    jump.Disable();
    // Moves past the frame of the press, so the keyboard itself reports only a held key. The Down
    // seen after Enable must therefore come from the latch.
    engine_.input().BeginFrame();
    jump.Get(false, InputType::MouseAndKeyboard);
    EXPECT_EQ(States(jump), (ButtonSample{false, false, false}));

    // The press has still not met a physics step: enabled again, it shows up once more.
    jump.Enable();
    jump.Get(false, InputType::MouseAndKeyboard);
    EXPECT_TRUE(jump.Down);
    // Passing true clears the latch; Held stays because Space was never released.
    jump.Get(true, InputType::MouseAndKeyboard);
    EXPECT_EQ(States(jump), (ButtonSample{false, true, false}));
}

TEST_F(InputButtonTest, ControllerButtonsReadThroughTheirNames) {
    struct Case {
        XboxControllerButtons button;
        const char* name;
        PadButton pad;
    };
    const Case cases[] = {
        {XboxControllerButtons::A, "A", PadButton::A},
        {XboxControllerButtons::B, "B", PadButton::B},
        {XboxControllerButtons::X, "X", PadButton::X},
        {XboxControllerButtons::Y, "Y", PadButton::Y},
        {XboxControllerButtons::Leftstick, "Leftstick", PadButton::LeftStick},
        {XboxControllerButtons::Rightstick, "Rightstick", PadButton::RightStick},
        {XboxControllerButtons::View, "View", PadButton::Back},
        {XboxControllerButtons::Menu, "Menu", PadButton::Menu},
        {XboxControllerButtons::LeftBumper, "Left Bumper", PadButton::LeftBumper},
        {XboxControllerButtons::RightBumper, "Right Bumper", PadButton::RightBumper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ControllerButtonName(c.button), c.name);
        InputButton button(KeyCode::None, c.button);
        engine_.input().QueuePadButton(c.pad, true);
        engine_.input().BeginFrame();
        // Both reads pass true so that the press is not carried into the release, which has to
        // read as Up alone. With no key bound, the states can come only from the pad.
        button.Get(true, InputType::Controller);
        EXPECT_EQ(States(button), (ButtonSample{true, true, false}));
        engine_.input().QueuePadButton(c.pad, false);
        engine_.input().BeginFrame();
        button.Get(true, InputType::Controller);
        EXPECT_EQ(States(button), (ButtonSample{false, false, true}));
    }
}

TEST_F(InputButtonTest, UnnamedControllerBindingReadsReleasedAndWarnsOnce) {
    LogRecorder log;
    InputButton unbound;
    EXPECT_TRUE(ControllerButtonName(XboxControllerButtons::None).empty());
    // Reads three times, so a warning for each read would break the limit of one.
    for (int i = 0; i < 3; ++i) unbound.Get(true, InputType::Controller);
    EXPECT_EQ(States(unbound), (ButtonSample{}));
    EXPECT_LE(log.warnings.size(), 1u);  // once per run: an earlier test may have had it
}

TEST_F(InputButtonTest, TouchSignalsFeedTheirStates) {
    FakeTouch touch;
    InputButton jump(KeyCode::Space, XboxControllerButtons::A, TouchAxes::VerticalAxis);
    InputButton fireMain(KeyCode::Mouse0, XboxControllerButtons::LeftBumper, TouchAxes::MainFire);
    InputButton fireSecondary(KeyCode::Mouse1, XboxControllerButtons::RightBumper, TouchAxes::SecondaryFire);
    InputButton pause(KeyCode::Escape, XboxControllerButtons::Menu);

    // An upward stroke: Down and Held, latched like any press; Up is no business of the joystick.
    jump.Up = true;
    touch.jumpDown = touch.jumpHeld = true;
    jump.Get(false, InputType::Touch);
    EXPECT_EQ(States(jump), (ButtonSample{true, true, true}));
    jump.Get(false, InputType::Touch);
    EXPECT_TRUE(jump.Down);
    // The read with true drops the latched Down, while Held follows the stroke, which is still on.
    // Up keeps the true planted above through all three reads.
    jump.Get(true, InputType::Touch);
    EXPECT_EQ(States(jump), (ButtonSample{false, true, true}));

    // A resolved tap is Up for exactly one read, never Down or Held, and latches nothing.
    touch.mainFire = touch.secondaryFire = true;
    fireMain.Get(false, InputType::Touch);
    fireSecondary.Get(false, InputType::Touch);
    EXPECT_EQ(States(fireMain), (ButtonSample{false, false, true}));
    EXPECT_EQ(States(fireSecondary), (ButtonSample{false, false, true}));
    // Also passes false, which would keep a latched state; the tap is gone all the same.
    fireMain.Get(false, InputType::Touch);
    EXPECT_EQ(States(fireMain), (ButtonSample{false, false, false}));

    // Escape still pauses, read unlatched.
    Press(KeyCode::Escape, true);
    pause.Get(false, InputType::Touch);
    EXPECT_EQ(States(pause), (ButtonSample{true, true, false}));
    // Pause has no touch axis and falls back on its key. Both reads pass false, yet Down lasts one
    // frame only, unlike the keyboard reads in the first test.
    engine_.input().BeginFrame();
    pause.Get(false, InputType::Touch);
    EXPECT_EQ(States(pause), (ButtonSample{false, true, false}));
}

// A disabled button must not use up the tap: its read shows nothing, and the first read after
// Enable delivers it. Both reads pass true, so the tap does not depend on a latch being kept.
TEST_F(InputButtonTest, TapWhileDisabledStaysPendingUntilEnabled) {
    FakeTouch touch;
    InputButton fireMain(TouchAxes::MainFire);
    fireMain.Disable();
    touch.mainFire = true;
    fireMain.Get(true, InputType::Touch);
    EXPECT_FALSE(fireMain.Up);
    fireMain.Enable();
    fireMain.Get(true, InputType::Touch);
    EXPECT_TRUE(fireMain.Up);
}

TEST_F(InputButtonTest, TouchWithoutTouchControlsReadsIdleAndLogsOnce) {
    { FakeTouch gone; }  // a registration restarts the once-only report
    // Created after the FakeTouch is gone, so it counts only what the two reads log. Because the
    // report was just restarted, exactly one error is due, whichever tests ran before.
    LogRecorder log;
    InputButton jump(TouchAxes::VerticalAxis);
    jump.Get(true, InputType::Touch);
    jump.Get(true, InputType::Touch);
    EXPECT_EQ(States(jump), (ButtonSample{}));
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace folio
