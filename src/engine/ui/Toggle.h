#pragma once
// An on/off element: a click, or a press while a focus screen has it selected, flips it (within its group's rules, see
// ToggleGroup.h) while it is interactable, onValueChanged reports each change with the new value, and the checkmark
// object, when set, is shown only while on.

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace folio {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
    FOLIO_TYPE(Toggle)
public:
    Ref<ToggleGroup> group;
    Ref<GameObject> checkmark;
    Event<bool> onValueChanged;

    // Moves the toggle into `group` (null: none), as the group field does when data sets it.
    void SetGroup(ToggleGroup* group);
    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);
    // Turns the toggle off without telling the group (the group does this itself).
    void SetOffFromGroup();
    void Submit() override;

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void JoinGroup();
    void Changed();

    bool m_isOn = false;
};

}  // namespace folio
