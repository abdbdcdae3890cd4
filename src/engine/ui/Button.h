#pragma once
// A clickable element: a pointer click on it, a press while a focus screen has it selected (or
// Click from code or a binding) fires onClick while the button is interactable and no canvas
// group above says otherwise. The button needs a graphic on it or below it for the pointer to
// hit.

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace folio {

class Button final : public Selectable, public IPointerClickHandler {
    FOLIO_TYPE(Button)
public:
    Event<> onClick;

    void Click();
    void Submit() override { Click(); }

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace folio
