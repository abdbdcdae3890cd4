#pragma once
// The components that draw immediate-mode panels, for the pass that calls their OnGUI: a type
// that overrides OnGUI is listed here by the core while a component of it is enabled on an
// active object, so that the pass reaches the few that draw without walking the scenes.
// Components are not owned; the core takes each one out as it is disabled or destroyed.

#include "engine/core/Component.h"

#include <cstddef>
#include <vector>

namespace folio {

class GuiRegistry {
public:
    // Adds `c` once; a second add does nothing.
    void Add(Component& c);
    void Remove(Component& c);

    // Calls fn(component) in the order the components were made, on those listed as the walk
    // begins that are still there, active and enabled when their turn comes: a call may add,
    // disable or destroy components (held weakly). One added during the walk waits for the next.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        std::vector<Ref<Component>> snapshot;
        snapshot.reserve(m_entries.size());
        for (const Entry& e : m_entries) snapshot.emplace_back(e.component);
        for (const Ref<Component>& ref : snapshot)
            if (Component* c = ref.get(); c && c->isActiveAndEnabled() && !c->IsDestroyRequested()) fn(*c);
    }

    size_t count() const { return m_entries.size(); }

private:
    struct Entry {
        int id;  // the component's instance id, which grows with creation
        Component* component;
    };
    std::vector<Entry> m_entries;  // by id
};

}  // namespace folio
