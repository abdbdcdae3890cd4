#pragma once
// Base of the interface elements a player can pick and press (Button, Toggle): by the pointer,
// and from keys and pads through the selection of a FocusScreen. An element is pressable while
// it is interactable itself and under its canvas groups, and active and enabled; a focus
// screen's selection also passes over elements that their canvas groups fade out entirely.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class Canvas;

class Selectable : public Component {
    FOLIO_TYPE(Selectable)
public:
    bool interactable = true;

    bool IsInteractable() const;
    // Interactable and not faded out by its canvas groups (alpha 0): a keyboard or pad may
    // select it.
    bool IsNavigable() const;
    // What a press by Return, Space or a pad's A does: the same as a click.
    virtual void Submit() = 0;

    // The active and enabled selectables under `canvas` in tree order, without those of canvases
    // nested in it.
    static std::vector<Selectable*> InTreeOrder(const Canvas& canvas);
};

}  // namespace folio
