#pragma once
// One digital axis of the game's controls: two keys, a controller axis and a touch joystick
// direction. After a read the value is exactly -1, 0 or +1; the touch joystick's analog
// strength travels separately in horizontalMultiplier.

#include "engine/core/Input.h"
#include "input/InputTypes.h"

namespace folio {

class InputAxis {
public:
    KeyCode positive = KeyCode::None;
    KeyCode negative = KeyCode::None;
    XboxControllerAxes controllerAxis = XboxControllerAxes::None;
    TouchAxes touchAxis = TouchAxes::None;

    // -1, 0 or +1: 0 when neither or both directions are active.
    float Value = 0.0f;
    // How strongly the touch joystick is pushed sideways, as a factor on the speed the axis
    // asks for; every keyboard or controller read sets it to 1.
    float horizontalMultiplier = 0.0f;
    // A direction is active (also when both are, which gives Value 0).
    bool ReceivingInput = false;

    InputAxis() = default;
    InputAxis(KeyCode positive, KeyCode negative, XboxControllerAxes controllerAxis, TouchAxes touchAxis);

    // A disabled axis reads 0 every frame, whether or not it is getting input.
    bool Enabled() const { return m_Enabled; }
    void Enable() { m_Enabled = true; }
    void Disable() { m_Enabled = false; }

    // False while control is released: the reads leave Value and ReceivingInput as they are.
    bool GettingInput() const { return m_GettingInput; }
    void GainControl() { m_GettingInput = true; }
    // Stops reading; with `resetValues` the axis also rests (Value 0, not receiving input).
    void ReleaseControl(bool resetValues);

    // Reads the directions from the device `inputType` names. A controller axis counts any
    // value outside its dead zone; the touch joystick counts beyond 0.1 sideways and 0.3 up
    // or down.
    void Get(InputType inputType);

private:
    struct Directions {
        bool positive = false;
        bool negative = false;
    };
    Directions Read(InputType inputType);
    Directions ReadTouch();

    bool m_Enabled = true;
    bool m_GettingInput = true;
};

}  // namespace folio
