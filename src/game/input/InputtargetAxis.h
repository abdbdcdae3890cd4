#pragma once
// The aim target of the game's controls. With mouse and keyboard it is the world point under
// the mouse, with a touch screen the world point of the last tap; with a controller it is a
// direction (the right stick), not a point: a vector of length 20 units, or zero with the
// stick centred.

#include "engine/core/Math.h"
#include "input/InputTypes.h"

namespace folio {

class InputtargetAxis {
public:
    // Length of the controller aim vector, in world units.
    static constexpr float k_ControllerAimLength = 20.0f;

    XboxControllerAxes horizontalControllerAxis = XboxControllerAxes::None;
    XboxControllerAxes verticalControllerAxis = XboxControllerAxes::None;

    InputtargetAxis(XboxControllerAxes horizontalControllerAxis, XboxControllerAxes verticalControllerAxis);

    // World units (a direction in controller mode); z is 0.
    const Vector3& targetPoint() const { return m_targetPoint; }
    // Some read has set the target since the last release with reset.
    bool ReceivingInput() const { return m_ReceivingInput; }

    // A disabled target, like one that is not getting input, keeps its last point.
    bool Enabled() const { return m_Enabled; }
    void Enable() { m_Enabled = true; }
    void Disable() { m_Enabled = false; }

    bool GettingInput() const { return m_GettingInput; }
    void GainControl() { m_GettingInput = true; }
    // Stops reading; with `resetValues` it stops receiving input but keeps its point.
    void ReleaseControl(bool resetValues);

    // Reads the target from the device `inputType` names. Without a way to map the mouse into
    // the world (no camera yet) the point stays and a warning is logged once per run.
    void Get(InputType inputType);

private:
    void ReadMouse();

    Vector3 m_targetPoint;
    bool m_ReceivingInput = false;
    bool m_Enabled = true;
    bool m_GettingInput = true;
};

}  // namespace folio
