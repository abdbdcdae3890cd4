/*
 * Checks how an axis turns keys, controller sticks and the touch joystick into Value,
 * ReceivingInput and horizontalMultiplier, and how the aim target finds its point for each input
 * type. The tests put a state into the engine's input or into a FakeTouch, call Get with the input
 * type to read, then look at the results. Queued keys need a BeginFrame before Get, while pad axes
 * and the mouse are set directly and read without one. Some tests reuse one axis over a table of
 * cases, so a result must not lean on what the case before left behind.
 */
#include "InputTestSupport.h"

#include "engine/core/Engine.h"
#include "input/ControllerNames.h"
#include "input/InputAxis.h"
#include "input/InputtargetAxis.h"
#include "input/ScreenToWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace folio {
namespace {

using inputtest::FakeTouch;

class InputAxisTest : public ::testing::Test {
protected:
    // Leaves exactly the given keys held, whatever the case before held: A and D are queued as
    // released first, so a key listed in keys ends the frame down because its press is queued
    // last.
    void Hold(std::vector<KeyCode> keys) {
        for (KeyCode k : {KeyCode::A, KeyCode::D}) engine_.input().QueueKey(k, false);
        for (KeyCode k : keys) engine_.input().QueueKey(k, true);
        engine_.input().BeginFrame();
    }
    // gtest builds a new fixture for each test, so neither input state nor axis values pass from
    // one test to the next through these members.
    Engine engine_;
    InputAxis horizontal_{KeyCode::D, KeyCode::A, XboxControllerAxes::LeftstickHorizontal, TouchAxes::HorizontalAxis};
};

// The two keys cancel out when held together, yet the axis still reports input, so a Value of 0
// alone does not mean that no key is down.
TEST_F(InputAxisTest, KeyboardGivesDigitalValueAndFullStrength) {
    struct Case {
        std::vector<KeyCode> held;
        float value;
        bool receiving;
    };
    const Case cases[] = {
        {{}, 0.0f, false},
        {{KeyCode::D}, 1.0f, true},
        {{KeyCode::A}, -1.0f, true},
        {{KeyCode::A, KeyCode::D}, 0.0f, true},
    };
    for (const Case& c : cases) {
        Hold(c.held);
        horizontal_.Get(InputType::MouseAndKeyboard);
        EXPECT_EQ(horizontal_.Value, c.value) << c.held.size() << " keys";
        EXPECT_EQ(horizontal_.ReceivingInput, c.receiving) << c.held.size() << " keys";
        EXPECT_EQ(horizontal_.horizontalMultiplier, 1.0f);
    }
}

TEST_F(InputAxisTest, ControllerCountsAnyValueBeyondTheDeadZone) {
    const float stickZone = engine_.input().padDeadZone();
    // With a zone of 0 the case at 1.1 times the zone would leave the stick at 0 and still expect
    // 1.
    ASSERT_GT(stickZone, 0.0f);
    constexpr auto stick = XboxControllerAxes::LeftstickHorizontal;
    struct Case {
        XboxControllerAxes axis;
        PadAxis pad;
        float position;
        float value;
    };
    // Value is only the sign of the push, not its size: -0.5 gives -1. Stick positions are scaled
    // from the zone in use, so most of the table follows a changed setting, but the -0.5 case
    // needs a zone below 0.5.
    const Case cases[] = {
        {stick, PadAxis::LeftStickX, 0.0f, 0.0f},
        {stick, PadAxis::LeftStickX, stickZone * 0.9f, 0.0f},  // resting drift
        {stick, PadAxis::LeftStickX, -stickZone * 0.9f, 0.0f},
        {stick, PadAxis::LeftStickX, stickZone * 1.1f, 1.0f},
        {stick, PadAxis::LeftStickX, -0.5f, -1.0f},
        {XboxControllerAxes::DpadHorizontal, PadAxis::DpadX, 0.0001f, 1.0f},  // no dead zone: any non-zero value
    };
    for (const Case& c : cases) {
        InputAxis axis(KeyCode::None, KeyCode::None, c.axis, TouchAxes::None);
        engine_.input().SetPadAxis(c.pad, c.position);
        axis.Get(InputType::Controller);
        EXPECT_EQ(axis.Value, c.value) << ControllerAxisName(c.axis) << " at " << c.position;
        EXPECT_EQ(axis.ReceivingInput, c.value != 0.0f) << ControllerAxisName(c.axis) << " at " << c.position;
        EXPECT_EQ(axis.horizontalMultiplier, 1.0f);
        engine_.input().SetPadAxis(c.pad, 0.0f);
    }
}

TEST_F(InputAxisTest, ControllerAxesReadThroughTheirNames) {
    struct Case {
        XboxControllerAxes axis;
        const char* name;
        PadAxis pad;
    };
    const Case cases[] = {
        {XboxControllerAxes::LeftstickHorizontal, "Leftstick Horizontal", PadAxis::LeftStickX},
        {XboxControllerAxes::LeftstickVertical, "Leftstick Vertical", PadAxis::LeftStickY},
        {XboxControllerAxes::DpadHorizontal, "Dpad Horizontal", PadAxis::DpadX},
        {XboxControllerAxes::DpadVertical, "Dpad Vertical", PadAxis::DpadY},
        {XboxControllerAxes::RightstickHorizontal, "Rightstick Horizontal", PadAxis::RightStickX},
        {XboxControllerAxes::RightstickVertical, "Rightstick Vertical", PadAxis::RightStickY},
        {XboxControllerAxes::LeftTrigger, "Left Trigger", PadAxis::LeftTrigger},
        {XboxControllerAxes::RightTrigger, "Right Trigger", PadAxis::RightTrigger},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControllerAxisName(c.axis), c.name);
        // Each pad axis goes back to 0 after its case. A name that led to an earlier axis would
        // then read 0 and fail, instead of finding a leftover 1.
        engine_.input().SetPadAxis(c.pad, 1.0f);
        EXPECT_EQ(ReadControllerAxisRaw(c.axis), 1.0f) << c.name;
        engine_.input().SetPadAxis(c.pad, 0.0f);
    }
    EXPECT_TRUE(ControllerAxisName(XboxControllerAxes::None).empty());
}

