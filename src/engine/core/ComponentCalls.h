#pragma once
// Calling a hook on the components of an object while the hooks may add, remove, disable or
// destroy components (their own or others'): the components are taken when the walk begins,
// held weakly, and each is called only if it is still there, active and enabled when its turn
// comes. A component added during the walk waits for the next one.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace folio {

// The components `take` accepts as the walk begins (by default: enabled, not being destroyed).
template <class Call, class Take>
void CallComponents(const GameObject& go, Call&& call, Take&& take) {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(go.components().size());
    for (const auto& c : go.components())
        if (take(*c)) snapshot.emplace_back(c.get());
    for (const Ref<Component>& ref : snapshot)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) call(*c);
}

template <class Call>
void CallComponents(const GameObject& go, Call&& call) {
    CallComponents(go, call, [](const Component& c) { return c.enabled() && !c.IsDestroyRequested(); });
}

}  // namespace folio
