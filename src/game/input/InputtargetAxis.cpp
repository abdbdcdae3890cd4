/*
 * Keeps one aim target current from whichever device the caller names. Get overwrites the point
 * only while the target is enabled and getting input, and releasing leaves the point alone, so
 * readers of the target see the last one until the next read.
 */
#include "input/InputtargetAxis.h"

#include "engine/core/Log.h"
#include "input/ControllerNames.h"
#include "input/ScreenToWorld.h"
#include "input/TouchSource.h"

namespace folio {

InputtargetAxis::InputtargetAxis(XboxControllerAxes horizontalControllerAxis, XboxControllerAxes verticalControllerAxis)
    : horizontalControllerAxis(horizontalControllerAxis), verticalControllerAxis(verticalControllerAxis) {}

void InputtargetAxis::ReleaseControl(bool resetValues) {
    m_GettingInput = false;
    if (resetValues) m_ReceivingInput = false;
}

void InputtargetAxis::Get(InputType inputType) {
    if (!m_Enabled || !m_GettingInput) return;
    switch (inputType) {
        case InputType::MouseAndKeyboard: ReadMouse(); break;
        case InputType::Controller: {
            const Vector3 stick(ReadControllerAxisRaw(horizontalControllerAxis),
                                ReadControllerAxisRaw(verticalControllerAxis), 0.0f);
            // Only the stick's direction counts, not how far it is pushed: (0.3, 0.4) normalizes
            // to (0.6, 0.8) and becomes (12, 16).
            m_targetPoint = stick.normalized() * k_ControllerAimLength;
            break;
        }
        case InputType::Touch: m_targetPoint = TouchSource::Active().GetPosition(); break;
    }
    m_ReceivingInput = true;
}

void InputtargetAxis::ReadMouse() {
    if (const std::optional<Vector3> world = ScreenToWorld::Mouse()) {
        m_targetPoint = *world;
        return;
    }
    // Static, so all instances share the single warning.
    static bool s_warned = false;
    if (s_warned) return;
    s_warned = true;
    Debug::LogWarning("Nothing maps the mouse into the world (no camera); the aim target keeps its last point");
}

}  // namespace folio
