/*
 * Two constant tables tie each bindable control to its name and its pad control, and both name
 * lookups and both readers go through them. The Find overloads turn an enumeration value into a
 * table row, or null when there is none. Name lookups answer null with an empty view, while the
 * readers warn and return a resting state. Compile-time checks keep the tables in step with the
 * enumerations, since Find indexes without comparing the stored value.
 */
#include "input/ControllerNames.h"

#include "engine/core/Log.h"

#include <iterator>

namespace folio {

namespace {

struct ButtonEntry {
    XboxControllerButtons button;
    std::string_view name;
    PadButton pad;
};

struct AxisEntry {
    XboxControllerAxes axis;
    std::string_view name;
    PadAxis pad;
};

// Indexed by enumeration value minus one; the static_asserts below keep the order honest.
constexpr ButtonEntry k_Buttons[] = {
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

constexpr AxisEntry k_Axes[] = {
    {XboxControllerAxes::LeftstickHorizontal, "Leftstick Horizontal", PadAxis::LeftStickX},
    {XboxControllerAxes::LeftstickVertical, "Leftstick Vertical", PadAxis::LeftStickY},
    {XboxControllerAxes::DpadHorizontal, "Dpad Horizontal", PadAxis::DpadX},
    {XboxControllerAxes::DpadVertical, "Dpad Vertical", PadAxis::DpadY},
    {XboxControllerAxes::RightstickHorizontal, "Rightstick Horizontal", PadAxis::RightStickX},
    {XboxControllerAxes::RightstickVertical, "Rightstick Vertical", PadAxis::RightStickY},
    {XboxControllerAxes::LeftTrigger, "Left Trigger", PadAxis::LeftTrigger},
    {XboxControllerAxes::RightTrigger, "Right Trigger", PadAxis::RightTrigger},
};

constexpr bool ButtonsInOrder() {
    // Row 0 must hold value 1, row 1 value 2 and so on; a swapped or skipped row stops the build.
    for (size_t i = 0; i < std::size(k_Buttons); ++i)
        if (static_cast<size_t>(k_Buttons[i].button) != i + 1) return false;
    return true;
}
constexpr bool AxesInOrder() {
    for (size_t i = 0; i < std::size(k_Axes); ++i)
        if (static_cast<size_t>(k_Axes[i].axis) != i + 1) return false;
    return true;
}
// The count is checked as well because the order test alone would still pass if rows were missing
// from the end.
static_assert(ButtonsInOrder() && std::size(k_Buttons) == 10);
static_assert(AxesInOrder() && std::size(k_Axes) == 8);

// The subtraction is done in int, so value 0 becomes -1 and fails the range test. Value 9 gives
// index 8, "Left Bumper"; value 11 gives 10, one past the end, and returns null.
const ButtonEntry* Find(XboxControllerButtons button) {
    const int i = static_cast<int>(button) - 1;
    return i >= 0 && i < static_cast<int>(std::size(k_Buttons)) ? &k_Buttons[i] : nullptr;
}

const AxisEntry* Find(XboxControllerAxes axis) {
    const int i = static_cast<int>(axis) - 1;
    return i >= 0 && i < static_cast<int>(std::size(k_Axes)) ? &k_Axes[i] : nullptr;
}

// A scene that binds None in controller mode would warn every frame; once tells enough.
void WarnUnnamedBinding() {
    // One flag serves buttons and axes alike, so an unnamed button silences a later warning about
    // an axis.
    static bool s_warned = false;
    if (s_warned) return;
    s_warned = true;
    Debug::LogWarning("A controller binding names no control; it reads as released");
}

}  // namespace

// The view points at a string literal, so callers may keep it for as long as the program runs.
std::string_view ControllerButtonName(XboxControllerButtons button) {
    const ButtonEntry* e = Find(button);
    return e ? e->name : std::string_view{};
}

std::string_view ControllerAxisName(XboxControllerAxes axis) {
    const AxisEntry* e = Find(axis);
    return e ? e->name : std::string_view{};
}

ControllerButtonState ReadControllerButton(XboxControllerButtons button) {
    const ButtonEntry* e = Find(button);
    if (!e) {
        WarnUnnamedBinding();
        return {};
    }
    // The order must match ControllerButtonState's down, held, up: all three are bools, so a swap
    // would still compile.
    return {Input::GetPadButtonDown(e->pad), Input::GetPadButton(e->pad), Input::GetPadButtonUp(e->pad)};
}

float ReadControllerAxisRaw(XboxControllerAxes axis) {
    const AxisEntry* e = Find(axis);
    if (!e) {
        WarnUnnamedBinding();
        return 0.0f;
    }
    return Input::GetPadAxis(e->pad);
}

}  // namespace folio
