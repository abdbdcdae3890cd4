#pragma once
// A clickable element: a pointer click on it (or Click from code or a binding) fires onClick
// while the button is interactable and no canvas group above says otherwise. The button needs a
// graphic on it or below it for the pointer to hit.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"

namespace folio {

class Button final : public Component, public IPointerClickHandler {
    FOLIO_TYPE(Button)
public:
    bool interactable = true;
    Event<> onClick;

    // Interactable itself and under its canvas groups, and active and enabled.
    bool IsInteractable() const;
    void Click();

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace folio
