/*
 * Keeps the entries sorted by instance id, so that adding and removing find their place by binary
 * search and a walk needs no sorting.
 */
#include "engine/core/GuiRegistry.h"

#include <algorithm>

namespace folio {

void GuiRegistry::Add(Component& c) {
    const int id = c.GetInstanceID();
    const auto it =
        std::lower_bound(m_entries.begin(), m_entries.end(), id, [](const Entry& e, int v) { return e.id < v; });
    if (it == m_entries.end() || it->id != id) m_entries.insert(it, Entry{id, &c});
}

void GuiRegistry::Remove(Component& c) {
    const int id = c.GetInstanceID();
    const auto it =
        std::lower_bound(m_entries.begin(), m_entries.end(), id, [](const Entry& e, int v) { return e.id < v; });
    // Removing a component that is not listed does nothing.
    if (it != m_entries.end() && it->id == id) m_entries.erase(it);
}

}  // namespace folio
