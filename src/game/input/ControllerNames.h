#pragma once
// The controller's named controls. Each bindable button and axis has a fixed name ("A",
// "Left Bumper", "Leftstick Horizontal", ...) and sits on one control of the engine's pad
// (engine/core/Input.h). The readers reach the pad only through this table, so the physical
// layout is decided here and nowhere else; the dead zone is the engine's (see Input.h).

#include "engine/core/Input.h"
#include "input/InputTypes.h"

#include <string_view>

namespace folio {

// "A", "Left Bumper", ...; empty for None and for numbers outside the enumeration.
std::string_view ControllerButtonName(XboxControllerButtons button);
// "Leftstick Horizontal", "Left Trigger", ...; empty for None and for numbers outside it.
std::string_view ControllerAxisName(XboxControllerAxes axis);

struct ControllerButtonState {
    bool down = false;  // went down this frame
    bool held = false;
    bool up = false;  // went up this frame
};

// This frame's state of the named button. A binding without a name (None) reads as released
// and logs a warning, once per run.
ControllerButtonState ReadControllerButton(XboxControllerButtons button);
// The named axis as the engine reads it (after the dead zone): -1..1 with up and right
// positive, triggers 0..1. None reads 0 and warns like a button.
float ReadControllerAxisRaw(XboxControllerAxes axis);

}  // namespace folio
