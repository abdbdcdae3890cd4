#pragma once
// Draws the floating joystick of the touch area while a finger drives it: the ring where the
// drag began and the knob pushed out by the joystick vector (a full push is the touch area's
// joystick radius in screen pixels). Both are children anchored at the canvas's bottom left.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class RectTransform;

class TouchJoystickView final : public Component {
    FOLIO_TYPE(TouchJoystickView)
public:
    Ref<RectTransform> ring;
    Ref<RectTransform> knob;

    void LateUpdate() override;
};

}  // namespace folio
