#include "input/InputAxis.h"

#include "engine/core/Math.h"
#include "input/ControllerNames.h"
#include "input/TouchSource.h"

#include <cmath>

namespace folio {

namespace {
// Joystick deflection beyond which a direction counts. Compared in double, so a
// single-precision 0.1 or 0.3 (slightly above the double) already counts.
constexpr double k_TouchHorizontalLimit = 0.1;
constexpr double k_TouchVerticalLimit = 0.3;
// Between these sideways deflections the figure walks at twice the deflection; a barely
// touched joystick or one pushed well out runs at full speed.
constexpr float k_SlowWalkMin = 0.05f;
constexpr float k_SlowWalkMax = 0.4f;
}  // namespace

InputAxis::InputAxis(KeyCode positive, KeyCode negative, XboxControllerAxes controllerAxis, TouchAxes touchAxis)
    : positive(positive), negative(negative), controllerAxis(controllerAxis), touchAxis(touchAxis) {}

void InputAxis::ReleaseControl(bool resetValues) {
    m_GettingInput = false;
    if (!resetValues) return;
    Value = 0.0f;
    ReceivingInput = false;
}

void InputAxis::Get(InputType inputType) {
    if (!m_Enabled) {
        Value = 0.0f;
        return;
    }
    if (!m_GettingInput) return;
    const Directions d = Read(inputType);
    Value = d.positive == d.negative ? 0.0f : (d.positive ? 1.0f : -1.0f);
    ReceivingInput = d.positive || d.negative;
}

InputAxis::Directions InputAxis::Read(InputType inputType) {
    switch (inputType) {
        case InputType::MouseAndKeyboard:
            horizontalMultiplier = 1.0f;
            return {Input::GetKey(positive), Input::GetKey(negative)};
        case InputType::Controller: {
            const float raw = ReadControllerAxisRaw(controllerAxis);
            horizontalMultiplier = 1.0f;
            return {raw > Mathf::Epsilon, raw < -Mathf::Epsilon};
        }
        case InputType::Touch: return ReadTouch();
    }
    return {};
}

InputAxis::Directions InputAxis::ReadTouch() {
    if (touchAxis == TouchAxes::HorizontalAxis) {
        const float h = TouchSource::Active().Horizontal();
        const float a = std::fabs(h);
        horizontalMultiplier = (k_SlowWalkMin < a && a < k_SlowWalkMax) ? 2.0f * a : 1.0f;
        return {static_cast<double>(h) > k_TouchHorizontalLimit, static_cast<double>(h) < -k_TouchHorizontalLimit};
    }
    if (touchAxis == TouchAxes::VerticalAxis) {
        const float v = TouchSource::Active().Vertical();
        return {static_cast<double>(v) > k_TouchVerticalLimit, static_cast<double>(v) < -k_TouchVerticalLimit};
    }
    return {};
}

}  // namespace folio
