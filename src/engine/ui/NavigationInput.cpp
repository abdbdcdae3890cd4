/*
 * Turns device state into one navigation command per call. Read merges the held keys, d-pad and
 * stick into a single direction, which Repeat thins to separate steps using the direction and
 * countdown kept between calls; the other commands come straight from button presses. It should
 * therefore run once a frame.
 */
#include "engine/ui/NavigationInput.h"

#include "engine/core/Input.h"

#include <cmath>

namespace folio {

namespace {
float Axis(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

float StickAxis(PadAxis axis) {
    const float v = Input::GetPadAxis(axis);
    return std::abs(v) >= NavigationInput::k_StickThreshold ? (v > 0 ? 1.0f : -1.0f) : 0.0f;
}
}  // namespace

Vector2 NavigationInput::HeldDirection() {
    // Devices add up, so opposite pushes cancel: right arrow with the stick held left gives 0.
    const float x = Axis(Input::GetKey(KeyCode::RightArrow), Input::GetKey(KeyCode::LeftArrow)) +
                    Axis(Input::GetPadButton(PadButton::DpadRight), Input::GetPadButton(PadButton::DpadLeft)) +
                    StickAxis(PadAxis::LeftStickX);
    const float y = Axis(Input::GetKey(KeyCode::UpArrow), Input::GetKey(KeyCode::DownArrow)) +
                    Axis(Input::GetPadButton(PadButton::DpadUp), Input::GetPadButton(PadButton::DpadDown)) +
                    StickAxis(PadAxis::LeftStickY);
    // One of four directions: a diagonal push goes the way it leans more, sideways on a tie.
    if (x == 0 && y == 0) return {};
    if (std::abs(x) >= std::abs(y)) return {x > 0 ? 1.0f : -1.0f, 0};
    return {0, y > 0 ? 1.0f : -1.0f};
}

Vector2 NavigationInput::Repeat(Vector2 held, float dt) {
    // Letting go is a change too: it stores zero, so the next push steps at once.
    if (held.x != m_held.x || held.y != m_held.y) {
        m_held = held;
        m_untilRepeat = k_RepeatDelay;
        return held;
    }
    if (held.x == 0 && held.y == 0) return {};
    m_untilRepeat -= dt;
    if (m_untilRepeat > 0) return {};
    // Adding instead of assigning carries the overshoot on: a countdown at -0.02 restarts at 0.10,
    // which keeps the average pace steady.
    m_untilRepeat += k_RepeatInterval;
    return held;
}

NavigationCommand NavigationInput::Read(float dt) {
    NavigationCommand command;
    command.move = Repeat(HeldDirection(), dt);
    if (Input::GetKeyDown(KeyCode::Tab))
        command.cycle = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? -1 : 1;
    command.submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
                     Input::GetPadButtonDown(PadButton::A);
    command.back = Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(PadButton::B);
    return command;
}

}  // namespace folio
