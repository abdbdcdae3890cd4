/*
 * Keeps an on/off state and passes its changes to the group, the checkmark and the listeners.
 * Presses go through Submit, which applies the group's rule, and then SetIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflection.h"
#include "engine/ui/ToggleGroup.h"

namespace folio {

FOLIO_REGISTER(Toggle) {
    type.Base<Selectable>();
    type.Field("group", &Toggle::group);
    type.Field("checkmark", &Toggle::checkmark);
    type.Field("onValueChanged", &Toggle::onValueChanged);
    type.Property<bool>(
        "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool on) { t.SetIsOn(on); });
    type.Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    // Setting the same value is silent, so listeners hear real changes only.
    if (on == m_isOn) return;
    m_isOn = on;
    // The others turn off, and their listeners run, before this toggle reports its own change.
    if (on && group) group->NotifyOn(*this);
    Changed();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    // Toggles are in the group's list only while active and enabled; an inactive one joins later,
    // in OnEnable.
    if (group && isActiveAndEnabled()) group->Unregister(*this);
    group = newGroup;
    if (isActiveAndEnabled()) JoinGroup();
}

void Toggle::SetOffFromGroup() {
    if (!m_isOn) return;
    m_isOn = false;
    Changed();
}

void Toggle::OnPointerClick(PointerEventData&) { Submit(); }

void Toggle::Submit() {
    if (!IsInteractable()) return;
    // This holds back presses only: SetIsOn(false) from code still turns the toggle off.
    if (m_isOn && group && !group->allowSwitchOff) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() { JoinGroup(); }

void Toggle::JoinGroup() {
    if (!group) return;
    group->Register(*this);
    // A toggle that joins while on turns the others off, so the latest to join wins.
    if (m_isOn) group->NotifyOn(*this);
}

void Toggle::OnDisable() {
    if (group) group->Unregister(*this);
}

void Toggle::Changed() {
    if (checkmark) checkmark->SetActive(m_isOn);
    onValueChanged.Invoke(m_isOn);
}

}  // namespace folio
