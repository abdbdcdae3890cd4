/*
 * Holds the list of toggles that have joined and switches off the rest when one turns on. The
 * toggles add and remove themselves; the list does not own them.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(ToggleGroup) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    type.Operation("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

Toggle* ToggleGroup::ActiveToggle() const {
    auto it = std::find_if(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->isOn(); });
    return it == m_toggles.end() ? nullptr : *it;
}

void ToggleGroup::SetAllTogglesOff() {
    // Walks a copy, because listeners run inside the loop and may enable or disable toggles, which
    // changes m_toggles.
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) t->SetOffFromGroup();
}

void ToggleGroup::Register(Toggle& toggle) {
    // Joining twice has no effect, so one removal is enough.
    if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end()) m_toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) { std::erase(m_toggles, &toggle); }

void ToggleGroup::NotifyOn(const Toggle& toggle) {
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        if (t != &toggle) t->SetOffFromGroup();
}

}  // namespace folio
