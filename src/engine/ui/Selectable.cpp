/*
 * Tells whether an interface element can be pressed or selected, and gathers a canvas's elements
 * by a depth-first walk, parents before children. The answers are worked out on each call, so
 * there is no cached state to refresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace folio {

namespace {
void Collect(const Transform& t, std::vector<Selectable*>& out) {
    if (!t.gameObject()->activeInHierarchy()) return;
    // The component's own flag is enough here, as its object was found active above.
    for (const auto& c : t.gameObject()->components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled()) out.push_back(s);
    // Tested on children only, so the starting canvas does not shut itself out.
    for (const Transform* child : t.children())
        if (!child->gameObject()->GetComponent<Canvas>()) Collect(*child, out);
}
}  // namespace

FOLIO_REGISTER(Selectable) { type.Field("interactable", &Selectable::interactable); }

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableOf(*gameObject());
}

bool Selectable::IsNavigable() const { return IsInteractable() && CanvasGroup::AlphaOf(*gameObject()) > 0; }

std::vector<Selectable*> Selectable::InTreeOrder(const Canvas& canvas) {
    std::vector<Selectable*> out;
    Collect(*canvas.transform(), out);
    return out;
}

}  // namespace folio
