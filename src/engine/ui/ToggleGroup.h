#pragma once
// Makes its toggles exclusive: turning one on turns the others off. Unless allowSwitchOff, a
// click on the toggle that is on leaves it on, so that one stays chosen.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class Toggle;

class ToggleGroup final : public Component {
    FOLIO_TYPE(ToggleGroup)
public:
    bool allowSwitchOff = false;

    // The first registered toggle that is on, or null.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

    // -- by the toggles --
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // `toggle` has turned on: the others turn off.
    void NotifyOn(const Toggle& toggle);

private:
    std::vector<Toggle*> m_toggles;
};

}  // namespace folio
