/*
 * Answers what the canvas groups on and above an object add up to, walking up to the root on each
 * query with nothing cached. Alphas multiply, while the flags are ANDed, so a single false on the
 * path decides.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace folio {

namespace {
template <class Fn>
void ForEachGroup(const GameObject& go, Fn&& fn) {
    // The walk goes on past a match, so a child group cannot override its parents.
    for (const Transform* t = go.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled()) fn(*group);
}
}  // namespace

FOLIO_REGISTER(CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("interactable", &CanvasGroup::interactable);
}

float CanvasGroup::AlphaOf(const GameObject& go) {
    // Stays 1 without any group; two nested groups of 0.5 give 0.25.
    float alpha = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& go) {
    bool blocks = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::InteractableOf(const GameObject& go) {
    bool interactable = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

}  // namespace folio
