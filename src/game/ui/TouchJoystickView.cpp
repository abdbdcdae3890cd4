/*
 * Copies the touch area's joystick state onto the ring and knob once per frame, and hides both
 * while no pointer drives it.
 */
#include "ui/TouchJoystickView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "input/TouchInputV2.h"

namespace folio {

FOLIO_REGISTER(TouchJoystickView) {
    type.Field("ring", &TouchJoystickView::ring);
    type.Field("knob", &TouchJoystickView::knob);
}

void TouchJoystickView::LateUpdate() {
    const TouchInputV2* touch = TouchInputV2::Instance();
    const bool shown = touch && touch->movingPointer != -1;
    // SetActive is called only when the state changes, not every frame.
    for (RectTransform* part : {ring.get(), knob.get()})
        if (part && part->gameObject()->activeSelf() != shown) part->gameObject()->SetActive(shown);
    if (!shown) return;
    // Screen pixels to the canvas's reference pixels.
    const float scale = Canvas::ScaleOf(*gameObject());
    // At a scale of 2, a touch 300 pixels across lands at 150; the knob's radius is divided
    // likewise, so both stay in proportion.
    const Vector2 centre = touch->joystickPosition / scale;
    if (ring) ring->anchoredPosition = centre;
    if (knob) knob->anchoredPosition = centre + touch->inputVector * (TouchInputV2::k_JoystickRadius / scale);
}

}  // namespace folio
