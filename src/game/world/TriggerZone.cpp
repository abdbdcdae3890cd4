/*
 * Raises an event when a counted object enters the zone and another when it has left altogether.
 * Visitor maps each collider to the object it stands for, and `m_Inside` keeps one entry per
 * overlap: a body with two colliders adds two entries, raising OnEnter at the first and OnExit
 * when the second is gone.
 */
#include "world/TriggerZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(TriggerZone) {
    type.Field("layers", &TriggerZone::layers);
    type.Field("onlyOnce", &TriggerZone::onlyOnce);
    type.Field("OnEnter", &TriggerZone::OnEnter);
    type.Field("OnExit", &TriggerZone::OnExit);
}

void TriggerZone::Awake() {
    // An empty mask would match nothing.
    if (layers.value == 0) layers = LayerMask::GetMask({"Player"});
}

GameObject* TriggerZone::Visitor(const Collider2D& collider) const {
    GameObject* body = collider.attachedRigidbody() ? collider.attachedRigidbody()->gameObject() : nullptr;
    // A matching collider counts even if its body is on another layer, but the body is still what
    // gets recorded.
    if (layers.Contains(collider.gameObject()->layer())) return body ? body : collider.gameObject();
    if (body && layers.Contains(body->layer())) return body;
    return nullptr;
}

void TriggerZone::OnTriggerEnter2D(Collider2D* other) {
    GameObject* visitor = other ? Visitor(*other) : nullptr;
    if (!visitor) return;
    // Objects destroyed inside may leave empty references behind.
    std::erase_if(m_Inside, [](const Ref<GameObject>& go) { return !go; });
    const bool first =
        std::none_of(m_Inside.begin(), m_Inside.end(), [&](const Ref<GameObject>& go) { return go.get() == visitor; });
    // Recorded even when no event follows, so that later exits find their entry.
    m_Inside.emplace_back(visitor);
    if (!first || (onlyOnce && m_Entered)) return;
    m_Entered = true;
    OnEnter.Invoke();
}

void TriggerZone::OnTriggerExit2D(Collider2D* other) {
    GameObject* visitor = other ? Visitor(*other) : nullptr;
    if (!visitor) return;
    const auto it =
        std::find_if(m_Inside.begin(), m_Inside.end(), [&](const Ref<GameObject>& go) { return go.get() == visitor; });
    if (it == m_Inside.end()) return;
    m_Inside.erase(it);
    const bool last =
        std::none_of(m_Inside.begin(), m_Inside.end(), [&](const Ref<GameObject>& go) { return go.get() == visitor; });
    if (!last || (onlyOnce && m_Exited)) return;
    // Set before the handlers run, so one that sets off the zone again cannot repeat a once-only
    // event.
    m_Exited = true;
    OnExit.Invoke();
}

}  // namespace folio