TEST_F(InputAxisTest, TouchJoystickSidewaysGivesDirectionAndStrength) {
    FakeTouch touch;
    struct Case {
        float joystick, value, multiplier;
    };
    const Case cases[] = {
        {0.3f, 1.0f, 0.6f},    {0.08f, 0.0f, 0.16f}, {0.05f, 0.0f, 1.0f},      {0.5f, 1.0f, 1.0f},
        {-0.35f, -1.0f, 0.7f}, {0.1f, 1.0f, 0.2f},   {0.3999f, 1.0f, 0.7998f}, {0.4f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        touch.horizontal = c.joystick;
        horizontal_.Get(InputType::Touch);
        EXPECT_EQ(horizontal_.Value, c.value) << "joystick x " << c.joystick;
        EXPECT_FLOAT_EQ(horizontal_.horizontalMultiplier, c.multiplier) << "joystick x " << c.joystick;
    }
}

// Up and down needs a firmer push than sideways: 0.3 counts and 0.29 does not. The multiplier
// starts at 0.5 because neither doubling a joystick value from the table nor resetting to 1 would
// give that number, so a write to it would show at the end.
TEST_F(InputAxisTest, TouchJoystickUpAndDownLeavesStrengthAlone) {
    FakeTouch touch;
    InputAxis vertical(KeyCode::W, KeyCode::S, XboxControllerAxes::LeftstickVertical, TouchAxes::VerticalAxis);
    vertical.horizontalMultiplier = 0.5f;
    struct Case {
        float joystick, value;
    };
    const Case cases[] = {{0.3f, 1.0f}, {0.29f, 0.0f}, {-0.3f, -1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        touch.vertical = c.joystick;
        vertical.Get(InputType::Touch);
        EXPECT_EQ(vertical.Value, c.value) << "joystick y " << c.joystick;
    }
    EXPECT_EQ(vertical.horizontalMultiplier, 0.5f);
}

TEST_F(InputAxisTest, DisabledAxisReadsZero) {
    Hold({KeyCode::D});
    horizontal_.Disable();
    // Set by hand after Disable, so the 0 below has to come from Get itself. D stays held
    // throughout, and once enabled the axis reads 1 again without a new press or frame.
    horizontal_.Value = 1.0f;
    horizontal_.Get(InputType::MouseAndKeyboard);
    EXPECT_EQ(horizontal_.Value, 0.0f);
    horizontal_.Enable();
    horizontal_.Get(InputType::MouseAndKeyboard);
    EXPECT_EQ(horizontal_.Value, 1.0f);
}

TEST_F(InputAxisTest, AimTargetPerInputType) {
    FakeTouch touch;
    touch.position = {4.0f, -2.0f, 0.0f};
    const float zone = engine_.input().padDeadZone();
    struct Case {
        const char* name;
        InputType type;
        Vector2 stick;
        Vector3 target;
    };
    // The stick at (0.6, 0.8) has length 1, and 20 times that is (12, 16). The drifting stick is
    // half a zone off on each axis, about 0.71 of the zone in length, so it is inside whether
    // measured by part or as a whole. A stick at rest gives the origin and still counts as
    // receiving input.
    const Case cases[] = {
        {"mouse", InputType::MouseAndKeyboard, {}, {3.0f, 5.0f, 0.0f}},
        {"stick: a direction 20 long", InputType::Controller, {0.6f, 0.8f}, {12.0f, 16.0f, 0.0f}},
        {"stick centred", InputType::Controller, {}, Vector3::zero()},
        {"stick drifting", InputType::Controller, {zone * 0.5f, -zone * 0.5f}, Vector3::zero()},
        {"last tap", InputType::Touch, {}, {4.0f, -2.0f, 0.0f}},
    };
    engine_.input().SetMouseWorld(Vector2{3.0f, 5.0f});
    for (const Case& c : cases) {
        // A new target for each case, because a target can keep its earlier point and would hide a
        // Get that set nothing.
        InputtargetAxis target(XboxControllerAxes::RightstickHorizontal, XboxControllerAxes::RightstickVertical);
        engine_.input().SetPadAxis(PadAxis::RightStickX, c.stick.x);
        engine_.input().SetPadAxis(PadAxis::RightStickY, c.stick.y);
        target.Get(c.type);
        EXPECT_NEAR(target.targetPoint().x, c.target.x, 1e-4f) << c.name;
        EXPECT_NEAR(target.targetPoint().y, c.target.y, 1e-4f) << c.name;
        EXPECT_EQ(target.targetPoint().z, 0.0f) << c.name;
        EXPECT_TRUE(target.ReceivingInput()) << c.name;
    }
}

TEST_F(InputAxisTest, MouseTargetUsesTheInstalledCameraMappingWithoutAWorldMouse) {
    InputtargetAxis target(XboxControllerAxes::RightstickHorizontal, XboxControllerAxes::RightstickVertical);
    // No world mouse is set yet, so the point comes from the mapping: (200, 100) divided by 100 is
    // (2, 1).
    engine_.input().SetMousePosition({200.0f, 100.0f});
    ScreenToWorld::Install([](Vector2 screen) { return Vector3(screen.x / 100.0f, screen.y / 100.0f, 0.0f); });
    target.Get(InputType::MouseAndKeyboard);
    EXPECT_EQ(target.targetPoint(), (Vector3{2.0f, 1.0f, 0.0f}));

    // The feeder's world mouse wins over the mapping; with neither, the point stays.
    engine_.input().SetMouseWorld(Vector2{-1.0f, 7.0f});
    // The screen position is still (200, 100), so the mapping would give (2, 1) again; (-1, 7) can
    // only be the world mouse.
    target.Get(InputType::MouseAndKeyboard);
    EXPECT_EQ(target.targetPoint(), (Vector3{-1.0f, 7.0f, 0.0f}));
    // Both sources have to go before the last read. With the mapping left in place the target
    // would move back to (2, 1) instead of staying at (-1, 7).
    ScreenToWorld::Install({});
    engine_.input().SetMouseWorld(std::nullopt);
    inputtest::LogRecorder quiet;
    target.Get(InputType::MouseAndKeyboard);
    EXPECT_EQ(target.targetPoint(), (Vector3{-1.0f, 7.0f, 0.0f}));
}

}  // namespace
}  // namespace folio
