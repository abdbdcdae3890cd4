#pragma once
// Settings for an interface subtree: alpha multiplies the colours of everything below (groups
// nest by multiplying), blocksRaycasts false lets the pointer pass through the subtree to what
// lies beneath, interactable false makes its buttons and toggles ignore clicks. A disabled group
// has no effect.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class CanvasGroup final : public Component {
    FOLIO_TYPE(CanvasGroup)
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;

    // The product of the alphas of the enabled groups on `go` and above it.
    static float AlphaOf(const GameObject& go);
    // False when an enabled group on `go` or above it does not block raycasts.
    static bool BlocksRaycastsOf(const GameObject& go);
    // False when an enabled group on `go` or above it is not interactable.
    static bool InteractableOf(const GameObject& go);
};

}  // namespace folio
