#include "engine/ui/Graphic.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace folio {

namespace {
// A canvas nested in another draws as a canvas of its own, not as part of the outer one.
void Collect(const Transform& t, std::vector<Graphic*>& out) {
    if (!t.gameObject()->activeInHierarchy()) return;
    for (const auto& c : t.gameObject()->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
    for (const Transform* child : t.children())
        if (!child->gameObject()->GetComponent<Canvas>()) Collect(*child, out);
}
}  // namespace

FOLIO_REGISTER(Graphic) {
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::DrawColor() const {
    Color c = color;
    c.a *= CanvasGroup::AlphaOf(*gameObject());
    // The nearest selectable at or above this graphic is the element it belongs to.
    for (const Transform* t = transform(); t; t = t->parent())
        if (const Selectable* element = t->gameObject()->GetComponent<Selectable>()) {
            if (!element->IsInteractable()) c.a *= k_UninteractableAlpha;
            break;
        }
    return c;
}

std::vector<Graphic*> Graphic::InDrawOrder(const Canvas& canvas) {
    std::vector<Graphic*> out;
    Collect(*canvas.transform(), out);
    return out;
}

}  // namespace folio
