#pragma once
// An area that tells the page when something walks into it or out of it: a trigger collider on
// the same object, and events a page wires to whatever should happen there (a hint, a door, a
// prompt). Only objects on `layers` count (Juno's layer by default); a collider on a child of a
// body counts as that body, and a body counts once however many of its colliders overlap.
// With onlyOnce, each event is raised the first time only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class TriggerZone : public Component {
    FOLIO_TYPE(TriggerZone)
public:
    LayerMask layers;
    bool onlyOnce = true;
    Event<> OnEnter;
    Event<> OnExit;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    // The object that counts for `collider`, or null when it is not on `layers`.
    GameObject* Visitor(const Collider2D& collider) const;

    // One entry per overlapping collider of a counted object.
    std::vector<Ref<GameObject>> m_Inside;
    bool m_Entered = false, m_Exited = false;
};

}  // namespace folio
