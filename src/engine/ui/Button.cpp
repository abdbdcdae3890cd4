/*
 * Pointer clicks and direct calls both pass through Click, which ignores them while the button is
 * not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflection.h"

namespace folio {

FOLIO_REGISTER(Button) {
    type.Base<Selectable>();
    type.Field("onClick", &Button::onClick);
    type.Operation("Click", &Button::Click);
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace folio
