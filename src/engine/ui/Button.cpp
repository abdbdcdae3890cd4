#include "engine/ui/Button.h"

#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"

namespace folio {

FOLIO_REGISTER(Button) {
    type.Field("interactable", &Button::interactable);
    type.Field("onClick", &Button::onClick);
    type.Operation("Click", &Button::Click);
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableOf(*gameObject());
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace folio
